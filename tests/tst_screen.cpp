// What a person sees after a warm start, and after the first click on a herb, compared pixel for
// pixel with screenshots kept beside the tests: changes made for speed must not change the screen.
// With QORVANEL_WRITE_SCREENS set to a folder, the screenshots are written there instead.
#include "MessageBox.h"
#include "Style.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTest>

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

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
