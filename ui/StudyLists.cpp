/*
 * Draws the user's study lists as a group of the browse tree and carries out the commands that
 * edit, import and export them. Commands on an existing list take it from the window's current
 * query, where id 0 stands for the favourites. Edits of the store go through change(), which tells
 * a failure and otherwise redraws the tree. Renaming, moving, removing and importing then call
 * showList(), which builds the query anew from the store.
 */
#include "StudyLists.h"

#include "HerbListModel.h"
#include "HerbSearch.h"
#include "ListText.h"
#include "ReaderBrowsePanel.h"
#include "ReaderListPanel.h"
#include "ReaderWindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QSet>
#include <QStatusBar>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

namespace qorvanel::ui {

// Also a reserved name: askListName refuses it and importList replaces it, so that no list made
// here can be taken for the favourites.
const QString StudyLists::FavouritesTitle = QStringLiteral("收藏");

namespace {

constexpr int StudyListRole = Qt::UserRole + 20; // a study list's id, 0 for the favourites
constexpr qint64 MaxImportBytes = 1 << 20;       // a list of every herb is some 6 KB

} // namespace

StudyLists::StudyLists(ReaderWindow &window, catalogue::CatalogueConnection &connection, study::StudyStore &store,
                       const StudyDialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_connection(connection)
    , m_store(store)
    , m_dialogs(dialogs)
{
    m_group = window.browsePanel()->addGroup(QStringLiteral("我的清单"));
    // An item without StudyListRole is passed over, such as the error line refreshTree may add.
    // The favourites carry the role with the value 0, so the test is isValid() and not a non-zero
    // id. The item must not be used after showList, because refreshTree deletes the group's items
    // and makes new ones.
    const auto chosen = [this](QTreeWidgetItem *item) {
        if (item != nullptr && item->data(0, StudyListRole).isValid()) {
            showList(item->data(0, StudyListRole).toLongLong());
        }
    };
    QTreeWidget *tree = window.browsePanel()->tree();
    connect(tree, &QTreeWidget::itemActivated, this, chosen);
    connect(tree, &QTreeWidget::itemClicked, this, chosen);
    // The list can hold several herbs chosen at once, for a comparison or a list.
    window.listPanel()->list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    makeCommands();
    refreshTree();
}

void StudyLists::makeCommands()
{
    const QString menu = QStringLiteral("学习(&S)");
    const auto add = [&](const char *id, const QString &text, const QKeySequence &key, void (StudyLists::*slot)()) {
        QAction *action = m_window.addCommand(QString::fromLatin1(id), text, key, menu, false);
        if (slot != nullptr) {
            connect(action, &QAction::triggered, this, slot);
        }
        return action;
    };
    add("newList", QStringLiteral("新建清单…"), QKeySequence(Qt::CTRL | Qt::Key_N), &StudyLists::newList);
    add("addToList", QStringLiteral("加入清单…"), QKeySequence(Qt::CTRL | Qt::Key_L), &StudyLists::addCurrentHerb);
    add("addShownToList", QStringLiteral("列表全部加入清单…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
        &StudyLists::addShownHerbs);
    add("renameList", QStringLiteral("重命名清单…"), QKeySequence(Qt::Key_F2), &StudyLists::renameList);
    add("removeList", QStringLiteral("删除清单"), {}, &StudyLists::removeList);
    // Keys of the list view alone: the search box keeps its own Delete and Ctrl+arrows.
    QTreeView *list = m_window.listPanel()->list();
    QAction *up = add("moveUp", QStringLiteral("在清单中上移"), QKeySequence(Qt::CTRL | Qt::Key_Up), nullptr);
    QAction *down = add("moveDown", QStringLiteral("在清单中下移"), QKeySequence(Qt::CTRL | Qt::Key_Down), nullptr);
    QAction *remove = add("removeFromList", QStringLiteral("从清单中移除"), QKeySequence(Qt::Key_Delete),
                          &StudyLists::removeFromList);
    for (QAction *action : {up, down, remove}) {
        // A WidgetShortcut fires only while a widget the action was added to has the focus, so the
        // addAction that follows is what makes these keys work in the list.
        action->setShortcutContext(Qt::WidgetShortcut);
        list->addAction(action);
    }
    connect(up, &QAction::triggered, this, [this] { moveHerb(-1); });
    connect(down, &QAction::triggered, this, [this] { moveHerb(1); });
    add("importList", QStringLiteral("导入清单…"), QKeySequence(Qt::CTRL | Qt::Key_O), &StudyLists::importList);
    add("exportList", QStringLiteral("导出清单…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        &StudyLists::exportList);
}

void StudyLists::note(const QString &text) const
{
    m_window.statusBar()->showMessage(text, 6000);
}

QList<study::StudyHerb> StudyLists::herbsNamed(const QStringList &names) const
{
    // Names the library does not know are left out without a word, so the result can be shorter
    // than the names given.
    QList<study::StudyHerb> herbs;
    for (const QString &name : names) {
        if (const int index = m_window.library().indexOfName(name); index >= 0) {
            herbs << study::studyHerb(m_window.library().herbs()[index]);
        }
    }
    return herbs;
}

std::optional<study::StudyHerb> StudyLists::currentHerb() const
{
    const int index = m_window.library().indexOf(m_window.currentHerb());
    if (index < 0) {
        return std::nullopt;
    }
    return study::studyHerb(m_window.library().herbs()[index]);
}

QList<study::StudyHerb> StudyLists::shownHerbs() const
{
    QList<study::StudyHerb> herbs;
    // entry.herb is a position in the library's herbs, not a herb's number.
    for (const reader::ListEntry &entry : m_window.listPanel()->model().entries()) {
        herbs << study::studyHerb(m_window.library().herbs()[entry.herb]);
    }
    return herbs;
}

QList<study::StudyHerb> StudyLists::selectedHerbs() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_window.listPanel()->list()->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    // The selection model promises no order of rows; sorting gives the herbs as they are read in
    // the list. Rows chosen as 7 and then 2 come out as 2, 7.
    std::sort(rows.begin(), rows.end());
    const QList<reader::ListEntry> &entries = m_window.listPanel()->model().entries();
    QList<study::StudyHerb> herbs;
    for (const int row : std::as_const(rows)) {
        herbs << study::studyHerb(m_window.library().herbs()[entries[row].herb]);
    }
    return herbs;
}

void StudyLists::told(const QString &text) const
{
    if (m_dialogs.message) {
        m_dialogs.message(text);
    }
}

QStringList StudyLists::herbNames(qint64 id)
{
    return id == 0 ? m_store.favourites() : m_store.listHerbs(id);
}

std::optional<qint64> StudyLists::shownListId() const
{
    const reader::ListQuery &query = m_window.currentList();
    // The name decides and not the id: 0 is a real answer, the favourites, so it cannot also mean
    // that no study list is shown. A query built for a study list must therefore carry its name.
    if (query.studyList.isEmpty()) {
        return std::nullopt;
    }
    return query.studyListId;
}

void StudyLists::refreshTree()
{
    // takeChildren detaches the items before they are deleted, and all are made anew, so pointers
    // to the old ones are dead after this call. The group item itself stays.
    qDeleteAll(m_group->takeChildren());
    try {
        auto *favourites = new QTreeWidgetItem(
            m_group, {QStringLiteral("%1（%2）").arg(FavouritesTitle).arg(m_store.favourites().size())});
        favourites->setData(0, StudyListRole, qint64(0));
        for (const study::StudyList &list : m_store.lists()) {
            auto *item = new QTreeWidgetItem(
                m_group, {QStringLiteral("%1（%2）").arg(list.name).arg(m_store.listHerbs(list.id).size())});
            item->setData(0, StudyListRole, list.id);
        }
    } catch (const std::runtime_error &error) {
        new QTreeWidgetItem(m_group, {QString::fromUtf8(error.what())});
    }
    m_group->setExpanded(true);
}

// Returns nothing both when the user gives up and when the name is the favourites' own, which has
// been told by then, so callers simply stop. The name is compared and returned trimmed; an empty
// one is not refused here but passed on.
std::optional<QString> StudyLists::askListName(const QString &title, const QString &text)
{
    const std::optional<QString> name = m_dialogs.askText(title, QStringLiteral("清单名称："), text);
    if (!name) {
        return std::nullopt;
    }
    if (name->trimmed() == FavouritesTitle) {
        told(QStringLiteral("“%1”是收藏夹的名称，请换一个名称。").arg(FavouritesTitle));
        return std::nullopt;
    }
    return name->trimmed();
}

void StudyLists::newList()
{
    if (const std::optional<QString> name = askListName(QStringLiteral("新建清单"), QString())) {
        // The list shown stays: it is where the herbs to add are found.
        if (change([&] { m_store.createList(*name); })) {
            note(
                QStringLiteral("已新建清单“%1”：按 Ctrl+L 加入本页的药，Ctrl+Shift+L 加入列表中的全部药。").arg(*name));
        }
    }
}

std::optional<qint64> StudyLists::chooseList(const QString &title)
{
    QList<study::StudyList> lists;
    try {
        lists = m_store.lists();
    } catch (const std::runtime_error &error) {
        told(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    QStringList items;
    for (const study::StudyList &list : std::as_const(lists)) {
        items << list.name;
    }
    // The extra entry stands last, so its index equals the number of lists: with three lists, 0 to
    // 2 pick one of them and 3 makes a new one.
    items << QStringLiteral("新建清单…");
    const std::optional<int> chosen = m_dialogs.chooseItem(title, QStringLiteral("加入哪个清单："), items);
    if (!chosen || *chosen < 0) {
        return std::nullopt;
    }
    if (*chosen < lists.size()) {
        return lists[*chosen].id;
    }
    const std::optional<QString> name = askListName(QStringLiteral("新建清单"), QString());
    qint64 id = 0;
    if (!name || !change([&] { id = m_store.createList(*name); })) {
        return std::nullopt;
    }
    return id;
}

void StudyLists::addCurrentHerb()
{
    const std::optional<study::StudyHerb> herb = currentHerb();
    if (!herb) {
        return;
    }
    if (const std::optional<qint64> id = chooseList(QStringLiteral("%1加入清单").arg(herb->name))) {
        int added = 0;
        change([&] { added = m_store.addHerbs(*id, {herb->name}); });
        note(added > 0 ? QStringLiteral("已将%1加入清单。").arg(herb->name)
                       : QStringLiteral("%1已在清单中。").arg(herb->name));
    }
}

void StudyLists::addShownHerbs()
{
    QStringList names;
    for (const study::StudyHerb &herb : shownHerbs()) {
        names << herb.name;
    }
    // Checked before chooseList, which could otherwise make a new list with nothing to put in it.
    if (names.isEmpty()) {
        told(QStringLiteral("当前列表中没有药材。"));
        return;
    }
    if (const std::optional<qint64> id = chooseList(QStringLiteral("列表中的%1味药加入清单").arg(names.size()))) {
        int added = 0;
        change([&] { added = m_store.addHerbs(*id, names); });
        note(QStringLiteral("已加入%1味药。").arg(added));
    }
}

void StudyLists::renameList()
{
    const std::optional<qint64> id = shownListId();
    if (!id || *id == 0) {
        told(QStringLiteral("请先在“我的清单”中打开要重命名的清单。"));
        return;
    }
    if (const std::optional<QString> name =
            askListName(QStringLiteral("重命名清单"), m_window.currentList().studyList)) {
        if (change([&] { m_store.renameList(*id, *name); })) {
            // The query in view still holds the old name; showList finds the new one by the id.
            showList(*id);
        }
    }
}

void StudyLists::removeList()
{
    const std::optional<qint64> id = shownListId();
    if (!id || *id == 0) {
        told(QStringLiteral("请先在“我的清单”中打开要删除的清单。"));
        return;
    }
    const QString name = m_window.currentList().studyList;
    if (m_dialogs.confirm(QStringLiteral("删除清单“%1”？其中的药材不会从图鉴中删除。").arg(name)) &&
        change([&] { m_store.removeList(*id); })) {
        note(QStringLiteral("已删除清单“%1”。").arg(name));
        // The query in view still carries the removed id, so the window moves on to the
        // favourites.
        showList(0);
    }
}

void StudyLists::moveHerb(int by)
{
    const std::optional<qint64> id = shownListId();
    const QModelIndex current = m_window.listPanel()->list()->currentIndex();
    if (!id || *id == 0 || !current.isValid()) {
        return;
    }
    // Reordering needs the list as it is kept: not narrowed by facets or a search.
    const reader::ListQuery &query = m_window.currentList();
    // In a narrowed list the neighbour seen need not be the neighbour in the store, so a step
    // could seem to do nothing or jump. A keyword that yields no words does not count as a search.
    if (query.facets != 0 || !reader::keywordWords(query.keyword).isEmpty()) {
        told(QStringLiteral("请先清除筛选和搜索，再调整清单的顺序。"));
        return;
    }
    const qint64 number = current.data(reader::HerbListModel::NumberRole).toLongLong();
    const QString name = m_window.library().herb(number)->name();
    const QStringList names = herbNames(*id);
    // The place is taken from the stored names and not from the row, because showList leaves out
    // names the library lacks and the two can differ. With names a, b, c, moving b by 1 goes from
    // 1 to 2; moving c by 1 gives 3, past the end, and nothing is changed.
    const int from = int(names.indexOf(name));
    const int to = from + by;
    if (from < 0 || to < 0 || to >= names.size()) {
        return;
    }
    if (change([&] { m_store.moveHerb(*id, from, to); })) {
        showList(*id);
        // The herb now stands in another row, so it is found again by its number, which was read
        // before the change.
        m_window.listPanel()->markHerb(number);
    }
}

void StudyLists::removeFromList()
{
    const std::optional<qint64> id = shownListId();
    const QList<study::StudyHerb> herbs = selectedHerbs();
    if (!id || herbs.isEmpty()) {
        return;
    }
    QStringList names;
    for (const study::StudyHerb &herb : herbs) {
        names << herb.name;
    }
    // Favourites are marks on single names and are taken off one by one; a stored list takes all
    // the names in one call.
    const bool done = change([&] {
        if (*id == 0) {
            for (const QString &name : std::as_const(names)) {
                m_store.setFavourite(name, false);
            }
        } else {
            m_store.removeHerbs(*id, names);
        }
    });
    if (done) {
        showList(*id);
        emit favouritesChanged();
        note(QStringLiteral("已从清单中移除%1。").arg(names.join(u'、')));
    }
}

void StudyLists::showList(qint64 id)
{
    // As a chapter chosen: the search gives way, the facets still narrow the list.
    reader::ListQuery query;
    query.facets = m_window.currentList().facets;
    query.studyListId = id;
    // The query is filled completely before the window gets it, so a store failure halfway leaves
    // the list in view as it was.
    try {
        if (id == 0) {
            query.studyList = FavouritesTitle;
        } else {
            for (const study::StudyList &list : m_store.lists()) {
                if (list.id == id) {
                    query.studyList = list.name;
                }
            }
        }
        // Herbs go into the query as numbers, in the list's own order. A name the library does not
        // know is skipped here but stays in the store.
        for (const QString &name : herbNames(id)) {
            if (const int index = m_window.library().indexOfName(name); index >= 0) {
                query.herbs << m_window.library().herbs()[index].number;
            }
        }
    } catch (const std::runtime_error &error) {
        told(QString::fromUtf8(error.what()));
        return;
    }
    if (query.studyList.isEmpty()) {
        return; // removed meanwhile
    }
    m_window.showListQuery(query);
    refreshTree();
}

void StudyLists::importList()
{
    const QString path = m_dialogs.openFile(QStringLiteral("导入清单"));
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        told(QStringLiteral("无法读取 %1。").arg(path));
        return;
    }
    // Tested before readAll, so a huge file chosen by mistake is not read into memory. The limit
    // is 1,048,576 bytes; a file of exactly that size still passes.
    if (file.size() > MaxImportBytes) {
        told(QStringLiteral("%1 太大，不像是药材清单。").arg(path));
        return;
    }
    const study::ParsedListText parsed = study::parseListText(file.readAll());
    // The name given in the text goes before the file's: without one, “外感.txt” gives “外感”. If the
    // outcome is blank or the favourites' title, a fixed name is used.
    QString name = parsed.name.isEmpty() ? QFileInfo(path).completeBaseName() : parsed.name;
    if (name.trimmed().isEmpty() || name.trimmed() == FavouritesTitle) {
        name = QStringLiteral("导入的清单");
    }
    qint64 id = 0;
    QStringList unknown;
    // The steps that can fail in the store or the catalogue share one change(), so a failure is
    // told once and nothing is shown. createList comes last, so no list is left behind when
    // resolving the names fails.
    const bool done = change([&] {
        const study::ResolvedNames resolved = study::resolveNames(m_connection, parsed.entries);
        unknown = resolved.unknown;
        // A name already taken gets a number rather than joining or replacing that list.
        QSet<QString> taken;
        for (const study::StudyList &list : m_store.lists()) {
            taken.insert(list.name);
        }
        QString free = name.trimmed();
        // With “外感” and “外感（2）” both taken, n goes from 2 to 3 and the list becomes “外感（3）”.
        for (int n = 2; taken.contains(free); ++n) {
            free = QStringLiteral("%1（%2）").arg(name.trimmed()).arg(n);
        }
        name = free;
        id = m_store.createList(name, resolved.herbs);
    });
    if (!done) {
        return;
    }
    // Has to come before the summary, which counts the herbs of the query now in view.
    showList(id);
    const QString summary =
        QStringLiteral("已导入清单“%1”，共%2味药。").arg(name).arg(m_window.currentList().herbs.size());
    if (unknown.isEmpty()) {
        note(summary);
    } else {
        told(summary + u'\n' + study::unknownNamesMessage(unknown));
    }
}

void StudyLists::exportList()
{
    const std::optional<qint64> id = shownListId();
    if (!id) {
        told(QStringLiteral("请先在“我的清单”中打开要导出的清单。"));
        return;
    }
    const QString name = m_window.currentList().studyList;
    QString path = m_dialogs.saveFile(QStringLiteral("导出清单"), name + QStringLiteral(".txt"));
    if (path.isEmpty()) {
        return;
    }
    QStringList names;
    // Nothing is altered here: change() serves for its handling of a store failure, and the tree
    // is redrawn along the way.
    if (!change([&] { names = herbNames(*id); })) {
        return;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit, so a file already at
    // that path survives a failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(study::listText(name, names)) < 0 || !file.commit()) {
        told(QStringLiteral("无法写入 %1：%2").arg(path, file.errorString()));
        return;
    }
    note(QStringLiteral("已将清单“%1”导出到 %2。").arg(name, path));
}

// Results leave the work through variables it captures by reference. Only std::runtime_error is
// caught, and other exceptions pass through. Nothing is rolled back at this level, and after a
// failure the tree is not redrawn.
bool StudyLists::change(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::runtime_error &error) {
        told(QString::fromUtf8(error.what()));
        return false;
    }
    refreshTree();
    return true;
}

} // namespace qorvanel::ui
