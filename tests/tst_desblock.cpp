// The DES block cipher against published answers and against OpenSSL.
#include "OpenSslDes.h"
#include "Unit_DESCrypt.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <cstring>

using namespace qorvanel::cipher;

namespace {

DesKey keyFromHex(const QByteArray &hex)
{
    DesKey key{};
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::memcpy(key.data(), bytes.constData(), key.size());
    return key;
}

QByteArray runBlock(const QByteArray &input)
{
    QByteArray output(8, '\0');
    DesDecipherBlock(reinterpret_cast<const std::uint8_t *>(input.constData()),
                     reinterpret_cast<std::uint8_t *>(output.data()));
    return output;
}

DesKey randomKey(QRandomGenerator &random)
{
    DesKey key{};
    random.fillRange(reinterpret_cast<quint32 *>(key.data()), 2);
    return key;
}

} // namespace

class TestDesBlock : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void subkeySelectTableFacts();
    void parityBitsAreIgnored();
    void scheduleOrdersAreMirrored();
    void blockLeavesScheduleUnchanged();
    void agreesWithOpenSsl();
};

void TestDesBlock::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    QTest::newRow("classic worked example")
        << QByteArray("133457799BBCDFF1") << QByteArray("0123456789ABCDEF") << QByteArray("85E813540F0AB405");
    QTest::newRow("FIPS 81 'Now is t'") << QByteArray("0123456789ABCDEF") << QByteArray("4E6F772069732074")
                                        << QByteArray("3FA40E8A984D4815");
    // NIST SP 800-17: variable plaintext, variable key, permutation and substitution tables.
    QTest::newRow("variable plaintext bit 1")
        << QByteArray("0101010101010101") << QByteArray("8000000000000000") << QByteArray("95F8A5E5DD31D900");
    QTest::newRow("variable plaintext bit 2")
        << QByteArray("0101010101010101") << QByteArray("4000000000000000") << QByteArray("DD7F121CA5015619");
    QTest::newRow("variable plaintext bit 3")
        << QByteArray("0101010101010101") << QByteArray("2000000000000000") << QByteArray("2E8653104F3834EA");
    QTest::newRow("variable plaintext bit 64")
        << QByteArray("0101010101010101") << QByteArray("0000000000000001") << QByteArray("166B40B44ABA4BD6");
    QTest::newRow("variable key bit 1") << QByteArray("8001010101010101") << QByteArray("0000000000000000")
                                        << QByteArray("95A8D72813DAA94D");
    QTest::newRow("variable key bit 2") << QByteArray("4001010101010101") << QByteArray("0000000000000000")
                                        << QByteArray("0EEC1487DD8C26D5");
    QTest::newRow("permutation table") << QByteArray("1046913489980131") << QByteArray("0000000000000000")
                                       << QByteArray("88D55E54F54C97B4");
    QTest::newRow("substitution table") << QByteArray("7CA110454A1A6E57") << QByteArray("01A1D6D039776742")
                                        << QByteArray("690F5B0D9A26939B");
}

void TestDesBlock::knownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);

    MakeSubkeys(keyFromHex(key), EncipherOrder);
    QCOMPARE(runBlock(QByteArray::fromHex(plain)).toHex().toUpper(), cipher);

    MakeSubkeys(keyFromHex(key), DecipherOrder);
    QCOMPARE(runBlock(QByteArray::fromHex(cipher)).toHex().toUpper(), plain);
}

void TestDesBlock::subkeySelectTableFacts()
{
    const std::array<std::uint8_t, 8> rowOneStart = {15, 18, 12, 25, 2, 6, 4, 1};
    QVERIFY(std::equal(rowOneStart.begin(), rowOneStart.end(), SubkeySelectTable[0].begin()));

    // PC-2 as FIPS 46-3 prints it: a full turn of both halves brings row 16 back to it.
    const std::array<std::uint8_t, 48> pc2 = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
    QCOMPARE(SubkeySelectTable[15], pc2);

    // Each row takes its first 24 bits from C and the rest from D, every position once.
    for (const auto &row : SubkeySelectTable) {
        for (std::size_t j = 0; j < 48; ++j) {
            QVERIFY(j < 24 ? row[j] >= 1 && row[j] <= 28 : row[j] >= 29 && row[j] <= 56);
        }
    }
}

void TestDesBlock::parityBitsAreIgnored()
{
    QRandomGenerator random(46);
    const QByteArray block = QByteArray::fromHex("0123456789ABCDEF");
    for (int round = 0; round < 100; ++round) {
        DesKey key = randomKey(random);
        MakeSubkeys(key, DecipherOrder);
        const auto schedule = SubkeySchedule;
        const QByteArray output = runBlock(block);

        const quint32 parity = random.generate();
        for (std::size_t i = 0; i < key.size(); ++i) {
            key[i] ^= static_cast<std::uint8_t>(parity >> i & 1U);
        }
        MakeSubkeys(key, DecipherOrder);
        QCOMPARE(SubkeySchedule, schedule);
        QCOMPARE(runBlock(block), output);
    }
}

void TestDesBlock::scheduleOrdersAreMirrored()
{
    QRandomGenerator random(17);
    for (int round = 0; round < 50; ++round) {
        const DesKey key = randomKey(random);
        MakeSubkeys(key, EncipherOrder);
        const auto enciphering = SubkeySchedule;
        MakeSubkeys(key, 0x80); // any non-zero direction enciphers
        QCOMPARE(SubkeySchedule, enciphering);
        MakeSubkeys(key, DecipherOrder);
        for (std::size_t slot = 0; slot < 16; ++slot) {
            QCOMPARE(SubkeySchedule[slot], enciphering[15 - slot]);
        }
    }
}

void TestDesBlock::blockLeavesScheduleUnchanged()
{
    MakeSubkeys(keyFromHex("133457799BBCDFF1"), DecipherOrder);
    const auto schedule = SubkeySchedule;
    const QByteArray block = QByteArray::fromHex("85E813540F0AB405");
    const QByteArray first = runBlock(block);
    QCOMPARE(runBlock(block), first);
    QCOMPARE(SubkeySchedule, schedule);
    QCOMPARE(first.toHex().toUpper(), QByteArray("0123456789ABCDEF"));
}

void TestDesBlock::agreesWithOpenSsl()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 10000; ++round) {
        const DesKey key = randomKey(random);
        QByteArray plain(8, '\0');
        random.fillRange(reinterpret_cast<quint32 *>(plain.data()), 2);

        const QByteArray expected = qorvanel::testsupport::openSslDesEcb(key, plain, true);
        MakeSubkeys(key, EncipherOrder);
        const QByteArray enciphered = runBlock(plain);
        if (enciphered != expected) {
            QFAIL(qPrintable(
                QStringLiteral("key %1 block %2: ours %3, OpenSSL %4")
                    .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(key.data()), 8).toHex()),
                         QString::fromLatin1(plain.toHex()), QString::fromLatin1(enciphered.toHex()),
                         QString::fromLatin1(expected.toHex()))));
        }
        MakeSubkeys(key, DecipherOrder);
        QCOMPARE(runBlock(expected), plain);
    }
}

QTEST_GUILESS_MAIN(TestDesBlock)
#include "tst_desblock.moc"
