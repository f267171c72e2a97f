// Study lists as text: export and import on the packaged catalogue, names found through 别名 and
// pinyin, unknown names reported, and every herb of the catalogue through a round trip.
#include "ListText.h"
#include "PackagedLibrary.h"
#include "StudyHerbs.h"

#include <QTest>

#include <memory>

using namespace qorvanel;
using namespace qorvanel::study;

namespace {

// Empty parts are dropped, so an empty text would give an empty list rather than a list holding
// one empty name.
QStringList names(const char *text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

} // namespace

class TestListText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_catalogue.reset(); }
    void exportedText();
    void import_data();
    void import();
    void everyHerbRoundTrips();
    void unknownMessage();

private:
    // Built once in initTestCase() and shared by every import row and the round trip; released in
    // cleanupTestCase(), before the test object itself goes.
    std::unique_ptr<testsupport::PackagedLibrary> m_catalogue;
};

void TestListText::initTestCase()
{
    m_catalogue = std::make_unique<testsupport::PackagedLibrary>();
}

void TestListText::exportedText()
{
    QCOMPARE(listText(QStringLiteral("易混药"), names("人参,党参")), QByteArray("# 易混药\n人参\n党参\n"));
    // A name with a line break stays one heading.
    const ParsedListText parsed = parseListText(listText(QStringLiteral("第一\n人参"), names("党参")));
    // The break has to become a space: left in, 人参 would start a line of its own and be read back
    // as a second entry.
    QCOMPARE(parsed.name, QStringLiteral("第一 人参"));
    QCOMPARE(parsed.entries, names("党参"));
}

void TestListText::import_data()
{
    // The column names and types here must match the QFETCH calls in import(), which look them up
    // by name at run time.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("herbs");
    QTest::addColumn<QStringList>("unknown");
    // Only the first # line names the list; the later one is skipped, neither renaming it nor
    // counting as an unknown herb.
    QTest::newRow("names, blanks and comments")
        << QByteArray("# 易混药\n人参\n\n  党参  \n# 以下为补充\n西洋参\n") << QStringLiteral("易混药")
        << names("人参,党参,西洋参") << QStringList();
    QTest::newRow("no heading") << QByteArray("川贝母\n浙贝母") << QString() << names("川贝母,浙贝母") << QStringList();
    // The mark stands before the #, so unless it is removed the first line is not seen as a
    // heading. The escape \xBF ends at the # because that is no hex digit.
    QTest::newRow("byte-order mark and CR LF") << QByteArray("\xEF\xBB\xBF# 贝母\r\n川贝母\r\n\r\n浙贝母\r\n")
                                               << QStringLiteral("贝母") << names("川贝母,浙贝母") << QStringList();
    QTest::newRow("through an other name")
        << QByteArray("龙沙\n棒槌\n") << QString() << names("麻黄,人参") << QStringList();
    QTest::newRow("through pinyin") << QByteArray("renshen\nDāng Guī\nchuan bei mu\nbai'zhu\n") << QString()
                                    << names("人参,当归,川贝母,白术") << QStringList();
    QTest::newRow("a name before its other name")
        << QByteArray("紫苏叶\n紫苏梗\n") << QString() << names("紫苏叶,紫苏梗") << QStringList();
    // Five lines name two herbs: 棒槌 and rén shēn both resolve to 人参, so repeats are judged by the
    // herb found, not by the text, and the first place is kept.
    QTest::newRow("repeats kept once") << QByteArray("人参\n棒槌\nrén shēn\n党参\n人参\n") << QString()
                                       << names("人参,党参") << QStringList();
    // Part of a name, pinyin initials and an English name must not match.
    QTest::newRow("unknown names reported in order")
        << QByteArray("人参\n不存在的药\n参\nrs\nginseng\n党参\n") << QString() << names("人参,党参")
        << names("不存在的药,参,rs,ginseng");
    // Each of the two invalid bytes decodes to one U+FFFD.
    QTest::newRow("invalid UTF-8 reported")
        << QByteArray("人参\n\xFF\xFE\n") << QString() << names("人参") << QStringList{QStringLiteral("\uFFFD\uFFFD")};
    // These are wildcards in SQL LIKE: taken as a pattern, 人_ would match 人参.
    QTest::newRow("percent and underscore literal")
        << QByteArray("%\n_\n人_\n") << QString() << QStringList() << names("%,_,人_");
    QTest::newRow("only comments") << QByteArray("# 空清单\n# 备注\n\n") << QStringLiteral("空清单") << QStringList()
                                   << QStringList();
}

void TestListText::import()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QStringList, herbs);
    QFETCH(QStringList, unknown);
    const ParsedListText parsed = parseListText(text);
    QCOMPARE(parsed.name, name);
    const ResolvedNames resolved = resolveNames(m_catalogue->connection(), parsed.entries);
    QCOMPARE(resolved.herbs, herbs);
    QCOMPARE(resolved.unknown, unknown);
}

void TestListText::everyHerbRoundTrips()
{
    QStringList all;
    for (const StudyHerb &herb : studyHerbs(m_catalogue->library)) {
        all << herb.name;
    }
    // Without a fixed count an empty catalogue would pass the round trip; a change in the number
    // of herbs has to be made here too.
    QCOMPARE(all.size(), 574);
    const ParsedListText parsed = parseListText(listText(QStringLiteral("全部"), all));
    QCOMPARE(parsed.name, QStringLiteral("全部"));
    const ResolvedNames resolved = resolveNames(m_catalogue->connection(), parsed.entries);
    QCOMPARE(resolved.unknown, QStringList());
    // The comparison includes order, so each name must resolve to its own herb and not to one that
    // has it as another name.
    QCOMPARE(resolved.herbs, all);
}

void TestListText::unknownMessage()
{
    QCOMPARE(unknownNamesMessage({}), QString());
    QCOMPARE(unknownNamesMessage(names("不存在的药,参")), QStringLiteral("未找到以下2个药名，未导入：不存在的药、参"));
}

QTEST_GUILESS_MAIN(TestListText)
#include "tst_listtext.moc"
