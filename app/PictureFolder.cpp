#include "PictureFolder.h"

#include <QFile>

#include <sys/stat.h>

namespace qorvanel::app {

QStringList pictureFolderChoices(const QString &programFolder, const QString &userDataFolder, uid_t user)
{
    struct stat status
    {
    };
    // The owner's write bit rather than access(): root passes every access() test.
    const bool ours = user != 0 && ::stat(QFile::encodeName(programFolder).constData(), &status) == 0 &&
                      S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & S_IWUSR) != 0;
    return ours ? QStringList{programFolder, userDataFolder} : QStringList{userDataFolder};
}

} // namespace qorvanel::app
