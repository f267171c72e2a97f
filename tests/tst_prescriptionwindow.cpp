// The window 配伍检查 driven as a person would: the grid's context menu and Ctrl+K open it, herbs
// are added by typing or pasting, doses edited in their column, herbs removed with Delete, and Copy
// takes the check to the clipboard.
#include "PrescriptionCheck.h"
#include "PrescriptionWindow.h"
#include "WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

// Each test runs on a fresh main window built by init and dropped by cleanup. Tests open the check
// with Ctrl+K or the grid's menu, act on its widgets through real events, and read the result back
// from the table, the findings and the status label. Those widgets are looked up by object name,
// so renaming one in the window breaks the tests that use it.
class TestPrescriptionWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before init builds the first window.
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    // Qt Test calls this after a failed test too, so a window left open does not reach into the
    // next one.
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
    void gridEditKeepsTheRules();
    void editBeforeTheFirstFrameKeepsTheRules();
    void pasteAddsEveryHerbWithItsDose();
    void doseEditedInItsColumn();
    void escClosesTheSuggestionsFirst();
    void closedWindowForgetsUnfinishedText();
    void partialAliasIsNotTakenByEnter();
    void groupNameIsSaid();
    void pregnancySwitchRaisesThePregnancyFindings();
    void everyPartHasAName();

private:
    // Gives null until the check window exists. After it is closed it is still found here, hidden,
    // which is how the tests can ask a closed window whether it is visible.
    [[nodiscard]] ui::PrescriptionWindow *check() const
    {
        return m_fixture->window().findChild<ui::PrescriptionWindow *>();
    }
    // Goes through check(), so the window must have been opened first. The name is the widget's
    // objectName, and its type has to fit as well.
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
    // The clipboard belongs to the whole application, not to the fixture. Without this, text
    // copied by one test would still be there in the next.
    QApplication::clipboard()->clear();
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    m_fixture->window().activateWindow();
    // Shortcuts and QApplication::focusWidget() depend on the active window, so the first key must
    // wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
}

// Needs the main window to be active, since Ctrl+K is sent to it. It then waits for the check
// window to become active, so that the focus and keys of the next steps go there.
void TestPrescriptionWindow::openByKeyboard() const
{
    QTest::keyClick(&m_fixture->window(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(check() != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(check()));
}

// Leaves the text in the field and sends Return straight to the field, even when the suggestions
// are open. Tests about the suggestions' own key handling send their keys to the popup instead.
void TestPrescriptionWindow::typeAndEnter(const QString &text) const
{
    auto *input = part<QLineEdit>("HerbInput");
    // Chinese text cannot go through keyClicks; it comes as an input method's commit would.
    QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::keyClick(input, Qt::Key_Return);
}

QStringList TestPrescriptionWindow::listed() const
{
    QStringList names;
    const auto *list = part<QTableWidget>("Prescription");
    for (int row = 0; row < list->rowCount(); ++row) {
        // The cell may carry more after an ideographic space; section() keeps what stands before
        // the first one. An alias in brackets is part of the name and stays, as in "棒槌（人参）".
        names << list->item(row, 0)->text().section(u'　', 0, 0);
    }
    return names;
}

void TestPrescriptionWindow::contextMenuAddsTheRowsHerb_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("right button on a row") << false;
    QTest::newRow("menu key on the current row") << true;
}

// Opens the menu on the third row by mouse or by keyboard and takes its first entry. That row's
// herb, and no other, must arrive in the check, known by both its name and its number.
void TestPrescriptionWindow::contextMenuAddsTheRowsHerb()
{
    QFETCH(bool, keyboard);
    QTableView *grid = m_fixture->grid();
    // Column 2 holds the name that the list must show, and column 0 of the same row the number
    // that herbs() must return.
    const QModelIndex row = grid->model()->index(2, 2);
    if (keyboard) {
        grid->setFocus();
        // A keyboard menu acts on the current cell, so the cell has to be set beforehand. The
        // mouse case leaves the current cell alone and relies on the position.
        grid->setCurrentIndex(row);
        // Where Qt puts a keyboard menu: the middle of the current cell, in the grid's coordinates.
        const QPoint at = grid->visualRect(row).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, grid->mapToGlobal(at));
        QApplication::sendEvent(grid, &menuEvent);
    } else {
        // visualRect() is in viewport coordinates, and this event goes to the viewport, so the
        // local and the global point both come from there.
        const QPoint at = grid->visualRect(row).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menuEvent);
    }
    auto *menu = m_fixture->window().findChild<QMenu *>(QStringLiteral("GridMenu"));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("加入配伍检查"));
    // No entry is highlighted when the menu opens, so Down reaches the first one, whose text was
    // checked just above.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(check() != nullptr);
    QTRY_VERIFY(check()->isVisible());
    QCOMPARE(listed(), QStringList{row.data().toString()});
    QCOMPARE(check()->herbs(), QList<qint64>{grid->model()->index(2, 0).data().toLongLong()});
    QVERIFY(m_fixture->control<QTextEdit>("RichEdit1")->toPlainText().isEmpty()); // no cell click
}

void TestPrescriptionWindow::ctrlKOpensTheKeptList()
{
    openByKeyboard();
    // Focus may arrive a little after activation, so this is polled instead of compared once.
    QTRY_COMPARE(QApplication::focusWidget(), part<QLineEdit>("HerbInput"));
    typeAndEnter(QStringLiteral("麻黄"));
    QTest::keyClick(check(), Qt::Key_Escape);
    QVERIFY(!check()->isVisible());
    // The shortcut is sent to the main window, so that window must be active again before the
    // second opening.
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    openByKeyboard();
    // Closing with Esc hides the window but keeps its list.
    QCOMPARE(listed(), QStringList{QStringLiteral("麻黄")});
}

// Initials are plain ASCII and can go through keyClicks, which raises the suggestions as typing
// does. The entry is then taken from the popup with the arrow key and Return.
void TestPrescriptionWindow::pinyinInitialsAddTheHerb()
{
    openByKeyboard();
    QTest::keyClicks(part<QLineEdit>("HerbInput"), QStringLiteral("rs"));
    QAbstractItemView *suggestions = check()->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(suggestions->isVisible());
    // Only the beginning is compared, so the suggestion may show more than the name.
    QVERIFY(suggestions->model()->index(0, 0).data().toString().startsWith(QStringLiteral("人参")));
    QTest::keyClick(suggestions, Qt::Key_Down);
    QTest::keyClick(suggestions, Qt::Key_Return);
    QCOMPARE(listed(), QStringList{QStringLiteral("人参")});
    // After a herb is taken the field is empty and the popup closed, ready for the next name.
    QVERIFY(part<QLineEdit>("HerbInput")->text().isEmpty());
    QVERIFY(!suggestions->isVisible());
}

void TestPrescriptionWindow::enterTakesTheFirstSuggestion()
{
    openByKeyboard();
    // An alias and a name of the same herb: the second is reported as a repeat; the list keeps
    // each as written.
    typeAndEnter(QStringLiteral("棒槌"));
    typeAndEnter(QStringLiteral("人参"));
    QCOMPARE(listed(), (QStringList{QStringLiteral("棒槌（人参）"), QStringLiteral("人参")}));
    // Repeats are counted by herb, not by the written text: 棒槌 and 人参 are two rows but one herb,
    // hence "加入了2次".
    QVERIFY(part<QTextBrowser>("Findings")->toPlainText().contains(QStringLiteral("人参（加入了2次）")));
}

void TestPrescriptionWindow::unknownNameIsSaid()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("不存在的药"));
    QVERIFY(listed().isEmpty());
    QCOMPARE(part<QLabel>("CheckStatus")->text(), QStringLiteral("目录中没有与“不存在的药”相符的药材。"));
    // The unknown name stays in the field so that it can be corrected, whereas a name that was
    // found clears it.
    QCOMPARE(part<QLineEdit>("HerbInput")->text(), QStringLiteral("不存在的药"));
}

void TestPrescriptionWindow::deleteRemoves()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("甘草"));
    typeAndEnter(QStringLiteral("甘遂"));
    typeAndEnter(QStringLiteral("麻黄"));
    auto *findings = part<QTextBrowser>("Findings");
    // 甘草 and 甘遂 form the 十八反 pair; 麻黄 adds no finding. The finding must therefore vanish once 甘遂
    // is gone.
    QVERIFY(findings->toPlainText().contains(QStringLiteral("十八反")));
    auto *list = part<QTableWidget>("Prescription");
    list->setFocus();
    // Row 1 is 甘遂, the second herb typed.
    list->selectRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(listed(), (QStringList{QStringLiteral("甘草"), QStringLiteral("麻黄")}));
    // 麻黄 moves up from row 2 to row 1, and the current row stays at 1.
    QCOMPARE(list->currentRow(), 1); // the next herb, so that Delete can go on
    QCOMPARE(findings->toPlainText(), catalogue::NoFindingText);
    // The button removes the current row, which is now 麻黄, so 甘草 alone remains.
    QTest::mouseClick(part<QPushButton>("RemoveHerb"), Qt::LeftButton);
    QCOMPARE(listed(), QStringList{QStringLiteral("甘草")});
}

void TestPrescriptionWindow::copyTakesTheWholeCheck()
{
    openByKeyboard();
    // An empty prescription leaves nothing to copy.
    QVERIFY(!part<QPushButton>("CopyCheck")->isEnabled());
    // One dose has a space and "g", the next no space and "克". In the copied text both come out in
    // one form, as " 9g" and " 10g".
    typeAndEnter(QStringLiteral("人参 9g"));
    typeAndEnter(QStringLiteral("炒莱菔子10克"));
    QTest::mouseClick(part<QPushButton>("CopyCheck"), Qt::LeftButton);
    // The first line gives the count and the herbs in the order of the list. The finding names
    // 炒莱菔子 first although it was added second, because its 禁忌 is the text quoted.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("配伍检查（2味）：人参 9g、炒莱菔子 10g\n"
                            "配伍注意：炒莱菔子、人参。炒莱菔子【禁忌】“不宜与人参同用”"));
    QCOMPARE(part<QLabel>("CheckStatus")->text(), QStringLiteral("检查结果已复制到剪贴板。"));
    // The confirmation appears in the status label and must not raise a message.
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestPrescriptionWindow::noFindingIsSaid()
{
    openByKeyboard();
    auto *findings = part<QTextBrowser>("Findings");
    // An empty prescription has its own text, different from the one that says nothing was found,
    // so that "no herbs yet" cannot be read as a passed check.
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("处方中还没有药材")));
    typeAndEnter(QStringLiteral("麻黄"));
    typeAndEnter(QStringLiteral("紫苏叶"));
    QCOMPARE(findings->toPlainText(), catalogue::NoFindingText);
    // Clearing the list brings back the text of the empty state, not NoFindingText.
    QTest::mouseClick(part<QPushButton>("ClearHerbs"), Qt::LeftButton);
    QVERIFY(listed().isEmpty());
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("处方中还没有药材")));
}

// The rules are tied to herb names, and the grid lets the user change a name. This edits a herb
// that is already in the open check and expects the pair to be found as before, with the herb
// marked as edited.
void TestPrescriptionWindow::gridEditKeepsTheRules()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("甘草"));
    typeAndEnter(QStringLiteral("甘遂"));
    // A stray "gc" typed at the end of 甘草's 中药名, in place, as a slip of the keyboard does.
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    // The search brings 甘草 to the first row; the comparison below makes sure of it before the cell
    // is edited.
    m_fixture->search(QStringLiteral("甘草"));
    QTableView *grid = m_fixture->grid();
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("甘草"));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    // F2 opens an editor in the cell and moves the focus to it. If the focus were still on the
    // grid, the keys below would not reach an editor.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor != nullptr && editor != grid);
    // Opening the editor selects the whole name, and typing would replace it. End drops the
    // selection and puts the cursor behind the last character.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("gc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("甘草gc"));
    // The check window is not reopened in between, so its findings must have followed the edit by
    // themselves.
    const QString findings = part<QTextBrowser>("Findings")->toPlainText();
    QVERIFY2(findings.contains(QStringLiteral("十八反\n甘草（已编辑）、甘遂（甘草反甘遂）")), qPrintable(findings));
    // Column 2 carries the note about the herb; row 0 is 甘草, added first.
    QCOMPARE(part<QTableWidget>("Prescription")->item(0, 2)->text(), QStringLiteral("已编辑"));
}

// The check's herbs are read once the window is up, unless an edit is written before that.
void TestPrescriptionWindow::editBeforeTheFirstFrameKeepsTheRules()
{
    // Replaces the shown window from init with one that is started but not yet shown. The new
    // fixture is built before the old one is destroyed.
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->start();
    m_fixture->search(QStringLiteral("甘草"));
    QAbstractItemModel *rows = m_fixture->grid()->model();
    // Written through the model, as there is no visible window yet for a cell editor.
    QVERIFY(rows->setData(rows->index(0, 2), QStringLiteral("甘草gc")));
    m_fixture->window().show();
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    openByKeyboard();
    // The catalogue row already reads "甘草gc", yet the herb must still be found under its former
    // name, and the findings must match those of gridEditKeepsTheRules.
    typeAndEnter(QStringLiteral("甘草"));
    typeAndEnter(QStringLiteral("甘遂"));
    const QString findings = part<QTextBrowser>("Findings")->toPlainText();
    QVERIFY2(findings.contains(QStringLiteral("十八反\n甘草（已编辑）、甘遂（甘草反甘遂）")), qPrintable(findings));
}

void TestPrescriptionWindow::pasteAddsEveryHerbWithItsDose()
{
    openByKeyboard();
    // Mixes the forms a list can take: several herbs on one line, a space before the dose, g or 克
    // or no unit. A space can therefore part two herbs or a name from its dose. The last name is
    // unknown and must not stop the others from being added.
    QApplication::clipboard()->setText(QStringLiteral("人参9g 白术9g\n茯苓 9克\n炙甘草6\n不是药名 3g"));
    auto *input = part<QLineEdit>("HerbInput");
    // A plain QLineEdit would insert the text into the field. Here the herbs must go to the table
    // instead.
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(listed(), (QStringList{QStringLiteral("人参"), QStringLiteral("白术"), QStringLiteral("茯苓"),
                                    QStringLiteral("炙甘草（甘草）")}));
    auto *list = part<QTableWidget>("Prescription");
    // Row 3 is 炙甘草, pasted as "炙甘草6"; a dose without a unit counts as grams.
    QCOMPARE(list->item(3, 1)->text(), QStringLiteral("6g"));
    QCOMPARE(part<QLabel>("CheckStatus")->text(), QStringLiteral("以下药名在目录中找不到，未加入：不是药名。"));
    QCOMPARE(part<QTextBrowser>("Findings")->toPlainText(), catalogue::NoFindingText);
    // The field is empty even though one name was not found. The status label reports that name,
    // unlike a single unknown name typed by hand, which stays in the field.
    QVERIFY(input->text().isEmpty());
}

void TestPrescriptionWindow::doseEditedInItsColumn()
{
    openByKeyboard();
    // 9g lies within the 3～15g quoted by the finding below, so no overdose may be reported yet.
    // The later 30g is above it.
    typeAndEnter(QStringLiteral("附子 9g"));
    auto *findings = part<QTextBrowser>("Findings");
    QVERIFY(!findings->toPlainText().contains(QStringLiteral("毒药超量")));
    auto *list = part<QTableWidget>("Prescription");
    list->setFocus();
    list->setCurrentCell(0, 1);
    QTest::keyClick(list, Qt::Key_F2);
    // Item views create their cell editors as children of the viewport, which is where to look for
    // it.
    auto *editor = list->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor != nullptr);
    // Selects the old dose so that "30" replaces it and is not added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("30"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY2(findings->toPlainText().startsWith(QStringLiteral("毒药超量\n附子 30g（超过煎服 3～15g）")),
                 qPrintable(findings->toPlainText()));
    // The unit is supplied by the window; only the digits were typed.
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("30g"));
}

// Esc also closes the whole window, as ctrlKOpensTheKeptList shows. While suggestions are open,
// the first Esc must close them and leave the window standing.
void TestPrescriptionWindow::escClosesTheSuggestionsFirst()
{
    openByKeyboard();
    QTest::keyClicks(part<QLineEdit>("HerbInput"), QStringLiteral("bz"));
    QAbstractItemView *suggestions = check()->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(suggestions->isVisible());
    QVERIFY(suggestions->model()->index(0, 0).data().toString().startsWith(QStringLiteral("白术")));
    QTest::keyClick(suggestions, Qt::Key_Escape);
    QTRY_VERIFY(!suggestions->isVisible());
    QVERIFY(check()->isVisible());
    // With the popup dismissed, Return in the field still takes the first suggestion for "bz",
    // which is 白术.
    QTest::keyClick(part<QLineEdit>("HerbInput"), Qt::Key_Return);
    QCOMPARE(listed(), QStringList{QStringLiteral("白术")});
}

void TestPrescriptionWindow::closedWindowForgetsUnfinishedText()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("麻黄"));
    // Leaves text in the field without Return, so that both the text and its suggestions are
    // pending when the window closes.
    QTest::keyClicks(part<QLineEdit>("HerbInput"), QStringLiteral("gan"));
    check()->close();
    m_fixture->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_fixture->window()));
    openByKeyboard();
    QVERIFY(part<QLineEdit>("HerbInput")->text().isEmpty());
    QVERIFY(!check()->findChild<QCompleter *>()->popup()->isVisible());
    // Unfinished text is dropped on closing, but herbs already added are kept.
    QCOMPARE(listed(), QStringList{QStringLiteral("麻黄")});
}

void TestPrescriptionWindow::partialAliasIsNotTakenByEnter()
{
    openByKeyboard();
    // Commits the text without a Return, so that the suggestions stay open for the key sent below.
    // typeAndEnter would send Return past them.
    QTest::sendKeyEvent(QTest::Click, part<QLineEdit>("HerbInput"), Qt::Key_unknown, QStringLiteral("水银"),
                        Qt::NoModifier);
    // Enter goes where a person's key goes: to the suggestions, which hold only 轻粉.
    QAbstractItemView *suggestions = check()->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(suggestions->isVisible());
    QTest::keyClick(suggestions, Qt::Key_Return);
    // The text matches only part of an alias, so Return must not add 轻粉 in its place; the status
    // says that no herb has this name.
    QVERIFY(listed().isEmpty());
    QVERIFY(part<QLabel>("CheckStatus")->text().startsWith(QStringLiteral("没有名为“水银”的药材")));
}

void TestPrescriptionWindow::groupNameIsSaid()
{
    openByKeyboard();
    QTest::sendKeyEvent(QTest::Click, part<QLineEdit>("HerbInput"), Qt::Key_unknown, QStringLiteral("沙参"),
                        Qt::NoModifier);
    QAbstractItemView *suggestions = check()->findChild<QCompleter *>()->popup();
    QTRY_VERIFY(suggestions->isVisible());
    // The first row is an explanation and not a herb: it lists the herbs that the group name 沙参
    // covers.
    QCOMPARE(suggestions->model()->index(0, 0).data().toString(),
             QStringLiteral("“沙参”是配伍禁忌所称的一类：北沙参、南沙参"));
    // Return must pass over the explanation and take the first herb of the group, 北沙参.
    QTest::keyClick(suggestions, Qt::Key_Return);
    typeAndEnter(QStringLiteral("藜芦"));
    QCOMPARE(listed(), (QStringList{QStringLiteral("北沙参"), QStringLiteral("藜芦")}));
    // The finding names 藜芦 first, although it was added second, so its order does not follow the
    // list.
    QVERIFY(part<QTextBrowser>("Findings")->toPlainText().startsWith(QStringLiteral("十八反\n藜芦、北沙参")));
}

void TestPrescriptionWindow::pregnancySwitchRaisesThePregnancyFindings()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("甘草"));
    typeAndEnter(QStringLiteral("甘遂"));
    auto *findings = part<QTextBrowser>("Findings");
    // Without the switch the pregnancy finding is present too, but it stands below the 十八反.
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("十八反")));
    QVERIFY(findings->toPlainText().contains(QStringLiteral("妊娠禁用")));
    part<QCheckBox>("Pregnant")->click();
    // The switch changes the order: the pregnancy finding now comes first, and the text is rebuilt
    // at once without a new herb.
    QVERIFY(findings->toPlainText().startsWith(QStringLiteral("妊娠禁用\n甘遂")));
}

// Keeps the window usable with a screen reader: a widget that can take the focus and is shown must
// have an accessible name.
void TestPrescriptionWindow::everyPartHasAName()
{
    openByKeyboard();
    typeAndEnter(QStringLiteral("麻黄"));
    QStringList unnamed;
    for (QWidget *widget : check()->findChildren<QWidget *>()) {
        // isVisibleTo() leaves out widgets hidden inside the window, and NoFocus those the
        // keyboard cannot reach.
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(check()) &&
            widget->accessibleName().isEmpty()) {
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
        }
    }
    // The names are collected first and compared at the end, so the loop goes through the whole
    // window before the test fails.
    QCOMPARE(unnamed, QStringList());
}

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestPrescriptionWindow)
#include "tst_prescriptionwindow.moc"
