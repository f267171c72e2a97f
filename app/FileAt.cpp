#include "FileAt.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qorvanel::app {

Descriptor::~Descriptor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

Descriptor::Descriptor(Descriptor &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor openFolder(const QString &path)
{
    return Descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descriptor openFolderAt(int folder, const QByteArray &name)
{
    return Descriptor(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

EntryType entryTypeAt(int folder, const QByteArray &name)
{
    struct stat status
    {
    };
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? EntryType::Missing : EntryType::Other;
    }
    if (S_ISLNK(status.st_mode)) {
        return EntryType::Link;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryType::Folder;
    }
    return S_ISREG(status.st_mode) ? EntryType::File : EntryType::Other;
}

bool descriptorsExhausted()
{
    // A few to spare: a start that failed may have closed some while it gave up.
    constexpr rlim_t Spare = 8;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 65536) {
        return false; // not a limit anyone reaches by accident; counting up to it is too slow
    }
    rlim_t open = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd) {
        open += ::fcntl(static_cast<int>(fd), F_GETFD) != -1 ? 1 : 0;
    }
    return open + Spare >= limit.rlim_cur;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QList<QByteArray> namesIn(int folder)
{
    QList<QByteArray> names;
    // fdopendir takes the descriptor over, so it gets a copy of its own.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (listing == nullptr) {
        if (copy >= 0) {
            ::close(copy);
        }
        return names;
    }
    ::rewinddir(listing); // the copy shares its position with the original
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names << name;
        }
    }
    ::closedir(listing);
    return names;
}

namespace {

// Deeper than anything this program makes: a planted tree cannot exhaust the stack or descriptors.
constexpr int MaximumDepth = 64;

bool removeAt(int folder, const QByteArray &name, int depth)
{
    if (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT) {
        return true;
    }
    // Only a real folder is opened (O_NOFOLLOW): a link was already removed above as a link.
    const Descriptor inner = depth < MaximumDepth ? openFolderAt(folder, name) : Descriptor();
    if (!inner.isValid()) {
        return false;
    }
    for (const QByteArray &entry : namesIn(inner.get())) {
        removeAt(inner.get(), entry, depth + 1);
    }
    return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

} // namespace

bool removeAt(int folder, const QByteArray &name)
{
    return removeAt(folder, name, 0);
}

bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    const Descriptor parent = openFolder(info.absolutePath());
    return parent.isValid() && removeAt(parent.get(), QFile::encodeName(info.fileName()));
}

} // namespace qorvanel::app
