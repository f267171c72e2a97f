#include "RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

// The whole file, as an open file description lock: unlike a process's record locks it is not lost
// when another descriptor of the file is closed, and two windows in one process exclude each other.
struct flock wholeFile(short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// What an entry at the lock's path that is no lock file of ours gives at opening: a link, a
// folder, a file we may not open. Anything else (no memory, too many files) removes nothing.
bool isInTheWay(int error)
{
    return error == ELOOP || error == EISDIR || error == EACCES || error == EPERM || error == ENXIO || error == ETXTBSY;
}

// The fallback runtime folder is the user's cache folder (as the user set it, links and all) and,
// below it, the program's folders, which are made here and never followed if they are links.
QString cacheBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

QString cacheBelow()
{
    const QString program = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString base = cacheBase();
    return (program.startsWith(base + u'/') ? program.mid(base.size() + 1) : QCoreApplication::applicationName()) +
           QStringLiteral("/runtime");
}

} // namespace

QString privateFolder(const QString &base, const QString &below)
{
    if (base.isEmpty() || QDir::isRelativePath(base) || below.isEmpty()) {
        return {};
    }
    QDir().mkpath(base);
    Descriptor folder = openFolder(base);
    struct stat status
    {
    };
    for (const QString &part : below.split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray name = QFile::encodeName(part);
        ::mkdirat(folder.get(), name.constData(), 0700);
        folder = openFolderAt(folder.get(), name);
        // A folder someone else owns could be emptied and refilled under us.
        if (!folder.isValid() || ::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid()) {
            return {};
        }
    }
    if ((status.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0) {
        return {};
    }
    // A folder that cannot take the copy (a read-only mount) is no runtime folder at all.
    if (::faccessat(folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return {};
    }
    return QDir::cleanPath(base + u'/' + below) + u'/';
}

QString privateFolder(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        return {};
    }
    const QFileInfo folder(QDir::cleanPath(path));
    return privateFolder(folder.absolutePath(), folder.fileName());
}

QStringList runtimeFolderCandidates()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return {runtime, QDir::cleanPath(cacheBase() + u'/' + cacheBelow())};
}

QString TempFolder()
{
    const QString runtime = privateFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    return runtime.isEmpty() ? privateFolder(cacheBase(), cacheBelow()) : runtime;
}

RuntimeLock::RuntimeLock(QString path)
    : m_path(std::move(path))
{}

RuntimeLock::~RuntimeLock()
{
    unlock();
}

bool RuntimeLock::tryLock()
{
    if (isLocked()) {
        return true;
    }
    const QFileInfo info(m_path);
    m_folder = openFolder(info.absolutePath());
    if (!m_folder.isValid()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(info.fileName());
    // A few rounds: each either removes what is in the way or finds the file replaced meanwhile.
    for (int attempt = 0; attempt < 4; ++attempt) {
        Descriptor file(
            ::openat(m_folder.get(), name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (!file.isValid() && !isInTheWay(errno)) {
            return false;
        }
        struct stat opened
        {
        };
        // A hard link would have the holder's line written into whatever file it shares.
        if (!file.isValid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
            removeAt(m_folder.get(), name);
            continue;
        }
        struct flock lock = wholeFile(F_WRLCK);
        if (::fcntl(file.get(), F_OFD_SETLK, &lock) != 0) {
            return false; // a live copy holds it
        }
        // The holder before us may have removed the file between our open and our lock.
        struct stat current
        {
        };
        if (::fstatat(m_folder.get(), name.constData(), &current, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(opened, current)) {
            continue;
        }
        const QByteArray holder = QByteArray::number(::getpid()) + '\n';
        if (::ftruncate(file.get(), 0) == 0) {
            (void)!::pwrite(file.get(), holder.constData(), static_cast<size_t>(holder.size()), 0);
        }
        m_file = std::move(file);
        return true;
    }
    return false;
}

void RuntimeLock::unlock()
{
    if (!isLocked()) {
        return;
    }
    // Removed while still held, so no other copy can take a file that is on its way out.
    ::unlinkat(m_folder.get(), QFile::encodeName(QFileInfo(m_path).fileName()).constData(), 0);
    m_file = Descriptor();
    m_folder = Descriptor();
}

bool RuntimeLock::isHeld(const QString &path)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct flock lock = wholeFile(F_WRLCK);
    return file.isValid() && ::fcntl(file.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace qorvanel::app
