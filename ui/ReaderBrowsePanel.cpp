/*
 * Builds the left side of the reading room: a tree of chapters and sections above a box of facet
 * buttons. A choice in the tree goes out as scopeChosen with the names stored in the item's roles;
 * a toggled button goes out as facetsChanged with the whole mask, which facets() puts together
 * from the buttons. No separate copy of the mask is kept, so the checked buttons are the state.
 * showScope() and showFacets() work the other way, putting a known state into the widgets, while
 * m_quiet holds back the panel's own signals.
 */
#include "ReaderBrowsePanel.h"

#include "Facets.h"
#include "HerbLibrary.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorvanel::ui {

namespace {
constexpr int FacetsPerRow = 5; // narrow enough for the tree's side of a small screen
const char *const FacetBitProperty = "facetBit";
const char *const FacetGroupProperty = "facetGroup";
} // namespace

ReaderBrowsePanel::ReaderBrowsePanel(const reader::HerbLibrary &library, QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
{
    m_tree->setObjectName(QStringLiteral("ReaderTree"));
    m_tree->setAccessibleName(QStringLiteral("目录"));
    m_tree->setToolTip(QStringLiteral("按章节浏览：方向键选择，Enter 列出该章节的中药"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);

    m_catalogue = new QTreeWidgetItem(m_tree, {QStringLiteral("目录")});
    // Enabled but not selectable: the heading can be expanded but not chosen. It carries no
    // ChapterRole, so choose() passes over a click on it.
    m_catalogue->setFlags(Qt::ItemIsEnabled);
    auto *all = new QTreeWidgetItem(m_catalogue, {QStringLiteral("全部中药（%1）").arg(library.herbs().size())});
    // The empty chapter stands for the whole library. An empty string is still a valid QVariant,
    // which is how choose() tells this item from a heading, where the role was not set.
    all->setData(0, ChapterRole, QString());
    all->setData(0, SectionRole, QString());
    for (const reader::Chapter &chapter : library.chapters()) {
        auto *item =
            new QTreeWidgetItem(m_catalogue, {QStringLiteral("%1（%2）").arg(chapter.name).arg(chapter.count)});
        item->setData(0, ChapterRole, chapter.name);
        item->setData(0, SectionRole, QString());
        for (const reader::Section &section : chapter.sections) {
            auto *child = new QTreeWidgetItem(item, {QStringLiteral("%1（%2）").arg(section.name).arg(section.count)});
            child->setData(0, ChapterRole, chapter.name);
            child->setData(0, SectionRole, section.name);
        }
    }
    m_catalogue->setExpanded(true);
    const auto choose = [this](QTreeWidgetItem *item) {
        if (item != nullptr && item->data(0, ChapterRole).isValid() && !m_quiet) {
            emit scopeChosen(item->data(0, ChapterRole).toString(), item->data(0, SectionRole).toString());
        }
    };
    // Both signals are needed: Enter arrives as an activation, but a single click counts as one
    // only on some platforms.
    connect(m_tree, &QTreeWidget::itemActivated, this, [choose](QTreeWidgetItem *item) { choose(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [choose](QTreeWidgetItem *item) { choose(item); });

    auto *facets = new QGroupBox(QStringLiteral("筛选"), this);
    facets->setAccessibleName(QStringLiteral("筛选"));
    auto *grid = new QGridLayout(facets);
    grid->setSpacing(2);
    int row = 0;
    for (const reader::FacetGroup &group : reader::facetGroups()) {
        auto *label = new QLabel(group.name, facets);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        for (int v = 0; v < group.values.size(); ++v) {
            auto *button = new QToolButton(facets);
            button->setText(group.values[v]);
            button->setCheckable(true);
            button->setAutoRaise(false);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setAccessibleName(group.name + u' ' + group.values[v]);
            button->setToolTip(QStringLiteral("只列出%1为“%2”的中药").arg(group.name, group.values[v]));
            // One bit of the mask per value: the third value (v = 2) of a group with firstBit 4
            // gets bit 6, which is 64. The groups' bit ranges must not overlap and must stay below
            // 64.
            button->setProperty(FacetBitProperty, quint64(1) << (group.firstBit + v));
            button->setProperty(FacetGroupProperty, group.exclusive ? group.name : QString());
            // Column 0 holds the group's name, so v = 7 goes one row further down, in column 3.
            grid->addWidget(button, row + v / FacetsPerRow, 1 + v % FacetsPerRow);
            connect(button, &QToolButton::toggled, this, [this, button](bool on) { facetToggled(button, on); });
            m_facetButtons << button;
        }
        // Rounds up to whole rows: 5 values take one row, 6 take two.
        row += int((group.values.size() + FacetsPerRow - 1) / FacetsPerRow);
    }
    grid->setColumnStretch(FacetsPerRow + 1, 1); // the buttons stay beside their group's name
    auto *clear = new QToolButton(facets);
    clear->setText(QStringLiteral("清除筛选"));
    clear->setAccessibleName(QStringLiteral("清除筛选"));
    clear->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(clear, row, 1, 1, FacetsPerRow);
    connect(clear, &QToolButton::clicked, this, [this] {
        // The buttons are cleared quietly and one signal follows, instead of one for each button
        // that was on.
        showFacets(0);
        emit facetsChanged(0);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(facets);
}

QTreeWidgetItem *ReaderBrowsePanel::addGroup(const QString &title)
{
    // Items put in here without a ChapterRole send no scopeChosen, so the caller has to handle
    // their clicks through tree().
    auto *group = new QTreeWidgetItem(m_tree, {title});
    group->setFlags(Qt::ItemIsEnabled);
    group->setExpanded(true);
    return group;
}

void ReaderBrowsePanel::showScope(const QString &chapter, const QString &section)
{
    m_quiet = true;
    for (int i = 0; i < m_catalogue->childCount(); ++i) {
        QTreeWidgetItem *item = m_catalogue->child(i);
        // An empty chapter finds the item for the whole library. A chapter the tree does not hold
        // leaves the current item as it was.
        if (item->data(0, ChapterRole).toString() != chapter) {
            continue;
        }
        QTreeWidgetItem *shown = item;
        for (int s = 0; s < item->childCount(); ++s) {
            if (!section.isEmpty() && item->child(s)->data(0, SectionRole).toString() == section) {
                shown = item->child(s);
            }
        }
        m_tree->setCurrentItem(shown);
        break;
    }
    m_quiet = false;
}

void ReaderBrowsePanel::showFacets(quint64 facets)
{
    m_quiet = true;
    for (QToolButton *button : std::as_const(m_facetButtons)) {
        button->setChecked(facets & button->property(FacetBitProperty).toULongLong());
    }
    m_quiet = false;
}

quint64 ReaderBrowsePanel::facets() const
{
    quint64 facets = 0;
    for (const QToolButton *button : m_facetButtons) {
        if (button->isChecked()) {
            facets |= button->property(FacetBitProperty).toULongLong();
        }
    }
    return facets;
}

void ReaderBrowsePanel::setTextFont(const QFont &font)
{
    m_tree->setFont(font);
}

void ReaderBrowsePanel::facetToggled(QToolButton *button, bool on)
{
    if (m_quiet) {
        return;
    }
    // A herb has one 四气 and one 毒性: choosing another value of such a group replaces the first.
    const QString group = button->property(FacetGroupProperty).toString();
    // Switching a value off needs no such step, so an exclusive group may also end with nothing
    // chosen. Unchecking the others re-enters this method, where m_quiet makes it return at once.
    if (on && !group.isEmpty()) {
        m_quiet = true;
        for (QToolButton *other : std::as_const(m_facetButtons)) {
            if (other != button && other->property(FacetGroupProperty).toString() == group) {
                other->setChecked(false);
            }
        }
        m_quiet = false;
    }
    // Sent after the group has settled: going from bit 2 to bit 3 reports 8, without a passing 12.
    emit facetsChanged(facets());
}

} // namespace qorvanel::ui
