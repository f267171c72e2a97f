#include "Catalogue.h"

#include "HerbMatch.h"
#include "Statement.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <stdexcept>

namespace qorvanel::catalogue {

const QString ListingQuery =
    QStringLiteral("Select 编号,图像,中药名,中药分类,拼音,别名,药部,性味,归经,功能,用法,禁忌 from db");
const QString SearchCondition =
    QStringLiteral("中药名 like ? or 别名 like ? or Deciphered(功能) like ? or 中药分类 like ?");

QString likePattern(const QString &keyword)
{
    return u'%' + keyword + u'%';
}

QString plainText(QString text)
{
    // In this order: a "#" inside the mark ("<b#r>") must not stop it becoming a line break.
    text.remove(u'#');
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    return text;
}

QVariantList searchBindings(const QString &keyword)
{
    const QString pattern = likePattern(keyword);
    return {pattern, pattern, pattern, pattern};
}

namespace {

sqlite3 *rawHandle(const QSqlDatabase &db)
{
    // Qt SQL cannot register a function or read a limit; its SQLite driver hands out the raw handle.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        throw std::runtime_error("the catalogue connection is not an SQLite one");
    }
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.constData());
    if (raw == nullptr) {
        throw std::runtime_error("the catalogue connection is closed");
    }
    return raw;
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

// Deciphered(), which the search runs.
void registerFunctions(const QSqlDatabase &db, DecipheredCache &cache)
{
    if (sqlite3_create_function_v2(rawHandle(db), "Deciphered", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &cache,
                                   &deciphered, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot register Deciphered() on the catalogue connection");
    }
}

} // namespace

bool canBePattern(const QString &keyword, CatalogueConnection &connection)
{
    return !keyword.contains(QChar(0)) && likePattern(keyword).toUtf8().size() <= connection.patternLengthLimit();
}

namespace {

// The failure as one Chinese sentence for the user.
QString failureText(const QSqlError &error)
{
    // SQLite's own text is English and speaks of its internals; the user is told what it means.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("中药数据库的临时副本已损坏，请重新启动程序。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足，无法写入中药数据库。");
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("无法读写中药数据库的临时副本，请重新启动程序。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("中药数据库正被占用，请稍后再试。");
    default:
        return QStringLiteral("无法读取中药数据库（错误代码 %1）。").arg(error.nativeErrorCode());
    }
}

} // namespace

void fail(const QSqlError &error)
{
    throw std::runtime_error(failureText(error).toStdString());
}

QSqlQuery execute(const QSqlDatabase &db, const QString &statement, const QVariantList &bindings)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        fail(query.lastError());
    }
    for (const QVariant &value : bindings) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        fail(query.lastError());
    }
    return query;
}

QStringList imageNames(CatalogueConnection &connection)
{
    QSqlQuery query =
        execute(connection.database(), QStringLiteral("Select 图像 from db where 图像 is not null and 图像 <> ''"));
    QStringList names;
    while (query.next()) {
        names << query.value(0).toString();
    }
    return names;
}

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
    // Another process holding the copy locked would otherwise freeze the window for SQLite's five
    // seconds at every action; the action is refused at once with its message instead.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    if (!db.open()) {
        fail(db.lastError());
    }
    registerFunctions(db, m_deciphered);
    // A search reads every page of the table: mapped, they are not copied in again for each one.
    QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db);
    return db;
}

int CatalogueConnection::patternLengthLimit()
{
    return sqlite3_limit(rawHandle(database()), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
}

std::vector<qint64> CatalogueConnection::namesMatching(const HerbKeyword &keyword)
{
    return m_names.matching(rawHandle(database()), keyword);
}

void CatalogueConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
    }
    m_deciphered.clear();
    m_names.clear();
}

} // namespace qorvanel::catalogue
