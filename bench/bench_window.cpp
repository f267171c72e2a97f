// The window's costs as a person feels them: starting up to the listing shown (beside an empty Qt
// window), a click on a herb to its description shown (beside decoding its picture alone), and a
// herb added to a prescription of 50, 574 or 5,000 in the check window, shown.
// Runs on whatever platform QT_QPA_PLATFORM names (offscreen when unset).
#include "PrescriptionWindow.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QImageReader>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using qorvanel::testsupport::WindowFixture;

namespace {

void showAndWait(QWidget &widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        throw std::runtime_error("the window was never shown");
    }
    QCoreApplication::processEvents();
}

void BM_EmptyWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(619, 627);
        showAndWait(window);
    }
}
BENCHMARK(BM_EmptyWindow)->Unit(benchmark::kMillisecond);

// A normal start: the pictures are already unpacked, the database copy is written afresh.
void BM_StartToListing(benchmark::State &state)
{
    WindowFixture fixture;
    fixture.start(); // unpacks the pictures, outside the timing
    fixture.close();
    for (auto _ : state) {
        showAndWait(fixture.start());
        benchmark::DoNotOptimize(fixture.grid()->model()->rowCount());
        state.PauseTiming();
        fixture.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToListing)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first start of all: the 574 pictures are unpacked too.
void BM_FirstStart(benchmark::State &state)
{
    for (auto _ : state) {
        WindowFixture fixture;
        showAndWait(fixture.start());
        state.PauseTiming();
        fixture.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClickToDescription(benchmark::State &state)
{
    WindowFixture fixture;
    showAndWait(fixture.start());
    QTableView *grid = fixture.grid();
    const int row = static_cast<int>(state.range(0));
    const QModelIndex index = grid->model()->index(row, 2);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    auto *description = fixture.control<QTextEdit>("RichEdit1");
    for (auto _ : state) {
        description->clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(description->toPlainText().size());
    }
}
BENCHMARK(BM_ClickToDescription)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_DecodePictureAlone(benchmark::State &state)
{
    WindowFixture fixture;
    fixture.start();
    const QString path = fixture.window().pictureFolder() + QStringLiteral("/pic%1.jpg").arg(state.range(0) + 2);
    for (auto _ : state) {
        QImageReader reader(path);
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_DecodePictureAlone)->Arg(4)->Unit(benchmark::kMicrosecond);

// The check window with a list of the given length, then one more herb added and its list and
// report shown.
void BM_PrescriptionAddition(benchmark::State &state)
{
    WindowFixture fixture;
    showAndWait(fixture.start());
    auto &check = fixture.window().prescription();
    showAndWait(check);
    QAbstractItemModel *model = fixture.grid()->model();
    const int herbs = model->rowCount();
    for (int i = 0; i + 1 < state.range(0); ++i) {
        check.addHerb(model->index(i % herbs, 0).data().toLongLong());
    }
    const qint64 added = model->index(0, 0).data().toLongLong();
    for (auto _ : state) {
        check.addHerb(added);
        QCoreApplication::processEvents();
        state.PauseTiming();
        QTest::keyClick(check.findChild<QWidget *>(QStringLiteral("Prescription")), Qt::Key_Delete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrescriptionAddition)->Arg(50)->Arg(574)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qorvanel::testsupport::preparePlatform();
    QApplication application(argc, argv);
    qorvanel::testsupport::prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
