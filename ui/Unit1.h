// The main window TForm1: the catalogue page with the grid, the detail view and the search, the
// About page, and the handlers that bracket the program's life (FormCreate, FormClose).
#pragma once

#include "Catalogue.h"
#include "MessageBox.h"
#include "PrescriptionCatalogue.h"
#include "RuntimeFolder.h"

#include <QCache>
#include <QLabel>
#include <QPixmap>
#include <QThreadPool>
#include <QWidget>

#include <future>
#include <memory>
#include <optional>
#include <sys/types.h>

class QContextMenuEvent;
class QMenu;
class QWheelEvent;

namespace Ui {
class TForm1;
}

namespace qorvanel::ui {

class PlateViewer;
class PrescriptionWindow;
struct Picture;
class ReaderWindow;

// Where the window finds and puts things, and how it tells the user. Tests pass their own.
struct Environment
{
    QString programFolder;  // ends in "/"
    QString tempFolder;     // ends in "/"
    QString userDataFolder; // ends in "/": takes the pictures when the program folder cannot
    app::MessageSink message = app::showPlainMessage;
    uid_t user = 0; // the running user, as the choice of the picture folder sees it

    static Environment system();
};

extern const QString StartupErrorMessage;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(Environment environment, QWidget *parent = nullptr);
    ~TForm1() override;

    [[nodiscard]] QString temporaryDatabasePath() const;
    [[nodiscard]] QString pictureFolder() const;

    void Button_RefreshClick();
    void Button_PaiLieClick();
    void Button_SearchClick();
    void DBGrid1CellClick();
    void Image2Click(); // the whole plate of the herb shown, in a window of its own
    void Button_CopyClick();
    void Button_WebClick();
    void Image1Click();
    void Label3Click();
    void Button_UpdataClick();
    void Button_CloseClick();
    void searchkeywordClick();
    void searchkeywordDblClick();
    void searchkeywordEnter();
    // The prescription check, made on first use and kept, with its list, for the rest of the run.
    PrescriptionWindow &prescription();
    // The reading room, made on first use and kept for the rest of the run; nothing of it exists
    // before. Throws std::runtime_error when the catalogue cannot be read.
    ReaderWindow &readingRoom();
    // Opens the reading room at a herb (its 编号), or as it was left when 0.
    void openReadingRoom(qint64 herb);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    bool GridWheelWndProc(QWheelEvent *event);
    void startupFailed(const QString &text);
    void preparePictures(); // a first start's unpacking now, a warm start's check after the first frame
    void checkPictures();
    // What the first frame does not show, run once it is on the screen.
    void afterFirstFrame();
    // The herbs as packaged, for the check: read after the first frame, or before the grid's first
    // edit or the check's first use if either comes sooner.
    void readPackagedHerbs();
    void deployPictures();
    void makeFirstRowCurrent();
    void clearPicture();
    // The plate of a 图像 value (scale 1) or the one drawn at twice its size (scale 2), decoded;
    // null, with the reason in error, when it cannot be read. A decode begun by startDecoding for
    // the same plate is taken over; none is begun for a plate that is kept.
    QPixmap decodedPlate(const QString &image, int scale, QString *error = nullptr,
                         std::future<Picture> *started = nullptr);
    std::future<Picture> startDecoding(const QString &image, int scale);
    void showGridMenu(const QContextMenuEvent *event); // 加入配伍检查 for the row
    void openLink(const char *setting);
    // The catalogue copied out of the program for this run, beside the window's construction.
    enum class CopyOutcome { Copied, NoFolder, Busy, FolderUnusable, NoSpace, Unwritable };
    CopyOutcome copyCatalogue();
    // Runs a handler; a failure becomes the default error report and the window goes on.
    template <typename Handler> void guarded(Handler &&handler);

    std::unique_ptr<Ui::TForm1> m_ui;
    Environment m_environment;
    app::RuntimeLock m_lock;
    std::future<CopyOutcome> m_copy; // after the lock it takes, and before all that waits for it
    catalogue::CatalogueConnection m_connection;
    std::unique_ptr<catalogue::CatalogueModel> m_model; // after the connection: its query goes first
    QLabel *m_statusText;
    QString m_pictureFolder;           // empty when the pictures could be stored nowhere
    bool m_picturesUnchecked = false;  // the start's check of the folder has not run yet
    bool m_framePainted = false;       // the first frame has been painted
    bool m_herbsUnread = false;        // the listing is up and the check's herbs are still to read
    bool m_searchIsDefault = false;    // set when the search box first has the focus, never cleared
    std::optional<qint64> m_shownHerb; // 编号 of the herb whose picture Image2 shows
    QString m_shownImage;              // and its 图像, which names its picture files
    // The plates shown last, decoded: a herb clicked again is not decoded again, and a long
    // session keeps no more than two megabytes of them (a large plate and a few plain ones).
    QCache<QString, QPixmap> m_plates{2 * 1024 * 1024};
    QThreadPool m_decoder;                // decodes a clicked herb's plate while its description is laid out
    PlateViewer *m_plateViewer = nullptr; // made on first use, then kept: it remembers its size
    std::optional<catalogue::PrescriptionHerbs> m_packagedHerbs; // until the check is made
    PrescriptionWindow *m_prescription = nullptr;
    std::unique_ptr<ReaderWindow> m_reader; // a window of its own, not above this one
    QMenu *m_gridMenu;
    qint64 m_menuHerb = 0; // 编号 of the row the grid's menu was opened on
};

} // namespace qorvanel::ui
