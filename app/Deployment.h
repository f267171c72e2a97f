// Writing the packaged data out to where the program reads it: the user's private temporary folder
// for the database copy, and the picture folder unpacked from the embedded 7z archive.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace qorvanel::app {

// The user's runtime folder ($XDG_RUNTIME_DIR, private to the user), ending in "/". A fixed file
// name in the shared system temporary folder could be planted or read by another user.
QString TempFolder();

// Unpacks the embedded archive of type "exe" and this name into targetFolder + name. Every failure
// is absorbed: the folder then simply does not exist, and the next start tries again.
void DeployFolderArchive(const QString &name, const QString &targetFolder);

// The unpacking itself: only regular files <name>/<file> are written, into a staging folder that
// becomes targetFolder + name once every entry is complete. An entry with an absolute path, "..",
// a link, a nested folder or another top folder refuses the whole archive. Returns whether the
// folder was made; nothing is left behind otherwise.
bool unpackFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder);

} // namespace qorvanel::app
