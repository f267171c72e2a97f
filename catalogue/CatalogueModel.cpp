/*
 * Finds the 编号 of the rows a condition or keyword admits, then reads the rows themselves in pages
 * of 128 and serves them to the grid. Both load() and search() end in loadRows(), which fills
 * m_numbers, sizes m_pages and reads page 0; data() looks in m_edits first and falls back to
 * stored(), which reads a missing page on demand. m_numbers must stay sorted and free of
 * duplicates, as a row's index decides its page and readPage() finds places by binary search.
 */
#include "Catalogue.h"
#include "Statement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

namespace qorvanel::catalogue {

namespace {

// Rows read at a time: a few screens, so that scrolling reads now and then and a jump reads little.
constexpr std::size_t PageRows = 128;

// Relies on the order of Position: Functions is 9, so 9, 10 and 11 are memos, and a field added
// after them would become one too.
bool isMemo(int position)
{
    return position >= Functions;
}

// Row in the upper 32 bits, column in the lower: row 2, column 3 gives 0x200000003. Going through
// quint32 keeps a negative column from spilling its sign into the row's half.
quint64 cellKey(int row, int column)
{
    return quint64(quint32(row)) << 32 | quint32(column);
}

} // namespace

CatalogueModel::CatalogueModel(CatalogueConnection &connection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_connection(connection)
{}

void CatalogueModel::load(const QString &condition, const QVariantList &bindings)
{
    loadRows(condition, bindings, nullptr);
}

void CatalogueModel::loadRows(const QString &condition, const QVariantList &bindings, const HerbKeyword *names)
{
    beginResetModel();
    forget();
    QSqlDatabase db;
    // True while the transaction is open, so the catch knows whether there is one to roll back.
    bool reading = false;
    try {
        db = m_connection.database();
        // No rows, only the column names and their count, so the headers are known even when
        // nothing matches.
        m_columns = execute(db, ListingQuery + QStringLiteral(" limit 0")).record();
        // The condition's rows and the names' rows from one state of the copy.
        if (names != nullptr && names->isLatin()) {
            if (!db.transaction()) {
                fail(db.lastError());
            }
            reading = true;
        }
        // One pass finds and counts the rows, the condition run once per row. The listing is in the
        // order of 编号; without a condition SQLite reads 编号 from a smaller index than the table, in
        // that index's order, so they are sorted here rather than by an "order by" that would make it
        // read the whole table.
        QString numbers = QStringLiteral("Select 编号 from db");
        if (!condition.isEmpty()) {
            numbers += QStringLiteral(" where ") + condition;
        }
        QSqlQuery query = execute(db, numbers, bindings);
        while (query.next()) {
            m_numbers.push_back(query.value(0).toLongLong());
        }
        // next() returns false at the end and on an error alike; without this check a list cut
        // short would pass for the whole result.
        if (query.lastError().isValid()) {
            fail(query.lastError());
        }
        query.finish();
        if (reading) {
            const std::vector<qint64> named = m_connection.namesMatching(*names);
            m_numbers.insert(m_numbers.end(), named.cbegin(), named.cend());
            if (!db.commit()) {
                fail(db.lastError());
            }
            reading = false;
        }
        // A row found by both the condition and its names is in the list twice, and unique() drops
        // only neighbours, so the sort comes first: 3, 8 and 8, 5 become 3, 5, 8.
        std::sort(m_numbers.begin(), m_numbers.end());
        m_numbers.erase(std::unique(m_numbers.begin(), m_numbers.end()), m_numbers.end());
        // Rounded up: 300 rows give 427 / 128 = 3 pages, no rows give none.
        m_pages.resize((m_numbers.size() + PageRows - 1) / PageRows);
        // Read here rather than on the first paint, so that a failure reaches the caller as an
        // exception.
        if (!m_pages.empty()) {
            readPage(0);
        }
        m_open = true;
    } catch (...) {
        // Still true when the commit itself failed, so that case is rolled back as well.
        if (reading) {
            db.rollback();
        }
        forget();
        endResetModel();
        throw;
    }
    endResetModel();
}

void CatalogueModel::search(const QString &keyword)
{
    if (canBePattern(keyword, m_connection)) {
        const HerbKeyword names(keyword);
        loadRows(SearchCondition, searchBindings(keyword), &names);
    } else {
        // Leaves the model closed, whereas a search that runs and finds nothing leaves it open
        // with no rows.
        clear();
    }
}

void CatalogueModel::clear()
{
    beginResetModel();
    forget();
    endResetModel();
}

// Callers keep this between beginResetModel() and endResetModel(), since the row and column counts
// drop to zero here. Clearing m_readFailed lets pages be read again.
void CatalogueModel::forget()
{
    m_numbers.clear();
    m_columns = QSqlRecord();
    m_pages.clear();
    m_edits.clear();
    m_open = false;
    m_readFailed = false;
}

// Const because painting gets here through stored(); only the mutable m_pages changes. The last
// page may be short: with 300 rows, page 2 covers rows 256 to 299 and binds 44 numbers.
void CatalogueModel::readPage(std::size_t page) const
{
    const auto first = m_numbers.cbegin() + static_cast<std::ptrdiff_t>(page * PageRows);
    const auto last =
        m_numbers.cbegin() + static_cast<std::ptrdiff_t>(std::min(m_numbers.size(), (page + 1) * PageRows));
    QString statement = ListingQuery + QStringLiteral(" where 编号 in (");
    QVariantList numbers;
    for (auto number = first; number != last; ++number) {
        statement += number == first ? QStringLiteral("?") : QStringLiteral(",?");
        numbers << *number;
    }
    statement += u')';
    QSqlQuery query = execute(m_connection.database(), statement, numbers);
    const auto columns = static_cast<std::size_t>(m_columns.count());
    // Starts out as nulls, so a 编号 that yields no row any more leaves a blank line and the rows
    // after it keep their places.
    std::vector<QVariant> values(static_cast<std::size_t>(last - first) * columns);
    while (query.next()) {
        // Each row goes to its own place, whatever order the engine hands them over in.
        const qint64 number = query.value(Number).toLongLong();
        const auto at = std::lower_bound(first, last, number);
        if (at == last || *at != number) {
            continue;
        }
        const auto row = static_cast<std::size_t>(at - first);
        for (std::size_t column = 0; column < columns; ++column) {
            values[row * columns + column] = query.value(static_cast<int>(column));
        }
    }
    if (query.lastError().isValid()) {
        fail(query.lastError());
    }
    // Stored only once complete: after a throw the page is still empty, which is how stored()
    // recognises an unread one.
    m_pages[page] = std::move(values);
}

// The reference points into m_pages, or to the shared null for a cell out of range or unread, and
// holds until the result set is next replaced or cleared.
const QVariant &CatalogueModel::stored(int row, int column) const
{
    static const QVariant missing;
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.count()) {
        return missing;
    }
    const std::size_t page = static_cast<std::size_t>(row) / PageRows;
    // After one failure no further page is tried until the next load, or every repaint would run
    // the failing statement and queue another message. Pages already read still show.
    if (m_pages[page].empty() && !m_readFailed) {
        try {
            readPage(page);
        } catch (const std::exception &error) {
            m_readFailed = true;
            // Met while painting or reading a row: reported once the grid has finished.
            QMetaObject::invokeMethod(
                const_cast<CatalogueModel *>(this),
                [this, text = QString::fromUtf8(error.what())] {
                    // The text is captured by value because the exception is gone when this runs;
                    // with the model as context, the call is dropped if the model is destroyed
                    // first.
                    emit const_cast<CatalogueModel *>(this)->failed(text);
                },
                Qt::QueuedConnection);
        }
    }
    const std::vector<QVariant> &values = m_pages[page];
    // Row 300, column 3 of twelve columns: 300 % 128 = 44, and 44 * 12 + 3 = 531.
    const std::size_t at =
        static_cast<std::size_t>(row) % PageRows * m_columns.count() + static_cast<std::size_t>(column);
    return at < values.size() ? values[at] : missing;
}

QString CatalogueModel::fieldText(int row, int position) const
{
    // Asks for the edit role, which gives a memo's real text instead of its placeholder and
    // includes edits made since loading.
    return data(index(row, position), Qt::EditRole).toString();
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_numbers.size());
}

int CatalogueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.count();
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    if (role == Qt::DisplayRole && isMemo(index.column())) {
        // Long text is never shown in a cell, only the kind of field.
        return stored(index.row(), index.column()).isNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
    }
    const auto edit = m_edits.constFind(cellKey(index.row(), index.column()));
    return edit != m_edits.cend() ? *edit : stored(index.row(), index.column());
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.count()) {
        return m_columns.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // 编号 stays read-only because pages are read and edits written by it.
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
    emit aboutToWrite();
    try {
        writeCell(index, value.toString());
    } catch (const std::exception &error) {
        emit failed(QString::fromUtf8(error.what()));
        return false;
    }
    // Recorded only after the write succeeded. The page keeps its old value, and data() lets this
    // one take precedence.
    m_edits.insert(cellKey(index.row(), index.column()), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

// Must throw on failure, since setData() records the edit whenever this returns.
void CatalogueModel::writeCell(const QModelIndex &index, const QString &value)
{
    // The column name comes from the result set itself, never from the user.
    execute(m_connection.database(),
            QStringLiteral("UPDATE db SET \"%1\" = ? WHERE 编号 = ?").arg(m_columns.fieldName(index.column())),
            {value, stored(index.row(), Number)});
}

} // namespace qorvanel::catalogue
