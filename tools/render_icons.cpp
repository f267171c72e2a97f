// qorvanel_render_icons <outdir> <name>: the program's icon at the desktop's sizes, as
// <outdir>/<size>x<size>/apps/<name>.png, the folder layout of the hicolor icon theme.
#include "PlateRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Run at build time, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: qorvanel_render_icons <outdir> <name>\n", stderr);
        return 2;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[0]).arg(size);
        const QString file = folder + u'/' + arguments[1] + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !qorvanel::tools::renderIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "qorvanel_render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
