/*
 * Keeps the pinyin and Latin names of the whole table in memory and answers which 编号 a keyword
 * matches. matching() first calls read(), which scans the table again only if the database has
 * changed since the last scan. Equal texts are stored once and rows refer to them by index, so the
 * folding and matching are done per distinct text rather than per row.
 */
#include "HerbNames.h"

#include "Statement.h"

#include <sqlite3.h>

#include <memory>

namespace qorvanel::catalogue {

namespace {

// SQLite's message describes the latest call on the connection, so this has to run before any
// other call on it.
[[noreturn]] void failOn(sqlite3 *db)
{
    fail(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                   QString::number(sqlite3_extended_errcode(db))));
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        failOn(db);
    }
    return {statement, &sqlite3_finalize};
}

// The text is fetched before its length, an order the braces guarantee, so the length is that of
// the UTF-8 form. The bytes belong to SQLite and last only until the statement's next step.
QByteArrayView columnText(sqlite3_stmt *statement, int column)
{
    return {reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column)};
}

qint64 dataVersion(sqlite3 *db)
{
    const Statement statement = prepare(db, "PRAGMA data_version");
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        failOn(db);
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// The index of text among the distinct ones, adding it when it is new.
template <typename Make, typename Value>
qsizetype distinct(QHash<QByteArray, qsizetype> &seen, std::vector<Value> &values, QByteArrayView text, Make make)
{
    // Looks the text up without copying it; only a new one is copied into the key below, which has
    // to outlive the row.
    const auto found = seen.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found != seen.cend()) {
        return *found;
    }
    values.push_back(make(text));
    return *seen.insert(text.toByteArray(), static_cast<qsizetype>(values.size()) - 1);
}

} // namespace

void HerbNames::clear()
{
    m_rows.clear();
    m_pinyins.clear();
    m_latinNames.clear();
    m_read = false;
}

void HerbNames::read(sqlite3 *db)
{
    // PRAGMA data_version misses this connection's own writes, which the count of changes sees.
    const qint64 version = dataVersion(db);
    // Both marks are taken before the scan, so a change arriving during it differs from them at
    // the next call and causes a fresh read.
    const qint64 changes = sqlite3_total_changes64(db);
    // m_read is needed besides the marks, as clear() leaves their old values in place.
    if (m_read && version == m_dataVersion && changes == m_changes) {
        return;
    }
    clear();
    const Statement statement = prepare(db, "SELECT 编号, 拼音, 拉丁语 FROM db");
    QHash<QByteArray, qsizetype> pinyins;
    QHash<QByteArray, qsizetype> latinNames;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt *row = statement.get();
        // An index of -1 stands for a null text, which matching() skips.
        Row herb{sqlite3_column_int64(row, 0), -1, -1};
        if (sqlite3_column_type(row, 1) != SQLITE_NULL) {
            herb.pinyin =
                distinct(pinyins, m_pinyins, columnText(row, 1), [](QByteArrayView text) { return foldPinyin(text); });
        }
        if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
            herb.latin = distinct(latinNames, m_latinNames, columnText(row, 2),
                                  [](QByteArrayView text) { return text.toByteArray(); });
        }
        m_rows.push_back(herb);
    }
    // A scan broken off by an error is discarded whole, so the next search starts over instead of
    // using part of the table.
    if (step != SQLITE_DONE) {
        clear();
        failOn(db);
    }
    m_read = true;
    m_dataVersion = version;
    m_changes = changes;
}

std::vector<qint64> HerbNames::matching(sqlite3 *db, const HerbKeyword &keyword)
{
    if (!keyword.isLatin()) {
        return {};
    }
    read(db);
    // Each distinct text is matched once; the rows then only look their answers up.
    std::vector<char> pinyinMatches(m_pinyins.size());
    for (std::size_t i = 0; i < m_pinyins.size(); ++i) {
        pinyinMatches[i] = keyword.matchesPinyin(m_pinyins[i]);
    }
    std::vector<char> latinMatches(m_latinNames.size());
    for (std::size_t i = 0; i < m_latinNames.size(); ++i) {
        latinMatches[i] = keyword.matchesLatin(QByteArrayView(m_latinNames[i]));
    }
    std::vector<qint64> numbers;
    // A row matching by both names is still listed once. The numbers come in scan order, and
    // loadRows() sorts them.
    for (const Row &herb : m_rows) {
        if ((herb.pinyin >= 0 && pinyinMatches[static_cast<std::size_t>(herb.pinyin)]) ||
            (herb.latin >= 0 && latinMatches[static_cast<std::size_t>(herb.latin)])) {
            numbers.push_back(herb.number);
        }
    }
    return numbers;
}

} // namespace qorvanel::catalogue
