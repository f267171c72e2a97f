// The reading room's library over a private copy of the packaged catalogue, for the tests of its
// lists, links and pages.
#pragma once

#include "BuildSettings.h"
#include "HerbLibrary.h"
#include "PackagedDataPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qorvanel::testsupport {

class PackagedLibrary
{
public:
    PackagedLibrary()
        : m_connection(QStringLiteral("reader"), QByteArray(settings::DecipherKey))
    {
        const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
        QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_connection.setDatabasePath(path);
        library = reader::HerbLibrary::read(m_connection);
    }

    [[nodiscard]] catalogue::CatalogueConnection &connection() { return m_connection; }
    [[nodiscard]] int index(const QString &name) const { return library.indexOfName(name); }

    reader::HerbLibrary library;

private:
    QTemporaryDir m_folder;
    catalogue::CatalogueConnection m_connection;
};

} // namespace qorvanel::testsupport
