// The keyword search on a small fixture catalogue: any keyword either runs or is refused before
// the query, never fails in SQLite, and the catalogue file is byte for byte the same afterwards.
// The connection's pattern limit is lowered so that short inputs reach it.
#include "Catalogue.h"
#include "CatalogueWriter.h"
#include "HerbSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <exception>

using namespace qorvanel;

namespace {

constexpr char Key[] = "Q";

struct Fixture
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("catalogue.db"));
    QByteArray bytes;
    catalogue::CatalogueConnection connection{QStringLiteral("fuzz"), QByteArray(Key)};
    catalogue::CatalogueModel model{connection};
};

Fixture *fixture = nullptr;

tools::HerbRecord herb(const QString &name, const QString &aliases, const QString &category, const QString &functions)
{
    tools::HerbRecord record;
    record.fields[tools::Name] = name;
    record.fields[tools::Pinyin] = QStringLiteral("pīn yīn");
    record.fields[tools::Latin] = QStringLiteral("Herba");
    record.fields[tools::Aliases] = aliases;
    record.fields[tools::Category] = category;
    record.fields[tools::Functions] = functions;
    record.fields[tools::Usage] = QStringLiteral("煎服，3～9g。");
    return record;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    fixture = new Fixture;
    tools::writeCatalogue({herb(QStringLiteral("麻黄"), QStringLiteral("龙沙、卑相"), QStringLiteral("解表药"),
                                QStringLiteral("发汗散寒，宣肺平喘。")),
                           herb(QStringLiteral("桂枝"), QStringLiteral("柳桂"), QStringLiteral("解表药"),
                                QStringLiteral("发汗解肌，温通经脉。")),
                           herb(QStringLiteral("A'%_[x]"), QString(), QStringLiteral("清热药"), QString())},
                          fixture->path, Key);
    fixture->bytes = readAll(fixture->path);
    fixture->connection.setDatabasePath(fixture->path);
    const QVariant handle = fixture->connection.database().driver()->handle();
    sqlite3_limit(*static_cast<sqlite3 *const *>(handle.constData()), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString keyword = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        fixture->model.search(keyword);
    } catch (const std::exception &error) {
        qFatal("the search failed: %s", error.what());
    }
    if (readAll(fixture->path) != fixture->bytes) {
        qFatal("the search changed the catalogue");
    }
    return 0;
}
