// The prescription check: small prescriptions on the packaged catalogue, the readings of 禁忌,
// 性味 and 用法 on texts of our own, and the herbs a typed name stands for.
#include "BuildSettings.h"
#include "PackagedDataPaths.h"
#include "PrescriptionCheck.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qorvanel;
using catalogue::Finding;
using catalogue::PrescribedHerb;

namespace {

// "kind：herb、herb" for each finding, in the check's order.
QStringList summary(const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings) {
        lines << catalogue::findingKindName(finding.kind) + u'：' + finding.herbs.join(u'、');
    }
    return lines;
}

PrescribedHerb herb(qint64 number, const QString &name, const QString &cautions, const QString &natureFlavour = {},
                    const QString &usage = {}, const QString &aliases = {})
{
    return {number, name, {}, aliases, natureFlavour, usage, cautions};
}

} // namespace

class TestPrescriptionCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_connection.reset(); }
    void packagedPrescriptions_data();
    void packagedPrescriptions();
    void reportQuotesTheCatalogue();
    void reportWithoutFindings();
    void ownTexts_data();
    void ownTexts();
    void pregnancyWording_data();
    void pregnancyWording();
    void editedHerbIsWhatIsChecked();
    void choices_data();
    void choices();

private:
    [[nodiscard]] QList<qint64> numbersOf(const QStringList &names) const;
    QTemporaryDir m_folder;
    std::unique_ptr<catalogue::CatalogueConnection> m_connection;
};

void TestPrescriptionCheck::initTestCase()
{
    const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
    QVERIFY(QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection =
        std::make_unique<catalogue::CatalogueConnection>(QStringLiteral("check"), QByteArray(settings::DecipherKey));
    m_connection->setDatabasePath(path);
}

QList<qint64> TestPrescriptionCheck::numbersOf(const QStringList &names) const
{
    QList<qint64> numbers;
    for (const QString &name : names) {
        QSqlQuery query(m_connection->database());
        query.prepare(QStringLiteral("SELECT 编号 FROM db WHERE 中药名 = ?"));
        query.addBindValue(name);
        if (query.exec() && query.next()) {
            numbers << query.value(0).toLongLong();
        }
    }
    return numbers;
}

void TestPrescriptionCheck::packagedPrescriptions_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("findings");
    const auto list = [](std::initializer_list<const char16_t *> texts) {
        QStringList strings;
        for (const char16_t *text : texts) {
            strings << QString::fromUtf16(text);
        }
        return strings;
    };
    QTest::newRow("甘草 with 甘遂") << list({u"甘草", u"甘遂"})
                                    << list({u"十八反：甘草、甘遂", u"妊娠禁用：甘遂", u"毒性：甘遂"});
    QTest::newRow("附子 with 半夏 and 瓜蒌") << list({u"附子", u"半夏", u"瓜蒌"})
                                             << list({u"十八反：附子、半夏", u"十八反：附子、瓜蒌", u"妊娠慎用：附子",
                                                      u"妊娠慎用：半夏", u"毒性：附子", u"毒性：半夏"});
    QTest::newRow("人参 with 五灵脂") << list({u"人参", u"五灵脂"})
                                      << list({u"十九畏：人参、五灵脂", u"妊娠慎用：五灵脂"});
    QTest::newRow("藜芦 with 党参") << list({u"党参", u"藜芦"})
                                    << list({u"十八反：藜芦、党参", u"妊娠禁用：藜芦", u"毒性：藜芦"});
    QTest::newRow("芒硝 in the group 牙硝")
        << list({u"芒硝", u"三棱"}) << list({u"十九畏：芒硝、三棱", u"妊娠禁用：三棱", u"妊娠慎用：芒硝"});
    QTest::newRow("a milder caution") << list({u"人参", u"莱菔子"}) << list({u"配伍注意：莱菔子、人参"});
    QTest::newRow("pregnancy and toxicity")
        << list({u"苍耳子", u"桂枝", u"三棱"}) << list({u"妊娠禁用：三棱", u"妊娠慎用：桂枝", u"毒性：苍耳子"});
    QTest::newRow("the same herb twice") << list({u"人参", u"麻黄", u"人参"}) << list({u"重复：人参"});
    QTest::newRow("a repeat is one pair")
        << list({u"甘遂", u"甘草", u"甘草"})
        << list({u"十八反：甘草、甘遂", u"妊娠禁用：甘遂", u"毒性：甘遂", u"重复：甘草"});
    QTest::newRow("nothing to report") << list({u"麻黄", u"紫苏叶"}) << QStringList();
}

void TestPrescriptionCheck::packagedPrescriptions()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, findings);
    const QList<qint64> numbers = numbersOf(names);
    QCOMPARE(numbers.size(), names.size());
    const QList<PrescribedHerb> herbs = catalogue::readPrescribedHerbs(*m_connection, numbers);
    QCOMPARE(herbs.size(), names.size());
    QCOMPARE(summary(catalogue::checkPrescription(herbs)), findings);
}

void TestPrescriptionCheck::reportQuotesTheCatalogue()
{
    const QList<PrescribedHerb> herbs =
        catalogue::readPrescribedHerbs(*m_connection, numbersOf({QStringLiteral("甘草"), QStringLiteral("甘遂")}));
    QCOMPARE(
        catalogue::prescriptionReport(herbs, catalogue::checkPrescription(herbs)),
        QStringLiteral("配伍检查（2味）：甘草、甘遂\n"
                       "十八反：甘草、甘遂（甘草反甘遂）。甘草【禁忌】“不宜与海藻、京大戟、红大戟、甘遂、芫花同用”；"
                       "甘遂【禁忌】“不宜与甘草同用”\n"
                       "妊娠禁用：甘遂。【禁忌】“孕妇禁用”\n"
                       "毒性：甘遂。【性味】“有毒”；【用法】“0.5～1.5g，炮制后多入丸散用，不入煎剂”"));
}

void TestPrescriptionCheck::reportWithoutFindings()
{
    const QList<PrescribedHerb> herbs = {herb(1, QStringLiteral("麻黄"), {})};
    QCOMPARE(catalogue::prescriptionReport(herbs, catalogue::checkPrescription(herbs)),
             QStringLiteral("配伍检查（1味）：麻黄\n") + catalogue::NoFindingText);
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
    QTest::newRow("a herb for outward use only")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("巴豆"), {}, QStringLiteral("辛，热；有大毒。"),
                                      QStringLiteral("外用适量，研末涂患处。生品不作内服。"))}
        << QStringList{QStringLiteral("巴豆。【性味】“有大毒”；【用法】“外用适量，研末涂患处。生品不作内服。”")};
    QTest::newRow("only the sentences with a dose")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("藜芦"), {}, QStringLiteral("苦、辛，寒；有小毒。"),
                                      QStringLiteral("内服0.3～0.6g，入丸散服。外用适量。研末服，每次1克"))}
        << QStringList{QStringLiteral("藜芦。【性味】“有小毒”；【用法】“内服0.3～0.6g，入丸散服。研末服，每次1克”")};
    QTest::newRow("毒 elsewhere than 性味 is no mark")
        << QList<PrescribedHerb>{herb(1, QStringLiteral("苦参"), QStringLiteral("本品有毒。"),
                                      QStringLiteral("苦，寒。"))}
        << QStringList();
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
    QTest::newRow("忌服 after others") << QStringLiteral("本品以外用为主。体虚者、孕妇及儿童忌服。")
                                       << QStringLiteral("妊娠禁用：体虚者、孕妇及儿童忌服");
    QTest::newRow("慎用 with others") << QStringLiteral("温热病者忌用；孕妇及月经过多者慎用。")
                                      << QStringLiteral("妊娠慎用：孕妇及月经过多者慎用");
    QTest::newRow("the word comes after a comma") << QStringLiteral("体虚、胃弱者及孕妇，上部无实邪者忌用。")
                                                  << QStringLiteral("妊娠禁用：体虚、胃弱者及孕妇，上部无实邪者忌用");
    QTest::newRow("a later word for others")
        << QStringLiteral("孕妇及小儿慎用；胃肠出血者忌用或慎用。") << QStringLiteral("妊娠慎用：孕妇及小儿慎用");
    QTest::newRow("forbidding outweighs care")
        << QStringLiteral("孕妇慎用。\n孕妇忌服。") << QStringLiteral("妊娠禁用：孕妇忌服");
    QTest::newRow("不孕 is no pregnancy") << QStringLiteral("不能摄精之不孕，以及肺热气喘者忌服。") << QString();
    QTest::newRow("孕妇 without a word") << QStringLiteral("孕妇用量酌减。") << QString();
}

void TestPrescriptionCheck::pregnancyWording()
{
    QFETCH(QString, cautions);
    QFETCH(QString, finding);
    QStringList found;
    for (const Finding &each : catalogue::checkPrescription({herb(1, QStringLiteral("某药"), cautions)})) {
        found << catalogue::findingKindName(each.kind) + u'：' + each.quotes.value(0).text;
    }
    QCOMPARE(found, finding.isEmpty() ? QStringList() : QStringList{finding});
}

void TestPrescriptionCheck::editedHerbIsWhatIsChecked()
{
    const QList<qint64> numbers = numbersOf({QStringLiteral("麻黄")});
    QCOMPARE(summary(catalogue::checkPrescription(catalogue::readPrescribedHerbs(*m_connection, numbers))),
             QStringList());
    QSqlQuery edit(m_connection->database());
    edit.prepare(QStringLiteral("UPDATE db SET 性味 = ? WHERE 编号 = ?"));
    edit.bindValue(1, numbers.value(0));
    edit.bindValue(0, QStringLiteral("辛，温；有大毒。"));
    QVERIFY(edit.exec());
    const QList<Finding> findings =
        catalogue::checkPrescription(catalogue::readPrescribedHerbs(*m_connection, numbers));
    edit.bindValue(0, QStringLiteral("辛、微苦，温。"));
    QVERIFY(edit.exec());
    QCOMPARE(summary(findings), QStringList{QStringLiteral("毒性：麻黄")});
}

void TestPrescriptionCheck::choices_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("onlyThese"); // or these first, then Latin names that hold the letters
    QTest::newRow("pinyin initials") << QStringLiteral("rs") << QStringList{QStringLiteral("人参")} << false;
    QTest::newRow("tone-less pinyin") << QStringLiteral("renshen") << QStringList{QStringLiteral("人参")} << true;
    QTest::newRow("pinyin of any syllable, the shorter name first")
        << QStringLiteral("fuzi")
        << QStringList{QStringLiteral("附子"), QStringLiteral("地肤子"), QStringLiteral("莱菔子"),
                       QStringLiteral("白附子")}
        << false;
    QTest::newRow("the name itself first")
        << QStringLiteral("人参")
        << QStringList{QStringLiteral("人参"), QStringLiteral("党参"), QStringLiteral("明党参")} << true;
    QTest::newRow("a whole 别名 before a part of one")
        << QStringLiteral("棒槌") << QStringList{QStringLiteral("人参"), QStringLiteral("夏枯草")} << true;
    QTest::newRow("Latin, any case") << QStringLiteral("GINSENG R")
                                     << QStringList{QStringLiteral("三七"), QStringLiteral("人参")} << true;
    QTest::newRow("spaces around") << QStringLiteral(" 麻黄 ")
                                   << QStringList{QStringLiteral("麻黄"), QStringLiteral("麻黄根")} << true;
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
    for (const catalogue::HerbChoice &choice : catalogue::herbChoices(*m_connection, typed, 30)) {
        found << choice.name;
    }
    QCOMPARE(onlyThese ? found : found.mid(0, names.size()), names);
}

QTEST_GUILESS_MAIN(TestPrescriptionCheck)
#include "tst_prescriptioncheck.moc"
