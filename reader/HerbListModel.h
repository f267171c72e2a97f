// A list of the reading room as rows of 中药名, 拼音, for a search the field that matched with the
// words around the match, and the section. Views take the match's place in the text from
// MatchRole to mark it.
#pragma once

#include "HerbSearch.h"

#include <QAbstractTableModel>

namespace qorvanel::reader {

class HerbListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, PinyinColumn, MatchColumn, SectionColumn, ColumnCount };
    // On the match column: QPoint(start, length) of the match in the shown text; none for a whole field.
    static constexpr int MatchRole = Qt::UserRole + 1;
    static constexpr int NumberRole = Qt::UserRole + 2; // 编号

    explicit HerbListModel(const HerbLibrary &library, QObject *parent = nullptr);

    void setEntries(QList<ListEntry> entries);
    [[nodiscard]] const QList<ListEntry> &entries() const { return m_entries; }
    [[nodiscard]] int rowOf(qint64 number) const; // -1 when not in the list

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text the match column shows: "功能：…大补元气…", cut to a few words either side.
    struct Snippet
    {
        QString text;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    [[nodiscard]] static Snippet snippet(const Herb &herb, const Match &match);

private:
    const HerbLibrary &m_library;
    QList<ListEntry> m_entries;
};

} // namespace qorvanel::reader
