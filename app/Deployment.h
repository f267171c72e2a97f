// Writing the packaged pictures out to where the program reads them: the picture folder unpacked
// from the embedded 7z archive, made complete when pictures are missing from it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qorvanel::app {

// What a start checks of each file of an archive's folder without reading the archive: its size
// and, where known, a hash of a few bytes sampled inside it, so that a file of the right size
// overwritten inside is found without decoding it.
struct FileCheck
{
    qint64 size = -1;
    std::optional<quint64> sample;
    friend bool operator==(const FileCheck &, const FileCheck &) = default;
};

// The check of each file of an archive's folder, by file name.
using FileSizes = QHash<QString, FileCheck>;

// The sampled hash of a file's bytes.
quint64 sampleHash(QByteArrayView bytes);

// The type of the resource beside each packaged archive that lists its files' sizes (in
// fileSizesText's form), so that a start finding every picture in place never reads the archive.
inline constexpr QStringView FileSizesType = u"sizes";

// Makes targetFolder + name hold every file of `files` from the embedded archive of type "exe" and
// this name. Every failure is absorbed; returns whether the folder holds them all afterwards.
bool DeployFolderArchive(const QString &name, const QString &targetFolder, const QStringList &files);

// Writes these files of the same archive afresh into targetFolder + name, replacing whatever lies
// at their names but a folder, when that folder is the user's own. Whether all are in place after.
bool RestoreFolderFiles(const QString &name, const QString &targetFolder, const QStringList &files);

// The deployment itself, on archive bytes. Only regular files <name>/<file> are ever written: an
// entry with an absolute path, "..", a link, a nested folder or another top folder refuses the
// whole archive. A missing folder is unpacked whole into a staging folder of its own, flushed to
// disk and renamed into place; an existing real folder gets only its missing or damaged pictures
// (not a JPEG of the size the archive holds), and nothing else in it is touched. Nothing in
// targetFolder is followed if it is a link: a link at name is read through but never written
// through. Deployments of one folder mostly take turns under a lock on targetFolder, but none waits
// on it for more than about a second, and none waits or goes on unpacking once the program is asked
// to end. libarchive is loaded only when something must be unpacked; when it cannot be, nothing is.
bool deployFolderArchive(QByteArrayView archive, const FileSizes &sizes, const QString &name,
                         const QString &targetFolder, const QStringList &files);
// The same, with the sizes read from the archive's header.
bool deployFolderArchive(QByteArrayView archive, const QString &name, const QString &targetFolder,
                         const QStringList &files);

// The sizes the archive's header gives the files of its folder `name`; empty for an archive that
// cannot be read.
FileSizes archiveFileSizes(QByteArrayView archive, const QString &name);
// The same with each file's sampled hash, which reads every file of the archive.
FileSizes archiveFileChecks(QByteArrayView archive, const QString &name);

// The checks as text, one "<file>\t<size>\t<hash in hex>" line each in file order, and back.
QByteArray fileSizesText(const FileSizes &sizes);
FileSizes fileSizesFromText(QByteArrayView text);

} // namespace qorvanel::app
