// Build step: lists the sizes of the files of an archive's folder, the text the program carries
// beside the archive so that a start can check the unpacked folder without reading the archive.
// qorvanel_archive_sizes ARCHIVE FOLDER OUTPUT
#include "Deployment.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: qorvanel_archive_sizes ARCHIVE FOLDER OUTPUT\n");
        return 2;
    }
    QFile archive(arguments[1]);
    if (!archive.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(archive.errorString()));
        return 1;
    }
    const QByteArray bytes = archive.readAll();
    const qorvanel::app::FileSizes sizes = qorvanel::app::archiveFileChecks(bytes, arguments[2]);
    if (sizes.isEmpty()) {
        std::fprintf(stderr, "%s: no files in %s, or the archive cannot be read\n", qPrintable(arguments[1]),
                     qPrintable(arguments[2]));
        return 1;
    }
    QSaveFile output(arguments[3]);
    const QByteArray text = qorvanel::app::fileSizesText(sizes);
    if (!output.open(QIODevice::WriteOnly) || output.write(text) != text.size() || !output.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[3]), qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
