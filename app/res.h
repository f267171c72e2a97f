// The data the executable carries, compiled in as Qt resources at :/<TYPE>/<NAME>.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace qorvanel::app {

// The resource's path, its type and name compared without regard to case; empty when missing.
QString findResource(const QString &name, const QString &type);

// The resource's bytes as compiled in (the packaged data is stored uncompressed). Throws when missing.
QByteArrayView resourceBytes(const QString &name, const QString &type);

// Writes the resource's bytes unchanged to path, creating or replacing it.
// Throws std::runtime_error when the resource is missing or the file cannot be written.
void SaveResourceToFile(const QString &name, const QString &type, const QString &path);

} // namespace qorvanel::app
