#include "Catalogue.h"

#include "DecipherField.h"
#include "HerbMatch.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <stdexcept>

namespace qorvanel::catalogue {

const QString ListingQuery =
    QStringLiteral("Select 编号,图像,中药名,中药分类,拼音,别名,药部,性味,归经,功能,用法,禁忌 from db");
const QString SearchQuery =
    ListingQuery + QStringLiteral(" where 中药名 like ? or 别名 like ? or Deciphered(功能) like ? "
                                  "or 中药分类 like ? or PinyinMatches(拼音, ?) or LatinMatches(拉丁语, ?)");

QVariantList searchBindings(const QString &keyword)
{
    const QString pattern = u'%' + keyword + u'%';
    return {pattern, pattern, pattern, pattern, keyword, keyword};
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

bool isMemo(int position)
{
    return position >= Functions;
}

quint64 cellKey(int row, int column)
{
    return quint64(quint32(row)) << 32 | quint32(column);
}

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
    const auto *key = static_cast<const QByteArray *>(sqlite3_user_data(context));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const QByteArray result =
        cipher::decipherField(QString::fromUtf8(text, sqlite3_value_bytes(arguments[0])), *key).toUtf8();
    sqlite3_result_text(context, result.constData(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

// Deciphered() and the herb matching functions of the search.
void registerFunctions(const QSqlDatabase &db, const QByteArray &key)
{
    if (sqlite3_create_function_v2(rawHandle(db), "Deciphered", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   const_cast<QByteArray *>(&key), &deciphered, nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot register Deciphered() on the catalogue connection");
    }
    registerHerbMatching(rawHandle(db));
}

} // namespace

bool canBePattern(const QString &keyword, CatalogueConnection &connection)
{
    const QVariantList bindings = searchBindings(keyword);
    return !keyword.contains(QChar(0)) &&
           bindings.constFirst().toString().toUtf8().size() <= connection.patternLengthLimit();
}

QStringList imageNames(const QString &databasePath)
{
    const QString name = QStringLiteral("qorvanel-image-names");
    QStringList names;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!QFileInfo(databasePath).isFile() || !db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(QStringLiteral("Select 图像 from db where 图像 is not null and 图像 <> ''"), db);
            while (query.next()) {
                names << query.value(0).toString();
            }
            failure = query.lastError().isValid() ? query.lastError().text() : QString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty() || (names.isEmpty() && !QFileInfo(databasePath).isFile())) {
        throw std::runtime_error(QStringLiteral("无法读取 %1：%2").arg(databasePath, failure).toStdString());
    }
    return names;
}

CatalogueConnection::CatalogueConnection(QString connectionName, QByteArray decipherKey)
    : m_name(std::move(connectionName))
    , m_key(std::move(decipherKey))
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
    registerFunctions(db, m_key);
    return db;
}

int CatalogueConnection::patternLengthLimit()
{
    return sqlite3_limit(rawHandle(database()), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
}

void CatalogueConnection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
    }
}

CatalogueModel::CatalogueModel(CatalogueConnection &connection, QObject *parent)
    : QSqlQueryModel(parent)
    , m_connection(connection)
{}

void CatalogueModel::load(const QString &statement, const QVariantList &bindings)
{
    m_edits.clear();
    clear();
    QSqlQuery query(m_connection.database());
    if (!query.prepare(statement)) {
        fail(query.lastError());
    }
    for (const QVariant &value : bindings) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        fail(query.lastError());
    }
    setQuery(std::move(query));
    if (lastError().isValid()) {
        fail(lastError());
    }
    while (canFetchMore()) {
        fetchMore();
    }
}

QString CatalogueModel::fieldText(int row, int position) const
{
    return data(index(row, position), Qt::EditRole).toString();
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QSqlQueryModel::data(index, role);
    }
    if (role == Qt::DisplayRole && isMemo(index.column())) {
        // Long text is never shown in a cell, only the kind of field.
        return QSqlQueryModel::data(index, Qt::EditRole).isNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
    }
    // QSqlQueryModel::record() reads through here too, so edited cells read back everywhere.
    const auto edit = m_edits.constFind(cellKey(index.row(), index.column()));
    return edit != m_edits.cend() ? *edit : QSqlQueryModel::data(index, role);
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QSqlQueryModel::flags(index);
    if (index.isValid() && index.column() != Number && !isMemo(index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool CatalogueModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    try {
        writeCell(index, value.toString());
    } catch (const std::exception &error) {
        emit failed(QString::fromUtf8(error.what()));
        return false;
    }
    m_edits.insert(cellKey(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void CatalogueModel::writeCell(const QModelIndex &index, const QString &value)
{
    QSqlQuery update(m_connection.database());
    // The column name comes from the result set itself, never from the user.
    if (!update.prepare(
            QStringLiteral("UPDATE db SET \"%1\" = ? WHERE 编号 = ?").arg(record().fieldName(index.column())))) {
        fail(update.lastError());
    }
    update.addBindValue(value);
    update.addBindValue(record(index.row()).value(Number));
    if (!update.exec()) {
        fail(update.lastError());
    }
}

} // namespace qorvanel::catalogue
