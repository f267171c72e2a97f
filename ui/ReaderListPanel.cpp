/*
 * Shows the search box, the title and the list of herbs, and turns what the user does there into
 * keywordEdited and herbChosen. It does no searching itself: whoever receives keywordEdited is
 * expected to come back with showEntries(), which fills the model, the title and the match column.
 * showKeyword() and markHerb() bring the widgets in line with a state set elsewhere and send
 * neither signal. The delegate at the top draws the match column, taking the place of the match
 * from the model's MatchRole.
 */
#include "ReaderListPanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace qorvanel::ui {

namespace {

// Paints the match column's text with the matched words on the highlight colour.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Rows without a match have no mark and are drawn the usual way.
        const QVariant mark = index.data(reader::HerbListModel::MatchRole);
        if (!mark.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text taken out, the style draws just the background, selection and focus; the
        // text follows below in three parts.
        item.text.clear();
        item.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

        // The point is not a position on screen: x is where the match starts in the text and y is
        // its length. For 清热解毒 with (2, 2) the parts are 清热, 解毒 and an empty string.
        const QPoint match = mark.toPoint();
        const QRect area = item.rect.adjusted(4, 0, -2, 0);
        const QFontMetrics metrics(item.font);
        const QStringList parts{text.left(match.x()), text.mid(match.x(), match.y()), text.mid(match.x() + match.y())};
        const bool selected = item.state & QStyle::State_Selected;
        const QColor ink = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        // Text wider than the column is cut off at its edge, and the clip keeps it out of the
        // neighbouring cells.
        painter->setClipRect(area);
        painter->setFont(item.font);
        int x = area.left();
        for (int p = 0; p < parts.size(); ++p) {
            const int width = metrics.horizontalAdvance(parts[p]);
            const QRect box(x, area.top(), width, area.height());
            if (p == 1) {
                QFont bold = item.font;
                bold.setBold(true);
                // A selected row already lies on the highlight colour, so its match gets a
                // darkened base colour instead. Elsewhere the box is a paler highlight with black
                // ink, whatever text colour the palette has.
                painter->fillRect(box, selected ? item.palette.color(QPalette::Base).darker(120)
                                                : item.palette.color(QPalette::Highlight).lighter(160));
                painter->setPen(selected ? item.palette.color(QPalette::Text) : QColor(Qt::black));
            } else {
                painter->setPen(ink);
            }
            painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[p]);
            x += width;
        }
        painter->restore();
    }
};

} // namespace

ReaderListPanel::ReaderListPanel(const reader::HerbLibrary &library, QWidget *parent)
    : QWidget(parent)
    , m_model(library)
    , m_search(new QLineEdit(this))
    , m_title(new QLabel(this))
    , m_list(new QTreeView(this))
{
    m_search->setObjectName(QStringLiteral("ReaderSearch"));
    m_search->setAccessibleName(QStringLiteral("搜索"));
    m_search->setPlaceholderText(QStringLiteral("搜索全部字段：名称、拼音、功能、禁忌……（Ctrl+F 或 /）"));
    m_search->setToolTip(QStringLiteral("输入即搜索全部字段；以空格分隔的几个词须全部出现；Esc 清除"));
    m_search->setClearButtonEnabled(true);
    m_title->setObjectName(QStringLiteral("ReaderListTitle"));
    m_list->setObjectName(QStringLiteral("ReaderList"));
    m_list->setAccessibleName(QStringLiteral("中药列表"));
    m_list->setToolTip(QStringLiteral("Enter 或单击打开中药；Alt+左方向键后退"));
    m_list->setModel(&m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setItemDelegateForColumn(reader::HerbListModel::MatchColumn, new MatchDelegate(m_list));
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(reader::HerbListModel::NameColumn, 110);
    m_list->setColumnWidth(reader::HerbListModel::PinyinColumn, 120);
    m_list->setColumnWidth(reader::HerbListModel::MatchColumn, 240);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_search);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textEdited, this, &ReaderListPanel::keywordEdited);
    // The clear button does not count as an edit.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing away the last character marks the box as modified and has already been reported
        // by textEdited; the test keeps it from being reported twice.
        if (text.isEmpty() && !m_search->isModified()) {
            emit keywordEdited(text);
        }
    });
    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex &index) {
        emit herbChosen(index.data(reader::HerbListModel::NumberRole).toLongLong());
    });
    connect(m_list, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        emit herbChosen(index.data(reader::HerbListModel::NumberRole).toLongLong());
    });
    // Down from the search box goes into the list, as in a browser's address bar.
    m_search->installEventFilter(this);
}

bool ReaderListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // With an empty list the key goes on to the search box as usual.
        if (key->key() == Qt::Key_Down && m_model.rowCount() > 0) {
            m_list->setFocus(Qt::TabFocusReason);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_model.rowCount() > 0) {
            // Enter opens the current row without leaving the search box. showEntries() makes the
            // first row current, so after a search this is the top result unless another row was
            // marked since.
            emit herbChosen(m_list->currentIndex().data(reader::HerbListModel::NumberRole).toLongLong());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReaderListPanel::showEntries(QList<reader::ListEntry> entries, const QString &title)
{
    // Taken before the move, after which the list's contents can no longer be relied on.
    const int count = int(entries.size());
    m_model.setEntries(std::move(entries));
    m_title->setText(QStringLiteral("%1：%2 味").arg(title).arg(count));
    // The first entry speaks for the whole list: if it has no matches, the column is hidden. The
    // empty list is tested first because first() must not be called on it.
    m_list->setColumnHidden(reader::HerbListModel::MatchColumn,
                            m_model.entries().isEmpty() || m_model.entries().first().matches.isEmpty());
    if (count > 0) {
        // Making a row current does not open its herb, as herbChosen hangs on activation and
        // clicks.
        m_list->setCurrentIndex(m_model.index(0, 0));
    }
}

void ReaderListPanel::showKeyword(const QString &keyword)
{
    // Without the blocker, setting an empty keyword would pass the textChanged handler above and
    // start a search.
    const QSignalBlocker quiet(m_search);
    m_search->setText(keyword);
}

void ReaderListPanel::markHerb(qint64 number)
{
    const int row = m_model.rowOf(number);
    // A herb outside the list leaves the current row where it is.
    if (row >= 0) {
        m_list->setCurrentIndex(m_model.index(row, 0));
    }
}

void ReaderListPanel::setTextFont(const QFont &font)
{
    m_list->setFont(font);
    m_search->setFont(font);
    m_title->setFont(font);
}

} // namespace qorvanel::ui
