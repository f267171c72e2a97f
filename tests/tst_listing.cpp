// The listing in the grid: count, arrangement, placeholders, in-place editing, and failures.
#include "WindowFixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

QString cell(QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

} // namespace

class TestListing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void countAndArrangement();
    void memoPlaceholders();
    void editSeenByNextListing();
    void emptyTable();
    void failingListingReachesReport();
    void copyLockedByAnotherProcess();

private:
    void refresh() { QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton); }
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestListing::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestListing::countAndArrangement()
{
    QTableView *grid = m_fixture->grid();
    const int rows = testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT count(*) FROM db")).toInt();
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("共%1条信息").arg(rows));

    const QStringList titles = {QStringLiteral("编号"),     QStringLiteral("图像"), QStringLiteral("中药名"),
                                QStringLiteral("中药分类"), QStringLiteral("拼音"), QStringLiteral("别名"),
                                QStringLiteral("药部"),     QStringLiteral("性味"), QStringLiteral("归经"),
                                QStringLiteral("功能"),     QStringLiteral("用法"), QStringLiteral("禁忌")};
    QCOMPARE(grid->model()->columnCount(), titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(grid->isColumnHidden(column), column < 2);
        if (column < 2) {
            grid->setColumnHidden(column, false); // a hidden column reports no width of its own
        }
        QCOMPARE(grid->columnWidth(column), 100);
    }
    QCOMPARE(cell(grid, 0, 0), QStringLiteral("1"));
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->verticalHeader()->isVisible());

    // 刷新 applies the arrangement again.
    grid->setColumnWidth(3, 40);
    refresh();
    QVERIFY(grid->isColumnHidden(0));
    QCOMPARE(grid->columnWidth(3), 100);
}

void TestListing::memoPlaceholders()
{
    QTableView *grid = m_fixture->grid();
    testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("UPDATE db SET 禁忌 = NULL WHERE 编号 = 1"));
    refresh();
    QCOMPARE(cell(grid, 0, 9), QStringLiteral("(MEMO)"));
    QCOMPARE(cell(grid, 0, 10), QStringLiteral("(MEMO)"));
    QCOMPARE(cell(grid, 0, 11), QStringLiteral("(memo)"));
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 9)) & Qt::ItemIsEditable));
    QVERIFY(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
}

void TestListing::editSeenByNextListing()
{
    QTableView *grid = m_fixture->grid();
    const QModelIndex name = grid->model()->index(1, 2);
    auto *editor = testsupport::typeIntoCell(grid, name, QStringLiteral("Edited herb"));
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_Return);

    QTRY_COMPARE(cell(grid, 1, 2), QStringLiteral("Edited herb")); // the editor commits on the next turn
    QCOMPARE(m_fixture->messages, QStringList());
    QCOMPARE(
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 中药名 FROM db WHERE 编号 = 2")).toString(),
        QStringLiteral("Edited herb"));
    refresh();
    QCOMPARE(cell(grid, 1, 2), QStringLiteral("Edited herb"));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestListing::emptyTable()
{
    testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("DELETE FROM db"));
    refresh();
    QCOMPARE(m_fixture->grid()->model()->rowCount(), 0);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("共0条信息"));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestListing::failingListingReachesReport()
{
    const QString before = m_fixture->statusText();
    testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("DROP TABLE db"));
    refresh();
    // Said in the window's language, not in SQLite's.
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("无法读取中药数据库（错误代码 1）。")});
    QCOMPARE(m_fixture->statusText(), before);
}

void TestListing::copyLockedByAnotherProcess()
{
    const QString before = m_fixture->statusText();
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(m_fixture->window().temporaryDatabasePath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        refresh();
        QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("中药数据库正被占用，请稍后再试。")});
        QCOMPARE(m_fixture->statusText(), before);
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    m_fixture->messages.clear();
    refresh();
    QVERIFY(m_fixture->messages.isEmpty());
}

QTEST_MAIN(TestListing)
#include "tst_listing.moc"
