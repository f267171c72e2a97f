// Where the pictures may be unpacked. Beside the executable only for a copy that its user put
// there, in a folder no one else may change; an installed program's folder belongs to the package,
// and root writes into none of them.
#pragma once

#include <QStringList>

#include <sys/types.h>

struct stat;

namespace qorvanel::app {

// The folders to try, in order: the program folder when `user` is not root, owns it with write
// permission and no other user may write it (a sticky folder leaves each user's entries to their
// owner), then the per-user data folder. Both end in "/".
QStringList pictureFolderChoices(const QString &programFolder, const QString &userDataFolder, uid_t user);

// Whether a folder's status is of `user`'s own folder that no one else may write in.
bool isOwnPrivateFolder(const struct stat &status, uid_t user);

} // namespace qorvanel::app
