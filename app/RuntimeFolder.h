// The user's private runtime folder, which holds the temporary database copy, and the lock that
// makes that copy belong to one running copy of the program.
#pragma once

#include "FileAt.h"

#include <QString>
#include <QStringList>

namespace qorvanel::app {

// The user's runtime folder ($XDG_RUNTIME_DIR), or else a private folder in the user's cache,
// ending in "/"; empty when neither can be had. A fixed file name in the shared system temporary
// folder could be planted or read by another user, and "/" is never a fallback.
QString TempFolder();

// Makes the folder at path (mode 0700) when it is missing; path + "/" when it is a real folder,
// not a link, owned by this user, open to nobody else and writable; empty otherwise.
QString privateFolder(const QString &path);
// The same for base/below, where base is followed as given (made if missing) and every folder of
// below is made and checked the same way, none of them followed if it is a link.
QString privateFolder(const QString &base, const QString &below);

// The folders TempFolder tries, in order, without the final "/": for telling the user which.
QStringList runtimeFolderCandidates();

// A lock file held through an open file description lock: the kernel drops it when its holder
// ends, so a lock that no live copy holds is taken over whatever the file holds. Anything else at
// the path (a link, a hard link, a folder, a file that cannot be opened) is removed, never followed
// or written through.
class RuntimeLock
{
public:
    explicit RuntimeLock(QString path);
    ~RuntimeLock();
    RuntimeLock(const RuntimeLock &) = delete;
    RuntimeLock &operator=(const RuntimeLock &) = delete;

    // Whether the lock is now ours; false when a live copy holds it or the folder is unusable.
    bool tryLock();
    // Removes the lock file and lets it go.
    void unlock();
    [[nodiscard]] bool isLocked() const { return m_file.isValid(); }

    // Whether a live copy of the program (this process included) holds the lock at path.
    static bool isHeld(const QString &path);

private:
    QString m_path;
    Descriptor m_folder;
    Descriptor m_file;
};

} // namespace qorvanel::app
