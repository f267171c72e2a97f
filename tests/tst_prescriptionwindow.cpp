// The window 配伍检查 driven as a person would: the grid's context menu and Ctrl+K open it, herbs
// are added by typing, removed with Delete, and Copy takes the check to the clipboard.
#include "PrescriptionCheck.h"
#include "PrescriptionWindow.h"
#include "WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

// Each test drives the main window and the check window with synthesized events, then reads the
// outcome from widgets looked up by object name. init() starts and shows a fresh fixture before a
// test and cleanup() destroys it afterwards, so window objects do not pass from one test to the
// next. The check window has to be opened, by openByKeyboard() or the grid's menu, before part(),
// typeAndEnter() or listed() are used, because these reach it through check() and do not test for
// null.
class TestPrescriptionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void contextMenuAddsTheRowsHerb_data();
    void contextMenuAddsTheRowsHerb();
    void ctrlKOpensTheKeptList();
    void pinyinInitialsAddTheHerb();
    void enterTakesTheFirstSuggestion();
    void unknownNameIsSaid();
    void deleteRemoves();
    void copyTakesTheWholeCheck();
    void noFindingIsSaid();
    void gridEditIsChecked();
    void everyPartHasAName();

private:
    // Searches the main window's children anew on each call, so it is null until the check window
    // has been created and stays right if that window is ever replaced.
    [[nodiscard]] ui::PrescriptionWindow *check() const
    {
        return m_fixture->window().findChild<ui::PrescriptionWindow *>();
    }
    // Null when no child has both this type and this object name. The callers use the result
    // straight away, so renaming a widget in the window means changing the name here as well.
    template <typename T> [[nodiscard]] T *part(const char *name) const
    {
        return check()->findChild<T *>(QString::fromLatin1(name));
    }
    void openByKeyboard() const;
    void typeAndEnter(const QString &text) const;
    [[nodiscard]] QStringList listed() const;
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestPrescriptionWindow::init()
{
    // The clipboard outlives the fixture; text left by an earlier test could otherwise pass for
    // the result of a copy.
    QApplication::clipboard()->clear();
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    m_fixture->window().activateWindow();
    // Activation is answered by the window system some time later, and both shortcuts and keyboard
    // focus depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
}

// A failing QVERIFY leaves just this helper: the failure is recorded, but the calling test runs
// on.
void TestPrescriptionWindow::openByKeyboard() const
{
    QTest::keyClick(&m_fixture->window(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(check() != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(check()));
}

// Puts the whole text into the input with one key event, then presses Return so that the window
// takes it. The check window must already be open.
void TestPrescriptionWindow::typeAndEnter(const QString &text) const
{
    auto *input = part<QLineEdit>("HerbInput");
    // Chinese text cannot go through keyClicks; it comes as an input method's commit would.
    QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::keyClick(input, Qt::Key_Return);
}

// Cuts each item's text at the first ideographic space (U+3000) and keeps what stands before it,
// the herb's name. An item without that space is returned whole.
QStringList TestPrescriptionWindow::listed() const
{
    QStringList names;
    const auto *list = part<QListWidget>("Prescription");
    for (int row = 0; row < list->count(); ++row) {
        names << list->item(row)->text().section(u'　', 0, 0);
    }
    return names;
}

void TestPrescriptionWindow::contextMenuAddsTheRowsHerb_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("right button on a row") << false;
    QTest::newRow("menu key on the current row") << true;
}

void TestPrescriptionWindow::contextMenuAddsTheRowsHerb()
{
    QFETCH(bool, keyboard);
    QTableView *grid = m_fixture->grid();
    // Third row, column 2, where the name stands. Column 0 of the same row holds the id that is
    // compared below.
    const QModelIndex row = grid->model()->index(2, 2);
    if (keyboard) {
        grid->setFocus();
        // The menu key points at no row by itself, so the row has to be current before the event
        // is sent.
        grid->setCurrentIndex(row);
        // Where Qt puts a keyboard menu: the middle of the current cell, in the grid's coordinates.
        const QPoint at = grid->visualRect(row).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, grid->mapToGlobal(at));
        QApplication::sendEvent(grid, &menuEvent);
    } else {
        const QPoint at = grid->visualRect(row).center();
        // A mouse event goes to the viewport, the widget under the pointer, and visualRect() is
        // already in the viewport's coordinates.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menuEvent);
    }
    // The test can only get here with the menu still open if the menu does not run its own event
    // loop; with QMenu::exec() the sendEvent() above would not return.
    auto *menu = m_fixture->window().findChild<QMenu *>(QStringLiteral("GridMenu"));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("加入配伍检查"));
    // Down highlights the first entry and Return triggers it, which is why the entry's position
    // was checked first.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(check() != nullptr);
    QTRY_VERIFY(check()->isVisible());
    QCOMPARE(listed(), QStringList{row.data().toString()});
    // The name alone would not show which record was taken, so the id is compared too.
    QCOMPARE(check()->herbs(), QList<qint64>{grid->model()->index(2, 0).data().toLongLong()});
    QVERIFY(m_fixture->control<QTextEdit>("RichEdit1")->toPlainText().isEmpty()); // no cell click
}

void TestPrescriptionWindow::ctrlKOpensTheKeptList()
{
    openByKeyboard();
    QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>("HerbInput"));
    typeAndEnter(QStringLiteral("麻黄"));
    // Escape has to hide the window, not destroy it: the next line still reaches it through
    // check(), and the list must be there when it is opened again.
    QTest::keyClick(check(), Qt::Key_Escape);
    QVERIFY(!check()->isVisible());
    // The main window's shortcut answers only while that window is active, so it is brought back
    // before the second Ctrl+K.
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    openByKeyboard();
    QCOMPARE(listed(), QStringList{QStringLiteral("麻黄")});
}

void TestPrescriptionWindow::pinyinInitialsAddTheHerb()
{
    openByKeyboard();
    // One key event per letter, so the completer follows the typing as it would for a person. "rs"
    // stands for the initials of rén shēn.
    QTest::keyClicks(part<QLineEdit>("HerbInput"), QStringLiteral("rs"));
    QAbstractItemView *suggestions = check()->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(suggestions->isVisible());
    // Compared by its beginning, since a suggestion may carry more than the name.
    QVERIFY(suggestions->model()->index(0, 0).data().toString().startsWith(QStringLiteral("人参")));
    // While the popup is open it receives the keys: Down selects its first row, Return accepts it.
    QTest::keyClick(suggestions, Qt::Key_Down);
    QTest::keyClick(suggestions, Qt::Key_Return);
    QCOMPARE(listed(), QStringList{QStringLiteral("人参")});
    // After a herb is taken the input is empty and the popup closed, ready for the next name.
    QVERIFY(part<QLineEdit>("HerbInput")->text().isEmpty());
    QVERIFY(!suggestions->isVisible());
}

void TestPrescriptionWindow::enterTakesTheFirstSuggestion()
{
    openByKeyboard();
    // An alias and a name of the same herb: the second is reported as a repeat.
    typeAndEnter(QStringLiteral("棒槌"));
    typeAndEnter(QStringLiteral("人参"));
    // The alias is listed under the herb's main name, and the repeat keeps its own row instead of
    // being merged; the finding counts the two.
    QCOMPARE(listed(), (QStringList{QStringLiteral("人参"), QStringLiteral("人参")}));
    QVERIFY(part<QTextBrowser>("Findings")->toPlainText().contains(QStringLiteral("人参（加入了2次）")));
}

void TestPrescriptionWindow::unknownNameIsSaid()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("不存在的药"));
    QVERIFY(listed().isEmpty());
    QCOMPARE(part<QLabel>("CheckStatus")->text(), QStringLiteral("目录中没有与“不存在的药”相符的药材。"));
    // The refused text stays in the input so that it can be corrected, whereas an accepted one is
    // cleared.
    QCOMPARE(part<QLineEdit>("HerbInput")->text(), QStringLiteral("不存在的药"));
}

void TestPrescriptionWindow::deleteRemoves()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("甘草"));
    typeAndEnter(QStringLiteral("甘遂"));
    typeAndEnter(QStringLiteral("麻黄"));
    auto *findings = part<QTextBrowser>("Findings");
    QVERIFY(findings->toPlainText().contains(QStringLiteral("十八反")));
    auto *list = part<QListWidget>("Prescription");
    list->setFocus();
    // Row 1 is 甘遂, the half of the pair with 甘草 that causes the finding. Without it 甘草 and 麻黄
    // remain, and the findings must fall back to the text for none.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(listed(), (QStringList{QStringLiteral("甘草"), QStringLiteral("麻黄")}));
    QCOMPARE(list->currentRow(), 1); // the next herb, so that Delete can go on
    QCOMPARE(findings->toPlainText(), catalogue::NoFindingText);
    // The button acts on the current row, still 1 and now 麻黄, so 甘草 is what remains.
    QTest::mouseClick(part<QPushButton>("RemoveHerb"), Qt::LeftButton);
    QCOMPARE(listed(), QStringList{QStringLiteral("甘草")});
}

void TestPrescriptionWindow::copyTakesTheWholeCheck()
{
    openByKeyboard();
    // With an empty prescription there is nothing to copy, and the button is disabled.
    QVERIFY(!part<QPushButton>("CopyCheck")->isEnabled());
    typeAndEnter(QStringLiteral("人参"));
    typeAndEnter(QStringLiteral("莱菔子"));
    QTest::mouseClick(part<QPushButton>("CopyCheck"), Qt::LeftButton);
    // Compared in full: the number of herbs, their names in the order they were added, then the
    // finding with the passage it rests on, and no line break at the end.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("配伍检查（2味）：人参、莱菔子\n"
                            "配伍注意：莱菔子、人参。莱菔子【禁忌】“不宜与人参同用”"));
    QCOMPARE(part<QLabel>("CheckStatus")->text(), QStringLiteral("检查结果已复制到剪贴板。"));
    // Success is told in the status label alone, without a message.
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestPrescriptionWindow::noFindingIsSaid()
{
    openByKeyboard();
    auto *findings = part<QTextBrowser>("Findings");
    // An empty prescription has its own text, so that it is not mistaken for one that was checked
    // and found to have nothing to report.
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("处方中还没有药材")));
    typeAndEnter(QStringLiteral("麻黄"));
    typeAndEnter(QStringLiteral("紫苏叶"));
    QCOMPARE(findings->toPlainText(), catalogue::NoFindingText);
    QTest::mouseClick(part<QPushButton>("ClearHerbs"), Qt::LeftButton);
    QVERIFY(listed().isEmpty());
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("处方中还没有药材")));
}

void TestPrescriptionWindow::gridEditIsChecked()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("麻黄"));
    auto *findings = part<QTextBrowser>("Findings");
    QCOMPARE(findings->toPlainText(), catalogue::NoFindingText);
    // 麻黄 is the first row; its 性味 (position 7) edited in place as the grid's editor does.
    QAbstractItemModel *model = m_fixture->grid()->model();
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("麻黄"));
    // Nothing in the check window is touched after this edit, so the new finding can only come
    // from the window following the model's change.
    QVERIFY(model->setData(model->index(0, 7), QStringLiteral("辛、微苦，温；有大毒。")));
    QVERIFY(findings->toPlainText().contains(QStringLiteral("毒性\n麻黄。【性味】“有大毒”")));
}

void TestPrescriptionWindow::everyPartHasAName()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("麻黄"));
    QStringList unnamed;
    // Looks at the descendants that can take focus and are not hidden within the window.
    // isVisibleTo() asks about visibility relative to the check window, so it does not depend on
    // that window being on screen.
    for (QWidget *widget : check()->findChildren<QWidget *>()) {
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(check()) &&
            widget->accessibleName().isEmpty()) {
            // Offenders are collected instead of stopping at the first; the class name is added
            // because the object name may be empty too.
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        }
    }
    QCOMPARE(unnamed, QStringList());
}

QTEST_MAIN(TestPrescriptionWindow)
#include "tst_prescriptionwindow.moc"
