// What the prescription check costs on the packaged catalogue: reading its herbs once the window is up;
// at each change of its list, checking and writing the report, for lists of 50 and 574 herbs and one of
// 5,000 (every herb several times, each with a dose); and reading which herbs the grid has edited,
// which an edit in the grid or showing the window does. Prints one line a figure, beside
// one frame at 60 Hz, in the table format of scripts/bench.sh.
#include "BuildSettings.h"
#include "PackagedDataPaths.h"
#include "PrescriptionCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qorvanel;

namespace {

constexpr double FrameMs = 1000.0 / 60.0;

double medianMs(const catalogue::PrescriptionCatalogue &herbs, const QList<qint64> &numbers, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QList<catalogue::PrescribedHerb> list;
        list.reserve(numbers.size());
        for (const qint64 number : numbers) {
            catalogue::PrescribedHerb herb = *herbs.herb(number);
            herb.grams = 9;
            list << herb;
        }
        const QString report = catalogue::prescriptionReport(list, catalogue::checkPrescription(list));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (report.isEmpty()) {
            std::fputs("empty report\n", stderr);
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("catalogue.db"));
    if (!QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path)) {
        std::fputs("cannot copy the packaged catalogue\n", stderr);
        return 1;
    }
    catalogue::CatalogueConnection connection(QStringLiteral("bench"), QByteArray(settings::DecipherKey));
    connection.setDatabasePath(path);
    // Read once at start, on the copy the listing has opened.
    (void)connection.database();
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const catalogue::PrescriptionCatalogue read(connection);
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(reads.begin(), reads.end());
    std::printf("reading the check's herbs after the first frame\t%.2f\tms\tone frame at 60 Hz\t%.2f\n", reads[2],
                FrameMs);
    const catalogue::PrescriptionCatalogue herbs(connection);
    const QList<qint64> &all = herbs.numbers();
    QList<qint64> thousands;
    while (thousands.size() < 5000) {
        thousands << all.value(thousands.size() % all.size());
    }
    const struct
    {
        const char *what;
        QList<qint64> numbers;
        int runs;
    } lists[] = {{"a change of the check, 50 herbs", all.mid(0, 50), 21},
                 {"a change of the check, 574 herbs", all, 11},
                 {"a change of the check, 5,000 herbs", thousands, 5}};
    for (const auto &list : lists) {
        std::printf("%s\t%.2f\tms\tone frame at 60 Hz\t%.2f\n", list.what, medianMs(herbs, list.numbers, list.runs),
                    FrameMs);
    }
    std::vector<double> edits;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QSet<qint64> edited = herbs.editedHerbs(connection);
        edits.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(edits.begin(), edits.end());
    std::printf("reading the grid's edits for the check\t%.2f\tms\tone frame at 60 Hz\t%.2f\n", edits[5], FrameMs);
    return 0;
}
