// The prescription check: written prescriptions with doses on the packaged catalogue, the readings
// of 禁忌, 性味 and 用法 on texts of our own, and the herbs a typed name stands for.
#include "BuildSettings.h"
#include "PackagedDataPaths.h"
#include "PrescriptionCheck.h"
#include "PrescriptionDose.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qorvanel;
using catalogue::Finding;
using catalogue::PrescribedHerb;

namespace {

// "heading：herb、herb" for each finding, in the check's order.
QStringList summary(const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings) {
        lines << finding.shownHeading() + u'：' + finding.herbs.join(u'、');
    }
    return lines;
}

PrescribedHerb herb(qint64 number, const QString &name, const QString &cautions, const QString &natureFlavour = {},
                    const QString &usage = {}, const QString &aliases = {})
{
    return {number, name, {}, aliases, natureFlavour, usage, cautions, {}, {}, false, std::nullopt};
}

QStringList list(std::initializer_list<const char16_t *> texts)
{
    QStringList strings;
    for (const char16_t *text : texts) {
        strings << QString::fromUtf16(text);
    }
    return strings;
}

} // namespace

class TestPrescriptionCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writtenPrescriptions_data();
    void writtenPrescriptions();
    void reportQuotesTheCatalogue();
    void reportWithoutFindings();
    void pregnancyComesFirstWhenAsked();
    void ownTexts_data();
    void ownTexts();
    void pregnancyWording_data();
    void pregnancyWording();
    void editedHerbKeepsItsIdentity();
    void choices_data();
    void choices();
    void enterNeverTakesAPartialAlias_data();
    void enterNeverTakesAPartialAlias();

private:
    // The herbs of a prescription as the window adds them: each name as Enter takes it, with its dose.
    [[nodiscard]] QList<PrescribedHerb> prescribed(const QString &text) const;
    QTemporaryDir m_folder;
    std::unique_ptr<catalogue::CatalogueConnection> m_connection;
    std::unique_ptr<catalogue::PrescriptionCatalogue> m_herbs;
};

void TestPrescriptionCheck::initTestCase()
{
    const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
    QVERIFY(QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection =
        std::make_unique<catalogue::CatalogueConnection>(QStringLiteral("check"), QByteArray(settings::DecipherKey));
    m_connection->setDatabasePath(path);
    m_herbs = std::make_unique<catalogue::PrescriptionCatalogue>(*m_connection);
}

void TestPrescriptionCheck::cleanupTestCase()
{
    m_herbs.reset();
    m_connection.reset();
}

QList<PrescribedHerb> TestPrescriptionCheck::prescribed(const QString &text) const
{
    QList<PrescribedHerb> herbs;
    for (const catalogue::WrittenHerb &written : catalogue::parseWrittenPrescription(text)) {
        const auto choice = m_herbs->enteredHerb(written.written);
        if (!choice) {
            qWarning("no herb for %s", qPrintable(written.written));
            return {};
        }
        PrescribedHerb herb = *m_herbs->herb(choice->number);
        herb.written = choice->written;
        herb.grams = written.grams;
        herb.route = written.route;
        herbs << herb;
    }
    return herbs;
}

void TestPrescriptionCheck::writtenPrescriptions_data()
{
    QTest::addColumn<QString>("prescription");
    QTest::addColumn<QStringList>("findings");
    QTest::newRow("附子 30g: over, toxic, first")
        << QStringLiteral("附子 30g 甘草 6g") << list({u"毒药超量：附子 30g", u"有毒：附子", u"妊娠慎用：附子"});
    QTest::newRow("细辛 9g") << QStringLiteral("细辛 9g") << list({u"毒药超量：细辛 9g", u"有小毒：细辛"});
    QTest::newRow("甘草 6g, in range") << QStringLiteral("甘草 6g") << QStringList();
    QTest::newRow("a dose well under the range") << QStringLiteral("茯苓 3g") << list({u"用量偏小：茯苓 3g"});
    QTest::newRow("an overdose of a herb not toxic") << QStringLiteral("茯苓 30g") << list({u"超量：茯苓 30g"});
    QTest::newRow("法半夏 with 制川乌, through the forms")
        << QStringLiteral("法半夏 9g 制川乌 3g")
        << list({u"十八反：制川乌、法半夏", u"有大毒：制川乌", u"有毒：法半夏", u"妊娠禁用：制川乌",
                 u"妊娠慎用：法半夏"});
    QTest::newRow("沙参 with 藜芦: a 沙参, never 银柴胡")
        << QStringLiteral("沙参 藜芦") << list({u"十八反：藜芦、北沙参", u"有毒：藜芦", u"妊娠忌用：藜芦"});
    QTest::newRow("官桂 with 赤石脂") << QStringLiteral("官桂 3g 赤石脂 9g")
                                      << list({u"十九畏：官桂、赤石脂", u"妊娠慎用：官桂", u"妊娠慎用：赤石脂"});
    QTest::newRow("朴硝 with 硫黄") << QStringLiteral("朴硝 硫黄")
                                    << list({u"十九畏：硫黄、朴硝", u"有毒：硫黄", u"妊娠慎用：朴硝",
                                             u"妊娠慎用：硫黄"});
    QTest::newRow("a pasted 四君子汤") << QStringLiteral("人参9g 白术9g 茯苓9g 炙甘草6g") << QStringList();
    QTest::newRow("何首乌: the liver") << QStringLiteral("何首乌 10g") << list({u"禁忌载毒性：何首乌"});
    QTest::newRow("马兜铃: the kidney") << QStringLiteral("马兜铃 6g")
                                        << list({u"禁忌载毒性：马兜铃", u"妊娠禁用：马兜铃"});
    QTest::newRow("附子 with 半夏 and 瓜蒌: one finding")
        << QStringLiteral("附子 半夏 瓜蒌")
        << list({u"十八反：附子、半夏、瓜蒌", u"有毒：附子", u"有毒：半夏", u"妊娠慎用：附子", u"妊娠慎用：半夏"});
    QTest::newRow("乳香 with 没药 is a note on doses")
        << QStringLiteral("乳香 没药") << list({u"用量提示：没药、乳香", u"妊娠忌用：乳香", u"妊娠慎用：没药"});
    QTest::newRow("大蒜: a caution for one way of use")
        << QStringLiteral("大蒜 麝香") << list({u"妊娠禁用：麝香", u"妊娠忌灌肠用：大蒜"});
    QTest::newRow("a dose that cannot be checked")
        << QStringLiteral("胖大海 3g 炉甘石 1g") << list({u"剂量未核：胖大海 3g、炉甘石 1g"});
    QTest::newRow("a powder's range when the prescription says so")
        << QStringLiteral("三七 5g 冲服 冰片 3g 外用")
        << list({u"超量：三七 5g", u"妊娠慎用：三七", u"妊娠慎用：冰片"});
    QTest::newRow("the same herb twice") << QStringLiteral("人参 麻黄 人参") << list({u"重复：人参"});
    QTest::newRow("nothing to report") << QStringLiteral("麻黄 紫苏叶") << QStringList();
}

void TestPrescriptionCheck::writtenPrescriptions()
{
    QFETCH(QString, prescription);
    QFETCH(QStringList, findings);
    const QList<PrescribedHerb> herbs = prescribed(prescription);
    QCOMPARE(herbs.size(), catalogue::parseWrittenPrescription(prescription).size());
    QCOMPARE(summary(catalogue::checkPrescription(herbs)), findings);
}

void TestPrescriptionCheck::reportQuotesTheCatalogue()
{
    const QList<PrescribedHerb> herbs = prescribed(QStringLiteral("附子 30g 半夏 9g 瓜蒌 12g"));
    const QString report = catalogue::prescriptionReport(herbs, catalogue::checkPrescription(herbs));
    const QStringList lines = report.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("配伍检查（3味）：附子 30g、半夏 9g、瓜蒌 12g"));
    QCOMPARE(lines.value(1), QStringLiteral("毒药超量：附子 30g（超过煎服 3～15g）。【用法】“煎服，3～15g，宜先煎、久煎"
                                            "（0.5～1小时），至口尝无麻辣感为度”"));
    // 附子's long sentence once, with both herbs it pairs with.
    QCOMPARE(report.count(QStringLiteral("不宜与半夏、瓜蒌、瓜蒌子")), 1);
    QVERIFY2(
        lines.value(2).startsWith(QStringLiteral("十八反：附子、半夏、瓜蒌（乌头反半夏、乌头反瓜蒌）。附子【禁忌】")),
        qPrintable(lines.value(2)));
    // The toxic herb's own warning about poisoning.
    QVERIFY2(lines.value(3).startsWith(QStringLiteral("有毒：附子。【性味】“有毒”；【用法】")),
             qPrintable(lines.value(3)));
    QVERIFY2(lines.value(3).contains(QStringLiteral("【禁忌】“本品有毒，生品多作外用，内服须经炮制；内服过量或炮制、"
                                                    "煎煮不当易致中毒”")),
             qPrintable(lines.value(3)));
}

void TestPrescriptionCheck::reportWithoutFindings()
{
    const QList<PrescribedHerb> herbs = {herb(1, QStringLiteral("麻黄"), {})};
    QCOMPARE(catalogue::prescriptionReport(herbs, catalogue::checkPrescription(herbs)),
             QStringLiteral("配伍检查（1味）：麻黄\n") + catalogue::NoFindingText);
}

void TestPrescriptionCheck::pregnancyComesFirstWhenAsked()
{
    const QList<PrescribedHerb> herbs = prescribed(QStringLiteral("甘草 甘遂"));
    QCOMPARE(summary(catalogue::checkPrescription(herbs, false)),
             list({u"十八反：甘草、甘遂", u"有毒：甘遂", u"妊娠禁用：甘遂"}));
    QCOMPARE(summary(catalogue::checkPrescription(herbs, true)),
             list({u"妊娠禁用：甘遂", u"十八反：甘草、甘遂", u"有毒：甘遂"}));
}

void TestPrescriptionCheck::ownTexts_data()
{
    QTest::addColumn<QList<PrescribedHerb>>("herbs");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a kind the catalogue lacks, its text silent")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("制川乌"), {}),
                                 herb(2, QStringLiteral("白及"), QStringLiteral("不宜与制川乌、附子同用（十八反）。"))}
        << QStringList{QStringLiteral(
               "制川乌、白及（乌头反白及）。制川乌【禁忌】未载此条；白及【禁忌】“不宜与制川乌、附子同用（十八反）”")};
    QTest::newRow("named through the group")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("附子"), QStringLiteral("不宜与乌头所反诸药同用")),
                                 herb(2, QStringLiteral("川贝母"), QStringLiteral("反乌头"))}
        << QStringList{QStringLiteral("附子、川贝母（乌头反贝母）。附子【禁忌】未载此条；川贝母【禁忌】“反乌头”")};
    QTest::newRow("a herb for outward use only, its raw form's sentence kept")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("巴豆"), {}, QStringLiteral("辛，热；有大毒。"),
                                      QStringLiteral("外用适量，研末涂患处。生品不作内服。"))}
        << QStringList{QStringLiteral("巴豆。【性味】“有大毒”；【用法】“生品不作内服”")};
    QTest::newRow("only the sentences with a dose")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("藜芦"), {}, QStringLiteral("苦、辛，寒；有小毒。"),
                                      QStringLiteral("内服0.3～0.6g，入丸散服。外用适量。研末服，每次1克"))}
        << QStringList{QStringLiteral("藜芦。【性味】“有小毒”；【用法】“内服0.3～0.6g，入丸散服。研末服，每次1克”")};
    QTest::newRow("毒 in 禁忌 alone is the second kind")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("苦参"), QStringLiteral("本品有毒。脾胃虚寒者忌用。"),
                                      QStringLiteral("苦，寒。"))}
        << QStringList{QStringLiteral("苦参。【禁忌】“本品有毒”")};
    QTest::newRow("肿毒 is no poisoning")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("某药"), QStringLiteral("疮疡肿毒已溃者忌用。"))}
        << QStringList();
    QTest::newRow("a range of one form only")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("雪上一枝蒿"), {}, QStringLiteral("苦、辛，温；有大毒。"),
                                      QStringLiteral("研末服，0.02～0.04g。外用适量。内服须经炮制，并严格控制剂量。"))}
        << QStringList{QStringLiteral(
               "雪上一枝蒿。【性味】“有大毒”；【用法】“研末服，0.02～0.04g。内服须经炮制，并严格控制剂量”")};
    QTest::newRow("one entry named among another's 别名")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("人参"), {}, {}, {}, QStringLiteral("棒槌、神草")),
                                 herb(2, QStringLiteral("园参"), {}, {}, {}, QStringLiteral("人参、山参"))}
        << QStringList{QStringLiteral("人参、园参。园参【别名】“人参、山参”")};
    QTest::newRow("a shared 别名 is two herbs")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("白蔹"), {}, {}, {}, QStringLiteral("白根、猫儿卵")),
                                 herb(2, QStringLiteral("白及"), {}, {}, {}, QStringLiteral("白根、甘根"))}
        << QStringList();
}

void TestPrescriptionCheck::ownTexts()
{
    QFETCH(QList<PrescribedHerb>, herbs);
    QFETCH(QStringList, lines);
    QStringList texts;
    for (const Finding &finding : catalogue::checkPrescription(herbs)) {
        texts << catalogue::findingText(finding);
    }
    QCOMPARE(texts, lines);
}

void TestPrescriptionCheck::pregnancyWording_data()
{
    QTest::addColumn<QString>("cautions");
    QTest::addColumn<QString>("finding");
    QTest::newRow("禁用") << QStringLiteral("孕妇禁用；虚弱者忌用。") << QStringLiteral("妊娠禁用：孕妇禁用");
    QTest::newRow("忌服 after others, as worded") << QStringLiteral("本品以外用为主。体虚者、孕妇及儿童忌服。")
                                                  << QStringLiteral("妊娠忌服：体虚者、孕妇及儿童忌服");
    QTest::newRow("慎用 with others") << QStringLiteral("温热病者忌用；孕妇及月经过多者慎用。")
                                      << QStringLiteral("妊娠慎用：孕妇及月经过多者慎用");
    QTest::newRow("the word comes after a comma") << QStringLiteral("体虚、胃弱者及孕妇，上部无实邪者忌用。")
                                                  << QStringLiteral("妊娠忌用：体虚、胃弱者及孕妇，上部无实邪者忌用");
    QTest::newRow("a later word for others")
        << QStringLiteral("孕妇及小儿慎用；胃肠出血者忌用或慎用。") << QStringLiteral("妊娠慎用：孕妇及小儿慎用");
    QTest::newRow("forbidding outweighs care")
        << QStringLiteral("孕妇慎用。\n孕妇忌服。") << QStringLiteral("妊娠忌服：孕妇忌服");
    QTest::newRow("one way of use is named")
        << QStringLiteral("孕妇忌灌肠用。") << QStringLiteral("妊娠忌灌肠用：孕妇忌灌肠用");
    QTest::newRow("不孕 is no pregnancy") << QStringLiteral("不能摄精之不孕，以及肺热气喘者忌服。") << QString();
    QTest::newRow("孕妇 without a word") << QStringLiteral("孕妇用量酌减。") << QString();
}

void TestPrescriptionCheck::pregnancyWording()
{
    QFETCH(QString, cautions);
    QFETCH(QString, finding);
    QStringList found;
    for (const Finding &each : catalogue::checkPrescription({herb(1, QStringLiteral("某药"), cautions)})) {
        found << each.shownHeading() + u'：' + each.quotes.value(0).text;
    }
    QCOMPARE(found, finding.isEmpty() ? QStringList() : QStringList{finding});
}

void TestPrescriptionCheck::editedHerbKeepsItsIdentity()
{
    const qint64 liquorice = m_herbs->enteredHerb(QStringLiteral("甘草"))->number;
    QSqlQuery edit(m_connection->database());
    edit.prepare(QStringLiteral("UPDATE db SET 中药名 = ? WHERE 编号 = ?"));
    edit.addBindValue(QStringLiteral("甘草gc"));
    edit.addBindValue(liquorice);
    QVERIFY(edit.exec());
    const QSet<qint64> edited = m_herbs->editedHerbs(*m_connection);
    edit.bindValue(0, QStringLiteral("甘草"));
    QVERIFY(edit.exec());
    QCOMPARE(edited, QSet<qint64>{liquorice});
    QCOMPARE(m_herbs->editedHerbs(*m_connection), QSet<qint64>());
    QCOMPARE(m_herbs->herb(liquorice)->name, QStringLiteral("甘草"));
}

void TestPrescriptionCheck::choices_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("onlyThese"); // or these first
    QTest::newRow("沙参: its kinds, then the 别名 last")
        << QStringLiteral("沙参") << list({u"北沙参", u"南沙参", u"银柴胡"}) << false;
    QTest::newRow("乌头: the herb its 别名 names, then the group's other kinds")
        << QStringLiteral("乌头") << list({u"川乌", u"附子", u"草乌"}) << false;
    QTest::newRow("水银: only a 别名 holds it") << QStringLiteral("水银") << list({u"轻粉"}) << true;
    QTest::newRow("法半夏: the herb of the form") << QStringLiteral("法半夏") << list({u"半夏"}) << false;
    QTest::newRow("官桂: a whole 别名") << QStringLiteral("官桂") << list({u"肉桂"}) << true;
    QTest::newRow("银花: the herb a 别名 names before names holding it")
        << QStringLiteral("银花") << list({u"金银花", u"山银花"}) << false;
    QTest::newRow("rs: initials") << QStringLiteral("rs") << list({u"人参"}) << false;
    QTest::newRow("bz: the well-known herb first") << QStringLiteral("bz") << list({u"白术", u"白芷"}) << false;
    QTest::newRow("fl: no Latin names from two letters") << QStringLiteral("fl") << list({u"茯苓"}) << false;
    QTest::newRow("a Latin name from three letters") << QStringLiteral("GINSENG R") << list({u"人参", u"三七"}) << true;
    QTest::newRow("tone-less pinyin") << QStringLiteral("renshen") << list({u"人参"}) << true;
    QTest::newRow("the name itself, then the 别名 that hold it")
        << QStringLiteral("人参") << list({u"人参", u"党参", u"明党参"}) << true;
    QTest::newRow("spaces around") << QStringLiteral(" 麻黄 ") << list({u"麻黄", u"麻黄根"}) << true;
    QTest::newRow("nothing typed") << QStringLiteral("  ") << QStringList() << true;
    QTest::newRow("one letter") << QStringLiteral("r") << QStringList() << true;
    QTest::newRow("no such herb") << QStringLiteral("qqqq") << QStringList() << true;
}

void TestPrescriptionCheck::choices()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(bool, onlyThese);
    QStringList found;
    for (const catalogue::HerbChoice &choice : m_herbs->choices(typed, 30)) {
        found << choice.name;
    }
    if (!onlyThese && typed == QStringLiteral("fl")) {
        QVERIFY2(found.size() < 10, qPrintable(found.join(u' ')));
    }
    QCOMPARE(onlyThese ? found : found.mid(0, names.size()), names);
}

void TestPrescriptionCheck::enterNeverTakesAPartialAlias_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("herb"); // empty: Enter takes none
    QTest::addColumn<QString>("written");
    QTest::newRow("沙参") << QStringLiteral("沙参") << QStringLiteral("北沙参") << QString();
    QTest::newRow("水银") << QStringLiteral("水银") << QString() << QString();
    QTest::newRow("官桂") << QStringLiteral("官桂") << QStringLiteral("肉桂") << QStringLiteral("官桂");
    QTest::newRow("银花, though 山银花 holds it")
        << QStringLiteral("银花") << QStringLiteral("金银花") << QStringLiteral("银花");
    QTest::newRow("制川乌") << QStringLiteral("制川乌") << QStringLiteral("川乌") << QStringLiteral("制川乌");
    QTest::newRow("炙甘草") << QStringLiteral("炙甘草") << QStringLiteral("甘草") << QStringLiteral("炙甘草");
    QTest::newRow("麸炒白术") << QStringLiteral("麸炒白术") << QStringLiteral("白术") << QStringLiteral("麸炒白术");
    QTest::newRow("酒大黄") << QStringLiteral("酒大黄") << QStringLiteral("大黄") << QStringLiteral("酒大黄");
    QTest::newRow("地榆炭") << QStringLiteral("地榆炭") << QStringLiteral("地榆") << QStringLiteral("地榆炭");
    QTest::newRow("a catalogue name that looks processed")
        << QStringLiteral("生姜") << QStringLiteral("生姜") << QString();
}

void TestPrescriptionCheck::enterNeverTakesAPartialAlias()
{
    QFETCH(QString, typed);
    QFETCH(QString, herb);
    QFETCH(QString, written);
    const auto entered = m_herbs->enteredHerb(typed);
    QCOMPARE(entered ? entered->name : QString(), herb);
    QCOMPARE(entered ? entered->written : QString(), written);
}

QTEST_GUILESS_MAIN(TestPrescriptionCheck)
#include "tst_prescriptioncheck.moc"
