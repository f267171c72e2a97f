// qorvanel_render_pictures <catalogue.sqlite> <outdir> <source.txt>...: a drawn plate for every herb of the
// catalogue as <outdir>/Images/pic<图像>.jpg, drawn from the herb's "图版:" line in the source, the same
// plate drawn at twice its size as pic<图像>@2x.jpg, plus the window's banner and icons.
#include "PlateList.h"
#include "PlateRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace qorvanel::tools;

// The large plates are seen at half their pixel size, where a coarser quantisation does not show; the
// executable must stay small.
constexpr int PlateQuality = 88;
constexpr int LargePlateQuality = 65;

// Qt's own notices (no runtime directory and the like) would clutter the build log; they are kept
// and shown only when the run fails.
QStringList &notices()
{
    static QStringList kept;
    return kept;
}

void keepNotice(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    notices().append(message);
}

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// QSaveFile writes beside the target and renames on commit, so a failed run leaves no half picture.
void save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QSaveFile file(path);
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    writer.setOptimizedWrite(true); // JPEG's optimal Huffman tables: smaller, the same pixels
    if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
}

void removeStale(const QDir &images, const QSet<QString> &keep)
{
    const QStringList existing = images.entryList({QStringLiteral("pic*.jpg")}, QDir::Files);
    for (const QString &name : existing) {
        if (!keep.contains(name) && !QFile::remove(images.filePath(name))) {
            fail(QStringLiteral("cannot remove the stale picture %1").arg(images.filePath(name)));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Run at build time, with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(keepNotice);
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fputs("usage: qorvanel_render_pictures <catalogue.sqlite> <outdir> <source.txt>...\n", stderr);
        return 2;
    }
    try {
        const std::vector<HerbPlate> plates = readPlates(arguments[0], arguments.mid(2));
        const QDir out(arguments[1]);
        if (!out.mkpath(QStringLiteral("Images"))) {
            fail(QStringLiteral("cannot create %1").arg(out.filePath(QStringLiteral("Images"))));
        }
        const QDir images(out.filePath(QStringLiteral("Images")));
        QSet<QString> written;
        for (const HerbPlate &plate : plates) {
            const QString name = QStringLiteral("pic%1.jpg").arg(plate.imageNumber);
            const QString large = QStringLiteral("pic%1@2x.jpg").arg(plate.imageNumber);
            save(qorvanel::tools::renderPlate(plate), images.filePath(name), "JPG", PlateQuality);
            save(qorvanel::tools::renderPlate(plate, 2), images.filePath(large), "JPG", LargePlateQuality);
            written << name << large;
        }
        removeStale(images, written);
        save(qorvanel::tools::renderBanner(), out.filePath(QStringLiteral("banner.png")), "PNG");
        save(qorvanel::tools::renderIcon(32), out.filePath(QStringLiteral("icon32.png")), "PNG");
        save(qorvanel::tools::renderIcon(48), out.filePath(QStringLiteral("icon48.png")), "PNG");
        std::printf("pictures: %zu plates, banner and icons in %s\n", plates.size(),
                    qPrintable(QDir::toNativeSeparators(out.path())));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "qorvanel_render_pictures: %s\n", error.what());
        for (const QString &notice : std::as_const(notices())) {
            std::fprintf(stderr, "  %s\n", qPrintable(notice));
        }
        return 1;
    }
}
