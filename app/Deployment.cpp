#include "Deployment.h"

#include "FileAt.h"
#include "PictureFile.h"
#include "PictureFolder.h"
#include "Signals.h"
#include "Staging.h"
#include "res.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProgressDialog>
#include <QSet>
#include <QThread>
#include <QWindow>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

// libarchive, loaded when an archive is first read: a start that finds every picture in place
// never reads one, and spares loading it and the libraries it needs.
struct LibArchive
{
    decltype(&::archive_read_new) read_new = nullptr;
    decltype(&::archive_read_free) read_free = nullptr;
    decltype(&::archive_read_support_format_7zip) read_support_format_7zip = nullptr;
    decltype(&::archive_read_open_memory) read_open_memory = nullptr;
    decltype(&::archive_read_next_header) read_next_header = nullptr;
    decltype(&::archive_read_data_block) read_data_block = nullptr;
    decltype(&::archive_read_data_skip) read_data_skip = nullptr;
    decltype(&::archive_filter_bytes) filter_bytes = nullptr;
    decltype(&::archive_entry_pathname) entry_pathname = nullptr;
    decltype(&::archive_entry_pathname_utf8) entry_pathname_utf8 = nullptr;
    decltype(&::archive_entry_filetype) entry_filetype = nullptr;
    decltype(&::archive_entry_hardlink) entry_hardlink = nullptr;
    decltype(&::archive_entry_symlink) entry_symlink = nullptr;
    decltype(&::archive_entry_size) entry_size = nullptr;
    decltype(&::archive_entry_size_is_set) entry_size_is_set = nullptr;
};

template <typename Function> bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// The soname the build was made against: another major version may differ in its interface.
constexpr char LibArchiveSoname[] = "libarchive.so.13";

LibArchive loadLibArchive()
{
    void *library = ::dlopen(LibArchiveSoname, RTLD_NOW | RTLD_LOCAL);
    LibArchive functions;
    if (library == nullptr ||
        !(resolve(library, "archive_read_new", functions.read_new) &&
          resolve(library, "archive_read_free", functions.read_free) &&
          resolve(library, "archive_read_support_format_7zip", functions.read_support_format_7zip) &&
          resolve(library, "archive_read_open_memory", functions.read_open_memory) &&
          resolve(library, "archive_read_next_header", functions.read_next_header) &&
          resolve(library, "archive_read_data_block", functions.read_data_block) &&
          resolve(library, "archive_read_data_skip", functions.read_data_skip) &&
          resolve(library, "archive_filter_bytes", functions.filter_bytes) &&
          resolve(library, "archive_entry_pathname", functions.entry_pathname) &&
          resolve(library, "archive_entry_pathname_utf8", functions.entry_pathname_utf8) &&
          resolve(library, "archive_entry_filetype", functions.entry_filetype) &&
          resolve(library, "archive_entry_hardlink", functions.entry_hardlink) &&
          resolve(library, "archive_entry_symlink", functions.entry_symlink) &&
          resolve(library, "archive_entry_size", functions.entry_size) &&
          resolve(library, "archive_entry_size_is_set", functions.entry_size_is_set))) {
        // The start-up message names the folders the pictures could not go to; this tells why.
        const char *reason = ::dlerror();
        qWarning("%s, needed to unpack the pictures, cannot be loaded: %s", LibArchiveSoname,
                 reason != nullptr ? reason : "");
        if (library != nullptr) {
            ::dlclose(library);
        }
        return {};
    }
    return functions;
}

// The loaded library, or null when it cannot be loaded (tried once).
const LibArchive *libArchive()
{
    static const LibArchive functions = loadLibArchive();
    return functions.read_new != nullptr ? &functions : nullptr;
}

// An archive opened for reading from memory; not open when it or libarchive cannot be.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_library(libArchive())
    {
        if (m_library == nullptr || (m_archive = m_library->read_new()) == nullptr) {
            return;
        }
        if (m_library->read_support_format_7zip(m_archive) != ARCHIVE_OK ||
            m_library->read_open_memory(m_archive, bytes.data(), static_cast<size_t>(bytes.size())) != ARCHIVE_OK) {
            m_library->read_free(m_archive);
            m_archive = nullptr;
        }
    }
    ~Reader()
    {
        if (m_archive != nullptr) {
            m_library->read_free(m_archive);
        }
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    [[nodiscard]] bool isOpen() const { return m_archive != nullptr; }
    [[nodiscard]] const LibArchive &library() const { return *m_library; }
    [[nodiscard]] archive *get() const { return m_archive; }
    // The entry's path, in UTF-8 where the archive gives it so.
    [[nodiscard]] QString entryPath(archive_entry *entry) const
    {
        const char *utf8 = m_library->entry_pathname_utf8(entry);
        const char *raw = utf8 != nullptr ? utf8 : m_library->entry_pathname(entry);
        return QString::fromUtf8(raw != nullptr ? raw : "");
    }

private:
    const LibArchive *m_library;
    archive *m_archive = nullptr;
};

// A plain file name: nothing that could lead out of the folder or hide a path in it.
bool isPlainFileName(const QString &file)
{
    return !file.isEmpty() && file != QStringLiteral(".") && file != QStringLiteral("..") && !file.contains(u'/') &&
           !file.contains(u'\\') && !file.contains(QChar(0));
}

// Where the sampled hash reads: four short blocks spread through the file, cheap enough for
// every picture at every start.
constexpr int SampleBlocks = 4;
constexpr qint64 SampleBlockSize = 32;

template <typename Read> std::optional<quint64> sampled(qint64 size, Read read)
{
    quint64 hash = 14695981039346656037ULL; // 64-bit FNV-1a
    for (int block = 1; block <= SampleBlocks; ++block) {
        const qint64 offset = size * block / (SampleBlocks + 1);
        const qint64 length = std::min(SampleBlockSize, size - offset);
        char bytes[SampleBlockSize];
        if (length > 0 && !read(bytes, offset, length)) {
            return std::nullopt;
        }
        for (qint64 i = 0; i < length; ++i) {
            hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
        }
    }
    return hash;
}

// Whether a picture is in place: a regular file of the user's, a JPEG of the size the archive
// holds, with the bytes sampled inside it. Anything else at its name is the program's to restore
// but a folder, which may hold the user's things: it counts as there, and the click says what it is.
bool isInPlace(int folder, const QString &file, const FileSizes &sizes)
{
    const PictureFile picture = openPictureAt(folder, QFile::encodeName(file));
    const FileCheck check = sizes.value(file);
    if (picture.kind != PictureKind::Regular || check.size < 0) {
        return picture.kind == PictureKind::Regular || picture.kind == PictureKind::Folder;
    }
    const int in = picture.file.get();
    const auto read = [in](char *bytes, qint64 offset, qint64 length) {
        return ::pread(in, bytes, static_cast<size_t>(length), static_cast<off_t>(offset)) == length;
    };
    unsigned char start[2] = {};
    unsigned char end[2] = {};
    return picture.size == check.size && check.size >= 4 && ::pread(in, start, 2, 0) == 2 &&
           ::pread(in, end, 2, static_cast<off_t>(check.size - 2)) == 2 && start[0] == 0xFF && start[1] == 0xD8 &&
           end[0] == 0xFF && end[1] == 0xD9 && (!check.sample || sampled(check.size, read) == check.sample);
}

// The files of the list that are not in place in the folder.
QStringList missingFiles(int folder, const QStringList &files, const FileSizes &sizes)
{
    QStringList missing;
    for (const QString &file : files) {
        if (!isInPlace(folder, file, sizes)) {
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
bool writeEntry(const Reader &reader, int folder, const QString &file)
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
    while ((status = reader.library().read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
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
    const Reader reader(bytes);
    if (!reader.isOpen()) {
        return false;
    }
    const LibArchive &library = reader.library();
    Progress progress(bytes.size());
    const QString prefix = name + u'/';
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = library.read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (terminationRequested()) {
            return false;
        }
        const QString path = reader.entryPath(entry);
        const mode_t type = library.entry_filetype(entry);
        if (type == AE_IFDIR && (path == name || path == prefix)) {
            continue;
        }
        const QString file = path.mid(prefix.size());
        if (type != AE_IFREG || library.entry_hardlink(entry) != nullptr || library.entry_symlink(entry) != nullptr ||
            !path.startsWith(prefix) || !isPlainFileName(file)) {
            return false;
        }
        if (only != nullptr && !only->contains(file)) {
            if (library.read_data_skip(reader.get()) != ARCHIVE_OK) {
                return false;
            }
        } else if (!writeEntry(reader, staging, file)) {
            return false;
        }
        progress.update(library.filter_bytes(reader.get(), -1));
    }
    return status == ARCHIVE_EOF;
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

// The folder at name when it is the user's own and no one else may write in it: a real folder, or
// a link of the user's to one (followed only for reading, so a user's link is honoured).
Descriptor openOwnFolder(int target, const QByteArray &name)
{
    struct stat entry
    {
    };
    struct stat opened
    {
    };
    Descriptor folder(::openat(target, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid() || ::fstatat(target, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_uid != ::geteuid() || ::fstat(folder.get(), &opened) != 0 ||
        !isOwnPrivateFolder(opened, ::geteuid())) {
        return {};
    }
    return folder;
}

// Whether the folder at name is the user's own and holds every file.
bool holdsAll(int target, const QByteArray &name, const QStringList &files, const FileSizes &sizes)
{
    const Descriptor folder = openOwnFolder(target, name);
    return folder.isValid() && std::all_of(files.cbegin(), files.cend(),
                                           [&](const QString &file) { return isInPlace(folder.get(), file, sizes); });
}

// How long a start waits for another deployment of the same folder. The lock only spares doing the
// same work twice: anyone who may read the folder can hold it, so no start waits on it for long.
constexpr int LockWaitMs = 1000;

void lockBriefly(int target)
{
    const QDeadlineTimer deadline(LockWaitMs);
    while (::flock(target, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired() || terminationRequested()) {
            return;
        }
        QThread::msleep(20);
    }
}

// Unpacks into a new staging folder and moves what it holds into place; correct with or without
// the folder's lock, since nothing in place is ever replaced but a damaged picture.
// With `replace`, every file of the list is written afresh, as after a decoder found one damaged.
bool deploy(QByteArrayView archive, const QString &name, int target, const QStringList &files, const FileSizes &sizes,
            bool replace = false)
{
    const QByteArray folderName = QFile::encodeName(name);
    const EntryType existing = entryTypeAt(target, folderName);
    if (existing == EntryType::Link || existing == EntryType::File || existing == EntryType::Other) {
        return existing == EntryType::Link && holdsAll(target, folderName, files, sizes);
    }
    // Another user's folder, or one others may write in, is not for this user's pictures.
    const Descriptor present = existing == EntryType::Folder ? openOwnFolder(target, folderName) : Descriptor();
    if (existing == EntryType::Folder && !present.isValid()) {
        return false;
    }
    QSet<QString> missing;
    if (present.isValid()) {
        const QStringList absent = replace ? files : missingFiles(present.get(), files, sizes);
        if (absent.isEmpty()) {
            return true;
        }
        missing = QSet<QString>(absent.cbegin(), absent.cend());
    }

    const Staging staging = makeStaging(target, name);
    if (!staging.folder.isValid()) {
        return false;
    }
    // One flush of the file system after the last file, not one per file: the folder's files and
    // entries all reach the disk before anything is renamed into place.
    const bool done = unpackInto(archive, name, staging.folder.get(), present.isValid() ? &missing : nullptr) &&
                      ::syncfs(staging.folder.get()) == 0;
    if (done && !present.isValid()) {
        // The complete folder takes the name in one step, after its files and itself are on disk;
        // a copy that got there first keeps it.
        if (renameNoReplace(target, staging.name, target, folderName)) {
            ::unlinkat(staging.folder.get(), StagingMarker, 0);
            ::fsync(target);
            return holdsAll(target, folderName, files, sizes);
        }
    } else if (done) {
        for (const QByteArray &file : namesIn(staging.folder.get())) {
            // A picture found damaged, or a link, pipe or socket at its name, is replaced in one
            // step, never written through.
            const EntryType type = entryTypeAt(present.get(), file);
            if (file == StagingMarker || type == EntryType::Folder) {
                continue;
            }
            if (type == EntryType::Missing) {
                renameNoReplace(staging.folder.get(), file, present.get(), file);
            } else {
                ::renameat(staging.folder.get(), file.constData(), present.get(), file.constData());
            }
        }
        ::fsync(present.get());
    }
    removeStaging(target, staging.name, staging.folder.get());
    return holdsAll(target, folderName, files, sizes);
}

} // namespace

quint64 sampleHash(QByteArrayView bytes)
{
    return *sampled(bytes.size(), [bytes](char *into, qint64 offset, qint64 length) {
        std::copy_n(bytes.data() + offset, length, into);
        return true;
    });
}

namespace {

FileSizes readFileChecks(QByteArrayView archive, const QString &name, bool withSamples)
{
    FileSizes checks;
    const Reader reader(archive);
    if (!reader.isOpen()) {
        return checks;
    }
    const LibArchive &library = reader.library();
    const QString prefix = name + u'/';
    archive_entry *entry = nullptr;
    while (library.read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        const QString path = reader.entryPath(entry);
        if (!path.startsWith(prefix) || library.entry_size_is_set(entry) == 0) {
            continue;
        }
        FileCheck check{library.entry_size(entry), {}};
        if (withSamples) {
            QByteArray bytes;
            const void *block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            while (library.read_data_block(reader.get(), &block, &size, &offset) == ARCHIVE_OK) {
                bytes.resize(static_cast<qsizetype>(offset));
                bytes.append(static_cast<const char *>(block), static_cast<qsizetype>(size));
            }
            if (bytes.size() != check.size) {
                return {};
            }
            check.sample = sampleHash(bytes);
        }
        checks.insert(path.mid(prefix.size()), check);
    }
    return checks;
}

} // namespace

FileSizes archiveFileSizes(QByteArrayView archive, const QString &name)
{
    return readFileChecks(archive, name, false);
}

FileSizes archiveFileChecks(QByteArrayView archive, const QString &name)
{
    return readFileChecks(archive, name, true);
}

QByteArray fileSizesText(const FileSizes &sizes)
{
    QStringList files = sizes.keys();
    files.sort(); // the same archive always gives the same text
    QByteArray text;
    for (const QString &file : files) {
        const FileCheck check = sizes.value(file);
        text += file.toUtf8() + '\t' + QByteArray::number(check.size);
        if (check.sample) {
            text += '\t' + QByteArray::number(*check.sample, 16);
        }
        text += '\n';
    }
    return text;
}

FileSizes fileSizesFromText(QByteArrayView text)
{
    FileSizes sizes;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        // The name may hold tabs itself; the numbers never do.
        QByteArrayView name = line;
        QList<QByteArrayView> numbers;
        for (int field = 0; field < 2; ++field) {
            const qsizetype tab = name.lastIndexOf('\t');
            if (tab <= 0) {
                break;
            }
            numbers.prepend(name.sliced(tab + 1));
            name = name.first(tab);
        }
        bool number = false;
        FileCheck check;
        // "<name>\t<size>\t<hash>", or "<name>\t<size>" from a list made before the hash.
        if (numbers.size() == 2) {
            bool isHash = false;
            const quint64 hash = numbers[1].toULongLong(&isHash, 16);
            check.size = numbers[0].toLongLong(&number);
            if (number && isHash) {
                check.sample = hash;
            } else {
                name = line.first(line.lastIndexOf('\t'));
                check.size = numbers[1].toLongLong(&number);
            }
        } else if (numbers.size() == 1) {
            check.size = numbers[0].toLongLong(&number);
        }
        if (number) {
            sizes.insert(QString::fromUtf8(name), check);
        }
    }
    return sizes;
}

bool deployFolderArchive(QByteArrayView archive, const FileSizes &sizes, const QString &name,
                         const QString &targetFolder, const QStringList &files)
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
    removeLeftovers(target.get(), name);
    // A complete folder is left untouched, without waiting for the lock.
    const QByteArray folderName = QFile::encodeName(name);
    if (entryTypeAt(target.get(), folderName) == EntryType::Folder &&
        holdsAll(target.get(), folderName, files, sizes)) {
        return true;
    }
    // Two copies started together mostly take turns, the later one then finding the folder complete.
    lockBriefly(target.get());
    return !terminationRequested() && deploy(archive, name, target.get(), files, sizes);
}

bool deployFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder,
                         const QStringList &files)
{
    return deployFolderArchive(archive, archiveFileSizes(archive, name), name, targetFolder, files);
}

bool RestoreFolderFiles(const QString &name, const QString &targetFolder, const QStringList &files)
{
    try {
        const Descriptor target = openFolder(targetFolder);
        return target.isValid() && std::all_of(files.cbegin(), files.cend(), isPlainFileName) &&
               deploy(resourceBytes(name, QStringLiteral("exe")), name, target.get(), files,
                      fileSizesFromText(resourceBytes(name, FileSizesType.toString())), true);
    } catch (...) {
        return false;
    }
}

bool DeployFolderArchive(const QString &name, const QString &targetFolder, const QStringList &files)
{
    QCoreApplication::processEvents();
    try {
        return deployFolderArchive(resourceBytes(name, QStringLiteral("exe")),
                                   fileSizesFromText(resourceBytes(name, FileSizesType.toString())), name, targetFolder,
                                   files);
    } catch (...) {
        // Deployment reports nothing itself; the caller learns only whether the pictures are there.
        return false;
    }
}

} // namespace qorvanel::app
