#include "res.h"

#include <QDir>
#include <QResource>
#include <QSaveFile>

#include <stdexcept>

namespace qorvanel::app {

namespace {

QString findEntry(const QString &folder, const QString &name, QDir::Filters filter)
{
    const QStringList entries = QDir(folder).entryList(filter);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + u'/' + entry;
        }
    }
    return {};
}

[[noreturn]] void missing(const QString &name, const QString &type)
{
    throw std::runtime_error(QStringLiteral("资源 %1/%2 不存在").arg(type, name).toStdString());
}

} // namespace

QString findResource(const QString &name, const QString &type)
{
    const QString folder = findEntry(QStringLiteral(":"), type, QDir::Dirs);
    return folder.isEmpty() ? QString() : findEntry(folder, name, QDir::Files);
}

QByteArrayView resourceBytes(const QString &name, const QString &type)
{
    const QString path = findResource(name, type);
    if (path.isEmpty()) {
        missing(name, type);
    }
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        throw std::runtime_error(QStringLiteral("资源 %1 是压缩存放的").arg(path).toStdString());
    }
    return {resource.data(), resource.size()};
}

void SaveResourceToFile(const QString &name, const QString &type, const QString &path)
{
    const QByteArrayView bytes = resourceBytes(name, type);
    // A copy that is replaced only once it is complete: a failed write never leaves half a database.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        throw std::runtime_error(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()).toStdString());
    }
}

} // namespace qorvanel::app
