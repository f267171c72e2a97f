#include "Unit1.h"

#include "AccessibleInterfaces.h"
#include "Application.h"
#include "BuildSettings.h"
#include "MainWindowFiles.h"
#include "PrescriptionWindow.h"
#include "ReaderWindow.h"
#include "RuntimeFolder.h"
#include "SongFont.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QWheelEvent>

#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace qorvanel::ui {

const QString StartupErrorMessage = QStringLiteral("程序发生未知错误,请联系客服！");

namespace {

const QString DatabaseFileName = QStringLiteral("_yj.dll");
constexpr int ColumnWidth = 100;

// The grid's record indicator: a narrow column that marks the current row with ▶.
class RecordIndicator : public QHeaderView
{
public:
    explicit RecordIndicator(QTableView *grid)
        : QHeaderView(Qt::Vertical, grid)
        , m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(14);
    }

    // The width is fixed, so the grid needs no hint from the rows' numbers: QHeaderView's own
    // measures two hundred of them through the style sheet at every new result set.
    [[nodiscard]] QSize sizeHint() const override { return {maximumWidth(), defaultSectionSize()}; }

protected:
    // QHeaderView paints again the sections of the row the current index leaves and of the row it
    // enters, which moves the ▶; nothing else of the column is painted for it.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        if (m_grid->currentIndex().isValid() && m_grid->currentIndex().row() == logicalIndex) {
            painter->drawText(rect, Qt::AlignCenter, QStringLiteral("▶"));
        }
    }

private:
    QTableView *m_grid;
};

// Qt SQL's connections are process-wide, and tests run several windows side by side.
QString connectionNameFor(const TForm1 *window)
{
    return QStringLiteral("ADOConnection1-%1").arg(reinterpret_cast<quintptr>(window), 0, 16);
}

} // namespace

Environment Environment::system()
{
    return {QCoreApplication::applicationDirPath() + u'/', app::TempFolder(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/', app::showPlainMessage,
            ::geteuid()};
}

TForm1::TForm1(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TForm1>())
    , m_environment(std::move(environment))
    , m_lock(temporaryDatabasePath() + QStringLiteral(".lock"))
    , m_copy(std::async(std::launch::async, [this] { return copyCatalogue(); }))
    , m_connection(connectionNameFor(this), QByteArray(settings::DecipherKey))
    , m_model(std::make_unique<catalogue::CatalogueModel>(m_connection))
    , m_statusText(new QLabel(this))
    , m_gridMenu(new QMenu(this))
{
    // The window's largest picture, decoded while the form is built.
    auto banner = std::async(std::launch::async, [] { return resourcePng(QStringLiteral(":/ui/banner.png")); });
    installAccessibleInterfaces();
    // Before the children exist: new flags re-polish every child through the style sheet.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    m_ui->setupUi(this);
    setFixedSize(619, 627);
    m_ui->Image1->setPixmap(QPixmap::fromImage(banner.get()));
    m_ui->Image1->setCursor(Qt::PointingHandCursor);
    // The layout is in pixels: the Song face at 13 px, the grid's cells at 16 px.
    setFont(songFont(13));
    m_ui->DBGrid1->setFont(songFont(16));
    m_ui->RichEdit1->setFont(songFont(13));
    m_ui->Label3->setText(QStringLiteral("官方网站：Mendrava ") +
                          QUrl(QString::fromLatin1(settings::HomePageUrl)).host());
    m_ui->Label3->adjustSize(); // labels size themselves to their text, and the host is a build setting
    m_ui->Button_PaiLie->hide();

    // The status bar keeps the desktop's own font; panel 1 is never written.
    m_ui->StatusBar1->setFont(QApplication::font());
    m_statusText->setObjectName(QStringLiteral("StatusBar1Panel0"));
    m_statusText->setFixedWidth(300);
    // No fixed name: a screen reader must read the panel's current text.
    m_statusText->setAccessibleDescription(QStringLiteral("状态栏：信息条数"));
    auto *panel1 = new QLabel(this);
    panel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    panel1->setFixedWidth(150);
    panel1->setAccessibleName(QStringLiteral("状态栏第二栏"));
    m_ui->StatusBar1->addWidget(m_statusText);
    m_ui->StatusBar1->addWidget(panel1);

    auto *grid = m_ui->DBGrid1;
    grid->setVerticalHeader(new RecordIndicator(grid));
    grid->horizontalHeader()->setFont(songFont(13));
    grid->setModel(m_model.get());
    connect(m_model.get(), &catalogue::CatalogueModel::failed, this,
            [this](const QString &text) { m_environment.message(text); });
    // The check applies the herbs as packaged, not as the grid is about to change them.
    connect(m_model.get(), &catalogue::CatalogueModel::aboutToWrite, this, &TForm1::readPackagedHerbs);

    const auto bind = [this](QPushButton *button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(m_ui->Button_Refresh, &TForm1::Button_RefreshClick);
    bind(m_ui->Button_PaiLie, &TForm1::Button_PaiLieClick);
    bind(m_ui->Button_Search, &TForm1::Button_SearchClick);
    bind(m_ui->Button_Copy, &TForm1::Button_CopyClick);
    bind(m_ui->Button_Web, &TForm1::Button_WebClick);
    bind(m_ui->Button_Updata, &TForm1::Button_UpdataClick);
    bind(m_ui->Button_Close, &TForm1::Button_CloseClick);
    // clicked() comes only for a left button released over the cell it was pressed on.
    connect(grid, &QTableView::clicked, this, [this] { guarded([this] { DBGrid1CellClick(); }); });
    grid->installEventFilter(this); // Enter and Space show the current row as a click does
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_ui->searchkeyword->setFocus(Qt::ShortcutFocusReason);
        m_ui->searchkeyword->selectAll();
    });
    // The picture box follows the grid in the tab chain; Qt leaves a widget that takes no focus
    // out of setTabOrder, and the box takes the focus only while it shows a plate.
    m_ui->Image2->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(m_ui->DBGrid1, m_ui->Image2);
    QWidget::setTabOrder(m_ui->Image2, m_ui->Button_Copy);
    m_ui->Image2->setFocusPolicy(Qt::NoFocus);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this), &QShortcut::activated, this,
            [this] { prescription().open(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this), &QShortcut::activated, this, [this] {
        const QModelIndex current = m_ui->DBGrid1->currentIndex();
        openReadingRoom(current.isValid() ? m_model->fieldText(current.row(), catalogue::Number).toLongLong() : 0);
    });
    m_gridMenu->setObjectName(QStringLiteral("GridMenu"));
    m_gridMenu->setAccessibleName(QStringLiteral("中药菜单"));
    // The shortcuts are shown here, where a user looks for what a row offers; each item acts on the
    // row the menu was opened for.
    m_gridMenu->addAction(QStringLiteral("加入配伍检查"), this, [this] {
        prescription().addHerb(m_menuHerb);
        prescription().open();
    });
    QAction *reading =
        m_gridMenu->addAction(QStringLiteral("在图鉴中查看"), this, [this] { openReadingRoom(m_menuHerb); });
    reading->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    reading->setShortcutContext(Qt::WidgetShortcut);
    QAction *check = m_gridMenu->addAction(QStringLiteral("打开配伍检查"), this, [this] { prescription().open(); });
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    check->setShortcutContext(Qt::WidgetShortcut);
    m_ui->DBGrid1->setToolTip(
        QStringLiteral("右键、菜单键或 Shift+F10：在图鉴中查看（Ctrl+B）、加入配伍检查（Ctrl+K 打开）"));
    m_ui->Image2->setToolTip(QStringLiteral("单击查看整幅图版；Ctrl+B 打开中药图鉴"));
    // An edit in the grid shows in an open check at once.
    connect(m_model.get(), &catalogue::CatalogueModel::dataChanged, this, [this] {
        if (m_prescription != nullptr && m_prescription->isVisible()) {
            m_prescription->recheck();
        }
        if (m_reader != nullptr) {
            guarded([this] { m_reader->reloadCatalogue(); });
        }
    });
    for (QWidget *watched : {static_cast<QWidget *>(m_ui->searchkeyword), static_cast<QWidget *>(m_ui->Image1),
                             static_cast<QWidget *>(m_ui->Image2), static_cast<QWidget *>(m_ui->Label3)}) {
        watched->installEventFilter(this);
    }

    FormCreate();
}

TForm1::~TForm1()
{
    FormClose();
}

QString TForm1::temporaryDatabasePath() const
{
    return m_environment.tempFolder + DatabaseFileName;
}

QString TForm1::pictureFolder() const
{
    return m_pictureFolder;
}

template <typename Handler> void TForm1::guarded(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        m_environment.message(app::currentFailureText());
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm1::Button_RefreshClick()
{
    m_model->load();
    makeFirstRowCurrent();
    Button_PaiLieClick();
    m_statusText->setText(QStringLiteral("共%1条信息").arg(m_model->rowCount()));
}

void TForm1::Button_PaiLieClick()
{
    auto *grid = m_ui->DBGrid1;
    grid->setColumnHidden(catalogue::Number, true);
    grid->setColumnHidden(catalogue::Image, true);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        grid->setColumnWidth(column, ColumnWidth);
    }
}

void TForm1::makeFirstRowCurrent()
{
    if (m_model->rowCount() > 0) {
        m_ui->DBGrid1->setCurrentIndex(m_model->index(0, catalogue::Name));
    }
}

void TForm1::showGridMenu(const QContextMenuEvent *event)
{
    auto *grid = m_ui->DBGrid1;
    // From the keyboard the menu is for the current row, from the mouse for the row under it.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = keyboard ? grid->currentIndex() : grid->indexAt(event->pos());
    if (!index.isValid()) {
        return;
    }
    m_menuHerb = m_model->fieldText(index.row(), catalogue::Number).toLongLong();
    m_gridMenu->popup(keyboard ? grid->viewport()->mapToGlobal(grid->visualRect(index).center()) : event->globalPos());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && (watched == m_ui->DBGrid1 || watched == m_ui->DBGrid1->viewport())) {
        showGridMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    if (watched == m_ui->DBGrid1->viewport() && event->type() == QEvent::Wheel) {
        return GridWheelWndProc(static_cast<QWheelEvent *>(event));
    }
    if (watched == m_ui->DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            // The desktop's other key for a context menu, besides the Menu key.
            const QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            showGridMenu(&menu);
            return true;
        }
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (opens && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (m_ui->DBGrid1->currentIndex().isValid()) {
                guarded([this] { DBGrid1CellClick(); });
            }
            return true; // the grid uses Enter itself: it does not press 搜索
        }
    }
    const auto leftRelease = [event] {
        return event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    };
    if (watched == m_ui->searchkeyword) {
        // Qt gives the focus on the press, before the click's release empties the box.
        if (event->type() == QEvent::FocusIn) {
            searchkeywordEnter();
        } else if (leftRelease()) {
            searchkeywordClick();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            searchkeywordDblClick();
        }
    } else if (watched == m_ui->Image1 && leftRelease()) {
        Image1Click();
    } else if (watched == m_ui->Image2 && leftRelease()) {
        guarded([this] { Image2Click(); });
    } else if (watched == m_ui->Image2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (opens && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            guarded([this] { Image2Click(); });
            return true; // Enter here opens the plate; it does not press 搜索
        }
    } else if (watched == m_ui->Label3 && leftRelease()) {
        Label3Click();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Return reaches the window only when the control with the focus does not use it itself.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click(); // as on the desktop: Enter presses the button that has the focus
            return;
        }
        if (m_searchIsDefault) {
            m_ui->Button_Search->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::GridWheelWndProc(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) {
        return false; // the horizontal wheel keeps the grid's own scrolling
    }
    guarded([&] {
        if (!m_model->isOpen()) {
            throw std::runtime_error("数据集没有打开，无法移动记录");
        }
        auto *grid = m_ui->DBGrid1;
        const QModelIndex current = grid->currentIndex();
        if (!current.isValid()) {
            return;
        }
        // Towards the user (below zero) is the next record; zero and above the previous one.
        const int row = current.row() + (delta.y() < 0 ? 1 : -1);
        if (row >= 0 && row < m_model->rowCount()) {
            grid->setCurrentIndex(m_model->index(row, current.column()));
        }
    });
    return true;
}

void TForm1::Button_SearchClick()
{
    const QString keyword = m_ui->searchkeyword->text();
    if (keyword.isEmpty()) {
        m_environment.message(QStringLiteral("请输入搜索关键词！"));
        return;
    }
    m_model->search(keyword);
    m_statusText->setText(QStringLiteral("关于") + keyword + QStringLiteral("的信息,共搜索到") +
                          QString::number(m_model->rowCount()) + QStringLiteral("条"));
    if (m_model->rowCount() == 0) {
        m_environment.message(QStringLiteral("对不起没有找到相关信息！请重新输入关键词"));
        m_model->load();
    }
    makeFirstRowCurrent();
    Button_PaiLieClick();
}

ReaderWindow &TForm1::readingRoom()
{
    if (m_reader == nullptr) {
        ReaderHooks hooks{[this](qint64 herb) {
                              prescription().addHerb(herb);
                              prescription().open();
                          },
                          [this] { prescription().open(); }};
        // No picture folder: the pages show no plates.
        const QString pictures = m_pictureFolder.isEmpty() ? QString() : m_pictureFolder + u'/';
        m_reader = std::make_unique<ReaderWindow>(m_connection, pictures, std::move(hooks));
    }
    return *m_reader;
}

void TForm1::openReadingRoom(qint64 herb)
{
    guarded([&] {
        ReaderWindow &reader = readingRoom();
        reader.open();
        if (herb != 0) {
            reader.openHerb(herb);
        }
    });
}

PrescriptionWindow &TForm1::prescription()
{
    if (m_prescription == nullptr) {
        readPackagedHerbs();
        // A start that failed before the listing has read nothing: the check reads what it can now.
        catalogue::PrescriptionHerbs herbs =
            m_packagedHerbs ? std::move(*m_packagedHerbs) : catalogue::readPrescriptionHerbs(m_connection);
        m_packagedHerbs.reset();
        m_prescription = new PrescriptionWindow(m_connection, std::move(herbs), this);
    }
    return *m_prescription;
}

void TForm1::Button_CopyClick()
{
    QTextEdit *description = m_ui->RichEdit1;
    if (description->toPlainText().isEmpty()) {
        m_environment.message(QStringLiteral("请选择一条信息再复制！"));
        return;
    }
    description->selectAll();
    description->copy();
    m_environment.message(QStringLiteral("该信息已经拷贝到剪切板."));
}

void TForm1::openLink(const char *setting)
{
    // Plain concatenation, as the maker's pages expect; the browser's answer is not examined.
    QDesktopServices::openUrl(
        QUrl(QString::fromLatin1(setting) + QStringLiteral("/?v=Tavrilon") + m_ui->Edit_SoftVer->text()));
}

void TForm1::Button_WebClick()
{
    openLink(settings::HomePageUrl);
}

void TForm1::Image1Click()
{
    openLink(settings::HomePageUrl);
}

void TForm1::Label3Click()
{
    openLink(settings::HomePageUrl);
}

void TForm1::Button_UpdataClick()
{
    openLink(settings::UpdatePageUrl);
}

void TForm1::Button_CloseClick()
{
    close();
}

void TForm1::searchkeywordClick()
{
    m_ui->searchkeyword->clear();
}

void TForm1::searchkeywordDblClick()
{
    m_ui->searchkeyword->clear();
}

void TForm1::searchkeywordEnter()
{
    m_searchIsDefault = true;
}

} // namespace qorvanel::ui
