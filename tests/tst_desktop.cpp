// The window for keyboard and screen-reader users, and Qt's own texts in Chinese.
#include "MessageBox.h"
#include "PlateViewer.h"
#include "QtTranslation.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_fixture.reset(); }
    void keyOnRowShowsIt_data();
    void keyOnRowShowsIt();
    void movingKeysAndWheelShowNothing();
    void enterOnGridDoesNotSearch();
    void ctrlFGoesToSearchBox();
    void tabLeavesTheGrid_data();
    void tabLeavesTheGrid();
    void keyOnPictureOpensPlate_data();
    void keyOnPictureOpensPlate();
    void emptyPictureTakesNoFocus();
    void qtTextsInChinese();
    void windowIsNamedFrame();
    void pictureNamedAfterHerb();
    void statusPanels();
    void gridHidesHiddenColumns();

private:
    [[nodiscard]] QString description() const { return m_fixture->control<QTextEdit>("RichEdit1")->toPlainText(); }
    [[nodiscard]] QTableView *grid() const { return m_fixture->grid(); }
    // An empty picture folder that others may write in: a click finds no picture and, the folder
    // not being the user's own, restores none.
    void withoutPictures() const
    {
        const QString folder = m_fixture->window().pictureFolder();
        QVERIFY(QDir(folder).removeRecursively() && QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    }
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestDesktop::initTestCase()
{
    testsupport::prepareApplication();
    QVERIFY(app::installQtTranslation(*QCoreApplication::instance()));
}

void TestDesktop::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
}

void TestDesktop::keyOnRowShowsIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestDesktop::keyOnRowShowsIt()
{
    QFETCH(int, key);
    // What a click shows is what the key must show.
    m_fixture->clickRow(4);
    const QString clicked = description();
    const QImage clickedPicture = m_fixture->control<QLabel>("Image2")->pixmap().toImage();
    m_fixture->clickRow(1);
    QVERIFY(description() != clicked);

    grid()->setCurrentIndex(grid()->model()->index(4, 2));
    QTest::keyClick(grid(), static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(description(), clicked);
    QCOMPARE(m_fixture->control<QLabel>("Image2")->pixmap().toImage(), clickedPicture);
    QCOMPARE(grid()->currentIndex().row(), 4);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestDesktop::movingKeysAndWheelShowNothing()
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End}) {
        QTest::keyClick(grid(), key);
    }
    testsupport::turnWheel(grid(), QPoint(0, -120));
    QVERIFY(grid()->currentIndex().row() > 0);
    QVERIFY(description().isEmpty());
    QVERIFY(m_fixture->control<QLabel>("Image2")->pixmap().isNull());
}

void TestDesktop::enterOnGridDoesNotSearch()
{
    // Once the search box has had the focus, Enter elsewhere presses 搜索; on the grid it opens the row.
    auto *search = m_fixture->control<QLineEdit>("searchkeyword");
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());
    search->setText(QStringLiteral("人参"));
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    const QString status = m_fixture->statusText();
    QTest::keyClick(grid(), Qt::Key_Return);
    QCOMPARE(m_fixture->statusText(), status);
    QVERIFY(!description().isEmpty());
}

void TestDesktop::ctrlFGoesToSearchBox()
{
    auto *search = m_fixture->control<QLineEdit>("searchkeyword");
    search->setText(QStringLiteral("黄芪"));
    QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(search->hasFocus());
    QCOMPARE(search->text(), QStringLiteral("黄芪")); // the box's click-clears does not run
    QCOMPARE(search->selectedText(), QStringLiteral("黄芪"));
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY2(m_fixture->statusText().startsWith(QStringLiteral("关于黄芪的信息")), qPrintable(m_fixture->statusText()));
}

void TestDesktop::tabLeavesTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("plateShown");
    QTest::addColumn<QString>("next");
    QTest::newRow("Tab, no plate shown") << int(Qt::Key_Tab) << false << QStringLiteral("Button_Copy");
    QTest::newRow("Tab, a plate shown") << int(Qt::Key_Tab) << true << QStringLiteral("Image2");
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << true << QStringLiteral("qt_tabwidget_tabbar");
}

void TestDesktop::tabLeavesTheGrid()
{
    QFETCH(int, key);
    QFETCH(bool, plateShown);
    QFETCH(QString, next);
    if (plateShown) {
        m_fixture->clickRow(2);
    }
    grid()->setCurrentIndex(grid()->model()->index(3, 4));
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());

    QTest::keyClick(grid(), static_cast<Qt::Key>(key));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), next);
    QCOMPARE(grid()->currentIndex(), grid()->model()->index(3, 4)); // no cell was moved to
    // And back the other way, into the grid.
    QTest::keyClick(QApplication::focusWidget(), key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab);
    QTRY_VERIFY(grid()->hasFocus());
}

void TestDesktop::keyOnPictureOpensPlate_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestDesktop::keyOnPictureOpensPlate()
{
    QFETCH(int, key);
    auto *search = m_fixture->control<QLineEdit>("searchkeyword");
    search->setFocus(); // Enter elsewhere would press 搜索 from now on
    search->setText(QStringLiteral("人参"));
    m_fixture->clickRow(2);
    const QString status = m_fixture->statusText();
    auto *picture = m_fixture->control<QLabel>("Image2");
    QTest::keyClick(grid(), Qt::Key_Tab);
    QTRY_VERIFY(picture->hasFocus());
    // Marked while it has the focus, and only then.
    const QImage marked = picture->grab().toImage();
    QTest::keyClick(picture, Qt::Key_Backtab);
    QTRY_VERIFY(grid()->hasFocus());
    QVERIFY(picture->grab().toImage() != marked);
    QTest::keyClick(grid(), Qt::Key_Tab);
    QTRY_VERIFY(picture->hasFocus());
    QCOMPARE(picture->grab().toImage(), marked);

    QTest::keyClick(picture, static_cast<Qt::Key>(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    auto *viewer = m_fixture->window().findChild<ui::PlateViewer *>();
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    QCOMPARE(m_fixture->statusText(), status); // it did not search
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestDesktop::emptyPictureTakesNoFocus()
{
    auto *picture = m_fixture->control<QLabel>("Image2");
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    m_fixture->clickRow(2);
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);
    picture->setFocus();
    QTRY_VERIFY(picture->hasFocus());

    // Emptied while it has the focus (a herb without its picture is shown), the box gives the
    // focus back to the grid and is passed over by Tab.
    withoutPictures();
    grid()->setCurrentIndex(grid()->model()->index(3, 2));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_fixture->window().DBGrid1CellClick());
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    QTRY_VERIFY(grid()->hasFocus());
    QTest::keyClick(grid(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button_Copy"));
}

void TestDesktop::qtTextsInChinese()
{
    const auto box = app::makePlainMessageBox(QStringLiteral("该信息已经拷贝到剪切板."));
    const QList<QAbstractButton *> buttons = box->buttons();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("确定"));

    const std::unique_ptr<QMenu> menu(m_fixture->control<QTextEdit>("RichEdit1")->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        entries << action->text();
    }
    QVERIFY2(entries.filter(QStringLiteral("复制")).size() == 1, qPrintable(entries.join(u'|')));
    QVERIFY2(entries.filter(QStringLiteral("全选")).size() == 1, qPrintable(entries.join(u'|')));
}

void TestDesktop::windowIsNamedFrame()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&m_fixture->window());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Qorvanel1.02.20160122"));
}

void TestDesktop::pictureNamedAfterHerb()
{
    auto *picture = m_fixture->control<QLabel>("Image2");
    const auto name = [picture] { return QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name); };
    QCOMPARE(name(), QStringLiteral("中药图片"));
    m_fixture->clickRow(2);
    QCOMPARE(name(), grid()->model()->index(2, 2).data().toString() + QStringLiteral("的图片"));

    // Without its picture the box is empty again, and so is its name.
    withoutPictures();
    m_fixture->clickRow(3);
    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(name(), QStringLiteral("中药图片"));
}

void TestDesktop::statusPanels()
{
    QAccessibleInterface *panel0 =
        QAccessible::queryAccessibleInterface(m_fixture->control<QLabel>("StatusBar1Panel0"));
    QAccessibleInterface *panel1 =
        QAccessible::queryAccessibleInterface(m_fixture->control<QLabel>("StatusBar1Panel1"));
    // Panel 0 is read as what it says now.
    QCOMPARE(panel0->text(QAccessible::Name), m_fixture->statusText());
    QVERIFY(!panel0->text(QAccessible::Description).isEmpty());
    auto *search = m_fixture->control<QLineEdit>("searchkeyword");
    search->setText(QStringLiteral("人参"));
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Search"), Qt::LeftButton);
    QVERIFY(m_fixture->statusText().startsWith(QStringLiteral("关于人参")));
    QCOMPARE(panel0->text(QAccessible::Name), m_fixture->statusText());
    QVERIFY(!panel1->text(QAccessible::Name).isEmpty());
}

void TestDesktop::gridHidesHiddenColumns()
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface *cells = table->tableInterface();
    const QAbstractItemModel *model = grid()->model();
    QCOMPARE(cells->rowCount(), model->rowCount());
    QCOMPARE(cells->columnCount(), model->columnCount() - 2);
    QStringList described;
    for (int column = 0; column < cells->columnCount(); ++column) {
        described << cells->columnDescription(column);
    }
    QVERIFY(!described.contains(QStringLiteral("编号")));
    QVERIFY(!described.contains(QStringLiteral("图像")));
    QCOMPARE(described.first(), QStringLiteral("中药名"));

    QAccessibleInterface *cell = cells->cellAt(3, 0);
    QCOMPARE(cell->text(QAccessible::Name), model->index(3, 2).data().toString());
    QCOMPARE(cell->tableCellInterface()->columnIndex(), 0);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 3);
    QCOMPARE(cell->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name),
             QStringLiteral("中药名"));
    QCOMPARE(table->child(table->indexOfChild(cell)), cell);

    // No child of the table speaks of a hidden column.
    for (int i = 0; i < table->childCount() && i < 3 * (model->columnCount() + 1); ++i) {
        QAccessibleInterface *child = table->child(i);
        QVERIFY(child);
        if (child->text(QAccessible::Name) == QStringLiteral("编号") ||
            child->text(QAccessible::Name) == QStringLiteral("图像")) {
            QFAIL("a hidden column is announced");
        }
        if (child->state().invisible) {
            QVERIFY(child->text(QAccessible::Name).isEmpty());
        }
    }

    // QTableView numbers the cell of its focus events (row + 1) * (columns + 1) + column + 1, hidden
    // columns included; that child must be the cell a reader speaks. (The offscreen platform has no
    // accessibility bridge, so the event itself cannot be caught here.)
    const int child = (5 + 1) * (model->columnCount() + 1) + 4 + 1;
    QCOMPARE(table->child(child)->text(QAccessible::Name), model->index(5, 4).data().toString());
    QCOMPARE(table->child(child)->tableCellInterface()->columnIndex(), 2);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
