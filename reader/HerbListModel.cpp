/*
 * Serves the entries of a query to table views as flat, read-only rows. setEntries swaps in a
 * whole result at once; an entry holds only an index into the library's herbs, so the entries must
 * come from the library given to the constructor, which has to outlive the model. data looks the
 * herb up at each request, and the match column's text and marked range both come from snippet, so
 * the two agree.
 */
#include "HerbListModel.h"

#include <QPoint>

namespace qorvanel::reader {

namespace {
constexpr qsizetype Around = 8; // characters kept either side of a match
}

HerbListModel::HerbListModel(const HerbLibrary &library, QObject *parent)
    : QAbstractTableModel(parent)
    , m_library(library)
{}

void HerbListModel::setEntries(QList<ListEntry> entries)
{
    // The reset makes views drop their selection and indexes; rowOf can find a herb's row again
    // afterwards.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int HerbListModel::rowOf(qint64 number) const
{
    // A number the library does not hold gives a negative index, which no entry of runQuery
    // carries, so the scan ends at -1.
    const int herb = m_library.indexOf(number);
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].herb == herb) {
            return row;
        }
    }
    return -1;
}

int HerbListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int HerbListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

HerbListModel::Snippet HerbListModel::snippet(const Herb &herb, const Match &match)
{
    const QString label = fieldLabel(match.field) + u'：';
    const QString &text = herb[match.field];
    // Length 0 stands for the whole field: its text is shown uncut, and the range covers all of it
    // after the label.
    if (match.length == 0) {
        return {label + text, label.size(), text.size()};
    }
    // A match of 2 characters at 12 in a text of 30 is cut from 4 to 22. With a label of 3 and one
    // leading ellipsis, its start in the shown text is 3 + 1 + (12 - 4) = 12.
    const qsizetype from = std::max<qsizetype>(0, match.start - Around);
    const qsizetype to = std::min(text.size(), match.start + match.length + Around);
    QString shown = text.mid(from, to - from);
    // One character for one, so the match's offset still holds.
    shown.replace(u'\n', u' ');
    const QString before = from > 0 ? QStringLiteral("…") : QString();
    const QString after = to < text.size() ? QStringLiteral("…") : QString();
    return {label + before + shown + after, label.size() + before.size() + (match.start - from), match.length};
}

QVariant HerbListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const ListEntry &entry = m_entries[index.row()];
    const Herb &herb = m_library.herbs()[entry.herb];
    if (role == NumberRole) {
        return herb.number;
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case NameColumn:
            return herb.name();
        case PinyinColumn:
            return herb[Field::Pinyin];
        case SectionColumn:
            return herb.section.isEmpty() ? herb.chapter : herb.section;
        case MatchColumn:
            return entry.matches.isEmpty() ? QVariant() : QVariant(snippet(herb, entry.matches.first()).text);
        default:
            return {};
        }
    }
    if (role == MatchRole && index.column() == MatchColumn && !entry.matches.isEmpty()) {
        const Snippet shown = snippet(herb, entry.matches.first());
        return QPoint(int(shown.start), int(shown.length));
    }
    return {};
}

QVariant HerbListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case NameColumn:
        return QStringLiteral("中药名");
    case PinyinColumn:
        return QStringLiteral("拼音");
    case SectionColumn:
        return QStringLiteral("分类");
    case MatchColumn:
        return QStringLiteral("匹配");
    default:
        return {};
    }
}

} // namespace qorvanel::reader
