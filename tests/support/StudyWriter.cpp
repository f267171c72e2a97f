// A child for the crash test: creates list after list of many herbs in the given store, each in
// one change, and says "committed <n>" on standard output once the n-th list is written.
#include "StudyStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: study_writer STORE LISTS HERBS\n", stderr);
        return 2;
    }
    qorvanel::study::StudyStore store(arguments[1]);
    const int lists = arguments[2].toInt();
    const int herbs = arguments[3].toInt();
    for (int list = 0; list < lists; ++list) {
        QStringList names;
        for (int herb = 0; herb < herbs; ++herb) {
            names << QStringLiteral("药材%1-%2").arg(list).arg(herb);
        }
        store.createList(QStringLiteral("清单%1").arg(list), names);
        std::printf("committed %d\n", list + 1);
        std::fflush(stdout);
    }
    return 0;
}
