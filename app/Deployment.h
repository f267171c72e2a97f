// Writing the packaged pictures out to where the program reads them: the picture folder unpacked
// from the embedded 7z archive, made complete when pictures are missing from it.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace qorvanel::app {

// Makes targetFolder + name hold every file of `files` from the embedded archive of type "exe" and
// this name. Every failure is absorbed; returns whether the folder holds them all afterwards.
bool DeployFolderArchive(const QString &name, const QString &targetFolder, const QStringList &files);

// The deployment itself, on archive bytes. Only regular files <name>/<file> are ever written: an
// entry with an absolute path, "..", a link, a nested folder or another top folder refuses the
// whole archive. A missing folder is unpacked whole into a staging folder of its own, flushed to
// disk and renamed into place; an existing real folder gets only its missing or damaged pictures
// (not a JPEG of the size the archive holds), and nothing else in it is touched. Nothing in
// targetFolder is followed if it is a link: a link at name is read through but never written
// through. Deployments of one folder mostly take turns under a lock on targetFolder, but none waits
// on it for more than about a second, and none waits or goes on unpacking once the program is asked
// to end.
bool deployFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder,
                         const QStringList &files);

} // namespace qorvanel::app
