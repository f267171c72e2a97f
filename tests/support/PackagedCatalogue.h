// A private copy of the packaged catalogue and a connection on it, for tests of the logic that
// reads the catalogue without a window.
#pragma once

#include "BuildSettings.h"
#include "Catalogue.h"
#include "PackagedDataPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qorvanel::testsupport {

class PackagedCatalogue
{
public:
    explicit PackagedCatalogue(const QString &connectionName)
    {
        const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
        if (!QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path)) {
            qFatal("cannot copy the packaged catalogue");
        }
        // The build's copy is read-only; the connection opens its copy for writing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_connection =
            std::make_unique<catalogue::CatalogueConnection>(connectionName, QByteArray(settings::DecipherKey));
        m_connection->setDatabasePath(path);
    }

    catalogue::CatalogueConnection &connection() { return *m_connection; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<catalogue::CatalogueConnection> m_connection;
};

} // namespace qorvanel::testsupport
