// Study in the reading room, driven from the keyboard: Ctrl+D and the star, a list built, reordered
// and exported, imported again with an unknown name reported, a comparison of the list's herbs, and
// a self-test round answered right and wrong over two days of a moved clock.
#include "ComparisonPage.h"
#include "HerbListModel.h"
#include "ListText.h"
#include "MonographView.h"
#include "ReaderBrowsePanel.h"
#include "ReaderListPanel.h"
#include "ReaderState.h"
#include "ReaderWindow.h"
#include "SelfTestPage.h"
#include "StudyLists.h"
#include "StudyRoom.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

// Starts the whole application window for each test, opens the reading room with Ctrl+B and then
// works through key events, checking the store, the lists shown and the messages. The room's
// dialogs and clock are replaced by functions that read this class's members when called. A test
// therefore queues answers, paths or a new date first and presses the key afterwards. The study
// file lies at its default path in Qt's test folders and is removed around each test, so no
// progress or list passes from one test to the next.
const QDate Monday(2027, 1, 4);

} // namespace

class TestStudyWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void favouriteByCtrlD();
    void listBuiltAndExportedByKeyboard();
    void importReportsUnknownNames();
    void compareTheListsHerbs();
    void selfTestRoundOverTwoDays();
    void tooFewHerbsToTest();

private:
    [[nodiscard]] ui::ReaderWindow &reader() const { return m_fixture->window().readingRoom(); }
    [[nodiscard]] ui::StudyRoom &study() const { return reader().study(); }
    void openReader();
    void openHerbNamed(const QString &name);
    // Sends the key to the widget that has the focus, as a keyboard would, so a test also depends
    // on where the previous step left the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    [[nodiscard]] QStringList shownNames() const;

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_files;
    QStringList m_messages;
    // Text questions and choices draw from this one queue, so answers must be queued in the order
    // in which the dialogs will come.
    QStringList m_answers; // given to the next questions, in order
    QString m_savePath;
    QString m_openPath;
    QDate m_today;
};

void TestStudyWindow::initTestCase()
{
    testsupport::prepareApplication();
    QStandardPaths::setTestModeEnabled(true);
}

void TestStudyWindow::init()
{
    // Saved state is removed before the window is built, so that it starts without the place and
    // lists of an earlier run.
    QFile::remove(reader::readerStatePath());
    QFile::remove(study::StudyStore::defaultPath());
    m_files = std::make_unique<QTemporaryDir>();
    m_messages.clear();
    m_answers.clear();
    m_today = Monday;
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    openReader();
}

void TestStudyWindow::cleanup()
{
    // The window goes first, so that nothing in it still works on the study file when that is
    // deleted.
    m_fixture.reset();
    QFile::remove(study::StudyStore::defaultPath());
}

void TestStudyWindow::openReader()
{
    m_fixture->window().activateWindow();
    // Key events need an active window, so the test waits for the main window here and for the
    // reading room after Ctrl+B.
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    QTest::keyClick(&m_fixture->window(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(&reader()));
    // With these functions in place no modal dialog opens, which would block the test waiting for
    // a person. An empty queue stands for a cancelled question.
    ui::StudyDialogs dialogs;
    dialogs.askText = [this](const QString &, const QString &, const QString &) -> std::optional<QString> {
        return m_answers.isEmpty() ? std::nullopt : std::optional(m_answers.takeFirst());
    };
    dialogs.chooseItem = [this](const QString &, const QString &, const QStringList &items) -> std::optional<int> {
        if (m_answers.isEmpty()) {
            return std::nullopt;
        }
        // The queued answer is the item's text and is turned into its index. A text that is not
        // among the items gives -1, not a cancelled choice, so it must match exactly.
        return int(items.indexOf(m_answers.takeFirst()));
    };
    dialogs.openFile = [this](const QString &) { return m_openPath; };
    dialogs.saveFile = [this](const QString &, const QString &) { return m_savePath; };
    dialogs.confirm = [](const QString &) { return true; };
    dialogs.message = [this](const QString &text) { m_messages << text; };
    study().setDialogs(std::move(dialogs));
    // The date is read at each call, so changing m_today moves the study clock without rebuilding
    // the window.
    study().setClock([this] { return m_today; });
}

void TestStudyWindow::key(int key, Qt::KeyboardModifiers modifiers) const
{
    // With no focused widget the key goes to the reading room's window, where its shortcuts still
    // apply.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &reader(), Qt::Key(key),
                    modifiers);
}

void TestStudyWindow::openHerbNamed(const QString &name)
{
    const int index = reader().library().indexOfName(name);
    QVERIFY(index >= 0);
    reader().openHerb(reader().library().herbs()[index].number);
}

// The entries hold positions in the library's herbs, from which the names are read in the order
// shown.
QStringList TestStudyWindow::shownNames() const
{
    QStringList names;
    for (const reader::ListEntry &entry : reader().listPanel()->model().entries()) {
        names << reader().library().herbs()[entry.herb].name();
    }
    return names;
}

void TestStudyWindow::favouriteByCtrlD()
{
    openHerbNamed(QStringLiteral("人参"));
    QToolButton *star = study().star();
    QVERIFY(star->isVisible());
    QVERIFY(!star->isChecked());
    key(Qt::Key_D, Qt::ControlModifier);
    QVERIFY(star->isChecked());
    QCOMPARE(star->text(), QStringLiteral("★ 已收藏"));
    QCOMPARE(study().store().favourites(), QStringList{QStringLiteral("人参")});
    // Another herb's page shows its own star; the star itself is a control of its own.
    openHerbNamed(QStringLiteral("党参"));
    QVERIFY(!star->isChecked());
    star->click();
    // Favourites come in the order in which they were marked, whether by the shortcut or by the
    // star.
    QCOMPARE(study().store().favourites(), (QStringList{QStringLiteral("人参"), QStringLiteral("党参")}));
    // The favourites are a list of the tree like any other.
    study().lists().showList(0);
    // The id 0 asks for the favourites, which are not among the lists the user makes.
    QCOMPARE(reader().currentList().studyList, QStringLiteral("收藏"));
    QCOMPARE(shownNames(), (QStringList{QStringLiteral("人参"), QStringLiteral("党参")}));
    QVERIFY(study().lists().group()->child(0)->text(0).startsWith(QStringLiteral("收藏（2）")));
    key(Qt::Key_D, Qt::ControlModifier); // 党参 again: no longer a favourite, and gone from the list shown
    QCOMPARE(shownNames(), QStringList{QStringLiteral("人参")});
    QVERIFY(m_messages.isEmpty());
}

void TestStudyWindow::listBuiltAndExportedByKeyboard()
{
    // Ctrl+N makes the list; Ctrl+L adds the page's herb; Ctrl+Shift+L every herb of a search.
    m_answers << QStringLiteral("易混药");
    key(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(study().store().lists().size(), 1);
    // Making a list does not open it; the page shown before stays.
    QVERIFY(reader().currentList().studyList.isEmpty());
    openHerbNamed(QStringLiteral("浙贝母"));
    m_answers << QStringLiteral("易混药");
    key(Qt::Key_L, Qt::ControlModifier);
    reader().search(QStringLiteral("川贝母"));
    QVERIFY(!shownNames().isEmpty());
    QCOMPARE(shownNames().first(), QStringLiteral("川贝母"));
    m_answers << QStringLiteral("易混药");
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    const qint64 id = study().store().lists().first().id;
    // The search may find more than 川贝母, and those herbs are added too, so just the first two
    // places are certain: the herb added by hand, then the best hit.
    QCOMPARE(study().store().listHerbs(id).mid(0, 2),
             (QStringList{QStringLiteral("浙贝母"), QStringLiteral("川贝母")}));

    // Opened from the tree by the keyboard, then reordered and trimmed in the list view.
    QTreeWidget *tree = reader().browsePanel()->tree();
    // Child 0 of the group is the favourites, so the first list of one's own is child 1.
    QTreeWidgetItem *item = study().lists().group()->child(1);
    tree->setFocus();
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(reader().currentList().studyList, QStringLiteral("易混药"));
    // Taken now, since the number of herbs depends on the search; the checks below are relative to
    // it.
    const QStringList before = study().store().listHerbs(id);
    QCOMPARE(shownNames(), before);
    QTreeView *list = reader().listPanel()->list();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // Ctrl+Down moves the herb itself, not just the selection: the first two change places, and
    // the current row follows the moved herb from 0 to 1.
    QCOMPARE(study().store().listHerbs(id).mid(0, 2), (QStringList{before[1], before[0]}));
    QCOMPARE(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_End);
    // Delete acts on the selection, so a single selected row is made sure of before one herb is
    // expected to go.
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(study().store().listHerbs(id).size(), before.size() - 1);
    // The view must have followed the store, not just the store the key.
    QCOMPARE(shownNames(), study().store().listHerbs(id));

    // F2 renames, Ctrl+Shift+E exports what the file must hold.
    m_answers << QStringLiteral("第十三章 化痰药");
    key(Qt::Key_F2);
    QCOMPARE(study().store().lists().first().name, QStringLiteral("第十三章 化痰药"));
    m_savePath = m_files->filePath(QStringLiteral("list.txt"));
    key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QFile file(m_savePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is compared with what listText gives for the new name and the present herbs, so it
    // must reflect both the renaming and the trimming.
    QCOMPARE(file.readAll(), study::listText(QStringLiteral("第十三章 化痰药"), study().store().listHerbs(id)));
    // A failure in one of the steps above would have left its message here, and that text is shown
    // if the check fails.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
}

void TestStudyWindow::importReportsUnknownNames()
{
    m_openPath = m_files->filePath(QStringLiteral("imported.txt"));
    QFile file(m_openPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first heading names the list, and the closing one does not rename it. 棒槌 adds no third
    // herb and is not reported as unknown, so it is taken as another name of a herb already there;
    // huangqi is found by its pinyin.
    file.write("# 补气药\n人参\n\n棒槌\nhuangqi\n不存在的药\n# 完\n");
    file.close();
    key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(reader().currentList().studyList, QStringLiteral("补气药"));
    // Six lines that are not blank yield two herbs and one unknown name.
    QCOMPARE(shownNames(), (QStringList{QStringLiteral("人参"), QStringLiteral("黄芪")}));
    QCOMPARE(m_messages,
             QStringList{QStringLiteral("已导入清单“补气药”，共2味药。\n未找到以下1个药名，未导入：不存在的药")});
    // The same file again makes a second list, never a merge into the first.
    key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(reader().currentList().studyList, QStringLiteral("补气药（2）"));
    QCOMPARE(study().store().lists().size(), 2);
}

void TestStudyWindow::compareTheListsHerbs()
{
    study().store().createList(QStringLiteral("参类"),
                               {QStringLiteral("人参"), QStringLiteral("党参"), QStringLiteral("西洋参")});
    study().lists().showList(study().store().lists().first().id);
    QTreeView *list = reader().listPanel()->list();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    // Shift+Down extends the selection from row 0 to row 1, so the comparison takes two of the
    // three herbs.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_E, Qt::ControlModifier);
    ui::ComparisonPage *page = study().comparisonPage();
    QVERIFY(page->isVisible());
    QCOMPARE(page->herbs().size(), 2);
    // The mark around 微温 shows that a property in which the two herbs differ is set off.
    QVERIFY(page->html().contains(QStringLiteral("<span class=\"differs\">微温</span>")));
    // Typed into the add box: a third herb by its pinyin.
    QVERIFY(page->addBox()->hasFocus());
    QTest::keyClicks(page->addBox(), QStringLiteral("xiyangshen"));
    // Unlike the bare page, the study room listens to the request, finds the herb by its pinyin
    // and adds it to the comparison.
    QTest::keyClick(page->addBox(), Qt::Key_Return);
    QCOMPARE(page->herbs().size(), 3);
    QCOMPARE(page->herbs().last().name, QStringLiteral("西洋参"));
    const QString pdf = m_files->filePath(QStringLiteral("compare.pdf"));
    QVERIFY(study().comparisonPdf(pdf));
    // A rough lower bound that tells a page with content from an empty or barely started file.
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(m_messages.isEmpty());
}

void TestStudyWindow::selfTestRoundOverTwoDays()
{
    const QStringList herbs{QStringLiteral("人参"), QStringLiteral("党参"), QStringLiteral("西洋参"),
                            QStringLiteral("太子参")};
    study().store().createList(QStringLiteral("参类"), herbs);
    study().lists().showList(study().store().lists().first().id);
    key(Qt::Key_T, Qt::ControlModifier);
    ui::SelfTestPage *page = study().selfTestPage();
    QVERIFY(page->isVisible());
    QVERIFY(page->progressLabel()->text().contains(QStringLiteral("未学 4")));
    // The first card answered wrongly, the rest rightly, by their keys; a shown answer has its page.
    bool first = true;
    while (page->test() != nullptr && !page->test()->atEnd()) {
        const study::Card &card = page->test()->card();
        // The next index, wrapped at four, is wrong on purpose for the first card; later cards get
        // the right one.
        const int choice = first ? (card.answerIndex + 1) % 4 : card.answerIndex;
        first = false;
        QTest::keyClick(page, Qt::Key(Qt::Key_1 + choice));
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isAnswered());
        // Looked up inside the self-test page, so a monograph open elsewhere in the reading room
        // cannot satisfy the check.
        const auto *answer = page->findChild<ui::MonographView *>();
        QVERIFY(answer != nullptr && answer->isVisible());
        // The card is compared before the second Return, while it is still the current one.
        QVERIFY(answer->toPlainText().contains(card.answer.name));
        QTest::keyClick(page, Qt::Key_Return);
    }
    // Four herbs plus the missed one again make 5 answers, of which 4 are right.
    QCOMPARE(page->test()->answered(), 5);
    QCOMPARE(page->test()->rightAnswers(), 4);
    QVERIFY(page->progressLabel()->text().contains(QStringLiteral("学习中 4")));
    // The herb missed at first was answered rightly on its return, so nothing is left for today.
    QVERIFY(page->progressLabel()->text().contains(QStringLiteral("今日待复习 0")));

    // The next day every herb is due again; Space shows an answer and counts it wrong.
    m_today = Monday.addDays(1);
    key(Qt::Key_T, Qt::ControlModifier);
    // All four are due after one day, the one missed at first among them.
    QVERIFY(page->progressLabel()->text().contains(QStringLiteral("今日待复习 4")));
    QTest::keyClick(page, Qt::Key_Space);
    QVERIFY(page->verdictLabel()->text().startsWith(QStringLiteral("答错了")));
    const QString shown = page->test()->card().answer.name;
    // A wrong answer leaves the herb in box 1.
    QCOMPARE(study().store().progress(shown)->box, 1);
    // The progress page counts lists and chapters.
    key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Found by its object name, since the reading room holds other text browsers.
    const auto *progress = reader().findChild<QTextBrowser *>(QStringLiteral("StudyProgressPage"));
    QVERIFY(progress != nullptr && progress->isVisible());
    QVERIFY(progress->toPlainText().contains(QStringLiteral("参类")));
    // The chapter of these herbs is listed too, though the test made just the list 参类.
    QVERIFY(progress->toPlainText().contains(QStringLiteral("补虚药")));
}

void TestStudyWindow::tooFewHerbsToTest()
{
    study().store().createList(QStringLiteral("空"));
    study().lists().showList(study().store().lists().first().id);
    key(Qt::Key_T, Qt::ControlModifier);
    // An empty list and a list of one herb get different messages, and neither opens the self-test
    // page's round.
    QCOMPARE(m_messages, QStringList{QStringLiteral("这里还没有药材，请先加入药材再自测。")});
    QVERIFY(!study().selfTestPage()->isVisible());
    study().store().addHerbs(study().store().lists().first().id, {QStringLiteral("人参")});
    // The herb was added straight to the store, past the window, so the list is shown again before
    // the round is asked for.
    study().lists().showList(study().store().lists().first().id);
    key(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(m_messages.last(), QStringLiteral("自测至少需要两味药，这里只有一味。"));
}

QTEST_MAIN(TestStudyWindow)
#include "tst_studywindow.moc"
