// The keyword search on the packaged catalogue: a pinyin, a Latin and a Chinese keyword through the
// window (button to grid and status text), and the catalogue's search alone for a Chinese and a
// pinyin keyword, beside the four LIKE conditions alone. Prints the ratios after the usual table.
#include "BuildSettings.h"
#include "Catalogue.h"
#include "RatioReporter.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

const QString Chinese = QStringLiteral("人参");
const QString Pinyin = QStringLiteral("renshen");
const QString Latin = QStringLiteral("Ginseng");

// The search as it was before pinyin and Latin names: the four LIKE conditions alone.
const QString FourConditions =
    QStringLiteral("中药名 like ? or 别名 like ? or Deciphered(功能) like ? or 中药分类 like ?");

// One window on the packaged catalogue for every benchmark, made and closed in main().
WindowFixture *window = nullptr;

WindowFixture &packagedWindow()
{
    return *window;
}

void searchInWindow(benchmark::State &state, const QString &keyword)
{
    WindowFixture &fixture = packagedWindow();
    fixture.control<QLineEdit>("searchkeyword")->setText(keyword);
    auto *search = fixture.control<QPushButton>("Button_Search");
    for (auto _ : state) {
        QTest::mouseClick(search, Qt::LeftButton);
        benchmark::DoNotOptimize(fixture.grid()->model()->rowCount());
    }
    if (!fixture.messages.isEmpty()) {
        state.SkipWithError("the search found nothing");
    }
}

void BM_WindowSearch_Chinese(benchmark::State &state)
{
    searchInWindow(state, Chinese);
}
BENCHMARK(BM_WindowSearch_Chinese)->Unit(benchmark::kMillisecond);

void BM_WindowSearch_Pinyin(benchmark::State &state)
{
    searchInWindow(state, Pinyin);
}
BENCHMARK(BM_WindowSearch_Pinyin)->Unit(benchmark::kMillisecond);

void BM_WindowSearch_Latin(benchmark::State &state)
{
    searchInWindow(state, Latin);
}
BENCHMARK(BM_WindowSearch_Latin)->Unit(benchmark::kMillisecond);

template <typename Query> void queryAlone(benchmark::State &state, Query query)
{
    catalogue::CatalogueConnection connection(QStringLiteral("bench"), QByteArray(settings::DecipherKey));
    connection.setDatabasePath(packagedWindow().window().temporaryDatabasePath());
    catalogue::CatalogueModel model(connection);
    for (auto _ : state) {
        query(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_Query_Chinese_FourConditions(benchmark::State &state)
{
    queryAlone(state, [](catalogue::CatalogueModel &model) {
        model.load(FourConditions, catalogue::searchBindings(Chinese).mid(0, 4));
    });
}
BENCHMARK(BM_Query_Chinese_FourConditions)->Unit(benchmark::kMillisecond);

void BM_Query_Chinese_WithPinyinAndLatin(benchmark::State &state)
{
    queryAlone(state, [](catalogue::CatalogueModel &model) { model.search(Chinese); });
}
BENCHMARK(BM_Query_Chinese_WithPinyinAndLatin)->Unit(benchmark::kMillisecond);

void BM_Query_Pinyin_WithPinyinAndLatin(benchmark::State &state)
{
    queryAlone(state, [](catalogue::CatalogueModel &model) { model.search(Pinyin); });
}
BENCHMARK(BM_Query_Pinyin_WithPinyinAndLatin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    testsupport::preparePlatform();
    QApplication application(argc, argv);
    testsupport::prepareApplication();
    WindowFixture fixture;
    fixture.start();
    window = &fixture;
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("Chinese search's query / the four conditions alone", "BM_Query_Chinese_WithPinyinAndLatin",
                        "BM_Query_Chinese_FourConditions");
    reporter.printRatio("Pinyin search / Chinese search, in the window", "BM_WindowSearch_Pinyin",
                        "BM_WindowSearch_Chinese");
    reporter.printRatio("Latin search / Chinese search, in the window", "BM_WindowSearch_Latin",
                        "BM_WindowSearch_Chinese");
    benchmark::Shutdown();
    return 0;
}
