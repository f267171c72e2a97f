#include "Staging.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

// Hidden and named after the folder: ".<name>.partial-" and a random number in base 36.
QByteArray stagingPrefix(const QString &name)
{
    return QFile::encodeName(u'.' + name + QStringLiteral(".partial-"));
}

bool hasStagingName(const QByteArray &entry, const QString &name)
{
    const QByteArray prefix = stagingPrefix(name);
    if (!entry.startsWith(prefix)) {
        return false;
    }
    const QByteArray number = entry.mid(prefix.size());
    return !number.isEmpty() && number.size() <= 13 && std::all_of(number.cbegin(), number.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
}

bool writeMarker(int folder, const QByteArray &stagingName)
{
    const Descriptor marker(
        ::openat(folder, StagingMarker, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    return marker.isValid() && ::write(marker.get(), stagingName.constData(),
                                       static_cast<size_t>(stagingName.size())) == stagingName.size();
}

// Whether the opened folder, named `entry` in target, is a staging folder this program made as
// this user: its name, its owner and a marker file of the user's that names it.
bool isOwnStaging(int target, const QByteArray &entry, int folder)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    if (::fstat(folder, &opened) != 0 || opened.st_uid != ::geteuid() ||
        ::fstatat(target, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(opened, named)) {
        return false;
    }
    const Descriptor marker(::openat(folder, StagingMarker, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status
    {
    };
    if (!marker.isValid() || ::fstat(marker.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_size != entry.size()) {
        return false;
    }
    QByteArray text(entry.size(), '\0');
    return ::pread(marker.get(), text.data(), static_cast<size_t>(text.size()), 0) == text.size() && text == entry;
}

} // namespace

// Empties and removes a staging folder of this program's. It only ever holds the files it wrote,
// so nothing is followed or descended into: anything else found there stays, and the folder with it.
void removeStaging(int target, const QByteArray &entry, int folder)
{
    bool emptied = true;
    for (const QByteArray &file : namesIn(folder)) {
        if (file == StagingMarker) {
            continue;
        }
        const EntryType type = entryTypeAt(folder, file);
        emptied = (type == EntryType::File || type == EntryType::Link) &&
                  ::unlinkat(folder, file.constData(), 0) == 0 && emptied;
    }
    // The marker goes last: a removal cut short leaves a folder still known as a leftover.
    if (emptied && ::unlinkat(folder, StagingMarker, 0) == 0) {
        ::unlinkat(target, entry.constData(), AT_REMOVEDIR);
    }
}

// A staging folder no other deployment can have: made new here (mkdirat never follows a link),
// marked as the program's, and locked for as long as it is used, which tells a live one from a
// leftover.
Staging makeStaging(int target, const QString &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        Staging staging{stagingPrefix(name) + QByteArray::number(QRandomGenerator::global()->generate64(), 36), {}};
        if (::mkdirat(target, staging.name.constData(), 0755) != 0) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        staging.folder = openFolderAt(target, staging.name);
        struct stat opened
        {
        };
        struct stat named
        {
        };
        // Another user who may read the folder could lock it first, or a cleaner take it for a leftover.
        if (staging.folder.isValid() && ::flock(staging.folder.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(staging.folder.get(), &opened) == 0 &&
            ::fstatat(target, staging.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named)) {
            if (writeMarker(staging.folder.get(), staging.name)) {
                return staging;
            }
            removeStaging(target, staging.name, staging.folder.get());
            break;
        }
    }
    return {};
}

// Leftovers of deployments that died, known by what the program put in them, not by a name
// alone. One in use is locked by its maker and stays.
void removeLeftovers(int target, const QString &name)
{
    for (const QByteArray &entry : namesIn(target)) {
        if (!hasStagingName(entry, name)) {
            continue;
        }
        const Descriptor folder = openFolderAt(target, entry);
        if (folder.isValid() && isOwnStaging(target, entry, folder.get()) &&
            ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0) {
            removeStaging(target, entry, folder.get());
        }
    }
}

} // namespace qorvanel::app
