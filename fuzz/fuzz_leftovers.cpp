// The start's clearing of leftovers on a folder that someone else left beside the pictures: the
// input plants files, folders, links and pipes under names like the staging folders', markers
// included. Only a staging folder the program could have made (its name form, a marker naming
// it) may lose anything, and then only the files directly in it; nothing else, and nothing a link
// leads to, changes.
#include "Deployment.h"
#include "FileAt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <sys/stat.h>

using namespace qorvanel;

namespace {

QTemporaryDir *root = nullptr;

const QString Images = QStringLiteral("Images");

// What lies at each path under the root: its kind and, for a file or a link, what it holds.
using Tree = QMap<QString, QString>;

Tree snapshot()
{
    Tree tree;
    const QDir base(root->path());
    QDirIterator it(root->path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QString what;
        if (info.isSymLink()) {
            what = QStringLiteral("link ") + info.symLinkTarget();
        } else if (info.isDir()) {
            what = QStringLiteral("folder");
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            what = QStringLiteral("file ") + QString::fromLatin1(file.readAll().toHex());
        } else {
            what = QStringLiteral("other");
        }
        tree.insert(base.relativeFilePath(path), what);
    }
    return tree;
}

// A staging folder the program could have made and left: the only thing that may go.
bool isLeftover(const QString &relative)
{
    static const QRegularExpression form(QStringLiteral("^program/\\.Images\\.partial-[0-9a-z]{1,13}$"));
    if (!form.match(relative).hasMatch()) {
        return false;
    }
    const QFileInfo folder(root->filePath(relative));
    const QFileInfo marker(root->filePath(relative + QStringLiteral("/.unpacking")));
    QFile file(marker.filePath());
    return folder.isDir() && !folder.isSymLink() && marker.isFile() && !marker.isSymLink() &&
           file.open(QIODevice::ReadOnly) && file.readAll() == QFile::encodeName(folder.fileName());
}

// A small, readable vocabulary of names, so that the fuzzer meets the staging names often.
QString nameFrom(QByteArrayView &input)
{
    static const QStringList bases{
        QStringLiteral(".Images.partial-"), QStringLiteral(".Images.partial"), QStringLiteral(".Images.partial.txt"),
        QStringLiteral(".unpacking"),       QStringLiteral("pic2.jpg"),        QStringLiteral("x")};
    if (input.size() < 2) {
        input = {};
        return QStringLiteral("x");
    }
    QString name = bases[static_cast<unsigned char>(input[0]) % bases.size()];
    const int suffix = static_cast<unsigned char>(input[1]) % 8;
    input = input.sliced(2);
    for (int i = 0; i < suffix && !input.isEmpty(); ++i) {
        name += QStringLiteral("0123456789abcdefz-._")[static_cast<unsigned char>(input[0]) % 20];
        input = input.sliced(1);
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    root = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const app::Descriptor top = app::openFolder(root->path());
    for (const QByteArray &name : app::namesIn(top.get())) {
        app::removeAt(top.get(), name);
    }
    QDir(root->path()).mkpath(QStringLiteral("program/Images"));
    QDir(root->path()).mkpath(QStringLiteral("outside"));
    QFile picture(root->filePath(QStringLiteral("program/Images/pic2.jpg")));
    picture.open(QIODevice::WriteOnly);
    picture.write("in place");
    picture.close();
    QFile letter(root->filePath(QStringLiteral("outside/letter.txt")));
    letter.open(QIODevice::WriteOnly);
    letter.write("the user's");
    letter.close();

    // Each entry: its kind, its folder (one planted before, or the program folder), its name and
    // what a file holds.
    QStringList folders{QStringLiteral("program")};
    for (int entry = 0; entry < 24 && input.size() >= 2; ++entry) {
        const int kind = static_cast<unsigned char>(input[0]) % 5;
        const QString parent = folders[static_cast<unsigned char>(input[1]) % folders.size()];
        input = input.sliced(2);
        const QString path = root->filePath(parent + u'/' + nameFrom(input));
        const QByteArray encoded = QFile::encodeName(path);
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
            continue;
        }
        if (kind == 0) {
            // A marker's content as the fuzzer gives it, or naming its own folder.
            const int length = input.isEmpty() ? 0 : static_cast<unsigned char>(input[0]) % 24;
            QByteArray content = input.sliced(std::min<qsizetype>(1, input.size()))
                                     .first(std::min<qsizetype>(length, std::max<qsizetype>(0, input.size() - 1)))
                                     .toByteArray();
            input = input.sliced(std::min<qsizetype>(input.size(), 1 + content.size()));
            if (content.startsWith('=')) {
                content = QFile::encodeName(QFileInfo(QFileInfo(path).path()).fileName());
            }
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(content);
        } else if (kind == 1) {
            QDir().mkpath(path);
            folders << QDir(root->path()).relativeFilePath(path);
        } else if (kind == 2) {
            QFile::link(root->filePath(QStringLiteral("outside")), path);
        } else if (kind == 3) {
            QFile::link(root->filePath(QStringLiteral("outside/letter.txt")), path);
        } else {
            ::mkfifo(encoded.constData(), 0644);
        }
    }

    const Tree before = snapshot();
    QStringList leftovers;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (isLeftover(it.key())) {
            leftovers << it.key() + u'/';
        }
    }
    app::deployFolderArchive(QByteArrayView(), app::FileSizes(), Images, root->filePath(QStringLiteral("program/")),
                             {QStringLiteral("pic2.jpg")});
    const Tree after = snapshot();

    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) == it.value()) {
            continue;
        }
        // Gone, and allowed to: a leftover itself, or a file or link directly in one.
        const QString parent = it.key().section(u'/', 0, -2) + u'/';
        const bool directlyInLeftover =
            leftovers.contains(parent) && !it.value().startsWith(u"folder") && !it.value().startsWith(u"other");
        if (!after.contains(it.key()) && (directlyInLeftover || leftovers.contains(it.key() + u'/'))) {
            continue;
        }
        qFatal("%s changed: %s -> %s", qPrintable(it.key()), qPrintable(it.value()),
               qPrintable(after.value(it.key(), QStringLiteral("gone"))));
    }
    return 0;
}
