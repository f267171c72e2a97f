// The mouse wheel over the grid: one record per wheel event, towards the user is forward.
#include "WindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::WindowFixture;

using testsupport::turnWheel;

class TestWheel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void moves_data();
    void moves();
    void horizontalWheelScrolls();
    void pendingEditIsSavedFirst();
    void wheelAfterFailedListingIsReported();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestWheel::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
}

void TestWheel::moves_data()
{
    QTest::addColumn<int>("start"); // -1: the last row
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");

    QTest::newRow("towards the user: next") << 3 << -120 << 4;
    QTest::newRow("away from the user: previous") << 3 << 120 << 2;
    QTest::newRow("zero delta: previous") << 3 << 0 << 2;
    QTest::newRow("two notches: one record") << 3 << -240 << 4;
    QTest::newRow("fine-grained delta: one record") << 3 << -15 << 4;
    QTest::newRow("first row, backwards") << 0 << 120 << 0;
    QTest::newRow("last row, forwards") << -1 << -120 << -1;
}

void TestWheel::moves()
{
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QTableView *grid = m_fixture->grid();
    const int last = grid->model()->rowCount() - 1;
    QVERIFY(last > 4);
    grid->setCurrentIndex(grid->model()->index(start < 0 ? last : start, 3));

    turnWheel(grid, QPoint(0, delta));
    QCOMPARE(grid->currentIndex().row(), expected < 0 ? last : expected);
    QCOMPARE(grid->currentIndex().column(), 3);
}

void TestWheel::horizontalWheelScrolls()
{
    QTableView *grid = m_fixture->grid();
    grid->setCurrentIndex(grid->model()->index(2, 2));
    QScrollBar *sideways = grid->horizontalScrollBar();
    QCOMPARE(sideways->value(), 0);
    turnWheel(grid, QPoint(-120, 0));
    QVERIFY(sideways->value() > 0);
    QCOMPARE(grid->currentIndex().row(), 2);
}

void TestWheel::pendingEditIsSavedFirst()
{
    QTableView *grid = m_fixture->grid();
    const QModelIndex alias = grid->model()->index(0, 5);
    QVERIFY(testsupport::typeIntoCell(grid, alias, QStringLiteral("typed, not yet saved")) != nullptr);

    turnWheel(grid, QPoint(0, -120));
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(alias.data().toString(), QStringLiteral("typed, not yet saved"));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestWheel::wheelAfterFailedListingIsReported()
{
    testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("DROP TABLE db"));
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton);
    QCOMPARE(m_fixture->messages.size(), 1);
    turnWheel(m_fixture->grid(), QPoint(0, -120));
    QCOMPARE(m_fixture->messages.size(), 2);
    QVERIFY(m_fixture->window().isVisible());
}

QTEST_MAIN(TestWheel)
#include "tst_wheel.moc"
