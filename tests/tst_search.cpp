// The keyword search over a small catalogue of known herbs.
#include "WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::FixtureHerb;
using testsupport::WindowFixture;

namespace {

// Compared as the whole list of messages, so a second message box would fail a test as well.
const QString NoMatch = QStringLiteral("对不起没有找到相关信息！请重新输入关键词");

// The order of the herbs matters: the expected lists below name their hits in this order. Some
// fields are left empty on purpose of coverage: 甘草 has no category, 安息香 no functions and 橘络 no
// Latin name.
QList<FixtureHerb> herbs()
{
    return {
        {QStringLiteral("人参"), QStringLiteral("补虚药·补气药"), QStringLiteral("棒槌、地精"),
         QStringLiteral("大补元气，复脉固脱。"), QStringLiteral("rén shēn"),
         QStringLiteral("Ginseng Radix et Rhizoma")},
        {QStringLiteral("苦杏仁"), QStringLiteral("化痰止咳平喘药·止咳平喘药"), QStringLiteral("杏仁"),
         QStringLiteral("降气止咳平喘，润肠通便。"), QStringLiteral("kǔ xìng rén"),
         QStringLiteral("Armeniacae Semen Amarum")},
        {QStringLiteral("款冬花"), QStringLiteral("化痰止咳平喘药·止咳平喘药"), QString(),
         QStringLiteral("润肺下气，化痰。"), QStringLiteral("kuǎn dōng huā"), QStringLiteral("Farfarae Flos")},
        {QStringLiteral("麻黄"), QStringLiteral("解表药·发散风寒药"), QStringLiteral("龙沙"),
         QStringLiteral("发汗散寒，宣肺平喘。"), QStringLiteral("má huáng"), QStringLiteral("Ephedrae Herba")},
        {QStringLiteral("安息香"), QStringLiteral("开窍药"), QStringLiteral("Benzoin's gum"), QString(),
         QStringLiteral("ān xī xiāng"), QStringLiteral("Benzoinum")},
        {QStringLiteral("甘草"), QString(), QString(), QStringLiteral("补脾益气，祛痰止咳。"),
         QStringLiteral("gān cǎo"), QStringLiteral("Glycyrrhizae Radix et Rhizoma")},
        {QStringLiteral("当归"), QStringLiteral("补虚药·补血药"), QString(), QStringLiteral("补血活血，调经。"),
         QStringLiteral("dāng guī"), QStringLiteral("Angelicae Sinensis Radix")},
        {QStringLiteral("地骨皮"), QStringLiteral("清热药·清虚热药"), QString(), QStringLiteral("凉血除蒸，清肺降火。"),
         QStringLiteral("dì gǔ pí"), QStringLiteral("Lycii Cortex")},
        {QStringLiteral("女贞子"), QStringLiteral("补虚药·补阴药"), QString(), QStringLiteral("滋补肝肾，明目乌发。"),
         QStringLiteral("nǚ zhēn zǐ"), QStringLiteral("Ligustri Lucidi Fructus")},
        {QStringLiteral("橘络"), QStringLiteral("理气药"), QString(), QStringLiteral("通络，理气，化痰。"),
         QStringLiteral("jú luò"), QString()},
    };
}

} // namespace

// Each test, and each row of search_data, gets a window and a catalogue of its own through init()
// and cleanup(), so a search or an edit can't affect the next one.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    // Qt Test calls this after a failed test too, so the old window is gone before init() builds
    // the next.
    void cleanup() { m_fixture.reset(); }
    void search_data();
    void search();
    void emptyKeywordIsRefused();
    void refreshAfterSearch();
    void editedPinyinIsSearchedByItsNewText();
    void latinNameChangedElsewhereIsSearched();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestSearch::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->start();
    // The catalogue goes in after the start, and the row count below confirms that the grid shows
    // it before any test searches.
    testsupport::installCatalogue(*m_fixture, herbs());
    QCOMPARE(m_fixture->grid()->model()->rowCount(), herbs().size());
    // Starting with no messages lets the tests compare the complete list with what their own
    // searches raised.
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestSearch::search_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected"); // empty: no match, the full listing comes back

    const QStringList none;
    QTest::newRow("name") << QStringLiteral("人参") << QStringList{QStringLiteral("人参")};
    QTest::newRow("alias") << QStringLiteral("龙沙") << QStringList{QStringLiteral("麻黄")};
    // Three categories begin with 补虚药 and differ after the dot, so a part of the category is
    // enough.
    QTest::newRow("category") << QStringLiteral("补虚药")
                              << QStringList{QStringLiteral("人参"), QStringLiteral("当归"), QStringLiteral("女贞子")};
    QTest::newRow("deciphered functions") << QStringLiteral("复脉") << QStringList{QStringLiteral("人参")};
    // 款冬花 matches by its category only, 甘草 by its functions only, and 苦杏仁 by both, yet it is
    // listed once.
    QTest::newRow("functions or category")
        << QStringLiteral("止咳")
        << QStringList{QStringLiteral("苦杏仁"), QStringLiteral("款冬花"), QStringLiteral("甘草")};
    QTest::newRow("hex digits no longer match the stored text") << QStringLiteral("7D") << none;
    QTest::newRow("single hex digit") << QStringLiteral("0") << none;
    QTest::newRow("leading space narrows") << QStringLiteral(" 人参") << none;
    QTest::newRow("trailing space narrows") << QStringLiteral("人参 ") << none;
    QTest::newRow("spaces only") << QStringLiteral("   ") << none;
    // Both herbs exist, but the space is part of the pattern and no single field holds the whole
    // text.
    QTest::newRow("words are one pattern") << QStringLiteral("人参 麻黄") << none;
    // Only the alias "Benzoin's gum" has an apostrophe. It must reach the query as data and not
    // end a string in it.
    QTest::newRow("apostrophe is a character") << QStringLiteral("'") << QStringList{QStringLiteral("安息香")};
    QTest::newRow("quotation mark") << QStringLiteral("\"") << none;
    // The row count of db, taken at the end of search(), shows that the table is still there.
    QTest::newRow("statement-like text") << QStringLiteral("' or 1=1; DROP TABLE db; --") << none;
    QTest::newRow("Latin letters ignore case") << QStringLiteral("BENZOIN") << QStringList{QStringLiteral("安息香")};
    // Built from herbs(), so the row for "%" stays right when the catalogue changes.
    QStringList everyHerb;
    for (const FixtureHerb &herb : herbs()) {
        everyHerb << herb.name;
    }
    QTest::newRow("percent is a wildcard") << QStringLiteral("%") << everyHerb;
    // The underscore stands for exactly one character, here the 补 in 大补元气.
    QTest::newRow("underscore is a wildcard") << QStringLiteral("大_元") << QStringList{QStringLiteral("人参")};
    QTest::newRow("placeholder text") << QStringLiteral("请输入搜索关键词") << none;
    // SQLite refuses a LIKE pattern over 50,000 bytes; "%" + 16,666 of these + "%" is just within.
    QTest::newRow("longest pattern SQLite takes") << QString(16666, u'参') << none;
    // Each character takes three bytes in UTF-8: 16,667 × 3 + 2 = 50,003. The search must still
    // end as an ordinary one without a match.
    QTest::newRow("pattern over SQLite's limit") << QString(16667, u'参') << none;
    // Cut at the NUL, the keyword would be 人参 and find a herb.
    QTest::newRow("a NUL does not cut the keyword") << QStringLiteral("人参") + QChar(0) + QStringLiteral("zz") << none;
    // Cut at the NUL, the pattern would be a bare "%" and list every herb.
    QTest::newRow("a NUL alone") << QString(QChar(0)) << none;

    // Keywords in Latin letters also meet 拼音 and 拉丁语.
    const QStringList renShen{QStringLiteral("人参")};
    // Spaces, apostrophes, tone marks and case make no difference to pinyin, and "rs" gives the
    // initials of rén shēn. The last two keywords meet the Latin name instead.
    for (const QString &keyword :
         {QStringLiteral("renshen"), QStringLiteral("ren shen"), QStringLiteral("rénshēn"), QStringLiteral("RenShen"),
          QStringLiteral("rén shen"), QStringLiteral("ren'shen"), QStringLiteral("rs"), QStringLiteral("RS"),
          QStringLiteral("ginseng"), QStringLiteral("GINSENG")}) {
        QTest::newRow(qPrintable(keyword)) << keyword << renShen;
    }
    // Matches the first syllable of rén shēn and the last of kǔ xìng rén.
    QTest::newRow("a syllable anywhere") << QStringLiteral("ren")
                                         << QStringList{QStringLiteral("人参"), QStringLiteral("苦杏仁")};
    // The letters do occur in "renshen", but they begin inside its first syllable, which doesn't
    // count.
    QTest::newRow("not from a syllable's start") << QStringLiteral("enshen") << none;
    // dāng guī has the initials "dg" and dì gǔ pí has "dgp"; the keyword only has to begin them.
    // The next row's third letter leaves just the latter.
    QTest::newRow("prefix of initials") << QStringLiteral("dg")
                                        << QStringList{QStringLiteral("当归"), QStringLiteral("地骨皮")};
    QTest::newRow("all initials") << QStringLiteral("dgp") << QStringList{QStringLiteral("地骨皮")};
    QTest::newRow("ü as v") << QStringLiteral("nvzhenzi") << QStringList{QStringLiteral("女贞子")};
    QTest::newRow("ü as u") << QStringLiteral("nu zhen zi") << QStringList{QStringLiteral("女贞子")};
    QTest::newRow("ü with tone") << QStringLiteral("nǚzhēnzǐ") << QStringList{QStringLiteral("女贞子")};
    // dāng guī begins with this letter and "Radix" contains it, yet a single letter searches
    // neither pinyin nor Latin names.
    QTest::newRow("one letter keeps to the four columns") << QStringLiteral("d") << none;
    QTest::newRow("Latin, several herbs")
        << QStringLiteral("Radix")
        << QStringList{QStringLiteral("人参"), QStringLiteral("甘草"), QStringLiteral("当归")};
    // 当归 drops out here because its Latin name ends with "Radix".
    QTest::newRow("Latin across words") << QStringLiteral("radix et")
                                        << QStringList{QStringLiteral("人参"), QStringLiteral("甘草")};
    // As a wildcard this would match "Radix". The percent sign and the underscore are wildcards
    // only in the four other columns, as the "%" and "大_元" rows show.
    QTest::newRow("Latin, percent is literal") << QStringLiteral("Rad%x") << none;
    QTest::newRow("Latin, underscore is literal") << QStringLiteral("Rad_x") << none;
    QTest::newRow("pinyin, percent is literal") << QStringLiteral("ren%") << none;
    // Each half alone would find 人参, but a mixed keyword is not split between the columns.
    QTest::newRow("pinyin and Chinese mixed") << QStringLiteral("人参renshen") << none;
    QTest::newRow("Latin and Chinese mixed") << QStringLiteral("Ginseng 人参") << none;
    QTest::newRow("letters that are nowhere") << QStringLiteral("qorvanel") << none;
    // Both "Benzoin's gum" and "Benzoinum" match, and the herb must still appear once.
    QTest::newRow("alias and Latin name at once") << QStringLiteral("benzoin") << QStringList{QStringLiteral("安息香")};
}

void TestSearch::search()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QTableView *grid = m_fixture->grid();
    m_fixture->search(keyword);

    // arg() applies to the last literal only, so a percent sign in the keyword is never taken for
    // a placeholder. Without a match the count is 0, although the grid then shows all herbs.
    const QString status =
        QStringLiteral("关于") + keyword + QStringLiteral("的信息,共搜索到%1条").arg(expected.size());
    QCOMPARE(m_fixture->statusText(), status);
    if (expected.isEmpty()) {
        QCOMPARE(m_fixture->messages, QStringList{NoMatch});
        QCOMPARE(grid->model()->rowCount(), herbs().size());
    } else {
        QCOMPARE(m_fixture->messages, QStringList());
        // Column 2 holds the herb's name. Order and duplicates count in this comparison, not just
        // which herbs were found.
        QCOMPARE(m_fixture->column(2), expected);
    }
    // With or without a match, the first row ends up current and the column layout is as expected.
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(1));
    QCOMPARE(grid->columnWidth(2), 100);
    // A search changes what the grid shows and must leave the rows of the table alone.
    QCOMPARE(testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT count(*) FROM db")).toInt(),
             herbs().size());
}

void TestSearch::emptyKeywordIsRefused()
{
    // Gives the window a narrowed listing first, so the checks below can tell that the refused
    // search left both the rows and the status text as they were.
    m_fixture->search(QStringLiteral("麻黄"));
    m_fixture->messages.clear();
    m_fixture->search(QString());
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("请输入搜索关键词！")});
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于麻黄的信息,共搜索到1条"));
    QCOMPARE(m_fixture->column(2), QStringList{QStringLiteral("麻黄")});
}

void TestSearch::refreshAfterSearch()
{
    m_fixture->search(QStringLiteral("麻黄"));
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton);
    QCOMPARE(m_fixture->grid()->model()->rowCount(), herbs().size());
    // The status goes back to the form without a keyword, 共10条信息 for the ten herbs.
    QCOMPARE(m_fixture->statusText(), QStringLiteral("共%1条信息").arg(herbs().size()));
}

void TestSearch::editedPinyinIsSearchedByItsNewText()
{
    // The first search has read every pinyin; the edit in the grid must not leave it reading the old one.
    m_fixture->search(QStringLiteral("renshen"));
    QCOMPARE(m_fixture->column(2), QStringList{QStringLiteral("人参")});
    QTableView *grid = m_fixture->grid();
    // The search left one herb in the grid, so row 0 is 人参; column 4 is its pinyin.
    const QModelIndex pinyin = grid->model()->index(0, 4);
    auto *editor = testsupport::typeIntoCell(grid, pinyin, QStringLiteral("xin yi"));
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits for the new text, because the grid may need the event loop before it shows the edit.
    QTRY_COMPARE(grid->model()->index(0, 4).data().toString(), QStringLiteral("xin yi"));

    // The stored text has a space and the keyword has none, so the new pinyin is also matched by
    // syllables.
    m_fixture->search(QStringLiteral("xinyi"));
    QCOMPARE(m_fixture->column(2), QStringList{QStringLiteral("人参")});
    m_fixture->search(QStringLiteral("renshen"));
    // Exactly one message: the two searches before this one found their herb and raised none.
    QCOMPARE(m_fixture->messages, QStringList{NoMatch});
}

void TestSearch::latinNameChangedElsewhereIsSearched()
{
    m_fixture->search(QStringLiteral("ephedrae"));
    QCOMPARE(m_fixture->column(2), QStringList{QStringLiteral("麻黄")});
    // Writes to the database directly, past the grid, so no edit in the window tells the search
    // that the Latin name has changed.
    testsupport::onTemporaryCopy(*m_fixture,
                                 QStringLiteral("UPDATE db SET 拉丁语 = 'Magnoliae Flos' WHERE 中药名 = '麻黄'"));
    m_fixture->search(QStringLiteral("magnoliae"));
    QCOMPARE(m_fixture->column(2), QStringList{QStringLiteral("麻黄")});
    // The old name must be gone as well; finding the new one alone wouldn't rule out that both are
    // still matched.
    m_fixture->search(QStringLiteral("ephedrae"));
    QCOMPARE(m_fixture->messages, QStringList{NoMatch});
}

// Unlike a test without a GUI, this one needs a full application object, because it drives real
// widgets.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
