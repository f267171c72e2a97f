#include "Catalogue.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <stdexcept>

namespace qorvanel::catalogue {

const QString ListingQuery =
    QStringLiteral("Select 编号,图像,中药名,中药分类,拼音,别名,药部,性味,归经,功能,用法,禁忌 from db");
const QString SearchQuery =
    ListingQuery + QStringLiteral(" where 中药名 like ? or 别名 like ? or Deciphered(功能) like ? "
                                  "or 中药分类 like ?");

QVariantList searchBindings(const QString &keyword)
{
    const QString pattern = u'%' + keyword + u'%';
    return {pattern, pattern, pattern, pattern};
}

namespace {

[[noreturn]] void fail(const QSqlError &error)
{
    throw std::runtime_error(error.text().toStdString());
}

// Deciphered(value): the stored hexadecimal text as readable text, NULL for NULL. SQLite calls
// it on this thread, inside the query, so the shared DES state is never used twice at once.
void deciphered(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto *cache = static_cast<DecipheredCache *>(sqlite3_user_data(context));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const QByteArray &result = cache->utf8(QByteArrayView(text, sqlite3_value_bytes(arguments[0])));
    // The cache keeps the bytes until the connection closes, after every statement on it.
    sqlite3_result_text(context, result.constData(), static_cast<int>(result.size()), SQLITE_STATIC);
}

void registerDeciphered(const QSqlDatabase &db, DecipheredCache &cache)
{
    // Qt SQL cannot register a function; its SQLite driver hands out the raw handle for this.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        throw std::runtime_error("the catalogue connection is not an SQLite one");
    }
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.constData());
    if (raw == nullptr || sqlite3_create_function_v2(raw, "Deciphered", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &cache,
                                                     &deciphered, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot register Deciphered() on the catalogue connection");
    }
}

} // namespace

CatalogueConnection::CatalogueConnection(QString connectionName, QByteArray decipherKey)
    : m_name(std::move(connectionName))
    , m_deciphered(std::move(decipherKey))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

CatalogueConnection::~CatalogueConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void CatalogueConnection::setDatabasePath(const QString &path)
{
    m_path = path;
}

QSqlDatabase CatalogueConnection::database()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        return db;
    }
    // SQLite would quietly create an empty database where the copy is missing.
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) {
        throw std::runtime_error(QStringLiteral("数据库文件不存在：%1").arg(m_path).toStdString());
    }
    db.setDatabaseName(m_path);
    if (!db.open()) {
        fail(db.lastError());
    }
    registerDeciphered(db, m_deciphered);
    // A search reads every page of the table: mapped, they are not copied in again for each one.
    QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db);
    return db;
}

void CatalogueConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
    }
    m_deciphered.clear();
}

} // namespace qorvanel::catalogue
