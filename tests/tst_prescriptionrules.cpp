// The rules table of the prescription check held against the packaged catalogue's 禁忌, both
// ways: every pair of the table stated on both herbs (a milder caution on the herb that states
// it), and every herb that a 禁忌 names in "不宜与…同用", "反…" or "畏…" paired by the table.
#include "BuildSettings.h"
#include "PackagedDataPaths.h"
#include "PrescriptionCheck.h"
#include "PrescriptionRules.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace qorvanel;
using catalogue::FindingKind;

namespace {

// Every drug a 禁忌 names in a statement against using it together with this herb, as written.
QStringList statedPartners(const QString &cautions)
{
    static const QRegularExpression statement(QStringLiteral("(?:不宜与|反|畏)([^。；，（）\\n]+)"));
    QStringList partners;
    auto matches = statement.globalMatch(cautions);
    while (matches.hasNext()) {
        QString names = matches.next().captured(1);
        if (names.endsWith(QStringLiteral("同用"))) {
            names.chop(2);
        }
        partners << names.split(u'、', Qt::SkipEmptyParts);
    }
    return partners;
}

} // namespace

class TestPrescriptionRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statedPartnersReadsTheCatalogueWording_data();
    void statedPartnersReadsTheCatalogueWording();
    void everyRuleIsStated_data();
    void everyRuleIsStated();
    void everyStatementIsARule_data();
    void everyStatementIsARule();
    void groupsCoverTheirKinds_data();
    void groupsCoverTheirKinds();

private:
    QTemporaryDir m_folder;
    QHash<QString, catalogue::PrescribedHerb> m_herbs; // by 中药名
};

void TestPrescriptionRules::initTestCase()
{
    // A copy, so that nothing can touch the build's own catalogue.
    const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
    QVERIFY(QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path));
    catalogue::CatalogueConnection connection(QStringLiteral("rules"), QByteArray(settings::DecipherKey));
    connection.setDatabasePath(path);
    const catalogue::PrescriptionCatalogue herbs(connection);
    for (const qint64 number : herbs.numbers()) {
        m_herbs.insert(herbs.herb(number)->name, *herbs.herb(number));
    }
    QCOMPARE(m_herbs.size(), 574);
}

void TestPrescriptionRules::statedPartnersReadsTheCatalogueWording_data()
{
    QTest::addColumn<QString>("cautions");
    QTest::addColumn<QStringList>("partners");
    QTest::newRow("不宜与…同用") << QStringLiteral("不宜与藜芦、五灵脂同用。实证、热证而正气不虚者忌服。")
                                 << QStringList{QStringLiteral("藜芦"), QStringLiteral("五灵脂")};
    QTest::newRow("反… and 畏…") << QStringLiteral(
                                        "生品内服宜慎。\n反半夏、白及，不宜同用（十八反）；畏犀角（十九畏）。")
                                 << QStringList{QStringLiteral("半夏"), QStringLiteral("白及"), QStringLiteral("犀角")};
    QTest::newRow("畏寒 is no drug") << QStringLiteral("本品苦寒，畏寒易泄者慎用。")
                                     << QStringList{QStringLiteral("寒易泄者慎用")};
}

void TestPrescriptionRules::statedPartnersReadsTheCatalogueWording()
{
    QFETCH(QString, cautions);
    QFETCH(QStringList, partners);
    QCOMPARE(statedPartners(cautions), partners);
}

void TestPrescriptionRules::everyRuleIsStated_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("bothSides");
    for (const catalogue::PairRule &rule : catalogue::pairRules()) {
        for (const QString &one : catalogue::herbsOf(rule.one)) {
            for (const QString &other : catalogue::herbsOf(rule.other)) {
                if (m_herbs.contains(one) && m_herbs.contains(other)) {
                    QTest::addRow("%s / %s", qPrintable(one), qPrintable(other)) << one << other << rule.statedOnBoth();
                }
            }
        }
    }
}

void TestPrescriptionRules::everyRuleIsStated()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, bothSides);
    const QString &oneCautions = m_herbs.value(one).cautions;
    const QString &otherCautions = m_herbs.value(other).cautions;
    if (bothSides) {
        QVERIFY2(statedPartners(oneCautions).contains(other),
                 qPrintable(one + QStringLiteral("【禁忌】") + oneCautions));
        QVERIFY2(statedPartners(otherCautions).contains(one),
                 qPrintable(other + QStringLiteral("【禁忌】") + otherCautions));
    } else {
        QVERIFY2(oneCautions.contains(other), qPrintable(one + QStringLiteral("【禁忌】") + oneCautions));
    }
}

void TestPrescriptionRules::everyStatementIsARule_data()
{
    QTest::addColumn<QString>("herb");
    QTest::addColumn<QString>("partner");
    for (const catalogue::PrescribedHerb &herb : std::as_const(m_herbs)) {
        for (const QString &partner : statedPartners(herb.cautions)) {
            if (m_herbs.contains(partner)) {
                QTest::addRow("%s / %s", qPrintable(herb.name), qPrintable(partner)) << herb.name << partner;
            }
        }
    }
}

void TestPrescriptionRules::everyStatementIsARule()
{
    QFETCH(QString, herb);
    QFETCH(QString, partner);
    QVERIFY2(!catalogue::rulesFor(herb, partner).isEmpty(),
             qPrintable(herb + QStringLiteral("【禁忌】") + m_herbs.value(herb).cautions));
}

void TestPrescriptionRules::groupsCoverTheirKinds_data()
{
    QTest::addColumn<QString>("herb");
    QTest::addColumn<QString>("otherHerb");
    QTest::addColumn<QString>("wording");
    QTest::newRow("乌头: 附子") << QStringLiteral("附子") << QStringLiteral("半夏") << QStringLiteral("乌头反半夏");
    QTest::newRow("贝母, in either order")
        << QStringLiteral("浙贝母") << QStringLiteral("草乌") << QStringLiteral("乌头反贝母");
    QTest::newRow("瓜蒌: 天花粉") << QStringLiteral("制川乌") << QStringLiteral("天花粉")
                                  << QStringLiteral("乌头反瓜蒌");
    QTest::newRow("诸参") << QStringLiteral("藜芦") << QStringLiteral("北沙参") << QStringLiteral("藜芦反诸参");
    QTest::newRow("芍药") << QStringLiteral("白芍") << QStringLiteral("藜芦") << QStringLiteral("藜芦反芍药");
    QTest::newRow("牙硝: 芒硝") << QStringLiteral("芒硝") << QStringLiteral("三棱") << QStringLiteral("牙硝畏三棱");
    QTest::newRow("官桂: 肉桂") << QStringLiteral("肉桂") << QStringLiteral("赤石脂") << QStringLiteral("官桂畏赤石脂");
    QTest::newRow("no rule") << QStringLiteral("甘草") << QStringLiteral("人参") << QString();
}

void TestPrescriptionRules::groupsCoverTheirKinds()
{
    QFETCH(QString, herb);
    QFETCH(QString, otherHerb);
    QFETCH(QString, wording);
    QStringList found;
    for (const catalogue::PairRule &rule : catalogue::rulesFor(herb, otherHerb)) {
        found << rule.classicalWording();
    }
    QCOMPARE(found, wording.isEmpty() ? QStringList() : QStringList{wording});
}

QTEST_GUILESS_MAIN(TestPrescriptionRules)
#include "tst_prescriptionrules.moc"
