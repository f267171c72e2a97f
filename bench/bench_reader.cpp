// The reading room's costs, each beside its goal: opening it from Ctrl+B to its window painted, a
// keystroke in its search to the ranked list painted (on the packaged catalogue and on one a
// hundred times larger), and the peak memory of a session that uses it beside the same session
// without it.
//
// bench_reader                                timing figures (offscreen unless QT_QPA_PLATFORM says otherwise)
// bench_reader --memory with|without PROGRAM_FOLDER
//                                             peak resident memory after a warm start, then 20 herbs read and
//                                             20 searches run in the reading room (with) or in the main window
// Every line printed is: figure, value, unit, reference, reference value (tab-separated).
#include "ReaderListPanel.h"
#include "ReaderWindow.h"
#include "WindowBench.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <vector>

using namespace qorvanel::bench;
using qorvanel::testsupport::WindowFixture;

namespace {

constexpr int Copies = 100;
const QStringList Keywords = {QStringLiteral("人参"), QStringLiteral("renshen"), QStringLiteral("孕妇"),
                              QStringLiteral("有毒"), QStringLiteral("补气"),    QStringLiteral("归肝"),
                              QStringLiteral("清热"), QStringLiteral("dg"),      QStringLiteral("甘 寒"),
                              QStringLiteral("Radix")};

// From Ctrl+B in the main window to the reading room's first paint; a fresh program each run.
double openingMs(int copies)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        WindowFixture fixture;
        check(fixture.startShown(), "the window was never shown");
        if (copies > 1) {
            qorvanel::testsupport::multiplyCatalogue(fixture, copies);
        }
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&fixture.window(), Qt::Key_B, Qt::ControlModifier);
        auto &reader = fixture.window().readingRoom();
        check(QTest::qWaitForWindowExposed(&reader), "the reading room was never shown");
        reader.repaint();
        times.push_back(msSince(timer));
        reader.close();
    }
    return median(times);
}

// One key typed into the reading room's search, to the ranked list painted: "补" becomes "补气"
// and goes back again, the way a person types and corrects.
double keystrokeMs(int copies)
{
    WindowFixture fixture;
    check(fixture.startShown(), "the window was never shown");
    if (copies > 1) {
        qorvanel::testsupport::multiplyCatalogue(fixture, copies);
    }
    fixture.window().openReadingRoom(0);
    auto &reader = fixture.window().readingRoom();
    check(QTest::qWaitForWindowExposed(&reader), "the reading room was never shown");
    QLineEdit *box = reader.listPanel()->searchBox();
    QWidget *list = reader.listPanel()->list()->viewport();
    reader.search({}); // the last run's search comes back with the reading room
    box->setFocus();
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("补"), Qt::NoModifier);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("气"), Qt::NoModifier);
        list->repaint();
        times.push_back(msSince(timer));
        check(reader.listPanel()->model().rowCount() > 0, "the search found nothing");
        timer.restart();
        QTest::keyClick(box, Qt::Key_Backspace);
        list->repaint();
        times.push_back(msSince(timer));
    }
    reader.close();
    return median(times);
}

// Fifty herbs of the list, laid out with their plates and written as a PDF.
double pdfMs()
{
    WindowFixture fixture;
    check(fixture.startShown(), "the window was never shown");
    fixture.window().openReadingRoom(0);
    auto &reader = fixture.window().readingRoom();
    reader.search(QStringLiteral("甘"));
    check(reader.listPanel()->model().rowCount() >= 50, "the list is too short");
    QTemporaryDir folder;
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        reader.search(QStringLiteral("甘"));
        QElapsedTimer timer;
        timer.start();
        check(reader.exportPdf(folder.filePath(QStringLiteral("list.pdf")), true, 50), "the PDF was not written");
        times.push_back(msSince(timer));
    }
    reader.close();
    return median(times);
}

void timingFigures()
{
    print("reading room: Ctrl+B to its window painted, 574 herbs", openingMs(1), "ms", "goal", 100);
    print("reading room: Ctrl+B to its window painted, 57400 rows", openingMs(Copies), "ms", "goal", 100);
    print("reading room: a key in its search to the list painted, 574 herbs", keystrokeMs(1), "ms",
          "one frame at 60 Hz", 1000.0 / 60);
    print("reading room: a key in its search to the list painted, 57400 rows", keystrokeMs(Copies), "ms", "goal", 50);
    print("reading room: 50 herbs of a list to PDF", pdfMs(), "ms", "goal: a few seconds", 3000);
}

int memoryFigures(bool withReader, const QString &programFolder)
{
    QTemporaryDir runtime;
    qorvanel::ui::Environment environment = qorvanel::ui::Environment::system();
    environment.programFolder = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    environment.tempFolder = runtime.path() + u'/';
    environment.message = [](const QString &) {};
    qorvanel::ui::TForm1 window(std::move(environment));
    check(QFileInfo::exists(window.pictureFolder()), "the pictures were not found in place");
    window.show();
    check(QTest::qWaitForWindowExposed(&window), "the window was never shown");
    settle();
    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    if (withReader) {
        window.openReadingRoom(0);
        auto &reader = window.readingRoom();
        check(QTest::qWaitForWindowExposed(&reader), "the reading room was never shown");
        for (int i = 0; i < 20; ++i) {
            reader.openHerb(1 + i * 28);
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i) {
            reader.search(Keywords[i % Keywords.size()]);
            QCoreApplication::processEvents();
        }
    } else {
        for (int row = 0; row < 20; ++row) {
            const QModelIndex index = grid->model()->index(row * 28, 2);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < 20; ++i) {
            window.findChild<QLineEdit *>(QStringLiteral("searchkeyword"))->setText(Keywords[i % Keywords.size()]);
            window.Button_SearchClick();
            QCoreApplication::processEvents();
        }
    }
    settle();
    std::printf("%s\t%ld\n", withReader ? "with" : "without", peakKilobytes());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return qorvanel::bench::runWindowBench(
        "bench_reader", argc, argv,
        // The user's folders as bench.sh gives them: the pictures in place, the state beside them.
        [](const char *which, const char *programFolder) {
            return memoryFigures(qstrcmp(which, "with") == 0, QString::fromLocal8Bit(programFolder));
        },
        [] {
            // The fixture's folders are its own, and so is the folder of the state the reading room keeps.
            QTemporaryDir dataHome;
            qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
            timingFigures();
        });
}
