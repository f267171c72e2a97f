// The 拼音 and 拉丁语 of every row of the catalogue copy, held by its connection, so that a keyword in
// Latin letters is matched against each distinct text in memory rather than through an SQL function
// called for every row of every search.
#pragma once

#include "HerbMatch.h"

#include <QByteArray>
#include <QHash>

#include <vector>

struct sqlite3;

namespace qorvanel::catalogue {

class HerbNames
{
public:
    // The 编号 of the rows whose pinyin or Latin name the keyword matches (a NULL matches nothing),
    // in no particular order. The texts are read again first whenever
    // the database has changed since, through this connection or any other; run it in the same
    // read transaction as the rest of the search. Throws std::runtime_error when they cannot be read.
    std::vector<qint64> matching(sqlite3 *db, const HerbKeyword &keyword);
    void clear();

private:
    void read(sqlite3 *db);

    struct Row
    {
        qint64 number;
        qsizetype pinyin; // into m_pinyins, or -1 for NULL
        qsizetype latin;  // into m_latinNames, or -1 for NULL
    };
    std::vector<Row> m_rows;
    std::vector<FoldedPinyin> m_pinyins;
    std::vector<QByteArray> m_latinNames; // UTF-8, as SQLite holds them
    bool m_read = false;
    qint64 m_dataVersion = 0; // changes with every commit of another connection
    qint64 m_changes = 0;     // rows this connection has changed
};

} // namespace qorvanel::catalogue
