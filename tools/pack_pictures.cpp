// qorvanel_pack_pictures <folder> <out.7z>: the picture archive from <folder>/Images.
#include "PictureArchive.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: qorvanel_pack_pictures <folder> <out.7z>\n", stderr);
        return 2;
    }
    try {
        qorvanel::tools::packPictures(arguments[0], arguments[1]);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "qorvanel_pack_pictures: %s\n", error.what());
        return 1;
    }
}
