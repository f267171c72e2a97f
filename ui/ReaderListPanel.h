// The reading room's list: the search box, searched as the user types, and the herbs of the current
// list with the match of each marked.
#pragma once

#include "HerbListModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeView;

namespace qorvanel::ui {

class ReaderListPanel : public QWidget
{
    Q_OBJECT

public:
    ReaderListPanel(const reader::HerbLibrary &library, QWidget *parent);

    [[nodiscard]] QLineEdit *searchBox() const { return m_search; }
    [[nodiscard]] QTreeView *list() const { return m_list; }
    [[nodiscard]] reader::HerbListModel &model() { return m_model; }

    // Shows a list; `title` says what it is ("清热药", "搜索“人参”").
    void showEntries(QList<reader::ListEntry> entries, const QString &title);
    // Puts text into the search box without searching.
    void showKeyword(const QString &keyword);
    void markHerb(qint64 number); // makes the herb's row current when the list holds it
    void setTextFont(const QFont &font);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void keywordEdited(const QString &keyword);
    void herbChosen(qint64 number);

private:
    reader::HerbListModel m_model;
    QLineEdit *m_search;
    QLabel *m_title;
    QTreeView *m_list;
};

} // namespace qorvanel::ui
