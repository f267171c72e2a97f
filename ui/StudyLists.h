// The user's study lists in the reading room: the group 我的清单 of its tree (the favourites first),
// a list shown like any list there, and the commands that make, fill, reorder, rename, remove,
// import and export lists. Owned by StudyRoom.
#pragma once

#include "StudyDialogs.h"
#include "StudyHerbs.h"
#include "StudyStore.h"

#include <QObject>

#include <functional>
#include <optional>

class QTreeWidgetItem;

namespace qorvanel::catalogue {
class CatalogueConnection;
}

namespace qorvanel::ui {

class ReaderWindow;

class StudyLists : public QObject
{
    Q_OBJECT

public:
    static const QString FavouritesTitle; // "收藏"

    StudyLists(ReaderWindow &window, catalogue::CatalogueConnection &connection, study::StudyStore &store,
               const StudyDialogs &dialogs, QObject *parent);

    [[nodiscard]] QTreeWidgetItem *group() const { return m_group; }

    void newList();
    void addCurrentHerb();
    void addShownHerbs();
    void renameList();
    void removeList();
    void moveHerb(int by);
    void removeFromList();
    void importList();
    void exportList();
    // Shows a study list (its id), or the favourites (0), in the list beside the page.
    void showList(qint64 id);
    void refreshTree();

    // Runs a change of the store and refreshes the tree; a failure is told and false returned.
    bool change(const std::function<void()> &work);
    void told(const QString &text) const;

    // The herbs as study reads them: the current page's, the list's, those chosen in it, by name.
    [[nodiscard]] std::optional<study::StudyHerb> currentHerb() const;
    [[nodiscard]] QList<study::StudyHerb> shownHerbs() const;
    [[nodiscard]] QList<study::StudyHerb> selectedHerbs() const;
    [[nodiscard]] QList<study::StudyHerb> herbsNamed(const QStringList &names) const;
    // The study list shown, 0 for the favourites; nothing for a list of the catalogue.
    [[nodiscard]] std::optional<qint64> shownListId() const;

signals:
    void favouritesChanged();

private:
    void makeCommands();
    [[nodiscard]] std::optional<qint64> chooseList(const QString &title);
    [[nodiscard]] std::optional<QString> askListName(const QString &title, const QString &text);
    [[nodiscard]] QStringList herbNames(qint64 id);
    void note(const QString &text) const; // a passing line in the status bar

    ReaderWindow &m_window;
    catalogue::CatalogueConnection &m_connection;
    study::StudyStore &m_store;
    const StudyDialogs &m_dialogs;
    QTreeWidgetItem *m_group = nullptr;
};

} // namespace qorvanel::ui
