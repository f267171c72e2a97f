// Opening a picture of the unpacked folder before any decoder sees it: a regular file of the
// user's own, of a size a picture can have. A pipe at its name would block the reader for good, a
// link could show another file, and a device could be anything.
#pragma once

#include "FileAt.h"

#include <QByteArray>
#include <QString>

namespace qorvanel::app {

// What lies at a picture's name.
enum class PictureKind { Regular, Missing, Link, Folder, Pipe, Socket, Device, NotOwn, TooLarge, Unreadable };

// Larger than any plate the program draws by far; a file beyond it is none of them.
inline constexpr qint64 MaximumPictureSize = 32 << 20;

struct PictureFile
{
    PictureKind kind = PictureKind::Missing;
    Descriptor file; // open only for a regular file
    qint64 size = 0;
};

// Never follows a link, never blocks, and opens nothing but a regular file.
PictureFile openPictureAt(int folder, const QByteArray &name);
PictureFile openPicture(const QString &path);

// The whole picture read from an opened one; empty when it cannot be.
QByteArray readPicture(const PictureFile &picture);

// A sentence saying what lies at the name, for the user.
QString pictureKindText(PictureKind kind);

} // namespace qorvanel::app
