#include "Catalogue.h"
#include "Statement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace qorvanel::catalogue {

namespace {

// Rows read at a time: more than a screen, and the whole packaged catalogue at once, so that its
// statement is finished (and its read lock released) right after loading, as before.
constexpr int PageRows = 1024;

bool isMemo(int position)
{
    return position >= Functions;
}

quint64 cellKey(int row, int column)
{
    return quint64(quint32(row)) << 32 | quint32(column);
}

} // namespace

CatalogueModel::CatalogueModel(CatalogueConnection &connection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_connection(connection)
{}

void CatalogueModel::load(const QString &statement, const QVariantList &bindings)
{
    beginResetModel();
    forget();
    try {
        const QSqlDatabase db = m_connection.database();
        m_statement = execute(db, statement, bindings);
        m_columns = m_statement.record();
        readThrough(PageRows - 1);
        if (m_readFailed) {
            fail(m_statement.lastError());
        }
        if (m_statement.isActive()) {
            // More rows than a page: the engine counts the rest without handing them over. Nothing
            // else writes to the copy meanwhile, and the open statement holds its read lock.
            QSqlQuery count = execute(db, QStringLiteral("SELECT count(*) FROM (%1)").arg(statement), bindings);
            if (!count.next()) {
                fail(count.lastError());
            }
            m_count = count.value(0).toInt();
        } else {
            m_count = static_cast<int>(m_values.size() / static_cast<std::size_t>(m_columns.count()));
        }
        m_open = true;
    } catch (...) {
        forget();
        endResetModel();
        throw;
    }
    endResetModel();
}

void CatalogueModel::search(const QString &keyword)
{
    if (canBePattern(keyword, m_connection)) {
        load(SearchQuery, searchBindings(keyword));
    } else {
        clear();
    }
}

void CatalogueModel::clear()
{
    beginResetModel();
    forget();
    endResetModel();
}

void CatalogueModel::forget()
{
    m_statement = QSqlQuery();
    m_columns = QSqlRecord();
    m_values.clear();
    m_edits.clear();
    m_count = 0;
    m_open = false;
    m_readFailed = false;
}

void CatalogueModel::readThrough(int row) const
{
    const auto columns = static_cast<std::size_t>(m_columns.count());
    if (columns == 0) {
        return;
    }
    // Whole pages, so that scrolling reads now and then rather than on every step.
    const auto wanted = (static_cast<std::size_t>(row) / PageRows + 1) * PageRows * columns;
    while (m_values.size() < wanted && m_statement.isActive() && !m_readFailed) {
        if (!m_statement.next()) {
            if (m_statement.lastError().isValid()) {
                m_readFailed = true;
            } else {
                m_statement.finish(); // releases the statement and its read lock
            }
            break;
        }
        for (std::size_t column = 0; column < columns; ++column) {
            m_values.push_back(m_statement.value(static_cast<int>(column)));
        }
    }
}

const QVariant &CatalogueModel::stored(int row, int column) const
{
    static const QVariant missing;
    const auto columns = static_cast<std::size_t>(m_columns.count());
    const auto at = static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column);
    if (at >= m_values.size() && m_open && !m_readFailed) {
        readThrough(row);
        if (m_readFailed) {
            // Met while painting or reading a row: reported once the grid has finished.
            QMetaObject::invokeMethod(
                const_cast<CatalogueModel *>(this),
                [this, text = failureText(m_statement.lastError())] {
                    emit const_cast<CatalogueModel *>(this)->failed(text);
                },
                Qt::QueuedConnection);
        }
    }
    return at < m_values.size() ? m_values[at] : missing;
}

QString CatalogueModel::fieldText(int row, int position) const
{
    return data(index(row, position), Qt::EditRole).toString();
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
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
    // The column name comes from the result set itself, never from the user.
    execute(m_connection.database(),
            QStringLiteral("UPDATE db SET \"%1\" = ? WHERE 编号 = ?").arg(m_columns.fieldName(index.column())),
            {value, stored(index.row(), Number)});
}

} // namespace qorvanel::catalogue
