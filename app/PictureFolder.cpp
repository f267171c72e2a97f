#include "PictureFolder.h"

#include <QFile>

#include <sys/stat.h>

namespace qorvanel::app {

bool isOwnPrivateFolder(const struct stat &status, uid_t user)
{
    return S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QStringList pictureFolderChoices(const QString &programFolder, const QString &userDataFolder, uid_t user)
{
    struct stat status
    {
    };
    // The owner's write bit rather than access(): root passes every access() test. Anyone else who
    // may write the folder could rename the user's own entries into the names the program uses;
    // with the sticky bit they cannot, and deployment checks that what it uses there is the user's.
    const bool ours = user != 0 && ::stat(QFile::encodeName(programFolder).constData(), &status) == 0 &&
                      S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & S_IWUSR) != 0 &&
                      ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0);
    return ours ? QStringList{programFolder, userDataFolder} : QStringList{userDataFolder};
}

} // namespace qorvanel::app
