// qorvanel_render_pictures <catalogue.sqlite> <outdir>: a drawn plate for every herb of the catalogue as
// <outdir>/Images/pic<图像>.jpg, the same plate drawn at twice its size as pic<图像>@2x.jpg, plus the
// window's banner and icons.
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

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using qorvanel::tools::HerbPlate;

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

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text != nullptr ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

std::vector<HerbPlate> readPlates(const QString &path)
{
    sqlite3 *handle = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(handle, &sqlite3_close);
    const auto error = [&db](const QString &what) {
        fail(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : "out of memory")));
    };
    if (opened != SQLITE_OK) {
        error(QStringLiteral("cannot open %1").arg(path));
    }
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT 图像, 中药名, 拼音, 药部 FROM db ORDER BY 编号", -1, &prepared, nullptr) !=
        SQLITE_OK) {
        error(QStringLiteral("cannot read the herbs of %1").arg(path));
    }
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> select(prepared, &sqlite3_finalize);

    std::vector<HerbPlate> plates;
    QSet<int> numbers;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        HerbPlate plate;
        plate.name = columnText(select.get(), 1);
        plate.pinyin = columnText(select.get(), 2);
        plate.sourcePart = columnText(select.get(), 3);
        const QString image = columnText(select.get(), 0);
        bool isNumber = false;
        plate.imageNumber = image.toInt(&isNumber);
        // The number names the file, so it must be one and must be unique.
        if (!isNumber || plate.imageNumber < 0) {
            fail(QStringLiteral("%1: herb %2 has the picture number \"%3\"").arg(path, plate.name, image));
        }
        if (numbers.contains(plate.imageNumber)) {
            fail(QStringLiteral("%1: picture number %2 is given to more than one herb")
                     .arg(path)
                     .arg(plate.imageNumber));
        }
        numbers.insert(plate.imageNumber);
        plates.push_back(plate);
    }
    if (step != SQLITE_DONE) {
        error(QStringLiteral("cannot read the herbs of %1").arg(path));
    }
    return plates;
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
    if (arguments.size() != 2) {
        std::fputs("usage: qorvanel_render_pictures <catalogue.sqlite> <outdir>\n", stderr);
        return 2;
    }
    try {
        const std::vector<HerbPlate> plates = readPlates(arguments[0]);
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
