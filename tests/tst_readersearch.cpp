// The reading room's lists on the packaged catalogue: the ranking of a search, its matching of
// every field (the enciphered ones by their text, never their hexadecimal), several words, the
// chapters and the facets.
#include "Facets.h"
#include "HerbSearch.h"
#include "PackagedLibrary.h"

#include <QSqlQuery>
#include <QTest>

using namespace qorvanel;
using reader::Field;
using reader::ListQuery;

namespace {

// List entries hold an index into herbs(), not the herb itself. The order of the entries is kept,
// so the result also shows the ranking.
QStringList names(const reader::HerbLibrary &library, const QList<reader::ListEntry> &entries)
{
    QStringList found;
    for (const reader::ListEntry &entry : entries) {
        found << library.herbs()[entry.herb].name();
    }
    return found;
}

// Turns choices such as "五味:苦" into one mask, with the group before the colon and the value after
// it.
quint64 facets(const QStringList &chosen)
{
    quint64 mask = 0;
    for (const QString &one : chosen) {
        const QStringList parts = one.split(u':');
        const quint64 bit = reader::facetBit(parts[0], parts[1]);
        // A zero bit would leave the mask unchanged, and the test would go on without the facet it
        // names.
        Q_ASSERT(bit != 0);
        mask |= bit;
    }
    return mask;
}

} // namespace

// The tests share one packaged library and run their queries through reader::runQuery. Expected
// results come from known herbs or are counted again from the library's own fields, so the search
// is held against the data and not against itself.
class TestReaderSearch : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data();
    void ranking();
    void everyFieldByItsText_data();
    void everyFieldByItsText();
    void neverThroughHexadecimal();
    void allWordsMustMatch();
    void literalCharacters_data();
    void literalCharacters();
    void matchIsMarked();
    void chapters();
    void facets_data();
    void facets();

private:
    testsupport::PackagedLibrary m_packaged;
};

void TestReaderSearch::ranking_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("first"); // the list begins with these, in this order
    QTest::addColumn<QStringList>("after"); // and holds these somewhere after them

    // 党参 and 明党参 do not contain the keyword 人参 in their names, so they must be placed behind the
    // exact name.
    QTest::newRow("exact name before names that hold it")
        << QStringLiteral("人参") << QStringList{QStringLiteral("人参")}
        << QStringList{QStringLiteral("党参"), QStringLiteral("明党参")};
    QTest::newRow("a name's start before the name inside")
        << QStringLiteral("当归") << QStringList{QStringLiteral("当归")} << QStringList{};
    QTest::newRow("whole pinyin") << QStringLiteral("renshen") << QStringList{QStringLiteral("人参")} << QStringList{};
    QTest::newRow("toned pinyin") << QStringLiteral("rén shēn") << QStringList{QStringLiteral("人参")} << QStringList{};
    // Nothing is required at the top, only that both herbs are found. 地骨皮 has the initials dgp, so
    // the beginning of the initials is enough.
    QTest::newRow("initials") << QStringLiteral("dg") << QStringList{}
                              << QStringList{QStringLiteral("当归"), QStringLiteral("地骨皮")};
    QTest::newRow("Latin name") << QStringLiteral("Ginseng") << QStringList{QStringLiteral("人参")} << QStringList{};
}

void TestReaderSearch::ranking()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, first);
    QFETCH(QStringList, after);
    // The query takes keyword, chapter, section and facet mask in that order. An empty string or 0
    // puts no limit on that part.
    const QStringList found = names(m_packaged.library, reader::runQuery(m_packaged.library, {keyword, {}, {}, 0}));
    // If fewer herbs are found than expected, mid() returns the shorter list and the comparison
    // fails.
    QCOMPARE(found.mid(0, first.size()), first);
    for (const QString &name : after) {
        // A missing name gives -1, which is below first.size() even when that is 0, so it fails
        // just as a name placed too early does.
        QVERIFY2(found.indexOf(name) >= first.size(), qPrintable(name + QStringLiteral(" in ") + found.join(u' ')));
    }
}

void TestReaderSearch::everyFieldByItsText_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("herb");

    // The rows pair a phrase with a herb known to hold it and the field in which it must be found.
    QTest::newRow("功能") << QStringLiteral("大补元气") << int(Field::Functions) << QStringLiteral("人参");
    QTest::newRow("用法") << QStringLiteral("细辛不过钱") << int(Field::Cautions) << QStringLiteral("细辛");
    QTest::newRow("禁忌") << QStringLiteral("不宜与藜芦同用") << int(Field::Cautions) << QStringLiteral("细辛");
    QTest::newRow("性状") << QStringLiteral("断面髓部红棕色") << int(Field::Appearance) << QStringLiteral("麻黄");
    QTest::newRow("药部") << QStringLiteral("木贼麻黄") << int(Field::Part) << QStringLiteral("麻黄");
    QTest::newRow("归经") << QStringLiteral("归肺、膀胱经") << int(Field::Meridians) << QStringLiteral("麻黄");
    QTest::newRow("别名") << QStringLiteral("卑相") << int(Field::Aliases) << QStringLiteral("麻黄");
}

void TestReaderSearch::everyFieldByItsText()
{
    QFETCH(QString, keyword);
    QFETCH(int, field);
    QFETCH(QString, herb);
    const auto entries = reader::runQuery(m_packaged.library, {keyword, {}, {}, 0});
    // The herb is looked up by index, wherever it stands in the ranking; this test is about
    // fields, not about order.
    const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                 [&](const reader::ListEntry &e) { return e.herb == m_packaged.index(herb); });
    QVERIFY2(it != entries.cend(), qPrintable(names(m_packaged.library, entries).join(u' ')));
    // The first match is the one compared, so a hit in another field listed ahead of the expected
    // one fails. The enumeration is stored as int in the test table.
    QCOMPARE(int(it->matches.first().field), field);
}

void TestReaderSearch::neverThroughHexadecimal()
{
    // Every herb whose deciphered 禁忌 names 孕妇, and no other.
    int expected = 0;
    for (const reader::Herb &herb : m_packaged.library.herbs()) {
        // A herb counts once if at least one of its fields holds the word, however often it
        // occurs. This repeats the search by the simplest means, as a yardstick for the query
        // below.
        const bool named = std::any_of(herb.fields.cbegin(), herb.fields.cend(),
                                       [](const QString &text) { return text.contains(QStringLiteral("孕妇")); });
        expected += named ? 1 : 0;
    }
    QCOMPARE(reader::runQuery(m_packaged.library, {QStringLiteral("孕妇"), {}, {}, 0}).size(), expected);
    // Equal counts would also pass if both were 0, so a lower bound makes sure the word was really
    // there to be found.
    QVERIFY(expected >= 150);

    // A word made of hexadecimal digits that stands in every stored value matches no herb through it.
    QSqlQuery stored(m_packaged.connection().database());
    QVERIFY(stored.exec(QStringLiteral("SELECT 功能 FROM db WHERE 编号 = 1")) && stored.next());
    // Six characters from the start of the stored value, as the database holds it before the
    // library has read it.
    const QString hex = stored.value(0).toString().left(6);
    QVERIFY(!hex.isEmpty());
    for (const reader::ListEntry &entry : reader::runQuery(m_packaged.library, {hex, {}, {}, 0})) {
        const reader::Herb &herb = m_packaged.library.herbs()[entry.herb];
        // A herb may be listed if these characters stand in its readable text. If there is no hit
        // at all the loop does nothing, which is also right. The digits are case-folded because
        // the text they are compared with is.
        QVERIFY2(herb.folded.contains(hex.toCaseFolded()), qPrintable(herb.name()));
    }
}

void TestReaderSearch::allWordsMustMatch()
{
    // The two words are parted by an ideographic space, which must separate words just as an
    // ordinary one does.
    const auto both = reader::runQuery(m_packaged.library, {QStringLiteral("孕妇　有毒"), {}, {}, 0});
    const auto pregnancy = reader::runQuery(m_packaged.library, {QStringLiteral("孕妇"), {}, {}, 0});
    QVERIFY(!both.isEmpty());
    // The second word has to narrow the list. If words were joined by "or", the result could not
    // be smaller than that of one word.
    QVERIFY(both.size() < pregnancy.size());
    for (const reader::ListEntry &entry : both) {
        const QString &text = m_packaged.library.herbs()[entry.herb].folded;
        QVERIFY(text.contains(QStringLiteral("孕妇")) && text.contains(QStringLiteral("有毒")));
        // One match is reported for each word, so both can be marked.
        QCOMPARE(entry.matches.size(), 2);
    }
    // Spaces at the ends and the double one between must not turn into empty words.
    const QStringList found =
        names(m_packaged.library, reader::runQuery(m_packaged.library, {QStringLiteral(" 人参  补气 "), {}, {}, 0}));
    QCOMPARE(found.value(0), QStringLiteral("人参"));
}

void TestReaderSearch::literalCharacters_data()
{
    QTest::addColumn<QString>("keyword");
    // Wildcards, quotes and the backslash, which have a meaning in SQL or in patterns, must be
    // searched for as they are.
    for (const char *keyword : {"%", "_", "'", "\"", "\\", "%参", "人_"}) {
        QTest::newRow(keyword) << QString::fromUtf8(keyword);
    }
}

void TestReaderSearch::literalCharacters()
{
    QFETCH(QString, keyword);
    for (const reader::ListEntry &entry : reader::runQuery(m_packaged.library, {keyword, {}, {}, 0})) {
        QVERIFY(m_packaged.library.herbs()[entry.herb].folded.contains(keyword));
    }
    // As a LIKE pattern "%参" would find 人参 and its like. Taken literally it stands in no text, so
    // the list must be empty.
    QVERIFY(reader::runQuery(m_packaged.library, {QStringLiteral("%参"), {}, {}, 0}).isEmpty());
}

void TestReaderSearch::matchIsMarked()
{
    const auto entries = reader::runQuery(m_packaged.library, {QStringLiteral("大补元气"), {}, {}, 0});
    QVERIFY(!entries.isEmpty());
    const reader::Match &match = entries.first().matches.first();
    const QString &text = m_packaged.library.herbs()[entries.first().herb][match.field];
    // start and length count within the field named by the match, in its original text, so cutting
    // there must give back the keyword.
    QCOMPARE(text.mid(match.start, match.length), QStringLiteral("大补元气"));
}

void TestReaderSearch::chapters()
{
    const QList<reader::Chapter> &chapters = m_packaged.library.chapters();
    QCOMPARE(chapters.size(), 21);
    QCOMPARE(chapters.first().name, QStringLiteral("解表药"));
    QCOMPARE(chapters.last().name, QStringLiteral("拔毒化腐生肌药"));
    int herbs = 0;
    int sections = 0;
    for (const reader::Chapter &chapter : chapters) {
        herbs += chapter.count;
        sections += int(chapter.sections.size());
        int inSections = 0;
        for (const reader::Section &section : chapter.sections) {
            inSections += section.count;
            // The count shown beside a section must equal the length of the list that opens for
            // it. Below, the same is asked of the chapter.
            QCOMPARE(reader::runQuery(m_packaged.library, {{}, chapter.name, section.name, 0}).size(), section.count);
        }
        // Where a chapter has sections, their counts must add up to the chapter's, so no herb
        // hangs outside a section.
        QVERIFY(chapter.sections.isEmpty() || inSections == chapter.count);
        QCOMPARE(reader::runQuery(m_packaged.library, {{}, chapter.name, {}, 0}).size(), chapter.count);
    }
    // The chapters together hold as many herbs as the whole catalogue.
    QCOMPARE(herbs, 574);
    QCOMPARE(sections, 38); // with the 9 chapters without sections, 47 headings in all
    QCOMPARE(chapters.first().sections.first().name, QStringLiteral("发散风寒药"));
}

void TestReaderSearch::facets_data()
{
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("holds"); // a herb the list must hold
    QTest::addColumn<QString>("lacks"); // and one it must not

    // Three facets and a chapter at once: 龙胆 meets the whole combination and 金银花 does not.
    QTest::newRow("苦 + 寒 + 归肝 + 清热药")
        << QStringList{QStringLiteral("五味:苦"), QStringLiteral("四气:寒"), QStringLiteral("归经:肝")}
        << QStringLiteral("清热药") << QStringLiteral("龙胆") << QStringLiteral("金银花");
    QTest::newRow("微寒 counts as 寒, 凉 does not")
        << QStringList{QStringLiteral("四气:寒")} << QString() << QStringLiteral("丹参") << QStringLiteral("薄荷");
    QTest::newRow("大寒 counts as 寒") << QStringList{QStringLiteral("四气:寒")} << QString() << QStringLiteral("石膏")
                                       << QStringLiteral("麻黄");
    QTest::newRow("心包") << QStringList{QStringLiteral("归经:心包")} << QString() << QStringLiteral("钩藤")
                          << QStringLiteral("金银花");
    // 心 is part of the word 心包, so a plain text search would list 钩藤 here. This row and the one
    // above use the same two herbs with their roles exchanged.
    QTest::newRow("心包 is not 心") << QStringList{QStringLiteral("归经:心")} << QString() << QStringLiteral("金银花")
                                    << QStringLiteral("钩藤");
    QTest::newRow("大毒") << QStringList{QStringLiteral("毒性:大毒")} << QString() << QStringLiteral("马钱子")
                          << QStringLiteral("半夏");
    // The two degrees of toxicity exclude each other: choosing 有毒 must not bring in 马钱子, which is
    // 大毒.
    QTest::newRow("有毒") << QStringList{QStringLiteral("毒性:有毒")} << QString() << QStringLiteral("半夏")
                          << QStringLiteral("马钱子");
    QTest::newRow("孕妇禁用") << QStringList{QStringLiteral("妊娠:禁用")} << QString() << QStringLiteral("马钱子")
                              << QStringLiteral("人参");
}

void TestReaderSearch::facets()
{
    QFETCH(QStringList, wanted);
    QFETCH(QString, chapter);
    QFETCH(QString, holds);
    QFETCH(QString, lacks);
    // A misspelt name in "lacks" would be missing from the result and pass unnoticed, so both
    // names must exist first.
    QVERIFY(m_packaged.index(holds) >= 0 && m_packaged.index(lacks) >= 0);
    // Inside the class the test method facets() hides the helper of that name, hence the leading
    // "::".
    const auto entries = reader::runQuery(m_packaged.library, {{}, chapter, {}, ::facets(wanted)});
    const QStringList found = names(m_packaged.library, entries);
    QVERIFY2(found.contains(holds), qPrintable(found.join(u' ')));
    QVERIFY2(!found.contains(lacks), qPrintable(found.join(u' ')));
    // Each facet narrows: the combination is never larger than any one facet alone.
    for (const QString &one : wanted) {
        QVERIFY(entries.size() <= reader::runQuery(m_packaged.library, {{}, chapter, {}, ::facets({one})}).size());
    }
}

// The lists are tested without widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestReaderSearch)
#include "tst_readersearch.moc"
