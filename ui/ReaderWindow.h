// The reading room 中药图鉴: a second, resizable window for reading and finding herbs. The chapters
// and facets on the left, the current list in the middle, pages on the right in a stack; Back and
// Forward over every place visited; a registry of commands shown in its menus and toolbar. The main
// window makes one on first use and keeps it; it keeps its own state between runs.
#pragma once

#include "HerbLibrary.h"
#include "HerbLinks.h"
#include "ReaderState.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>

#include <functional>
#include <memory>

class QSplitter;
class QStackedWidget;
class QToolBar;
class QPagedPaintDevice;

namespace qorvanel::catalogue {
class CatalogueConnection;
}

namespace qorvanel::ui {

class MonographView;
class PlateViewer;
class ReaderBrowsePanel;
class ReaderListPanel;
class StudyRoom;

// What the reading room asks of the rest of the program.
struct ReaderHooks
{
    std::function<void(qint64 number)> addToPrescription; // adds the herb to 配伍检查 and shows it
    std::function<void()> openPrescription;
};

class ReaderWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Reads the whole catalogue and the saved state. Throws std::runtime_error when the catalogue
    // cannot be read.
    ReaderWindow(catalogue::CatalogueConnection &connection, QString pictureFolder, ReaderHooks hooks,
                 QWidget *parent = nullptr);
    ~ReaderWindow() override;

    // Shows the window in front, as it was left.
    void open();
    void openHerb(qint64 number); // a herb's page, recorded in the history
    void search(const QString &keyword);
    void back();
    void forward();
    void setZoom(int zoom);
    [[nodiscard]] int zoom() const { return m_state.zoom; }

    // Writes the current page, or the herbs of the current list (the first `limit` of them, every one
    // for -1), as a PDF. False when it cannot or is stopped.
    bool exportPdf(const QString &path, bool wholeList, int limit = -1);
    [[nodiscard]] QString pageText() const; // the current page as plain text
    void saveState();
    // Reads the catalogue again after an edit in the main window's grid, keeping the place.
    void reloadCatalogue();

    [[nodiscard]] const reader::HerbLibrary &library() const { return m_library; }
    [[nodiscard]] const reader::History &history() const { return m_state.history; }
    [[nodiscard]] qint64 currentHerb() const;
    [[nodiscard]] const reader::ListQuery &currentList() const { return m_list; }
    [[nodiscard]] ReaderBrowsePanel *browsePanel() const { return m_browse; }
    [[nodiscard]] ReaderListPanel *listPanel() const { return m_listPanel; }
    [[nodiscard]] MonographView *page() const { return m_page; }
    [[nodiscard]] const reader::NameLinker &linker() const { return *m_linker; }
    [[nodiscard]] const QString &pictureFolder() const { return m_pictureFolder; }
    [[nodiscard]] StudyRoom &study() const { return *m_study; }
    [[nodiscard]] const ReaderHooks &hooks() const { return m_hooks; }
    // Shows a list and records it in the history, as choosing it in the tree does.
    void showListQuery(const reader::ListQuery &query);
    [[nodiscard]] QString listTitle(const reader::ListQuery &query) const;

    // The registry of commands: each has an id, lives in one menu (made on first use) and, when
    // asked, on the toolbar; its shortcut is named in its tooltip.
    QAction *addCommand(const QString &id, const QString &text, const QKeySequence &key, const QString &menu,
                        bool onToolbar);
    [[nodiscard]] QAction *command(const QString &id) const { return m_commands.value(id); }
    // The stack of pages beside the list: the herb's page is the first.
    int addPage(QWidget *page);
    void showPage(QWidget *page);

signals:
    void herbShown(qint64 number); // a herb's page came into view

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCommands();
    void restoreState();
    void goTo(const reader::Place &place);
    void showList(const reader::ListQuery &query, bool record, bool typed);
    void showHerbPage(int index);
    void updateCommands();
    void openPlate();
    void addToPrescription(); // the herb shown
    void print(bool wholeList);
    void choosePdf(bool wholeList);
    bool printOn(QPagedPaintDevice &device, bool wholeList, int limit = -1);

    catalogue::CatalogueConnection &m_connection;
    QString m_pictureFolder; // ends in "/"; empty when there are no pictures
    ReaderHooks m_hooks;
    reader::HerbLibrary m_library;
    std::unique_ptr<reader::NameLinker> m_linker; // the page holds it: replaced in place, never anew
    reader::ReaderState m_state;
    QString m_statePath;
    reader::ListQuery m_list;

    ReaderBrowsePanel *m_browse = nullptr;
    ReaderListPanel *m_listPanel = nullptr;
    QStackedWidget *m_pages = nullptr;
    MonographView *m_page = nullptr;
    QSplitter *m_splitter = nullptr;
    QToolBar *m_toolbar = nullptr;
    QHash<QString, QAction *> m_commands;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_recentMenu = nullptr;
    PlateViewer *m_plateViewer = nullptr;
    StudyRoom *m_study = nullptr; // a child, after the commands and pages it adds to
};

} // namespace qorvanel::ui
