// The enciphered text codec: hexadecimal DES-ECB text back to ANSI text, and the GBK conversions.
#include "AnsiText.h"
#include "BuildSettings.h"
#include "DecipherField.h"
#include "OpenSslDes.h"
#include "Unit_DESCrypt.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace qorvanel::cipher;
using qorvanel::settings::DecipherKey;
using qorvanel::testsupport::openSslDecipherHex;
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

// Half the time the build's key text, so that both a kept schedule and a new one are used.
QByteArray randomKeyText(QRandomGenerator &random)
{
    if (random.bounded(2) == 0) {
        return DecipherKey;
    }
    QByteArray keyText(random.bounded(13), Qt::Uninitialized);
    for (char &c : keyText) {
        c = static_cast<char>(random.bounded(256));
    }
    return keyText;
}

// A value as the data tools store it (with zero bytes at random places, so that the text ends
// anywhere), or digits of any case and length, or either with one stray byte somewhere.
QByteArray randomValue(QRandomGenerator &random, QByteArrayView keyText)
{
    QByteArray value;
    if (random.bounded(2) == 0) {
        QByteArray plain(8 * random.bounded(1, 6), Qt::Uninitialized);
        for (char &c : plain) {
            c = random.bounded(10) == 0 ? '\0' : static_cast<char>(random.bounded(1, 256));
        }
        value = openSslDesEcb(FoldKeyText(keyText), plain, true).toHex();
    } else {
        static constexpr char digits[] = "0123456789abcdefABCDEF";
        value.resize(random.bounded(50));
        for (char &c : value) {
            c = digits[random.bounded(22)];
        }
    }
    if (random.bounded(2) == 0) {
        value = value.toUpper();
    }
    if (!value.isEmpty() && random.bounded(8) == 0) {
        value[random.bounded(value.size())] = static_cast<char>(random.bounded(256));
    }
    return value;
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
    void catalogueValues_data();
    void catalogueValues();
    void decipherStoredText_data();
    void decipherStoredText();
    void agreesWithOpenSsl_data();
    void agreesWithOpenSsl();
    void agreesWithOpenSslOnRandomValues();
    void deciphersThroughTheSharedSchedule();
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

void TestHexCodec::catalogueValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");

    // Values of the shipped catalogue as they are stored, and what they have always read.
    QTest::newRow("紫苏梗 用法, two blocks")
        << QByteArray("A2B65669E89F0989A0284F9B423DEC48") << QStringLiteral("煎服，5～10g。");
    QTest::newRow("满山红 功能") << QByteArray("A606F1544E1554F2DAC1BECAA227CD17815CF1FA47079992CE8F80EDD2B75305")
                                 << QStringLiteral("止咳祛痰。用于咳嗽气喘痰多。");
    QTest::newRow("当归 禁忌") << QByteArray("E364C25FEF0466D1F998D955D029FF77328D66FB322683C84FA1162CC3677B85")
                               << QStringLiteral("湿盛中满、大便泄泻者忌服。");
    QTest::newRow("人参 禁忌") << QByteArray("9CF1C9DB73CA201744E167571D6A50B2B67EEE275C58C3A4BD9C1C4DD5289A7C6C4C3D69"
                                             "946120A5845911E99B192D3EA1B75E1BCBBB9D9D")
                               << QStringLiteral("不宜与藜芦、五灵脂同用。实证、热证而正气不虚者忌服。");
}

void TestHexCodec::catalogueValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);
    QCOMPARE(fromAnsi(DecipherHexText(stored, DecipherKey)), expected);
    QCOMPARE(decipherField(QString::fromLatin1(stored), DecipherKey), expected);
}

void TestHexCodec::decipherStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    const QString value = QString::fromLatin1(encipheredHex(gbk(QStringLiteral("甘草"))));
    QTest::newRow("ASCII digits") << value << QStringLiteral("甘草");
    QTest::newRow("lower case") << value.toLower() << QStringLiteral("甘草");
    QTest::newRow("Latin-1 letter") << QString(value + QChar(0xE9)) << QString();
    QTest::newRow("Chinese character") << QString(QStringLiteral("中") + value) << QString();
    QTest::newRow("no GBK form") << QString(value + QStringLiteral("\U0001F33F")) << QString();
    QTest::newRow("full-width digits") << QStringLiteral("ＡＢ１２") << QString();
}

void TestHexCodec::decipherStoredText()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(decipherField(stored, DecipherKey), expected);
}

void TestHexCodec::agreesWithOpenSsl_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("keyText");

    const QByteArray fourBlocks = encipheredHex("Four blocks of plain text, 32 b.");
    for (const int digits : {1, 2, 15, 17, 31, 33, 63}) {
        QTest::addRow("%d digits", digits) << fourBlocks.left(digits) << QByteArray(DecipherKey);
    }
    QTest::newRow("empty key text") << encipheredHex("no key", "") << QByteArray();
    QTest::newRow("nine-byte key text") << encipheredHex("folded", "123456789") << QByteArray("123456789");
    QTest::newRow("key text of GBK bytes")
        << encipheredHex("甘草", "\xB8\xCA\xB2\xDD") << QByteArray("\xB8\xCA\xB2\xDD");
    QTest::newRow("other key than the value's") << fourBlocks << QByteArray("R");
    QTest::newRow("zero ends the first block")
        << encipheredHex(QByteArray("1234567\0ABCDEFGH", 16)) << QByteArray(DecipherKey);
    QTest::newRow("zero starts the second block")
        << encipheredHex(QByteArray("12345678\0BCDEFGH", 16)) << QByteArray(DecipherKey);
    // Blocks after the end of the text still have to be hexadecimal.
    QTest::newRow("bad digit after the text ended")
        << QByteArray(encipheredHex(QByteArray("AB\0", 3)) + fourBlocks.left(20) + "x" + fourBlocks.mid(21))
        << QByteArray(DecipherKey);
    QTest::newRow("bad lone last digit") << QByteArray(fourBlocks + "G") << QByteArray(DecipherKey);
}

void TestHexCodec::agreesWithOpenSsl()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, keyText);
    QCOMPARE(DecipherHexText(value, keyText), openSslDecipherHex(FoldKeyText(keyText), value));
}

void TestHexCodec::agreesWithOpenSslOnRandomValues()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 4000; ++round) {
        const QByteArray keyText = randomKeyText(random);
        const QByteArray value = randomValue(random, keyText);
        const QByteArray ours = DecipherHexText(value, keyText);
        const QByteArray expected = openSslDecipherHex(FoldKeyText(keyText), value);
        if (ours != expected) {
            QFAIL(qPrintable(QStringLiteral("key text %1, value %2: ours %3, OpenSSL %4")
                                 .arg(QString::fromLatin1(keyText.toHex()), QString::fromLatin1(value.toHex()),
                                      QString::fromLatin1(ours.toHex()), QString::fromLatin1(expected.toHex()))));
        }
    }
}

// A value is deciphered under the schedule its key makes in the shared one: a block run after it
// is deciphered under that key too.
void TestHexCodec::deciphersThroughTheSharedSchedule()
{
    MakeSubkeys(FoldKeyText("tools"), EncipherOrder);
    QCOMPARE(DecipherHexText(encipheredHex("other"), DecipherKey), QByteArray("other"));
    const QByteArray plain("8 bytes.");
    const QByteArray enciphered = openSslDesEcb(FoldKeyText(DecipherKey), plain, true);
    QByteArray block(8, '\0');
    DesDecipherBlock(reinterpret_cast<const std::uint8_t *>(enciphered.constData()),
                     reinterpret_cast<std::uint8_t *>(block.data()));
    QCOMPARE(block, plain);
}

QTEST_GUILESS_MAIN(TestHexCodec)
#include "tst_hexcodec.moc"
