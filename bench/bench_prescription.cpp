// What the prescription check costs at each change of its list, on the packaged catalogue: reading
// which herbs the grid has edited, checking, and writing the report, for lists of 50 and 574 herbs
// and one of 5,000 (every herb several times, each with a dose). Prints one line a figure, beside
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

double medianMs(catalogue::CatalogueConnection &connection, const catalogue::PrescriptionCatalogue &herbs,
                const QList<qint64> &numbers, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QSet<qint64> edited = herbs.editedHerbs(connection);
        QList<catalogue::PrescribedHerb> list;
        list.reserve(numbers.size());
        for (const qint64 number : numbers) {
            catalogue::PrescribedHerb herb = *herbs.herb(number);
            herb.grams = 9;
            herb.edited = edited.contains(number);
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
        std::printf("%s\t%.2f\tms\tone frame at 60 Hz\t%.2f\n", list.what,
                    medianMs(connection, herbs, list.numbers, list.runs), FrameMs);
    }
    return 0;
}
