/*
 * Joins the tree, the list and the herb page into one window and decides what they show. The
 * panels report choices by signal; a list choice becomes a ListQuery for showList(), a herb choice
 * goes to openHerb(), and both record a place in the history. Going back, restoring and reloading
 * use the same display methods without recording. m_list is the query now shown, m_state holds
 * what is kept between runs, and herbs travel as catalogue numbers, turned into indexes of
 * m_library only for display. The constructor has to make the commands before restoreState(),
 * which switches some of them.
 */
#include "ReaderWindow.h"

#include "Facets.h"
#include "HerbPrint.h"
#include "HerbSearch.h"
#include "HerbSummary.h"
#include "Monograph.h"
#include "MonographView.h"
#include "PlateViewer.h"
#include "ReaderBrowsePanel.h"
#include "ReaderListPanel.h"
#include "ReaderLook.h"
#include "StudyRoom.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <numeric>

namespace qorvanel::ui {

ReaderWindow::ReaderWindow(catalogue::CatalogueConnection &connection, QString pictureFolder, ReaderHooks hooks,
                           QWidget *parent)
    : QMainWindow(parent)
    , m_connection(connection)
    , m_pictureFolder(std::move(pictureFolder))
    , m_hooks(std::move(hooks))
    , m_library(reader::HerbLibrary::read(connection))
    , m_linker(std::make_unique<reader::NameLinker>(m_library))
    , m_statePath(reader::readerStatePath())
{
    setObjectName(QStringLiteral("ReaderWindow"));
    setWindowTitle(QStringLiteral("中药图鉴"));
    setAccessibleName(QStringLiteral("中药图鉴"));
    followDesktopLook(this);

    m_browse = new ReaderBrowsePanel(m_library, this);
    m_listPanel = new ReaderListPanel(m_library, this);
    m_pages = new QStackedWidget(this);
    m_page = new MonographView(m_library, *m_linker, m_pictureFolder, m_pages);
    m_pages->addWidget(m_page);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("ReaderSplitter"));
    m_splitter->addWidget(m_browse);
    m_splitter->addWidget(m_listPanel);
    m_splitter->addWidget(m_pages);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setStretchFactor(2, 5);
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);
    // Has to come before the "/" shortcut and restoreState(), which look commands up by id and use
    // the result without testing it.
    makeCommands();

    connect(m_browse, &ReaderBrowsePanel::scopeChosen, this, [this](const QString &chapter, const QString &section) {
        // A chapter is a list of its own: the search gives way to it, the facets still narrow it.
        m_listPanel->showKeyword({});
        // A fresh query: keyword and study list fall away, and the facets are carried over by
        // hand.
        reader::ListQuery query;
        query.chapter = chapter;
        query.section = section;
        query.facets = m_list.facets;
        showList(query, true, false);
    });
    connect(m_browse, &ReaderBrowsePanel::facetsChanged, this, [this](quint64 facets) {
        // Starts from the current query, so chapter, study list and keyword stay while the facets
        // change.
        reader::ListQuery query = m_list;
        query.facets = facets;
        showList(query, true, false);
    });
    connect(m_listPanel, &ReaderListPanel::keywordEdited, this, [this](const QString &keyword) {
        reader::ListQuery query = m_list;
        query.keyword = keyword;
        // The last argument marks the list as typed, which makes it replace the current history
        // place instead of adding one.
        showList(query, true, true);
    });
    connect(m_listPanel, &ReaderListPanel::herbChosen, this, &ReaderWindow::openHerb);
    connect(m_page, &MonographView::herbLinkClicked, this, &ReaderWindow::openHerb);
    connect(m_page, &MonographView::plateClicked, this, &ReaderWindow::openPlate);
    connect(m_page, &MonographView::prescriptionClicked, this, &ReaderWindow::addToPrescription);
    // Ctrl+wheel zooms in steps of the reader's own, and the mouse's side buttons go back and
    // forward, over any part of this window: the events are taken before the part under the mouse.
    qApp->installEventFilter(this);

    // "/" as in a browser; the search box itself still types it, as it takes printable keys first.
    connect(new QShortcut(QKeySequence(Qt::Key_Slash), this), &QShortcut::activated,
            m_commands.value(QStringLiteral("find")), &QAction::trigger);
    // Tab goes from the search box to the list, the page and then the tree.
    QWidget::setTabOrder(m_listPanel->searchBox(), m_listPanel->list());
    QWidget::setTabOrder(m_listPanel->list(), m_page);
    QWidget::setTabOrder(m_page, m_browse->tree());
    // Anything connected to herbShown by now also hears of the herb that restoreState() shows.
    m_study = new StudyRoom(*this, m_connection);
    restoreState();
}

ReaderWindow::~ReaderWindow()
{
    // Keeps the application's events from coming through this window while its members and
    // children are being destroyed.
    qApp->removeEventFilter(this);
}

QAction *ReaderWindow::addCommand(const QString &id, const QString &text, const QKeySequence &key, const QString &menu,
                                  bool onToolbar)
{
    auto *action = new QAction(text, this);
    action->setObjectName(id);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1（%2）").arg(text, key.toString(QKeySequence::NativeText)));
    }
    // The menu's title is its key. The reference points into the map, so a menu made on first use
    // is stored there by the assignment, and later commands with the same title join it.
    QMenu *&target = m_menus[menu];
    if (target == nullptr) {
        target = menuBar()->addMenu(menu);
    }
    target->addAction(action);
    if (onToolbar) {
        m_toolbar->addAction(action);
    }
    // The id is how other code finds the command, so it must be unique: a second one would take
    // the first one's place in the map.
    m_commands.insert(id, action);
    return action;
}

void ReaderWindow::makeCommands()
{
    // Comes first because addCommand() puts actions on this toolbar.
    m_toolbar = addToolBar(QStringLiteral("工具栏"));
    m_toolbar->setObjectName(QStringLiteral("ReaderToolbar"));
    m_toolbar->setAccessibleName(QStringLiteral("工具栏"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    const QString go = QStringLiteral("浏览(&G)");
    connect(addCommand(QStringLiteral("back"), QStringLiteral("后退"), QKeySequence(Qt::ALT | Qt::Key_Left), go, true),
            &QAction::triggered, this, &ReaderWindow::back);
    connect(
        addCommand(QStringLiteral("forward"), QStringLiteral("前进"), QKeySequence(Qt::ALT | Qt::Key_Right), go, true),
        &QAction::triggered, this, &ReaderWindow::forward);
    connect(addCommand(QStringLiteral("find"), QStringLiteral("搜索"), QKeySequence::Find, go, false),
            &QAction::triggered, this, [this] {
                m_listPanel->searchBox()->setFocus(Qt::ShortcutFocusReason);
                m_listPanel->searchBox()->selectAll();
            });
    m_recentMenu = new QMenu(QStringLiteral("最近阅读(&R)"), this);
    m_recentMenu->setObjectName(QStringLiteral("ReaderRecent"));
    m_menus[go]->addMenu(m_recentMenu);
    QAction *recent = addCommand(QStringLiteral("recent"), QStringLiteral("最近阅读"), {}, go, true);
    recent->setMenu(m_recentMenu);
    // The menu already has the recent herbs as a submenu. addCommand() added the action there as
    // well, so it is taken out again and stays on the toolbar alone.
    m_menus[go]->removeAction(recent);
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        // Filled anew at each opening, since the history may have grown or the catalogue been
        // reloaded.
        m_recentMenu->clear();
        for (const qint64 number : m_state.history.recentHerbs()) {
            if (const reader::Herb *herb = m_library.herb(number)) {
                // Captures the number and not the herb pointer, because reloadCatalogue() replaces
                // the library the pointer leads into.
                m_recentMenu->addAction(herb->name(), this, [this, number] { openHerb(number); });
            }
        }
        if (m_recentMenu->isEmpty()) {
            m_recentMenu->addAction(QStringLiteral("（尚无）"))->setEnabled(false);
        }
    });

    const QString view = QStringLiteral("查看(&V)");
    QAction *zoomIn = addCommand(QStringLiteral("zoomIn"), QStringLiteral("放大"), QKeySequence::ZoomIn, view, true);
    // Ctrl+= as well: plus needs Shift on most keyboards.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // No test for the limit is needed, as setZoom() clamps.
    connect(zoomIn, &QAction::triggered, this, [this] { setZoom(m_state.zoom + 1); });
    connect(addCommand(QStringLiteral("zoomOut"), QStringLiteral("缩小"), QKeySequence::ZoomOut, view, true),
            &QAction::triggered, this, [this] { setZoom(m_state.zoom - 1); });
    connect(addCommand(QStringLiteral("zoomReset"), QStringLiteral("原始大小"), QKeySequence(Qt::CTRL | Qt::Key_0),
                       view, false),
            &QAction::triggered, this, [this] { setZoom(reader::ReaderState::DefaultZoom); });
    connect(addCommand(QStringLiteral("plate"), QStringLiteral("查看图版"), QKeySequence(Qt::CTRL | Qt::Key_I), view,
                       false),
            &QAction::triggered, this, &ReaderWindow::openPlate);

    const QString file = QStringLiteral("文件(&F)");
    connect(addCommand(QStringLiteral("copyPage"), QStringLiteral("复制本页"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), file, false),
            &QAction::triggered, this, [this] { QApplication::clipboard()->setText(pageText()); });
    connect(addCommand(QStringLiteral("printPage"), QStringLiteral("打印本页…"), QKeySequence::Print, file, true),
            &QAction::triggered, this, [this] { print(false); });
    connect(addCommand(QStringLiteral("printList"), QStringLiteral("打印列表…"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), file, false),
            &QAction::triggered, this, [this] { print(true); });
    connect(addCommand(QStringLiteral("pdfPage"), QStringLiteral("本页存为 PDF…"), QKeySequence(Qt::CTRL | Qt::Key_S),
                       file, true),
            &QAction::triggered, this, [this] { choosePdf(false); });
    connect(addCommand(QStringLiteral("pdfList"), QStringLiteral("列表存为 PDF…"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), file, false),
            &QAction::triggered, this, [this] { choosePdf(true); });
    connect(
        addCommand(QStringLiteral("close"), QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_W), file, false),
        &QAction::triggered, this, &QWidget::close);

    const QString tools = QStringLiteral("工具(&T)");
    connect(addCommand(QStringLiteral("addToPrescription"), QStringLiteral("加入配伍检查"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), tools, true),
            &QAction::triggered, this, &ReaderWindow::addToPrescription);
    connect(addCommand(QStringLiteral("prescription"), QStringLiteral("配伍检查"), QKeySequence(Qt::CTRL | Qt::Key_K),
                       tools, true),
            &QAction::triggered, this, [this] {
                // The hook may be unset, and the command then does nothing.
                if (m_hooks.openPrescription) {
                    m_hooks.openPrescription();
                }
            });
}

void ReaderWindow::restoreState()
{
    QString note;
    m_state = reader::loadReaderState(m_statePath, &note);
    if (!note.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(note));
        saveState();
    }
    const QRect screen =
        (this->screen() != nullptr ? this->screen() : QApplication::primaryScreen())->availableGeometry();
    // restoreGeometry() does its work inside this condition. On an available area of 1366 x 768
    // the first size comes to 1229 x 691.
    if (m_state.geometry.isEmpty() || !restoreGeometry(m_state.geometry)) {
        // A first size that leaves the desktop's panels room on a 1366 x 768 screen, larger beyond.
        resize(std::min(1280, screen.width() * 9 / 10), std::min(860, screen.height() * 9 / 10));
    } else if (width() > screen.width() || height() > screen.height()) {
        // Kept at another scale, or on a larger screen.
        resize(std::min(width(), screen.width()), std::min(height(), screen.height()));
        // The window now fits the screen, but only from the corner is it sure to lie wholly
        // inside.
        move(screen.topLeft());
    }
    // The splitter's parts keep their shares of the width, whatever width the window has now.
    QList<int> parts{22, 33, 45};
    // restoreState() refuses data it cannot read, and the default shares then stay.
    if (const auto splitter = m_state.splitters.constFind(m_splitter->objectName());
        splitter != m_state.splitters.cend() && m_splitter->restoreState(*splitter)) {
        parts = m_splitter->sizes();
    }
    const int whole = std::accumulate(parts.cbegin(), parts.cend(), 0);
    if (whole > 0 && parts.size() == m_splitter->count()) {
        for (int &part : parts) {
            // Scales the shares to the present width: 22, 33 and 45 in a window 1229 wide become
            // 270, 405 and 553. The test above prevents a division by zero and a list that does
            // not match the panels.
            part = part * width() / whole;
        }
        m_splitter->setSizes(parts);
    }
    m_state.zoom = std::clamp(m_state.zoom, reader::ReaderState::MinZoom, reader::ReaderState::MaxZoom);
    setZoom(m_state.zoom);

    // The list last looked at, and the herb last read, without recording either again.
    const QList<reader::Place> &places = m_state.history.places();
    // Walks back from the current place over the herbs to the nearest list. With the places list,
    // herb, herb and index 2 it takes place 0; if there is no list, m_list keeps its default.
    for (int i = m_state.history.currentIndex(); i >= 0; --i) {
        if (!places[i].isHerb()) {
            m_list = places[i].list;
            break;
        }
    }
    m_listPanel->showKeyword(m_list.keyword);
    m_browse->showScope(m_list.chapter, m_list.section);
    m_browse->showFacets(m_list.facets);
    // The panels were set quietly just above, so this one call fills the list, and nothing is
    // recorded.
    showList(m_list, false, false);
    const int last = m_library.indexOf(m_state.lastHerb);
    // A herb the library no longer has gives way to the first one.
    showHerbPage(last >= 0 ? last : 0);
    updateCommands();
}

void ReaderWindow::saveState()
{
    // Gathers what lives in the widgets; history and zoom are kept up to date in m_state as they
    // change. Runs after each herb opened through openHerb() and at closing.
    m_state.geometry = saveGeometry();
    m_state.splitters.insert(m_splitter->objectName(), m_splitter->saveState());
    m_state.lastHerb = currentHerb();
    QString error;
    if (!reader::saveReaderState(m_state, m_statePath, &error)) {
        // A failed save is reported on stderr and does not disturb the reading.
        std::fprintf(stderr, "qorvanel: the reading room's state could not be saved: %s\n", qPrintable(error));
    }
}

void ReaderWindow::reloadCatalogue()
{
    // The number is taken before the library is replaced: the page holds an index, and the same
    // index may mean another herb afterwards.
    const qint64 shown = currentHerb();
    // Library and linker are assigned in place, so references to these two objects, such as those
    // given to the panels and the page, still lead to living objects. Pointers to single herbs do
    // not survive this.
    m_library = reader::HerbLibrary::read(m_connection);
    *m_linker = reader::NameLinker(m_library);
    showList(m_list, false, false);
    if (const int herb = m_library.indexOf(shown); herb >= 0) {
        showHerbPage(herb);
    }
}

void ReaderWindow::open()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

qint64 ReaderWindow::currentHerb() const
{
    const int herb = m_page->herb();
    // 0 stands for no herb on the page, and addToPrescription() tests for it.
    return herb < 0 ? 0 : m_library.herbs()[herb].number;
}

void ReaderWindow::openHerb(qint64 number)
{
    const int index = m_library.indexOf(number);
    // An unknown number is ignored before anything changes, so no dead place enters the history.
    if (index < 0) {
        return;
    }
    showHerbPage(index);
    m_state.history.visit(reader::Place{number, {}});
    // Moves the current row without sending herbChosen, so this does not lead back here.
    m_listPanel->markHerb(number);
    updateCommands();
    saveState();
}

void ReaderWindow::search(const QString &keyword)
{
    m_listPanel->showKeyword(keyword);
    // Keeps the chapter and facets of the list now shown and narrows it by the keyword. Unlike
    // typing, a search from here gets a history place of its own.
    reader::ListQuery query = m_list;
    query.keyword = keyword;
    showList(query, true, false);
}

void ReaderWindow::showHerbPage(int index)
{
    // Takes an index, which must lie within herbs(). History is left alone, which goTo(),
    // restoreState() and reloadCatalogue() rely on.
    m_page->showHerb(index);
    // Another page may be in front, put there through addPage() and showPage().
    showPage(m_page);
    const reader::Herb &herb = m_library.herbs()[index];
    setWindowTitle(QStringLiteral("%1 - 中药图鉴").arg(herb.name()));
    emit herbShown(herb.number);
}

void ReaderWindow::showListQuery(const reader::ListQuery &query)
{
    // Both setters are silent, so the list is queried once, with the complete query.
    m_listPanel->showKeyword(query.keyword);
    m_browse->showFacets(query.facets);
    showList(query, true, false);
}

void ReaderWindow::showList(const reader::ListQuery &query, bool record, bool typed)
{
    // Other methods read m_list as the query on screen, so it changes together with the list.
    // restoreState() and reloadCatalogue() pass m_list itself, which makes this an assignment to
    // itself.
    m_list = query;
    m_listPanel->showEntries(reader::runQuery(m_library, query), listTitle(query));
    if (record) {
        // Herb number 0 marks the place as a list; openHerb() does the reverse, giving a number
        // and an empty query.
        const reader::Place place{0, query};
        if (typed) {
            m_state.history.replaceCurrent(place); // one place per search, not one per key
        } else {
            m_state.history.visit(place);
        }
        updateCommands();
    }
}

QString ReaderWindow::listTitle(const reader::ListQuery &query) const
{
    QStringList parts;
    // The narrowest name wins: a study list before a section, a section before its chapter, and
    // the whole library when none is set.
    if (!query.studyList.isEmpty()) {
        parts << query.studyList;
    } else {
        parts << (query.section.isEmpty() ? (query.chapter.isEmpty() ? QStringLiteral("全部中药") : query.chapter)
                                          : query.section);
    }
    if (query.facets != 0) {
        parts << reader::facetsText(query.facets);
    }
    // A keyword that yields no words adds no part. Extra spaces are dropped from the title but
    // stay in the query.
    if (!reader::keywordWords(query.keyword).isEmpty()) {
        parts << QStringLiteral("搜索“%1”").arg(query.keyword.simplified());
    }
    return parts.join(QStringLiteral(" · "));
}

void ReaderWindow::goTo(const reader::Place &place)
{
    // Shows a place without recording it, so moving through the history does not add to it. A herb
    // that has left the library leaves the page as it is, but the position has moved and the
    // commands are updated all the same.
    if (place.isHerb()) {
        if (const int index = m_library.indexOf(place.herb); index >= 0) {
            showHerbPage(index);
            m_listPanel->markHerb(place.herb);
        }
    } else {
        m_listPanel->showKeyword(place.list.keyword);
        m_browse->showScope(place.list.chapter, place.list.section);
        m_browse->showFacets(place.list.facets);
        showList(place.list, false, false);
    }
    updateCommands();
}

void ReaderWindow::back()
{
    if (m_state.history.canGoBack()) {
        // back() moves the history's position and returns the place to show. The test comes first
        // because the result is dereferenced directly.
        goTo(*m_state.history.back());
    }
}

void ReaderWindow::forward()
{
    if (m_state.history.canGoForward()) {
        goTo(*m_state.history.forward());
    }
}

void ReaderWindow::updateCommands()
{
    m_commands.value(QStringLiteral("back"))->setEnabled(m_state.history.canGoBack());
    m_commands.value(QStringLiteral("forward"))->setEnabled(m_state.history.canGoForward());
}

void ReaderWindow::setZoom(int zoom)
{
    // Menu, wheel and restored state all come through here, so the zoom stays within its limits.
    // It reaches the file at the next saveState().
    m_state.zoom = std::clamp(zoom, reader::ReaderState::MinZoom, reader::ReaderState::MaxZoom);
    const QFont font = readerFont(m_state.zoom);
    m_page->setZoom(m_state.zoom);
    m_listPanel->setTextFont(font);
    // The tree is one step smaller than the list: at desktop scale 1 and zoom 0, 14 pixels against
    // 16.
    m_browse->setTextFont(readerFont(m_state.zoom - 1));
}

QString ReaderWindow::pageText() const
{
    const int herb = m_page->herb();
    // Empty when the page shows no herb.
    return herb < 0 ? QString() : reader::monographText(m_library.herbs()[herb]);
}

void ReaderWindow::addToPrescription()
{
    if (const qint64 herb = currentHerb(); herb != 0 && m_hooks.addToPrescription) {
        m_hooks.addToPrescription(herb);
    }
}

void ReaderWindow::openPlate()
{
    const int index = m_page->herb();
    if (index < 0) {
        return;
    }
    const reader::Herb &herb = m_library.herbs()[index];
    const QImage plate = reader::plateImage(m_pictureFolder, herb.image);
    // Without a picture to show, the viewer is neither made nor changed.
    if (plate.isNull()) {
        return;
    }
    // Made at the first plate and used again for later ones; it belongs to this window.
    if (m_plateViewer == nullptr) {
        m_plateViewer = new PlateViewer(this);
    }
    m_plateViewer->showHerb(QPixmap::fromImage(plate),
                            catalogue::HerbSummary{herb.name(), herb[reader::Field::Pinyin], herb[reader::Field::Latin],
                                                   herb[reader::Field::Appearance]});
}

int ReaderWindow::addPage(QWidget *page)
{
    return m_pages->addWidget(page);
}

void ReaderWindow::showPage(QWidget *page)
{
    // The page must already be in the stack, through addPage() or the constructor.
    m_pages->setCurrentWidget(page);
}

bool ReaderWindow::printOn(QPagedPaintDevice &device, bool wholeList, int limit)
{
    QList<int> herbs;
    if (wholeList) {
        for (const reader::ListEntry &entry : m_listPanel->model().entries()) {
            // A negative limit means the whole list; 10 takes the first ten entries in the order
            // shown. The limit has no effect on a single page.
            if (limit >= 0 && herbs.size() >= limit) {
                break;
            }
            herbs << entry.herb;
        }
    } else if (m_page->herb() >= 0) {
        herbs << m_page->herb();
    }
    if (herbs.isEmpty()) {
        // Nothing to print, which also happens with a limit of 0. A caller sees the same false as
        // when printHerbs() does not finish.
        return false;
    }
    // Two steps per herb is a first estimate; the callback below puts in the real total.
    QProgressDialog progress(QStringLiteral("正在排版 %1 味中药…").arg(herbs.size()), QStringLiteral("取消"), 0,
                             int(herbs.size()) * 2, this);
    progress.setWindowTitle(QStringLiteral("中药图鉴"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const bool done =
        reader::printHerbs(m_library, *m_linker, herbs, m_pictureFolder, device, [&](int step, int total) {
            progress.setMaximum(total);
            progress.setValue(step);
            // The layout runs on this thread, so without this the click on the cancel button would
            // not be handled. The dialog is window-modal and keeps user input off the reading room
            // meanwhile.
            QCoreApplication::processEvents();
            // False tells printHerbs() to stop.
            return !progress.wasCanceled();
        });
    return done;
}

bool ReaderWindow::exportPdf(const QString &path, bool wholeList, int limit)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Left, top, right and bottom, in millimetres.
    writer.setPageMargins(QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter);
    writer.setResolution(300);
    // For a single page the window title already carries the herb's name, put there by
    // showHerbPage().
    writer.setTitle(wholeList ? listTitle(m_list) : windowTitle());
    writer.setCreator(QStringLiteral("Qorvanel 中药图鉴"));
    return printOn(writer, wholeList, limit);
}

void ReaderWindow::choosePdf(bool wholeList)
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("存为 PDF"), QString(), QStringLiteral("PDF 文件 (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) {
        // Adds the ending when it is missing: a becomes a.pdf, while a.PDF stays as typed.
        exportPdf(path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"),
                  wholeList);
    }
}

void ReaderWindow::print(bool wholeList)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(wholeList ? QStringLiteral("打印列表") : QStringLiteral("打印本页"));
    // The dialog writes its choices into the printer, which is why printing waits until it has
    // been accepted.
    if (dialog.exec() == QDialog::Accepted) {
        printOn(printer, wholeList);
    }
}

void ReaderWindow::closeEvent(QCloseEvent *event)
{
    // Saved here while the splitter and page still exist to be read.
    saveState();
    event->accept();
}

void ReaderWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys arrive here when the focused part has left them unhandled. Esc with a modifier goes on
    // to QMainWindow.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc first clears the search, then closes the window.
        if (!m_listPanel->searchBox()->text().isEmpty()) {
            m_listPanel->searchBox()->clear();
            m_listPanel->searchBox()->setFocus(Qt::ShortcutFocusReason);
        } else {
            close();
        }
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ReaderWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees the events of other windows too, so it acts just
    // on widgets within this one. The type is tested before the cast because some receivers are
    // not widgets.
    const bool mine = watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this;
    if (mine && event->type() == QEvent::Wheel &&
        static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (delta != 0) {
            // One step per event, whatever the distance: 120 and 240 both zoom in by one. A purely
            // sideways turn has delta 0 and changes nothing.
            setZoom(m_state.zoom + (delta > 0 ? 1 : -1));
        }
        // Taken even without a zoom step, so that the part under the mouse does not scroll while
        // Ctrl is held.
        return true;
    }
    if (mine && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            // Acts on the press and takes it, so the widget under the mouse does not react as
            // well. At either end of the history the press is taken but nothing moves.
            button == Qt::BackButton ? back() : forward();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace qorvanel::ui
