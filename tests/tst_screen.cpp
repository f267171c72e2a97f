// What a person sees after a warm start, and after the first click on a herb, compared pixel for
// pixel with screenshots kept beside the tests: changes made for speed must not change the screen.
// The grid's ▶ is compared, after each way of moving it, with a fresh paint of the window.
// With QORVANEL_WRITE_SCREENS set to a folder, the screenshots are written there instead.
#include "MessageBox.h"
#include "Style.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

// The screen as the window shows it, after every paint that the start or the click left pending.
QImage screenOf(QWidget &window)
{
    QCoreApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void compareWithKept(const QImage &seen, const QString &name)
{
    if (const QString folder = qEnvironmentVariable("QORVANEL_WRITE_SCREENS"); !folder.isEmpty()) {
        QVERIFY(seen.save(QDir(folder).filePath(name)));
        return;
    }
    QImage kept(QStringLiteral(QORVANEL_SCREENS "/") + name);
    QVERIFY2(!kept.isNull(), qPrintable(name));
    kept = kept.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(seen.size(), kept.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            if (seen.pixel(x, y) != kept.pixel(x, y) && differing++ == 0) {
                first = {x, y};
            }
        }
    }
    if (differing > 0) {
        seen.save(QDir::temp().filePath(name)); // for a look at what changed
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3); the screen is in %4")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())
                                            .arg(QDir::temp().filePath(name))));
}

} // namespace

class TestScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testsupport::prepareApplication();
        app::applyTabletLight([](const QString &text) { QFAIL(qPrintable(text)); });
    }
    void warmStart();
    void afterAClick();
    void recordIndicatorAsShown_data();
    void recordIndicatorAsShown();

private:
    // A start after a first one has put the pictures in place.
    static void startWarm(WindowFixture &fixture)
    {
        fixture.start();
        fixture.close();
        QVERIFY(fixture.startShown());
        QVERIFY(fixture.messages.isEmpty());
    }
};

void TestScreen::warmStart()
{
    WindowFixture fixture;
    startWarm(fixture);
    compareWithKept(screenOf(fixture.window()), QStringLiteral("warm-start.png"));
}

void TestScreen::afterAClick()
{
    WindowFixture fixture;
    startWarm(fixture);
    fixture.clickRow(3);
    QTRY_VERIFY(!fixture.control<QLabel>("Image2")->pixmap().isNull());
    compareWithKept(screenOf(fixture.window()), QStringLiteral("after-a-click.png"));
}

void TestScreen::recordIndicatorAsShown_data()
{
    QTest::addColumn<std::function<void(WindowFixture &)>>("move");
    QTest::addColumn<int>("row"); // the row marked after the move
    QTest::newRow("a click further down") << std::function([](WindowFixture &f) { f.clickRow(5); }) << 5;
    QTest::newRow("a click further up") << std::function([](WindowFixture &f) { f.clickRow(0); }) << 0;
    QTest::newRow("the same row again") << std::function([](WindowFixture &f) { f.clickRow(2); }) << 2;
    QTest::newRow("Down") << std::function([](WindowFixture &f) { QTest::keyClick(f.grid(), Qt::Key_Down); }) << 3;
    QTest::newRow("Up") << std::function([](WindowFixture &f) { QTest::keyClick(f.grid(), Qt::Key_Up); }) << 1;
    QTest::newRow("the wheel towards the user")
        << std::function([](WindowFixture &f) { testsupport::turnWheel(f.grid(), QPoint(0, -120)); }) << 3;
    QTest::newRow("a search") << std::function([](WindowFixture &f) { f.search(QStringLiteral("人参")); }) << 0;
}

// The ▶ as the screen holds it, not as a fresh paint of the whole window would draw it: a row that
// lost it must have been painted again as well as the row that got it.
void TestScreen::recordIndicatorAsShown()
{
    QFETCH(std::function<void(WindowFixture &)>, move);
    QFETCH(int, row);
    WindowFixture fixture;
    startWarm(fixture);
    fixture.clickRow(2);
    QCoreApplication::processEvents();
    move(fixture);
    QCOMPARE(fixture.grid()->currentIndex().row(), row);
    ui::TForm1 &window = fixture.window();
    QCoreApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QHeaderView *indicator = fixture.grid()->verticalHeader();
    const QRect area(indicator->mapTo(&window, QPoint(0, 0)), indicator->size());
    QVERIFY(!shown.copy(area).isNull());
    QCOMPARE(shown.copy(area), screenOf(window).copy(area));
}

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
