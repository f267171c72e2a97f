// The reading room driven as a person would: opened from the main window by Ctrl+B and by the
// grid's menu at the right herb, used from the keyboard alone, zoomed, printed to PDF and read back,
// and found again as it was left after a restart.
#include "HerbListModel.h"
#include "MonographView.h"
#include "PlateViewer.h"
#include "PrescriptionWindow.h"
#include "ReaderBrowsePanel.h"
#include "ReaderListPanel.h"
#include "ReaderLook.h"
#include "ReaderState.h"
#include "ReaderWindow.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

// A program of poppler-utils on a file; its output, or a null string when it cannot run.
QString poppler(const QString &program, const QStringList &arguments)
{
    // Up to a minute is allowed. A program that cannot start, runs too long or exits with an error
    // gives the null string, which then fails the caller's checks on the text.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestReaderWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Takes the main window down after each test, before the next init() removes the state file.
    void cleanup() { m_fixture.reset(); }
    void ctrlBOpensAtTheCurrentRow();
    void gridMenuOpensAtTheRow_data();
    void gridMenuOpensAtTheRow();
    void openedAgainIsRaisedNotMade();
    void keyboardOnly();
    void searchAsYouTypeMarksTheMatch();
    void linksAndPrescription();
    void mouseButtonsGoBackAndForward();
    void zoom();
    void plateOpensTheViewer();
    void chapterAsPdf();
    void keptAcrossARestart();
    void damagedStateIsReplaced();
    void gridEditIsRead();
    void ctrlWheelInTheMainWindowIsNotTaken();
    void everyPartHasAName();
    void desktopTextScale_data();
    void desktopTextScale();

private:
    // Asks the current fixture each time, so it stays right when a test replaces the fixture. A
    // reference kept from before would dangle.
    [[nodiscard]] ui::ReaderWindow &reader() const { return m_fixture->window().readingRoom(); }
    // Column 0 of the grid holds the herb's number and column 2 its name. Tests take numbers from
    // here and so do not depend on the order of the data.
    [[nodiscard]] qint64 rowNumber(int row) const
    {
        return m_fixture->grid()->model()->index(row, 0).data().toLongLong();
    }
    void openByKeyboard();
    void typeInSearch(const QString &text) const;
    [[nodiscard]] QString pageHerb() const;
    // Declared before the fixture and therefore destroyed after it, so the folder outlives the
    // windows that write to it.
    QTemporaryDir m_dataHome;
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestReaderWindow::initTestCase()
{
    testsupport::prepareApplication();
    // The state the reading room keeps goes to a folder of this run's own: Qt's test folders are
    // shared by every test program of the user.
    QVERIFY(m_dataHome.isValid());
    // Set before any test asks for readerStatePath(), since QStandardPaths takes the data folder
    // from this variable on Linux.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
}

void TestReaderWindow::init()
{
    // The order matters: the old state goes before a window exists that could read it, and the
    // clipboard is emptied so that a later check cannot find text from an earlier test.
    QFile::remove(reader::readerStatePath());
    QApplication::clipboard()->clear();
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    m_fixture->window().activateWindow();
    // Shortcuts go to the active window, so the tests may not press keys before this one is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
}

void TestReaderWindow::openByKeyboard()
{
    QTest::keyClick(&m_fixture->window(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(reader().isVisible());
    // Later keys are meant for the reading room, so this waits until it has taken over from the
    // main window.
    QVERIFY(QTest::qWaitForWindowActive(&reader()));
}

void TestReaderWindow::typeInSearch(const QString &text) const
{
    // The text is inserted at the cursor and does not replace what is there. Two calls with "孕妇"
    // and " 有毒" leave "孕妇 有毒" in the box.
    QLineEdit *box = reader().listPanel()->searchBox();
    // Chinese cannot go through keyClicks; it comes as an input method's commit would.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
}

QString TestReaderWindow::pageHerb() const
{
    // With no herb open the result is an empty name, so a comparison fails with a message and
    // nothing is dereferenced.
    const reader::Herb *herb = reader().library().herb(reader().currentHerb());
    return herb == nullptr ? QString() : herb->name();
}

void TestReaderWindow::ctrlBOpensAtTheCurrentRow()
{
    // Nothing of the reading room exists, nor is anything of it written, before it is opened.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // topLevelWidgets() lists hidden windows too, so a reading room built early but not shown
    // would also be found.
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget *w) { return qobject_cast<const ui::ReaderWindow *>(w) != nullptr; }));
    QVERIFY(!QFile::exists(reader::readerStatePath()));
    m_fixture->grid()->setFocus();
    m_fixture->grid()->setCurrentIndex(m_fixture->grid()->model()->index(4, 2));
    openByKeyboard();
    // The current cell is in column 2, but the herb is known by the number in column 0 of the same
    // row.
    QCOMPARE(reader().currentHerb(), rowNumber(4));
    QCOMPARE(reader().windowTitle(),
             m_fixture->grid()->model()->index(4, 2).data().toString() + QStringLiteral(" - 中药图鉴"));
    QVERIFY(reader().page()->toPlainText().contains(QStringLiteral("拉丁语")));
    QVERIFY(reader().page()->toPlainText().contains(QStringLiteral("性状")));
    // Resizable, unlike the main window.
    QVERIFY(reader().minimumSize() != reader().maximumSize());
}

void TestReaderWindow::gridMenuOpensAtTheRow_data()
{
    QTest::addColumn<bool>("shiftF10");
    QTest::newRow("right button") << false;
    QTest::newRow("Shift+F10") << true;
}

void TestReaderWindow::gridMenuOpensAtTheRow()
{
    QFETCH(bool, shiftF10);
    QTableView *grid = m_fixture->grid();
    const QModelIndex row = grid->model()->index(3, 2);
    // The key acts on the current row, so that is set first. The mouse event brings its own
    // position and the current row is left alone, so the menu has to find the row from the point.
    if (shiftF10) {
        grid->setFocus();
        grid->setCurrentIndex(row);
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        const QPoint at = grid->visualRect(row).center();
        // The event needs both points: the one in the viewport finds the row, the global one
        // places the menu on the screen.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menuEvent);
    }
    auto *menu = m_fixture->window().findChild<QMenu *>(QStringLiteral("GridMenu"));
    QTRY_VERIFY(menu->isVisible());
    QStringList items;
    for (const QAction *action : menu->actions()) {
        // Text and shortcut are joined, so one comparison checks that the entry exists and shows
        // the right key.
        items << action->text() + u' ' + action->shortcut().toString();
    }
    QVERIFY2(items.contains(QStringLiteral("在图鉴中查看 Ctrl+B")), qPrintable(items.join(u',')));
    QVERIFY2(items.contains(QStringLiteral("打开配伍检查 Ctrl+K")), qPrintable(items.join(u',')));
    // Two Downs and Return have to land on the reading room's entry, so this depends on its place
    // in the menu. An entry added above it would need another Down.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(reader().isVisible());
    QCOMPARE(reader().currentHerb(), rowNumber(3));
}

void TestReaderWindow::openedAgainIsRaisedNotMade()
{
    openByKeyboard();
    // The address is kept across close(), so closing may hide the window but must not delete it.
    ui::ReaderWindow *first = &reader();
    first->close();
    // Ctrl+B belongs to the main window here, which has to be active again before the key is
    // pressed.
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    QTest::keyClick(&m_fixture->window(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(&reader(), first);
    QVERIFY(first->isVisible());
}

void TestReaderWindow::keyboardOnly()
{
    openByKeyboard();
    // Ctrl+F, then pinyin: the best match first, Enter opens it.
    QTest::keyClick(&reader(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit *box = reader().listPanel()->searchBox();
    // Focus may arrive after the shortcut has been handled, and keys typed before that would test
    // nothing, so the test waits for it.
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("renshen"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(pageHerb(), QStringLiteral("人参"));
    // "/" from the list goes back to the box; Down goes into the list, where Enter opens a row.
    QTreeView *list = reader().listPanel()->list();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Slash);
    QTRY_VERIFY(box->hasFocus());
    // The box still holds "renshen"; without clearing it the new letters would be added to that.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("dg"));
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    // The name is read before Enter, so the page is compared with the row that was highlighted
    // when the key was pressed.
    const QString second = list->currentIndex().siblingAtColumn(0).data().toString();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(pageHerb(), second);
    // Back over the search to the first herb, and forward again.
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    // By now the history ends with the search "renshen", 人参, the search "dg" and the second herb.
    // Three Backs visit the first three of these in reverse, and three Forwards return to the end.
    QCOMPARE(reader().currentList().keyword, QStringLiteral("dg"));
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(pageHerb(), QStringLiteral("人参"));
    QTest::keyClick(list, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(box->text(), QStringLiteral("renshen"));
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(pageHerb(), second);
    // The newest place is reached again, so there is nothing ahead and the command has to be
    // disabled.
    QVERIFY(!reader().command(QStringLiteral("forward"))->isEnabled());
    // The tree from the keyboard: a chapter's herbs.
    QTreeWidget *tree = reader().browsePanel()->tree();
    tree->setFocus();
    // The label includes the number of herbs, so finding it checks the tree's count as well.
    // Chapters lie below the top level, hence the recursive match.
    const QList<QTreeWidgetItem *> chapter = tree->findItems(QStringLiteral("开窍药（7）"), Qt::MatchRecursive);
    QCOMPARE(chapter.size(), 1);
    tree->setCurrentItem(chapter.first());
    QTest::keyClick(tree, Qt::Key_Return);
    // Seven rows, the same number as in the chapter's label.
    QCOMPARE(reader().listPanel()->model().rowCount(), 7);
    // Esc clears the search, then closes the window.
    box->setFocus();
    // Something is typed first because Esc means two things: with text in the box it clears the
    // text, with an empty box it closes the window.
    QTest::keyClicks(box, QStringLiteral("xx"));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->text().isEmpty());
    QVERIFY(reader().isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!reader().isVisible());
}

void TestReaderWindow::searchAsYouTypeMarksTheMatch()
{
    openByKeyboard();
    typeInSearch(QStringLiteral("孕妇"));
    reader::HerbListModel &model = reader().listPanel()->model();
    // The bound of 150 separates the two searches: one word finds more than that, and adding a
    // second word has to bring the list below it.
    QVERIFY(model.rowCount() > 150);
    const QModelIndex match = model.index(0, reader::HerbListModel::MatchColumn);
    // The point is used as a range, x for the start and y for the length. In a text beginning
    // "禁忌：孕妇" the label takes three characters, so the match would be (3, 2).
    const QPoint marked = match.data(reader::HerbListModel::MatchRole).toPoint();
    QCOMPARE(match.data().toString().mid(marked.x(), marked.y()), QStringLiteral("孕妇"));
    QVERIFY(match.data().toString().startsWith(QStringLiteral("禁忌：")));
    // The leading blank makes this a second search word, which narrows the result of the first.
    typeInSearch(QStringLiteral(" 有毒"));
    QVERIFY(model.rowCount() > 0 && model.rowCount() < 150);
    // One place in the history for the whole search, not one per key.
    const int places = int(reader().history().places().size());
    typeInSearch(QStringLiteral("x"));
    // Each key changes the search in place, so the count from before the "x" has to hold.
    QCOMPARE(int(reader().history().places().size()), places);
    // The main window's search is what it always was.
    m_fixture->search(QStringLiteral("孕妇"));
    // The same word that gives over 150 herbs in the reading room finds none in the main window,
    // so the two searches have to stay separate.
    QVERIFY2(m_fixture->statusText().contains(QStringLiteral("共搜索到0条")), qPrintable(m_fixture->statusText()));
}

void TestReaderWindow::linksAndPrescription()
{
    openByKeyboard();
    reader().search(QStringLiteral("藜芦"));
    // Enter in the box opens the best match without a row being chosen first.
    QTest::keyClick(reader().listPanel()->searchBox(), Qt::Key_Return);
    QCOMPARE(pageHerb(), QStringLiteral("藜芦"));
    // A link of the page opens that herb.
    ui::MonographView *page = reader().page();
    // The link needs a number, so it is looked up by name. The index is used unchecked, which
    // relies on 人参 being in the library.
    const qint64 ginseng = reader().library().herbs()[reader().library().indexOfName(QStringLiteral("人参"))].number;
    // Emitting the signal stands for a click, so the test need not find where the link is drawn.
    emit page->anchorClicked(QUrl(QStringLiteral("herb:%1").arg(ginseng)));
    QCOMPARE(pageHerb(), QStringLiteral("人参"));
    emit page->anchorClicked(QUrl(QStringLiteral("action:prescription")));
    ui::PrescriptionWindow &check = m_fixture->window().prescription();
    QTRY_VERIFY(check.isVisible());
    // Just the herb now on the page is handed over, not 藜芦, which was open before it.
    QCOMPARE(check.herbs(), QList<qint64>{ginseng});
    // Copying the page gives every field as plain text.
    reader().command(QStringLiteral("copyPage"))->trigger();
    const QString copied = QApplication::clipboard()->text();
    // The first label carries its value, so the copy must be of the open herb; the others show
    // that the remaining fields came along.
    for (const char *label : {"中药名：人参", "拉丁语：", "性状：", "功能：", "用法：", "禁忌："}) {
        QVERIFY2(copied.contains(QString::fromUtf8(label)), label);
    }
}

void TestReaderWindow::mouseButtonsGoBackAndForward()
{
    openByKeyboard();
    reader().openHerb(10);
    reader().openHerb(20);
    // In a scroll area the viewport receives the mouse, so the side buttons have to be caught
    // there and not just on the page. A press alone is sent: the move must not wait for the
    // release.
    QWidget *viewport = reader().page()->viewport();
    QTest::mousePress(viewport, Qt::BackButton, {}, viewport->rect().center());
    QCOMPARE(reader().currentHerb(), 10);
    QTest::mousePress(viewport, Qt::ForwardButton, {}, viewport->rect().center());
    QCOMPARE(reader().currentHerb(), 20);
}

void TestReaderWindow::zoom()
{
    openByKeyboard();
    // Measured before any zooming, as the base for the comparisons below.
    const int size = reader().page()->document()->defaultFont().pixelSize();
    // Ctrl+= counts as zooming in as well as Ctrl++, since plus shares a key with the equals sign
    // on many keyboards. One step each gives 2.
    QTest::keyClick(&reader(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(&reader(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(reader().zoom(), 2);
    QVERIFY(reader().page()->document()->defaultFont().pixelSize() > size);
    QVERIFY(reader().listPanel()->list()->font().pixelSize() > size);
    QWidget *viewport = reader().page()->viewport();
    // An angle of 120 is one notch of a usual wheel, and the minus sign turns it towards the user.
    // One notch is one step, so the zoom goes from 2 to 1.
    QWheelEvent wheel(viewport->rect().center(), viewport->mapToGlobal(viewport->rect().center()), {}, {0, -120},
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCOMPARE(reader().zoom(), 1);
    QTest::keyClick(&reader(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(reader().zoom(), 0);
    // Zero has to restore the exact size, so steps must not leave a rounding error behind.
    QCOMPARE(reader().page()->document()->defaultFont().pixelSize(), size);
    // More presses than there are steps below zero, so the zoom has to stop at its lower limit and
    // stay there.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(&reader(), Qt::Key_Minus, Qt::ControlModifier);
    }
    QCOMPARE(reader().zoom(), reader::ReaderState::MinZoom);
}

void TestReaderWindow::plateOpensTheViewer()
{
    openByKeyboard();
    reader().openHerb(rowNumber(0));
    // The name after the colon is made up; the real image name is used further down to look up the
    // plate.
    emit reader().page()->anchorClicked(QUrl(QStringLiteral("plate:x")));
    // The viewer is looked for among the reading room's children, so it has to be owned by that
    // window.
    auto *viewer = reader().findChild<ui::PlateViewer *>();
    QVERIFY(viewer != nullptr);
    QTRY_VERIFY(viewer->isVisible());
    // The page carries the plate itself.
    const QImage plate = reader()
                             .page()
                             ->document()
                             ->resource(QTextDocument::ImageResource,
                                        QUrl(QStringLiteral("plate:") + reader().library().herbs()[0].image))
                             .value<QImage>();
    // The value is null if the document has no such resource or keeps it as something other than a
    // QImage. The lookup takes the library's first herb, so that has to be the one in the grid's
    // first row.
    QVERIFY(!plate.isNull());
    // 358 is twice 179, which keeps the plate sharp when it is shown at its normal size.
    QCOMPARE(plate.width(), 358); // the plate drawn at twice its size
}

void TestReaderWindow::chapterAsPdf()
{
    // One program is looked for on behalf of the four used below, since they come in the same
    // package.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QSKIP("poppler-utils is not installed");
    }
    openByKeyboard();
    QTreeWidget *tree = reader().browsePanel()->tree();
    const QList<QTreeWidgetItem *> chapter = tree->findItems(QStringLiteral("开窍药（7）"), Qt::MatchRecursive);
    QCOMPARE(chapter.size(), 1);
    tree->setCurrentItem(chapter.first());
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(reader().listPanel()->model().rowCount(), 7);
    const QString path = m_fixture->path(QStringLiteral("开窍药.pdf"));
    // With true the whole list of seven herbs is expected in the file, as the checks below show.
    QVERIFY(reader().exportPdf(path, true));

    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    // Takes what follows "Pages:", trims it and keeps the first line. "Pages:   9" followed by
    // more lines gives 9. Text without that label gives 0 and fails the next check.
    const int pages = info.section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0).toInt();
    QVERIFY2(pages >= 7, qPrintable(info));
    // The final "-" sends the text to standard output, where poppler() collects it.
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so every part is one page.
    QStringList pageTexts = text.split(u'\f');
    for (int row = 0; row < 7; ++row) {
        const QString name = reader().listPanel()->model().index(row, 0).data().toString();
        // Each herb begins a page of its own, under its name.
        const bool heads = std::any_of(pageTexts.cbegin(), pageTexts.cend(),
                                       [&](const QString &page) { return page.trimmed().startsWith(name); });
        QVERIFY2(heads, qPrintable(name));
    }
    // The total printed on the page has to agree with the count pdfinfo gave.
    QVERIFY(text.contains(QStringLiteral("第 1 页，共 %1 页").arg(pages)));
    QVERIFY(text.contains(QStringLiteral("禁忌")));
    // One plate a herb, and the Chinese font carried in the file.
    const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QSet<int> pagesWithPlates;
    int plates = 0;
    // The first two lines are the table's heading. After simplified(), column 0 is the page and
    // column 2 the type.
    for (const QString &line : images.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        // Transparency masks are listed on lines of their own with another type and must not count
        // as plates.
        if (columns.value(2) == QStringLiteral("image")) {
            ++plates;
            pagesWithPlates.insert(columns.value(0).toInt());
        }
    }
    // The comparisons below would print just two numbers, so the whole table is logged first when
    // they are about to fail.
    if (plates != 7 || pagesWithPlates.size() != 7) {
        qWarning().noquote() << images;
    }
    QCOMPARE(plates, 7);
    // Seven plates on seven different pages means that no herb took two and another none.
    QCOMPARE(pagesWithPlates.size(), 7);
    const QString fonts = poppler(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QStringLiteral("UMing")), qPrintable(fonts));
    // pdffonts also prints two heading lines before the fonts.
    for (const QString &line : fonts.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line)); // embedded
    }
}

void TestReaderWindow::keptAcrossARestart()
{
    openByKeyboard();
    reader().setZoom(2);
    reader().openHerb(30);
    reader().search(QStringLiteral("补气"));
    reader().openHerb(40);
    reader().back();
    // A copy, because the window it comes from is destroyed before the comparison.
    const QList<reader::Place> places = reader().history().places();
    reader().close();
    m_fixture->close();

    // init() does not run in between, so the state file stays for the new window to find. This is
    // what makes it a restart and not a fresh start.
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    // Number 0 names no herb, so the reading room has to return to the place it was left at
    // instead of opening a page.
    m_fixture->window().openReadingRoom(0);
    QCOMPARE(reader().history().places(), places);
    QCOMPARE(reader().zoom(), 2);
    // The last Back went from herb 40 to the search, so the search is current and herb 30 lies one
    // step behind it.
    QCOMPARE(reader().currentList().keyword, QStringLiteral("补气"));
    QCOMPARE(reader().listPanel()->searchBox()->text(), QStringLiteral("补气"));
    reader().back();
    QCOMPARE(reader().currentHerb(), 30);
}

void TestReaderWindow::damagedStateIsReplaced()
{
    // The main window is already running here. The damaged file still takes effect because the
    // state is read when the reading room is opened.
    QFile file(reader::readerStatePath());
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Format and version are right and the text breaks off inside a value, as after an interrupted
    // write.
    file.write("{\"format\": \"qorvanel-reading-room\", \"version\": 1, \"zoom\": [");
    file.close();
    openByKeyboard();
    QCOMPARE(reader().zoom(), 0);
    QString note;
    (void)reader::loadReaderState(reader::readerStatePath(), &note);
    // The reading room is still open, so the sound file must have been written on opening and not
    // on closing.
    QVERIFY2(note.isEmpty(), qPrintable(note)); // already written afresh
}

void TestReaderWindow::gridEditIsRead()
{
    openByKeyboard();
    reader().openHerb(rowNumber(1));
    QAbstractItemModel *model = m_fixture->grid()->model();
    // The edit goes through the grid's own model, as typing into the cell would.
    QVERIFY(model->setData(model->index(1, 2), QStringLiteral("改过的名字")));
    // The page may follow the edit a moment later, so the check is repeated until it does.
    QTRY_COMPARE(pageHerb(), QStringLiteral("改过的名字"));
    QVERIFY(reader().page()->toPlainText().contains(QStringLiteral("改过的名字")));
    // A new name must not move the reader: the herb is known by its number, which has not changed.
    QCOMPARE(reader().currentHerb(), rowNumber(1));
}

void TestReaderWindow::ctrlWheelInTheMainWindowIsNotTaken()
{
    openByKeyboard();
    QWidget *viewport = m_fixture->grid()->viewport();
    // One notch away from the user would raise the zoom to 1 if the reading room took wheel events
    // meant for other windows.
    QWheelEvent wheel(viewport->rect().center(), viewport->mapToGlobal(viewport->rect().center()), {}, {0, 120},
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCOMPARE(reader().zoom(), 0);
}

void TestReaderWindow::everyPartHasAName()
{
    openByKeyboard();
    for (QWidget *part : reader().findChildren<QWidget *>()) {
        // A button passes without a name of its own, since Qt offers its text to screen readers.
        const bool named = !part->accessibleName().isEmpty() || qobject_cast<QAbstractButton *>(part) != nullptr;
        // Parts that are hidden or cannot take focus are left out, because the keyboard never
        // lands on them.
        if (part->isVisible() && part->focusPolicy() != Qt::NoFocus && !named) {
            QFAIL(qPrintable(QStringLiteral("%1 %2 has no accessible name")
                                 .arg(QString::fromLatin1(part->metaObject()->className()), part->objectName())));
        }
    }
    QCOMPARE(reader().accessibleName(), QStringLiteral("中药图鉴"));
}

void TestReaderWindow::desktopTextScale_data()
{
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("none") << QByteArray() << 1.0;
    // The scale is the value divided by 96: 144 gives 1.5, and 192 in the next row gives 2.
    QTest::newRow("150 %") << QByteArray("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n") << 1.5;
    QTest::newRow("200 %, blanks") << QByteArray("Xft.dpi:   192  ") << 2.0;
    QTest::newRow("not a number") << QByteArray("Xft.dpi:\tlarge") << 1.0;
    // 10 / 96 is about 0.1 and is raised to the lower bound 0.75. In the next row 9600 / 96 is 100
    // and is cut to 4.
    QTest::newRow("far too small") << QByteArray("Xft.dpi: 10") << 0.75;
    QTest::newRow("far too large") << QByteArray("Xft.dpi: 9600") << 4.0;
    // The wildcard "*dpi" has a usable number but is not the Xft resource, so the scale stays at
    // 1.
    QTest::newRow("another resource") << QByteArray("Xcursor.size: 48\n*dpi: 192") << 1.0;
}

void TestReaderWindow::desktopTextScale()
{
    QFETCH(QByteArray, resources);
    QFETCH(qreal, scale);
    // The function is given the text directly, so the desktop's real settings play no part.
    // QCOMPARE allows for rounding between floating-point values.
    QCOMPARE(ui::textScaleOfResources(resources), scale);
}

// Widgets, focus and the clipboard need a full QApplication, which this main function sets up.
QTEST_MAIN(TestReaderWindow)
#include "tst_readerwindow.moc"
