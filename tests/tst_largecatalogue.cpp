// A catalogue several pages long, of which the grid reads rows only as they are needed: counts,
// far rows, editing, the click and the wheel must behave as with rows read at once. And the
// search's deciphered 功能, kept between searches, must follow a changed row.
#include "BuildSettings.h"
#include "CatalogueWriter.h"
#include "WindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

constexpr int Copies = 6; // the packaged catalogue six times over: several pages of rows

QString cell(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data(Qt::EditRole).toString();
}

} // namespace

class TestLargeCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void listingCountsAndReadsEveryRow();
    void searchCountsBeyondTheFirstRows_data();
    void searchCountsBeyondTheFirstRows();
    void editingAFarRowWritesItBack();
    void clickOnAFarRowShowsIt();
    void wheelAtTheLastRow();
    void farJumpShowsTheRightRows_data();
    void farJumpShowsTheRightRows();
    void searchFollowsChangedFunctions();

private:
    void search(const QString &keyword);
    void refresh() { QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton); }
    [[nodiscard]] int count(const QString &statement) const
    {
        return testsupport::onTemporaryCopy(*m_fixture, statement).toInt();
    }

    std::unique_ptr<WindowFixture> m_fixture;
    int m_packagedRows = 0;
};

void TestLargeCatalogue::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    m_packagedRows = count(QStringLiteral("SELECT count(*) FROM db"));
    testsupport::multiplyCatalogue(*m_fixture, Copies);
    refresh();
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::search(const QString &keyword)
{
    m_fixture->control<QLineEdit>("searchkeyword")->setText(keyword);
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Search"), Qt::LeftButton);
}

void TestLargeCatalogue::listingCountsAndReadsEveryRow()
{
    QTableView *grid = m_fixture->grid();
    const int rows = m_packagedRows * Copies;
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM db")), rows);
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("共%1条信息").arg(rows));
    QCOMPARE(grid->currentIndex().row(), 0);

    // Read from the far end first: every row still comes in the table's order, whole.
    for (const int row : {rows - 1, 2 * m_packagedRows + 17, 1, m_packagedRows}) {
        QCOMPARE(cell(grid, row, 0), QString::number(row + 1));
        QCOMPARE(cell(grid, row, 2), cell(grid, row % m_packagedRows, 2));
        QCOMPARE(cell(grid, row, 10), cell(grid, row % m_packagedRows, 10));
    }
    grid->scrollToBottom();
    const QModelIndex bottom = grid->indexAt(QPoint(5, grid->viewport()->height() - 5));
    QVERIFY(bottom.row() > rows - 50);
    QVERIFY(!bottom.data().toString().isEmpty());
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::searchCountsBeyondTheFirstRows_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::newRow("a few rows per copy") << QStringLiteral("人参");
    QTest::newRow("nearly every row") << QStringLiteral("药");
    QTest::newRow("only through the deciphered functions") << QStringLiteral("生津");
}

void TestLargeCatalogue::searchCountsBeyondTheFirstRows()
{
    QFETCH(QString, keyword);
    // The same search over one copy alone, on a window of its own, gives the count to expect.
    int perCopy = 0;
    {
        WindowFixture single;
        single.start();
        single.control<QLineEdit>("searchkeyword")->setText(keyword);
        single.window().Button_SearchClick();
        perCopy = single.grid()->model()->rowCount();
    }
    QVERIFY(perCopy > 0);

    search(keyword);
    QTableView *grid = m_fixture->grid();
    QCOMPARE(grid->model()->rowCount(), perCopy * Copies);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于%1的信息,共搜索到%2条").arg(keyword).arg(perCopy * Copies));
    const int last = grid->model()->rowCount() - 1;
    QCOMPARE(cell(grid, last, 2), cell(grid, last % perCopy, 2));
    QCOMPARE(cell(grid, last, 0).toInt(), cell(grid, last % perCopy, 0).toInt() + (Copies - 1) * m_packagedRows);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::editingAFarRowWritesItBack()
{
    QTableView *grid = m_fixture->grid();
    const int row = m_packagedRows * Copies - 3;
    const QModelIndex name = grid->model()->index(row, 2);
    grid->scrollTo(name);
    auto *editor = testsupport::typeIntoCell(grid, name, QStringLiteral("Far herb"));
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_Return);

    QTRY_COMPARE(cell(grid, row, 2), QStringLiteral("Far herb"));
    QCOMPARE(
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 中药名 FROM db WHERE 编号 = %1").arg(row + 1))
            .toString(),
        QStringLiteral("Far herb"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM db WHERE 中药名 = 'Far herb'")), 1);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::clickOnAFarRowShowsIt()
{
    const int row = m_packagedRows * (Copies - 1) + 4;
    m_fixture->clickRow(row);
    QTableView *grid = m_fixture->grid();
    QCOMPARE(grid->currentIndex().row(), row);
    const QString text = m_fixture->control<QTextEdit>("RichEdit1")->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("【药名】") + cell(grid, 4, 2) + u'\n'), qPrintable(text));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::wheelAtTheLastRow()
{
    QTableView *grid = m_fixture->grid();
    const int last = grid->model()->rowCount() - 1;
    grid->setCurrentIndex(grid->model()->index(last, 2));
    QVERIFY(testsupport::turnWheel(grid, QPoint(0, -120)));
    QCOMPARE(grid->currentIndex().row(), last);
    QVERIFY(testsupport::turnWheel(grid, QPoint(0, 120)));
    QCOMPARE(grid->currentIndex().row(), last - 1);
}

namespace {

enum class Jump { CtrlEnd, ScrollBarDraggedToTheBottom, CurrentRowMovedFar };

} // namespace

void TestLargeCatalogue::farJumpShowsTheRightRows_data()
{
    QTest::addColumn<QString>("keyword"); // empty for the listing
    QTest::addColumn<int>("how");
    QTest::newRow("listing, Ctrl+End") << QString() << int(Jump::CtrlEnd);
    QTest::newRow("listing, scroll bar") << QString() << int(Jump::ScrollBarDraggedToTheBottom);
    QTest::newRow("listing, current row") << QString() << int(Jump::CurrentRowMovedFar);
    QTest::newRow("search, Ctrl+End") << QStringLiteral("人参") << int(Jump::CtrlEnd);
    QTest::newRow("search, scroll bar") << QStringLiteral("人参") << int(Jump::ScrollBarDraggedToTheBottom);
    QTest::newRow("large search, current row") << QStringLiteral("药") << int(Jump::CurrentRowMovedFar);
}

void TestLargeCatalogue::farJumpShowsTheRightRows()
{
    QFETCH(QString, keyword);
    QFETCH(int, how);
    const auto jump = static_cast<Jump>(how);
    if (!keyword.isEmpty()) {
        search(keyword);
    }
    QTableView *grid = m_fixture->grid();
    const int rows = grid->model()->rowCount();
    const QString status = m_fixture->statusText();
    QCOMPARE(rows % Copies, 0);
    const int perCopy = rows / Copies;

    int current = 0;
    switch (jump) {
    case Jump::CtrlEnd:
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        current = rows - 1;
        break;
    case Jump::ScrollBarDraggedToTheBottom: {
        QScrollBar *bar = grid->verticalScrollBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        break;
    }
    case Jump::CurrentRowMovedFar:
        current = rows - perCopy / 2;
        grid->setCurrentIndex(grid->model()->index(current, 2));
        break;
    }
    grid->viewport()->repaint();

    const int top = grid->rowAt(0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    QVERIFY(top >= 0);
    if (jump == Jump::CurrentRowMovedFar) {
        QVERIFY(top <= current && (bottom < 0 || current <= bottom));
    } else {
        QCOMPARE(bottom < 0 ? rows - 1 : bottom, rows - 1);
    }
    // Every copy lists the same herbs, 编号 one packaged catalogue further on.
    for (int row = top; row <= (bottom < 0 ? rows - 1 : bottom); ++row) {
        const int first = row % perCopy;
        QCOMPARE(cell(grid, row, 0).toInt(), cell(grid, first, 0).toInt() + row / perCopy * m_packagedRows);
        QCOMPARE(cell(grid, row, 2), cell(grid, first, 2));
        QCOMPARE(cell(grid, row, 10), cell(grid, first, 10));
    }
    QCOMPARE(grid->currentIndex().row(), current);
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(m_fixture->statusText(), status);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestLargeCatalogue::searchFollowsChangedFunctions()
{
    // A listing read to its end holds no read lock, so the side connection may write; the small
    // catalogue keeps it so, each search being read at once.
    QTableView *grid = m_fixture->grid();
    QVERIFY(!cell(grid, grid->model()->rowCount() - 1, 0).isEmpty());
    testsupport::installCatalogue(
        *m_fixture,
        {{QStringLiteral("人参"), QStringLiteral("补虚药"), QString(), QStringLiteral("大补元气，复脉固脱。"),
          QStringLiteral("rén shēn"), QStringLiteral("Ginseng Radix et Rhizoma")},
         {QStringLiteral("甘草"), QStringLiteral("补虚药"), QString(), QStringLiteral("补脾益气，祛痰止咳。"),
          QStringLiteral("gān cǎo"), QStringLiteral("Glycyrrhizae Radix et Rhizoma")}});
    search(QStringLiteral("复脉"));
    QCOMPARE(grid->model()->rowCount(), 1);

    const QString changed =
        QString::fromLatin1(tools::encipherHexText(QStringLiteral("清热解毒。"), settings::DecipherKey));
    testsupport::onTemporaryCopy(*m_fixture,
                                 QStringLiteral("UPDATE db SET 功能 = '%1' WHERE 中药名 = '人参'").arg(changed));
    search(QStringLiteral("解毒"));
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于解毒的信息,共搜索到1条"));
    QCOMPARE(cell(grid, 0, 2), QStringLiteral("人参"));
    search(QStringLiteral("复脉"));
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于复脉的信息,共搜索到0条"));
}

QTEST_MAIN(TestLargeCatalogue)
#include "tst_largecatalogue.moc"
