#include "Deployment.h"

#include "FileAt.h"
#include "res.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QWindow>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// A plain file name: nothing that could lead out of the folder or hide a path in it.
bool isPlainFileName(const QString &file)
{
    return !file.isEmpty() && file != QStringLiteral(".") && file != QStringLiteral("..") && !file.contains(u'/') &&
           !file.contains(u'\\') && !file.contains(QChar(0));
}

// The files of the list that are not in the folder. Anything at a name counts as there: a file
// the user put in place is theirs.
QStringList missingFiles(int folder, const QStringList &files)
{
    QStringList missing;
    for (const QString &file : files) {
        struct stat status
        {
        };
        if (::fstatat(folder, QFile::encodeName(file).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            missing << file;
        }
    }
    return missing;
}

bool writeAll(int fd, const char *data, size_t size, la_int64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

// A new file only (O_EXCL, O_NOFOLLOW). Flushed to disk with the rest of the staging folder.
bool writeEntry(archive *reader, int folder, const QString &file)
{
    const Descriptor out(::openat(folder, QFile::encodeName(file).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.isValid()) {
        return false;
    }
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        if (!writeAll(out.get(), static_cast<const char *>(block), size, offset)) {
            return false;
        }
    }
    return status == ARCHIVE_EOF;
}

// Shown before the first picture is written and drawn at once: on a busy disk a first start takes
// seconds, and a dialog that is mapped but not yet drawn shows as an empty black box.
class Progress
{
public:
    explicit Progress(qint64 total)
        : m_total(total)
    {
        // A dialog needs a widget application and its thread; the data tools and some tests have neither.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
            QThread::currentThread() != QCoreApplication::instance()->thread()) {
            return;
        }
        m_dialog = std::make_unique<QProgressDialog>(QStringLiteral("正在解压中药图片……"), QString(), 0, 1000);
        m_dialog->setWindowTitle(QCoreApplication::applicationName());
        m_dialog->setWindowModality(Qt::ApplicationModal); // its setValue() then lets it redraw
        m_dialog->setMinimumDuration(0);
        // Drawn once off screen first: the fonts it needs are loaded then, not while it shows black.
        m_dialog->grab();
        m_dialog->show();
        const QDeadlineTimer mapped(1000);
        while (!m_dialog->windowHandle()->isExposed() && !mapped.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        m_dialog->repaint();
    }

    void update(qint64 done)
    {
        if (m_dialog && m_redrawn.hasExpired()) {
            m_dialog->setValue(static_cast<int>(m_total > 0 ? done * 1000 / m_total : 0));
            m_redrawn.setRemainingTime(50);
        }
    }

private:
    qint64 m_total;
    QDeadlineTimer m_redrawn{0};
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Writes the archive's files into the staging folder: all of them, or only those of `only`.
bool unpackInto(QByteArrayView bytes, const QString &name, int staging, const QSet<QString> *only)
{
    const Reader reader(archive_read_new(), &archive_read_free);
    if (!reader || archive_read_support_format_7zip(reader.get()) != ARCHIVE_OK ||
        archive_read_open_memory(reader.get(), bytes.data(), static_cast<size_t>(bytes.size())) != ARCHIVE_OK) {
        return false;
    }
    Progress progress(bytes.size());
    const QString prefix = name + u'/';
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const char *raw = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
        const QString path = QString::fromUtf8(raw != nullptr ? raw : "");
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR && (path == name || path == prefix)) {
            continue;
        }
        const QString file = path.mid(prefix.size());
        if (type != AE_IFREG || archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
            !path.startsWith(prefix) || !isPlainFileName(file)) {
            return false;
        }
        if (only != nullptr && !only->contains(file)) {
            if (archive_read_data_skip(reader.get()) != ARCHIVE_OK) {
                return false;
            }
        } else if (!writeEntry(reader.get(), staging, file)) {
            return false;
        }
        progress.update(archive_filter_bytes(reader.get(), -1));
    }
    return status == ARCHIVE_EOF;
}

// Hidden and named after the folder, so that a leftover from a deployment cut short is recognised.
QByteArray stagingPrefix(const QString &name)
{
    return QFile::encodeName(u'.' + name + QStringLiteral(".partial"));
}

// A staging folder no other deployment can have: made new here (mkdirat never follows a link).
QByteArray makeStaging(int target, const QString &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray staging =
            stagingPrefix(name) + '-' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        if (::mkdirat(target, staging.constData(), 0755) == 0) {
            return staging;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

// Leftovers of deployments that died: only ever called under the folder's lock, so none is live.
void removeLeftovers(int target, const QString &name)
{
    const QByteArray prefix = stagingPrefix(name);
    for (const QByteArray &entry : namesIn(target)) {
        if (entry.startsWith(prefix)) {
            removeAt(target, entry);
        }
    }
}

bool renameNoReplace(int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // File systems without RENAME_NOREPLACE: a hard link never replaces either.
    if (errno == EINVAL && ::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) == 0) {
        ::unlinkat(fromFolder, from.constData(), 0);
        return true;
    }
    return false;
}

// Whether the folder at name (followed only for reading, so a user's link is honoured) holds every file.
bool holdsAll(int target, const QByteArray &name, const QStringList &files)
{
    const Descriptor folder(::openat(target, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.isValid() && missingFiles(folder.get(), files).isEmpty();
}

// Under the lock: unpacks into a new staging folder and moves what it holds into place.
bool deployLocked(QByteArrayView archive, const QString &name, int target, const QStringList &files)
{
    const QByteArray folderName = QFile::encodeName(name);
    removeLeftovers(target, name);
    const EntryType existing = entryTypeAt(target, folderName);
    if (existing == EntryType::Link || existing == EntryType::File || existing == EntryType::Other) {
        return existing == EntryType::Link && holdsAll(target, folderName, files);
    }
    const Descriptor present = existing == EntryType::Folder ? openFolderAt(target, folderName) : Descriptor();
    if (existing == EntryType::Folder && !present.isValid()) {
        return false;
    }
    QSet<QString> missing;
    if (present.isValid()) {
        const QStringList absent = missingFiles(present.get(), files);
        if (absent.isEmpty()) {
            return true;
        }
        missing = QSet<QString>(absent.cbegin(), absent.cend());
    }

    const QByteArray stagingName = makeStaging(target, name);
    if (stagingName.isEmpty()) {
        return false;
    }
    const Descriptor staging = openFolderAt(target, stagingName);
    // One flush of the file system after the last file, not one per file: the folder's files and
    // entries all reach the disk before anything is renamed into place.
    bool done = staging.isValid() && unpackInto(archive, name, staging.get(), present.isValid() ? &missing : nullptr) &&
                ::syncfs(staging.get()) == 0;
    if (done && !present.isValid()) {
        // The complete folder takes the name in one step, after its files and itself are on disk.
        done = renameNoReplace(target, stagingName, target, folderName) && ::fsync(target) == 0;
    } else if (done) {
        for (const QByteArray &file : namesIn(staging.get())) {
            renameNoReplace(staging.get(), file, present.get(), file);
        }
        ::fsync(present.get());
    }
    removeAt(target, stagingName);
    return done && holdsAll(target, folderName, files);
}

} // namespace

bool deployFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder,
                         const QStringList &files)
{
    for (const QString &file : files) {
        if (!isPlainFileName(file)) {
            return false;
        }
    }
    const Descriptor target = openFolder(targetFolder);
    if (!target.isValid()) {
        return false;
    }
    // A complete folder is left untouched, without waiting for the lock.
    const QByteArray folderName = QFile::encodeName(name);
    if (entryTypeAt(target.get(), folderName) == EntryType::Folder && holdsAll(target.get(), folderName, files)) {
        // A staging folder left by a copy that died after its last rename; one being used holds the lock.
        if (::flock(target.get(), LOCK_EX | LOCK_NB) == 0) {
            removeLeftovers(target.get(), name);
        }
        return true;
    }
    // Two copies started together take turns; the later one then finds the folder complete.
    int locked = 0;
    while ((locked = ::flock(target.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    return locked == 0 && deployLocked(archive, name, target.get(), files);
}

bool DeployFolderArchive(const QString &name, const QString &targetFolder, const QStringList &files)
{
    QCoreApplication::processEvents();
    try {
        return deployFolderArchive(resourceBytes(name, QStringLiteral("exe")), name, targetFolder, files);
    } catch (...) {
        // Deployment reports nothing itself; the caller learns only whether the pictures are there.
        return false;
    }
}

} // namespace qorvanel::app
