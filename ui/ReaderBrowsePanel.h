// The reading room's left side: the tree of chapters and sections with their counts (and room for
// groups of the user's own lists), and the facets that narrow whatever list is shown.
#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace qorvanel::reader {
class HerbLibrary;
}

namespace qorvanel::ui {

class ReaderBrowsePanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ChapterRole = Qt::UserRole + 10;
    static constexpr int SectionRole = Qt::UserRole + 11;

    ReaderBrowsePanel(const reader::HerbLibrary &library, QWidget *parent);

    [[nodiscard]] QTreeWidget *tree() const { return m_tree; }
    // A top-level group of the tree after the chapters, for lists the catalogue does not hold.
    QTreeWidgetItem *addGroup(const QString &title);

    // Shows a scope and facets without telling anyone: the window is going back to them.
    void showScope(const QString &chapter, const QString &section);
    void showFacets(quint64 facets);
    [[nodiscard]] quint64 facets() const;
    void setTextFont(const QFont &font); // the tree's: under a style sheet a parent's font is not passed on

signals:
    void scopeChosen(const QString &chapter, const QString &section);
    void facetsChanged(quint64 facets);

private:
    void facetToggled(QToolButton *button, bool on);

    QTreeWidget *m_tree;
    QTreeWidgetItem *m_catalogue; // the group of the chapters
    QList<QToolButton *> m_facetButtons;
    bool m_quiet = false;
};

} // namespace qorvanel::ui
