// Where the pictures may be unpacked. Beside the executable only for a copy that its user put
// there; an installed program's folder belongs to the package, and root writes into none of them.
#pragma once

#include <QStringList>

#include <sys/types.h>

namespace qorvanel::app {

// The folders to try, in order: the program folder when `user` is not root and owns it with write
// permission, then the per-user data folder. Both end in "/".
QStringList pictureFolderChoices(const QString &programFolder, const QString &userDataFolder, uid_t user);

} // namespace qorvanel::app
