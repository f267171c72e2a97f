// The picture deployment on an archive from the input: whatever it holds, nothing may appear in
// the program folder but the picture folder with plain files, and nothing outside it at all. Each
// input runs twice: onto a missing folder and onto one that lacks the pictures but holds a file
// of the user's, which must stay as it is.
#include "Deployment.h"
#include "FileAt.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sys/resource.h>

using namespace qorvanel;

namespace {

QTemporaryDir *root = nullptr;

QString programFolder()
{
    return root->filePath(QStringLiteral("program"));
}

// Only program, program/Images and regular files in it; no link anywhere.
void checkNothingElse()
{
    const QDir base(root->path());
    QDirIterator it(root->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        const bool allowed =
            !info.isSymLink() &&
            (relative == QStringLiteral("program") || relative == QStringLiteral("program/Images") ||
             (relative.startsWith(QStringLiteral("program/Images/")) && info.isFile() && relative.count(u'/') == 2));
        if (!allowed) {
            qFatal("deployment left %s", qPrintable(relative));
        }
    }
}

void clearProgramFolder()
{
    const app::Descriptor folder = app::openFolder(programFolder());
    for (const QByteArray &name : app::namesIn(folder.get())) {
        app::removeAt(folder.get(), name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A tiny archive can claim gigabytes: writes past 64 MB fail instead, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit
    {
        64 << 20, 64 << 20
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    root = new QTemporaryDir();
    QDir().mkpath(programFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView archive(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString target = programFolder() + u'/';
    const QStringList pictures{QStringLiteral("pic2.jpg"), QStringLiteral("pic3.jpg")};

    clearProgramFolder();
    app::deployFolderArchive(archive, QStringLiteral("Images"), target, pictures);
    checkNothingElse();

    clearProgramFolder();
    QDir().mkpath(target + QStringLiteral("Images"));
    QFile present(target + QStringLiteral("Images/notes.txt"));
    present.open(QIODevice::WriteOnly);
    present.write("the user's own");
    present.close();
    app::deployFolderArchive(archive, QStringLiteral("Images"), target, pictures);
    checkNothingElse();
    QFile kept(target + QStringLiteral("Images/notes.txt"));
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != "the user's own") {
        qFatal("a file of the user's was touched");
    }
    return 0;
}
