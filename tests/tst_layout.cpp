// The window's arrangement: every control where the layout puts it, with its text and settings.
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

QString textOf(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        return button->text();
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        return label->text();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        return edit->text();
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        return memo->toPlainText();
    }
    if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        return rich->toPlainText();
    }
    return {};
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void window();
    void controls_data();
    void controls();
    void fonts();
    void statusBarPanels();
    void tabOrder();
    void accessibleNames();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestLayout::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->start();
}

void TestLayout::window()
{
    ui::TForm1 &window = m_fixture->window();
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.size(), QSize(619, 627));
    QCOMPARE(window.minimumSize(), QSize(619, 627));
    QCOMPARE(window.maximumSize(), QSize(619, 627));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    window.show();
    QTRY_VERIFY(!window.windowIcon().isNull()); // set once the first frame is up
    QCOMPARE(m_fixture->control<QTabWidget>("PageControl1")->currentIndex(), 0);
    QVERIFY(!m_fixture->control<QLabel>("Image1")->pixmap().isNull());
    QCOMPARE(m_fixture->control<QLabel>("Image1")->pixmap().size(), QSize(619, 97));
    QVERIFY(m_fixture->control<QLabel>("Image2")->pixmap().isNull());
    QCOMPARE(m_fixture->control<QLabel>("Label3")->cursor().shape(), Qt::WhatsThisCursor);
    QVERIFY(m_fixture->control<QTextEdit>("RichEdit1")->isReadOnly());
    QVERIFY(!m_fixture->control<QLineEdit>("Edit_SoftVer")->isReadOnly());
    QVERIFY(!m_fixture->control<QPlainTextEdit>("Memo1")->isReadOnly());
}

void TestLayout::controls_data()
{
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &text,
                        bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(parent) << geometry << text << visible;
    };
    row("Image1", "Form1", {0, 0, 619, 97}, {});
    row("PageControl1", "Form1", {0, 97, 619, 470}, {});
    row("Label6", "Form1", {11, 579, 208, 13}, QStringLiteral("所有数据均收集互联网，仅供参考。"));
    row("Button_Web", "Form1", {338, 573, 75, 25}, QStringLiteral("Mendrava"));
    row("Button_Updata", "Form1", {433, 573, 75, 25}, QStringLiteral("软件升级"));
    row("Button_Close", "Form1", {529, 573, 75, 25}, QStringLiteral("退出"));
    row("StatusBar1", "Form1", {0, 604, 619, 23}, {});
    row("GroupBox1", "TabSheet1", {0, 0, 611, 441}, {});
    row("searchkeyword", "GroupBox1", {8, 12, 257, 21}, QStringLiteral("请输入搜索关键词"));
    row("Button_Search", "GroupBox1", {285, 9, 75, 25}, QStringLiteral("搜索"));
    row("Button_Refresh", "GroupBox1", {366, 9, 75, 25}, QStringLiteral("刷新"));
    row("Button_Copy", "GroupBox1", {446, 9, 75, 25}, QStringLiteral("复制"));
    row("Button_PaiLie", "GroupBox1", {527, 9, 75, 25}, QStringLiteral("排列"), false);
    row("DBGrid1", "GroupBox1", {7, 37, 594, 181}, {});
    row("GroupBox3", "GroupBox1", {372, 216, 236, 222}, {});
    row("Image2", "GroupBox3", {2, 15, 232, 205}, {});
    row("RichEdit1", "GroupBox1", {8, 224, 360, 214}, {});
    row("GroupBox2", "TabSheet2", {0, 0, 611, 441}, {});
    row("Label1", "GroupBox2", {40, 56, 169, 13}, QStringLiteral("软件名称：Qorvanel"));
    row("Label2", "GroupBox2", {40, 80, 65, 13}, QStringLiteral("软件版本："));
    row("Edit_SoftVer", "GroupBox2", {108, 76, 121, 21}, QStringLiteral("1.02.20160122"));
    // Its width follows its text, whose host is a build setting.
    row("Label3", "GroupBox2", {40, 104, -1, 13}, QStringLiteral("官方网站：Mendrava www.mendrava.example"));
    row("Memo1", "GroupBox2", {40, 144, 457, 161},
        QStringLiteral("当前版本更新说明:\n1.修正了兼容win10系统的问题\n2.重新优化了程序皮肤\n"));
}

void TestLayout::controls()
{
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, visible);

    auto *widget = m_fixture->control<QWidget>(QTest::currentDataTag());
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    if (geometry.width() < 0) {
        geometry.setWidth(widget->sizeHint().width());
    }
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(textOf(widget), text);
    QCOMPARE(!widget->isHidden(), visible);
}

void TestLayout::fonts()
{
    const auto check = [](const QFont &font, int pixelSize) {
        QCOMPARE(font.family(), QStringLiteral("SimSun"));
        QCOMPARE(QFontInfo(font).pixelSize(), pixelSize);
        QVERIFY(!font.bold() && !font.italic());
    };
    check(m_fixture->window().font(), 13);
    check(m_fixture->control<QLabel>("Label6")->font(), 13);
    check(m_fixture->grid()->font(), 16);
    check(m_fixture->grid()->horizontalHeader()->font(), 13);
    check(m_fixture->control<QTextEdit>("RichEdit1")->font(), 13);
    QVERIFY(m_fixture->control<QStatusBar>("StatusBar1")->font().family() != QStringLiteral("SimSun"));
}

void TestLayout::statusBarPanels()
{
    auto *panel0 = m_fixture->control<QLabel>("StatusBar1Panel0");
    auto *panel1 = m_fixture->control<QLabel>("StatusBar1Panel1");
    QCOMPARE(panel0->width(), 300);
    QCOMPARE(panel1->width(), 150);
    QVERIFY(panel0->text().startsWith(QStringLiteral("共")));
    QCOMPARE(panel1->text(), QString());
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton);
    QCOMPARE(panel1->text(), QString());
}

void TestLayout::tabOrder()
{
    ui::TForm1 &window = m_fixture->window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_fixture->control<QTabWidget>("PageControl1")->tabBar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_fixture->grid());

    // The chain goes on after the grid; the picture box joins it only while it shows a plate.
    QWidget *next = m_fixture->grid()->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()) {
        next = next->nextInFocusChain();
    }
    QCOMPARE(next->objectName(), QStringLiteral("Button_Copy"));
    next->setFocus();
    const QStringList expected = {QStringLiteral("Button_Copy"),   QStringLiteral("Button_Refresh"),
                                  QStringLiteral("Button_Search"), QStringLiteral("searchkeyword"),
                                  QStringLiteral("RichEdit1"),     QStringLiteral("Button_Close"),
                                  QStringLiteral("Button_Updata"), QStringLiteral("Button_Web")};
    QStringList seen{QApplication::focusWidget()->objectName()};
    while (seen.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
}

void TestLayout::accessibleNames()
{
    for (QWidget *widget : m_fixture->window().findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QStringLiteral("qt_"))) {
            continue;
        }
        // Panel 0's text changes: a screen reader must read the text itself, not a fixed name.
        if (widget->objectName() == QStringLiteral("StatusBar1Panel0")) {
            QVERIFY(widget->accessibleName().isEmpty());
            QVERIFY(!widget->accessibleDescription().isEmpty());
            continue;
        }
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
