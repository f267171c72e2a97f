// The enciphered text codec: hexadecimal DES-ECB text back to ANSI text, and the GBK conversions.
#include "AnsiText.h"
#include "BuildSettings.h"
#include "OpenSslDes.h"
#include "Unit_DESCrypt.h"

#include <QTest>

using namespace qorvanel::cipher;
using qorvanel::settings::DecipherKey;
using qorvanel::testsupport::openSslDesEcb;

namespace {

QByteArray gbk(const QString &text)
{
    return toAnsi(text).value();
}

// What the data tools store: zero-padded to whole blocks, enciphered by OpenSSL, upper-case hex.
QByteArray encipheredHex(QByteArray plain, QByteArrayView keyText = DecipherKey)
{
    plain.append((8 - plain.size() % 8) % 8, '\0');
    return openSslDesEcb(FoldKeyText(keyText), plain, true).toHex().toUpper();
}

QByteArray openSslDecipher(const QByteArray &block)
{
    return openSslDesEcb(FoldKeyText(DecipherKey), block, false);
}

} // namespace

class TestHexCodec : public QObject
{
    Q_OBJECT

private slots:
    void decipher_data();
    void decipher();
    void foldKeyText_data();
    void foldKeyText();
    void keysDifferingInLowestBitAgree();
    void ansiText();
};

void TestHexCodec::decipher_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray ginseng = gbk(QStringLiteral("人参"));
    const QByteArray longText = gbk(QStringLiteral("大补元气，复脉固脱，补脾益肺，生津养血，安神益智。"));
    const QByteArray oneBlock = encipheredHex(ginseng);
    const QByteArray twoBlocks = encipheredHex("ABCDEFGHIJ");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("one block, upper case") << oneBlock << ginseng;
    QTest::newRow("one block, lower case") << oneBlock.toLower() << ginseng;
    QTest::newRow("mixed case") << QByteArray(twoBlocks.left(9).toLower() + twoBlocks.mid(9))
                                << QByteArray("ABCDEFGHIJ");
    QTest::newRow("exactly 8 bytes, no zero") << encipheredHex("12345678") << QByteArray("12345678");
    QTest::newRow("32 digits") << twoBlocks << QByteArray("ABCDEFGHIJ");
    QTest::newRow("long Chinese text") << encipheredHex(longText) << longText;

    // The 17th digit is a byte of its own, zero-filled to a block and deciphered like any other.
    const QByteArray full = encipheredHex("12345678");
    const QByteArray tail =
        qorvanel::testsupport::cutAtFirstZero(openSslDecipher(QByteArray::fromHex("0A00000000000000")));
    QTest::newRow("17 digits") << QByteArray(full + "A") << QByteArray("12345678" + tail);

    QTest::newRow("zero byte inside a block") << encipheredHex(QByteArray("AB\0CDEF", 7)) << QByteArray("AB");
    QTest::newRow("zero in first block ends text")
        << encipheredHex(QByteArray("ABC\0EFGHIJKLMNOP", 16)) << QByteArray("ABC");
    QTest::newRow("first byte zero") << encipheredHex(QByteArray("\0BCDEFGH", 8)) << QByteArray();

    QTest::newRow("space first") << QByteArray(" " + oneBlock) << QByteArray();
    QTest::newRow("space in the middle") << QByteArray(oneBlock.left(8) + " " + oneBlock.mid(8)) << QByteArray();
    QTest::newRow("bad last digit") << QByteArray(twoBlocks.left(31) + "G") << QByteArray();
    QTest::newRow("bad digit after complete blocks") << QByteArray(twoBlocks + "g") << QByteArray();
    QTest::newRow("sign") << QByteArray("-" + oneBlock.mid(1)) << QByteArray();
    QTest::newRow("non-ASCII") << QByteArray(oneBlock + gbk(QStringLiteral("中"))) << QByteArray();
    QTest::newRow("NUL character") << QByteArray(oneBlock + QByteArray(1, '\0')) << QByteArray();
}

void TestHexCodec::decipher()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(DecipherHexText(value, DecipherKey), expected);
}

void TestHexCodec::foldKeyText_data()
{
    QTest::addColumn<QByteArray>("keyText");
    QTest::addColumn<QByteArray>("keyBytes");

    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("0000000000000000");
    QTest::newRow("one byte goes to the second key byte") << QByteArray("Q") << QByteArray::fromHex("0051000000000000");
    QTest::newRow("eight bytes rotate") << QByteArray("12345678") << QByteArray("81234567");
    QTest::newRow("ninth byte adds to the second")
        << QByteArray("123456789") << QByteArray::fromHex("386A323334353637");
    QTest::newRow("sums wrap at 256") << QByteArray("\xF0\x01\x01\x01\x01\x01\x01\x01\x20", 9)
                                      << QByteArray::fromHex("0110010101010101");
}

void TestHexCodec::foldKeyText()
{
    QFETCH(QByteArray, keyText);
    QFETCH(QByteArray, keyBytes);
    const DesKey key = FoldKeyText(keyText);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(key.data()), 8), keyBytes);
}

void TestHexCodec::keysDifferingInLowestBitAgree()
{
    const QByteArray value = encipheredHex("herbal", "P");
    QCOMPARE(DecipherHexText(value, "P"), QByteArray("herbal"));
    QCOMPARE(DecipherHexText(value, "Q"), QByteArray("herbal"));
    QVERIFY(DecipherHexText(value, "R") != QByteArray("herbal"));
}

void TestHexCodec::ansiText()
{
    const QString text = QStringLiteral("甘、微苦，微温。3～9g rén shēn");
    const auto bytes = toAnsi(text);
    QVERIFY(bytes.has_value());
    QCOMPARE(bytes->left(2), QByteArray("\xB8\xCA")); // 甘 in GB 2312
    QCOMPARE(fromAnsi(*bytes), text);
    QVERIFY(!toAnsi(QStringLiteral("a\U0001F33Fb")).has_value());
}

QTEST_GUILESS_MAIN(TestHexCodec)
#include "tst_hexcodec.moc"
