// The herb catalogue: the one connection on the temporary database copy and the one result set
// that the grid shows, loaded by the listing and by the search. Fields are addressed by position.
#pragma once

#include "DecipheredCache.h"
#include "HerbNames.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <vector>

namespace qorvanel::catalogue {

// The twelve fields of a catalogue record, in their positions 0..11.
enum Position {
    Number,
    Image,
    Name,
    Category,
    Pinyin,
    Aliases,
    SourcePart,
    NatureFlavour,
    Meridians,
    Functions,
    Usage,
    Cautions,
    PositionCount
};

extern const QString ListingQuery;
// What the search admits of the listing: 中药名, 别名, the deciphered 功能 or 中药分类 LIKE one
// pattern, bound four times; the keyword never becomes statement text. The search adds the rows
// whose 拼音 or 拉丁语 the keyword matches (HerbMatch.h), found by the connection's HerbNames.
extern const QString SearchCondition;
QVariantList searchBindings(const QString &keyword);
// The LIKE pattern that finds the keyword anywhere in a column.
QString likePattern(const QString &keyword);
// A stored text as it is read: the catalogue's "#" marks gone and its "<br>" a line break.
QString plainText(QString text);

class CatalogueConnection;
// Whether the keyword can be searched at all: one holding a NUL would be cut short by SQLite, and
// one whose pattern exceeds the connection's LIKE pattern limit is refused by it. Either matches
// nothing.
bool canBePattern(const QString &keyword, CatalogueConnection &connection);

// The 图像 values of every record of the catalogue. Throws std::runtime_error when the
// connection's copy cannot be read.
QStringList imageNames(CatalogueConnection &connection);

// The connection of the temporary copy. Like the original connection text, setting it does not
// connect; the first loading opens it.
class CatalogueConnection
{
public:
    // The key deciphers 功能 for the search, through the SQL function Deciphered().
    CatalogueConnection(QString connectionName, QByteArray decipherKey);
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection &) = delete;
    CatalogueConnection &operator=(const CatalogueConnection &) = delete;

    void setDatabasePath(const QString &path);
    // Opens on first use. Throws std::runtime_error when the copy is missing or cannot be opened.
    QSqlDatabase database();
    void close();
    // SQLite's limit on a LIKE pattern's length in bytes, on this connection.
    int patternLengthLimit();
    // The 编号 of the rows whose pinyin or Latin name the keyword matches (HerbNames::matching).
    std::vector<qint64> namesMatching(const HerbKeyword &keyword);

private:
    QString m_name;
    QString m_path;
    DecipheredCache m_deciphered; // 功能 as the search reads it, for as long as the copy is open
    HerbNames m_names;            // 拼音 and 拉丁语 as the search reads them, likewise
};

// The result set the grid shows: the rows of the listing that a condition admits, in the table's
// order. Loading finds the 编号 of every such row at once, which gives the exact count; the rows
// themselves are read by 编号 a page at a time as they are first needed, wherever they are, so a
// large catalogue shows its first screen, and its last, at once. Text columns are edited in place
// and written back by 编号; memo columns show a placeholder.
class CatalogueModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CatalogueModel(CatalogueConnection &connection, QObject *parent = nullptr);

    // Replaces the result set with the rows the condition admits, every row without one. Throws
    // std::runtime_error with a sentence saying what failed, leaving the model empty and closed.
    void load(const QString &condition = {}, const QVariantList &bindings = {});
    // Loads the rows the keyword finds; one that cannot be a pattern finds none (canBePattern).
    void search(const QString &keyword);
    void clear();
    [[nodiscard]] bool isOpen() const { return m_open; }

    // The field at a position of a row as text; a null reads as empty text.
    [[nodiscard]] QString fieldText(int row, int position) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A failed write is reported through failed() rather than thrown: the caller is the grid's editor.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void failed(const QString &text);
    // Just before an edit is written: whoever must see the catalogue as it was reads it now.
    void aboutToWrite();

private:
    // load(), with the rows whose names the keyword matches added when there is one.
    void loadRows(const QString &condition, const QVariantList &bindings, const HerbKeyword *names);
    [[nodiscard]] const QVariant &stored(int row, int column) const;
    // Reads the page's rows by their 编号; throws std::runtime_error when the statement fails.
    void readPage(std::size_t page) const;
    void forget(); // the empty, closed state, without telling the views
    void writeCell(const QModelIndex &index, const QString &value);

    CatalogueConnection &m_connection;
    std::vector<qint64> m_numbers; // 编号 of every row of the result set, in its order
    QSqlRecord m_columns;
    // The rows by page, column after column; a page not read yet is empty.
    mutable std::vector<std::vector<QVariant>> m_pages;
    mutable bool m_readFailed = false;
    bool m_open = false;
    QHash<quint64, QVariant> m_edits; // edited cells of the current result set, by row and column
};

} // namespace qorvanel::catalogue
