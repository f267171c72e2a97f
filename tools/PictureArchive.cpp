/*
 * Gathers the matching file names of one folder, sorts them and streams the files one after
 * another into a new 7z archive. The writing goes to a ".partial" file beside the target, which
 * takes the target's name only once the archive has closed without error. A failure while packing
 * therefore leaves an earlier archive as it was.
 */
#include "PictureArchive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qorvanel::tools {

namespace {

using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

constexpr time_t EntryTime = 1453420800; // 2016-01-22, the catalogue's release

// The writer holds the text of its last error, so this must be called while it is still alive and
// before another call on it.
[[noreturn]] void fail(archive *writer, const QString &what)
{
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(archive_error_string(writer))).toStdString());
}

} // namespace

void packPictures(const QString &folder, const QString &archivePath)
{
    const QDir images(folder + QStringLiteral("/Images"));
    // The glob below also lets through names such as "pic2-old.jpg"; the anchored expression drops
    // them and captures the number for sorting.
    static const QRegularExpression pictureName(QStringLiteral("^pic([0-9]+)(@2x)?\\.jpg$"));
    // Each plate beside its large one: "pic2.jpg" sorts before "pic2@2x.jpg".
    std::vector<std::pair<int, QString>> pictures;
    for (const QString &name : images.entryList({QStringLiteral("pic*.jpg")}, QDir::Files)) {
        if (const auto match = pictureName.match(name); match.hasMatch()) {
            pictures.emplace_back(match.captured(1).toInt(), name);
        }
    }
    if (pictures.empty()) {
        throw std::runtime_error(QStringLiteral("no pictures in %1").arg(images.path()).toStdString());
    }
    // Pairs compare by number first, so pic10.jpg follows pic2.jpg, which plain name order would
    // reverse.
    std::sort(pictures.begin(), pictures.end());

    const QString partial = archivePath + QStringLiteral(".partial");
    {
        const Writer writer(archive_write_new(), &archive_write_free);
        // The format must be chosen before its option can be set, and both before the file is
        // opened.
        if (archive_write_set_format_7zip(writer.get()) != ARCHIVE_OK ||
            archive_write_set_format_option(writer.get(), "7zip", "compression", "lzma2") != ARCHIVE_OK ||
            archive_write_open_filename(writer.get(), QFile::encodeName(partial).constData()) != ARCHIVE_OK) {
            fail(writer.get(), QStringLiteral("cannot create %1").arg(partial));
        }
        for (const auto &[number, name] : pictures) {
            QFile picture(images.filePath(name));
            if (!picture.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(QStringLiteral("cannot read %1").arg(picture.fileName()).toStdString());
            }
            const QByteArray bytes = picture.readAll();
            const Entry entry(archive_entry_new(), &archive_entry_free);
            archive_entry_set_pathname(entry.get(), QStringLiteral("Images/%1").arg(name).toUtf8().constData());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_size(entry.get(), bytes.size());
            archive_entry_set_mtime(entry.get(), EntryTime, 0);
            // Anything but the full byte count is a failure, so a short write is caught as well as
            // an error code.
            if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
                archive_write_data(writer.get(), bytes.constData(), static_cast<size_t>(bytes.size())) !=
                    static_cast<la_ssize_t>(bytes.size())) {
                fail(writer.get(), QStringLiteral("cannot add %1").arg(name));
            }
        }
        // Closing writes out what is still pending and the archive's directory, so a full disk may
        // show only here; freeing the writer alone would lose that result.
        if (archive_write_close(writer.get()) != ARCHIVE_OK) {
            fail(writer.get(), QStringLiteral("cannot finish %1").arg(partial));
        }
    }
    // QFile::rename does not overwrite. The result of remove is ignored because there may be no
    // old file, and one that could not be removed makes the rename fail.
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        throw std::runtime_error(QStringLiteral("cannot move %1 into place").arg(partial).toStdString());
    }
}

} // namespace qorvanel::tools
