/*
 * Looks at a picture's name twice, first by fstatat without opening and then by fstat on the
 * opened descriptor, and puts both results through the same classification. A descriptor leaves
 * here only with the kind Regular, which readPicture tests before it reads. The other kinds carry
 * the reason for a refusal, which pictureKindText words for the user.
 */
#include "PictureFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

PictureKind kindOf(const struct stat &status)
{
    if (S_ISLNK(status.st_mode)) {
        return PictureKind::Link;
    }
    if (S_ISDIR(status.st_mode)) {
        return PictureKind::Folder;
    }
    if (S_ISFIFO(status.st_mode)) {
        return PictureKind::Pipe;
    }
    if (S_ISSOCK(status.st_mode)) {
        return PictureKind::Socket;
    }
    // Character and block devices are what is left here; the owner and size tests below therefore
    // see regular files only.
    if (!S_ISREG(status.st_mode)) {
        return PictureKind::Device;
    }
    if (status.st_uid != ::geteuid()) {
        return PictureKind::NotOwn;
    }
    // The limit itself still passes: 33554432 bytes are Regular, one more is TooLarge.
    return status.st_size > MaximumPictureSize ? PictureKind::TooLarge : PictureKind::Regular;
}

} // namespace

PictureFile openPictureAt(int folder, const QByteArray &name)
{
    PictureFile picture;
    struct stat named
    {
    };
    // Told apart by name first: opening a device or a pipe, even without blocking, can have effects.
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        picture.kind = errno == ENOENT || errno == ENOTDIR ? PictureKind::Missing : PictureKind::Unreadable;
        return picture;
    }
    picture.kind = kindOf(named);
    if (picture.kind != PictureKind::Regular) {
        return picture;
    }
    // What was opened is checked again: the name may have been replaced in between.
    picture.file = Descriptor(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened
    {
    };
    if (!picture.file.isValid() || ::fstat(picture.file.get(), &opened) != 0) {
        // With O_NOFOLLOW, openat fails with ELOOP when a link has taken the name since the first
        // look.
        picture.kind = errno == ELOOP ? PictureKind::Link : PictureKind::Unreadable;
    } else {
        picture.kind = kindOf(opened);
        // Taken from the opened file, not the earlier look; for a Regular one it is at most
        // MaximumPictureSize, which bounds readPicture's allocation.
        picture.size = opened.st_size;
    }
    if (picture.kind != PictureKind::Regular) {
        picture.file = Descriptor();
    }
    return picture;
}

PictureFile openPicture(const QString &path)
{
    const QFileInfo info(path);
    const Descriptor parent = openFolder(info.absolutePath());
    if (!parent.isValid()) {
        // The default kind is Missing, whatever kept the parent folder from opening.
        return {};
    }
    return openPictureAt(parent.get(), QFile::encodeName(info.fileName()));
}

QByteArray readPicture(const PictureFile &picture)
{
    if (picture.kind != PictureKind::Regular) {
        return {};
    }
    QByteArray bytes(picture.size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < picture.size) {
        // A short read continues where it stopped: with 60 of 100 bytes read, the next call asks
        // for 40 at offset 60. pread leaves the descriptor's position alone, so a picture can be
        // read again.
        const ssize_t got = ::pread(picture.file.get(), bytes.data() + done, static_cast<size_t>(picture.size - done),
                                    static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file shrank after it was opened; returning the buffer would expose its
        // uninitialized tail.
        if (got <= 0) {
            return {};
        }
        done += got;
    }
    return bytes;
}

QString pictureKindText(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Regular:
        return {};
    case PictureKind::Missing:
        return QStringLiteral("图片文件不存在。");
    case PictureKind::Link:
        return QStringLiteral("这里是一个链接，不是图片文件。");
    case PictureKind::Folder:
        return QStringLiteral("这里是一个文件夹，不是图片文件。");
    case PictureKind::Pipe:
        return QStringLiteral("这里是一个命名管道，不是图片文件。");
    case PictureKind::Socket:
        return QStringLiteral("这里是一个套接字，不是图片文件。");
    case PictureKind::Device:
        return QStringLiteral("这里是一个设备文件，不是图片文件。");
    case PictureKind::NotOwn:
        return QStringLiteral("这个文件不属于当前用户。");
    case PictureKind::TooLarge:
        return QStringLiteral("文件过大，不是本程序的图片。");
    case PictureKind::Unreadable:
        break;
    }
    return QStringLiteral("图片文件无法读取。");
}

} // namespace qorvanel::app
