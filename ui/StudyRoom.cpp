/*
 * Adds study to the reader window: a page that compares herbs, a self-test, a progress page and a
 * star that marks the herb in view as a favourite. The store and the dialogs are shared with
 * StudyLists, which also looks up the current, shown and selected herbs for the commands here. The
 * pages report by signals, and the handlers connected in the constructor do the work. StudyLists
 * must exist before a command runs or the star is refreshed, since both go through it.
 */
#include "StudyRoom.h"

#include "ComparisonPage.h"
#include "ListText.h"
#include "Monograph.h"
#include "MonographView.h"
#include "ReaderBrowsePanel.h"
#include "ReaderListPanel.h"
#include "ReaderWindow.h"
#include "SelfTest.h"
#include "SelfTestPage.h"
#include "StudyLists.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <stdexcept>

namespace qorvanel::ui {

StudyRoom::StudyRoom(ReaderWindow &window, catalogue::CatalogueConnection &connection)
    : QObject(&window)
    , m_window(window)
    , m_connection(connection)
    , m_dialogs(StudyDialogs::desktop(&window))
{
    m_comparison = new ComparisonPage(
        [this](const study::StudyHerb &herb, int width) { return plate(herb, width, false); }, &window);
    // Made with no parent, because SelfTestPage takes it over as a child.
    m_answerPage = new MonographView(window.library(), window.linker(), window.pictureFolder(), nullptr);
    m_answerPage->setObjectName(QStringLiteral("SelfTestAnswerPage"));
    m_answerPage->setAccessibleName(QStringLiteral("答案所在的药材页"));
    // The cards show the drawing alone: the plate writes the herb's name beside it.
    m_selfTest = new SelfTestPage([this](const study::StudyHerb &herb, int width) { return plate(herb, width, true); },
                                  m_answerPage, &window);
    m_progress = new QTextBrowser(&window);
    m_progress->setObjectName(QStringLiteral("StudyProgressPage"));
    m_progress->setAccessibleName(QStringLiteral("学习进度"));
    for (QWidget *page : {static_cast<QWidget *>(m_comparison), static_cast<QWidget *>(m_selfTest),
                          static_cast<QWidget *>(m_progress)}) {
        window.addPage(page);
    }
    m_lists = new StudyLists(window, connection, m_store, m_dialogs, this);
    const auto told = [this](const QString &text) { m_lists->told(text); };
    connect(m_comparison, &ComparisonPage::message, this, told);
    connect(m_comparison, &ComparisonPage::groupChosen, this,
            [this](const study::ConfusableGroup &group) { m_comparison->setHerbs(m_lists->herbsNamed(group.herbs)); });
    connect(m_comparison, &ComparisonPage::herbRequested, this, [this, told](const QString &text) {
        try {
            // The typed text is resolved like an entry of an imported list; the name found is then
            // turned into the library's herb.
            const study::ResolvedNames found = study::resolveNames(m_connection, {text});
            if (found.herbs.isEmpty()) {
                told(QStringLiteral("未找到药材“%1”。").arg(text));
            } else {
                m_comparison->addHerb(m_lists->herbsNamed(found.herbs).value(0));
            }
        } catch (const std::runtime_error &error) {
            told(QString::fromUtf8(error.what()));
        }
    });
    connect(m_comparison, &ComparisonPage::pdfRequested, this, [this, told] {
        QString path = m_dialogs.saveFile(QStringLiteral("对比存为 PDF"), QStringLiteral("对比.pdf"));
        if (path.isEmpty()) {
            return;
        }
        // A name typed without the ending gets it: “对比” becomes “对比.pdf”, while “A.PDF” is left as
        // it is.
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            path += QStringLiteral(".pdf");
        }
        if (!comparisonPdf(path)) {
            told(QStringLiteral("无法存为 PDF：%1").arg(path));
        }
    });
    connect(m_comparison, &ComparisonPage::printRequested, this, [this, told] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, &m_window);
        dialog.setWindowTitle(QStringLiteral("打印对比"));
        if (dialog.exec() == QDialog::Accepted && !m_comparison->printOn(printer)) {
            told(QStringLiteral("对比需要二至四味药，请重新选择。"));
        }
    });
    connect(m_selfTest, &SelfTestPage::answerShown, this, [this](qint64 number) {
        if (const int index = m_window.library().indexOf(number); index >= 0) {
            m_answerPage->showHerb(index);
        }
    });
    connect(m_selfTest, &SelfTestPage::roundFinished, this, [this] {
        m_lists->refreshTree();
        // The next round follows at once over the same herbs. After a failed start the set is
        // empty, so no new round begins.
        if (!m_testHerbs.isEmpty()) {
            runSelfTest();
        }
    });

    // A child of the page widget and not of its scrolled contents, so the star keeps its place
    // while the text moves.
    m_star = new QToolButton(window.page());
    m_star->setObjectName(QStringLiteral("FavouriteStar"));
    m_star->setCheckable(true);
    m_star->setAutoRaise(true);
    m_star->setToolTip(QStringLiteral("收藏（Ctrl+D）"));
    m_star->setFocusPolicy(Qt::TabFocus);
    // clicked comes from the user's action and not from setChecked, so refreshStar can set the
    // mark without changing the store again.
    connect(m_star, &QToolButton::clicked, this, &StudyRoom::toggleFavourite);
    m_page = window.page();
    m_page->installEventFilter(this);
    connect(&window, &ReaderWindow::herbShown, this, &StudyRoom::refreshStar);

    connect(m_lists, &StudyLists::favouritesChanged, this, &StudyRoom::refreshStar);
    makeCommands();
    // refreshStar reads the herb through m_lists, renames the favourite command and places the
    // star on m_page, so all three must be ready by now.
    refreshStar();
    placeStar();
    // A damaged store was moved aside at opening: said once, in one line, and the program goes on.
    try {
        if (const QString notice = m_store.notice(); !notice.isEmpty()) {
            std::fprintf(stderr, "qorvanel: %s\n", qPrintable(notice));
            window.statusBar()->showMessage(notice);
        }
    } catch (const std::runtime_error &error) {
        std::fprintf(stderr, "qorvanel: %s\n", error.what());
        window.statusBar()->showMessage(QString::fromUtf8(error.what()));
    }
}

StudyRoom::~StudyRoom() = default;

void StudyRoom::makeCommands()
{
    const QString menu = QStringLiteral("学习(&S)");
    const auto add = [&](const char *id, const QString &text, const QKeySequence &key, bool toolbar,
                         void (StudyRoom::*slot)()) {
        connect(m_window.addCommand(QString::fromLatin1(id), text, key, menu, toolbar), &QAction::triggered, this,
                slot);
    };
    add("favourite", QStringLiteral("收藏"), QKeySequence(Qt::CTRL | Qt::Key_D), false, &StudyRoom::toggleFavourite);
    add("compare", QStringLiteral("对比"), QKeySequence(Qt::CTRL | Qt::Key_E), true, &StudyRoom::compare);
    add("selfTest", QStringLiteral("识药自测"), QKeySequence(Qt::CTRL | Qt::Key_T), true, &StudyRoom::startSelfTest);
    add("progress", QStringLiteral("学习进度"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), false,
        &StudyRoom::showProgress);
}

QPixmap StudyRoom::plate(const study::StudyHerb &herb, int width, bool drawingOnly) const
{
    QImage image = reader::plateImage(m_window.pictureFolder(), herb.image);
    if (image.isNull()) {
        // A picture that cannot be read gives a grey field, so the caller still has something to
        // show: width 400 gives 400 by 300.
        QPixmap blank(width, width * 3 / 4);
        blank.fill(Qt::lightGray);
        return blank;
    }
    if (drawingOnly) {
        // The plate's own size, at scale 1, tells how far the picture read is drawn larger.
        const QSize plain =
            QImageReader(m_window.pictureFolder() + QStringLiteral("pic") + herb.image + QStringLiteral(".jpg")).size();
        // plateFigure works in the plate's own pixels. If the file is 800 wide and the image read
        // is 1600, scale is 2: the figure is found as if the image were 800 wide, and its
        // rectangle is doubled for the cut. Without a readable size the scale is taken as 1.
        const double scale = plain.isValid() ? double(image.width()) / plain.width() : 1.0;
        const QRectF figure = study::plateFigure(QSizeF(image.size()) / scale);
        image = image.copy(QRectF(figure.topLeft() * scale, figure.size() * scale).toRect());
    }
    const qreal ratio = m_window.devicePixelRatioF();
    // Scaled to physical pixels and then marked with the ratio, the picture is sharp on a dense
    // screen and keeps its layout size. Width 400 at ratio 1.5 gives a box of 600 by 600; an image
    // of 800 by 600 becomes 600 by 450 and is laid out as 400 by 300.
    const QSize target = image.size().scaled(QSize(int(width * ratio), int(width * ratio)), Qt::KeepAspectRatio);
    QPixmap pixmap = QPixmap::fromImage(image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void StudyRoom::refreshStar()
{
    const std::optional<study::StudyHerb> herb = m_lists->currentHerb();
    bool favourite = false;
    if (herb) {
        try {
            favourite = m_store.isFavourite(herb->name);
        } catch (const std::runtime_error &) {
            // Told when the store was opened; the star shows the herb as not kept.
        }
    }
    m_star->setChecked(favourite);
    m_star->setText(favourite ? QStringLiteral("★ 已收藏") : QStringLiteral("☆ 收藏"));
    m_star->setAccessibleName(favourite ? QStringLiteral("已收藏，按下取消收藏") : QStringLiteral("收藏本药"));
    m_star->setEnabled(herb.has_value());
    m_window.command(QStringLiteral("favourite"))
        ->setText(favourite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    // The two texts differ in width, so the star is placed again once its text is set.
    placeStar();
}

void StudyRoom::placeStar()
{
    // Top right of the page, clear of its scroll bar.
    m_star->adjustSize();
    // A hidden scroll bar takes no room. On a page 800 wide, with a star of 80 and a bar of 16,
    // the star goes to 800 - 80 - 16 - 8 = 696. Its width counts here, so adjustSize has to come
    // first.
    const int bar = m_page->verticalScrollBar()->isVisible() ? m_page->verticalScrollBar()->width() : 0;
    m_star->move(m_page->width() - m_star->width() - bar - 8, 6);
    m_star->raise();
}

bool StudyRoom::eventFilter(QObject *watched, QEvent *event)
{
    // The page is watched through a pointer of its own: it is also resized while the window is being
    // destroyed, when the window can no longer be asked for it.
    if (watched == m_page && event->type() == QEvent::Resize) {
        placeStar();
    }
    // The resize is only watched: the base returns false, so the page still handles it.
    return QObject::eventFilter(watched, event);
}

void StudyRoom::toggleFavourite()
{
    const std::optional<study::StudyHerb> herb = m_lists->currentHerb();
    if (!herb) {
        return;
    }
    // Reading the mark and flipping it share one change(), so a failure of either is told in the
    // same way.
    m_lists->change([&] { m_store.setFavourite(herb->name, !m_store.isFavourite(herb->name)); });
    // A click has already flipped the button's own check mark, so it is set again from the store,
    // and the message that follows goes by it.
    refreshStar();
    m_window.statusBar()->showMessage(m_star->isChecked() ? QStringLiteral("已收藏%1。").arg(herb->name)
                                                          : QStringLiteral("已取消收藏%1。").arg(herb->name),
                                      4000);
    // Only the favourites in view need filling again. For a catalogue list shownListId gives
    // nothing, which does not equal 0, so that list is left alone.
    if (m_lists->shownListId() == qint64(0)) {
        m_lists->showList(0);
    }
}

void StudyRoom::compare()
{
    const QList<study::StudyHerb> selected = m_lists->selectedHerbs();
    // Two to four chosen rows replace the herbs being compared. With one or none chosen, the
    // current page's herb joins those already there, so a comparison can be gathered page by page.
    if (selected.size() >= 2) {
        if (selected.size() > 4) {
            m_lists->told(QStringLiteral("对比需要二至四味药，请重新选择。"));
            return;
        }
        m_comparison->setHerbs(selected);
    } else if (const std::optional<study::StudyHerb> herb = m_lists->currentHerb()) {
        // Herbs are matched by number, so asking again from the same page does not add its herb
        // twice.
        bool shown = false;
        for (const study::StudyHerb &other : m_comparison->herbs()) {
            shown = shown || other.number == herb->number;
        }
        if (!shown) {
            m_comparison->addHerb(*herb);
        }
    }
    m_window.showPage(m_comparison);
    m_window.setWindowTitle(QStringLiteral("对比 - 中药图鉴"));
    m_comparison->addBox()->setFocus();
}

// Page size, margins and resolution are set before printOn paints, as they fix the area it gets.
// A4 in landscape is 297 by 210 mm; margins of 15 mm leave 267 by 180 mm, about 3150 by 2130 dots
// at 300 to the inch.
bool StudyRoom::comparisonPdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("对比"));
    writer.setCreator(QStringLiteral("Qorvanel 中药图鉴"));
    return m_comparison->printOn(writer);
}

void StudyRoom::startSelfTest()
{
    // The herbs and the title are kept from this moment, so later rounds go on with the same set
    // even when the window has moved to another list.
    m_testHerbs = m_lists->shownHerbs();
    m_testTitle = m_window.listTitle(m_window.currentList());
    runSelfTest();
}

// Serves both the command and the round that follows a finished one. A new SelfTest is made each
// time and handed over to the page, which owns it from then on.
void StudyRoom::runSelfTest()
{
    try {
        auto test =
            std::make_unique<study::SelfTest>(m_testHerbs, study::studyHerbs(m_window.library()), m_store, m_clock);
        QStringList names;
        for (const study::StudyHerb &herb : std::as_const(m_testHerbs)) {
            names << herb.name;
        }
        // The page calls this function after runSelfTest has returned, so names is captured by
        // copy and the function catches its own errors. Progress and date are read at each call,
        // so the line follows the latest answers and a change of day.
        m_selfTest->start(m_testTitle, std::move(test), [this, names] {
            try {
                return study::summaryText(study::summarise(names, m_store.allProgress(), m_clock()));
            } catch (const std::runtime_error &error) {
                return QString::fromUtf8(error.what());
            }
        });
    } catch (const std::runtime_error &error) {
        // Emptied so that roundFinished does not try this set again. The page in view stays,
        // because showPage comes only after the try block.
        m_testHerbs.clear();
        m_lists->told(QString::fromUtf8(error.what()));
        return;
    }
    m_window.showPage(m_selfTest);
    m_window.setWindowTitle(QStringLiteral("识药自测 - 中药图鉴"));
    m_selfTest->setFocus();
}

void StudyRoom::showProgress()
{
    try {
        // Progress and date are read once, so the lists and chapters are counted from the same
        // state. A herb kept in two lists counts in both.
        const QHash<QString, study::HerbProgress> progress = m_store.allProgress();
        const QDate today = m_clock();
        QList<study::NamedProgress> lists{
            {StudyLists::FavouritesTitle, study::summarise(m_store.favourites(), progress, today)}};
        for (const study::StudyList &list : m_store.lists()) {
            lists << study::NamedProgress{list.name, study::summarise(m_store.listHerbs(list.id), progress, today)};
        }
        // The page is text made at this moment; later answers do not alter it until the command is
        // run again.
        m_progress->setHtml(study::progressHtml(
            lists, study::progressByChapter(study::studyHerbs(m_window.library()), progress, today)));
    } catch (const std::runtime_error &error) {
        m_lists->told(QString::fromUtf8(error.what()));
        return;
    }
    m_window.showPage(m_progress);
    m_window.setWindowTitle(QStringLiteral("学习进度 - 中药图鉴"));
    m_progress->setFocus();
}

} // namespace qorvanel::ui
