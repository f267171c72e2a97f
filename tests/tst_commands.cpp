// The window's small commands: Copy, the four links, Close, and the search box's behaviour.
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace qorvanel;
using testsupport::WindowFixture;

// Receives the addresses the window asks the desktop to open.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void record(const QUrl &url) { opened << url; }
};

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { m_fixture.reset(); }
    void copyBeforeAnyClick();
    void copyAfterClick();
    void links_data();
    void links();
    void searchBoxEmptiesOnClick();
    void tabIntoSearchBoxKeepsText();
    void enterSearchesOnceSearchBoxHadFocus();
    void enterBeforeSearchBoxHadFocus();
    void closeButton();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    LinkRecorder m_links;
};

void TestCommands::initTestCase()
{
    testsupport::prepareApplication();
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "record");
}

void TestCommands::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestCommands::init()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    m_links.opened.clear();
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
}

void TestCommands::copyBeforeAnyClick()
{
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Copy"), Qt::LeftButton);
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("请选择一条信息再复制！")});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
}

void TestCommands::copyAfterClick()
{
    m_fixture->clickRow(2);
    auto *description = m_fixture->control<QTextEdit>("RichEdit1");
    const QString shown = description->toPlainText();
    QVERIFY(!shown.isEmpty());
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Search"), Qt::LeftButton); // the description stays
    m_fixture->messages.clear();

    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Copy"), Qt::LeftButton);
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("该信息已经拷贝到剪切板.")});
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    QVERIFY(!QGuiApplication::clipboard()->text().contains(u'\r'));
    QCOMPARE(description->textCursor().selectedText().size(), shown.size());
}

void TestCommands::links_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    const QString home = QStringLiteral("http://www.mendrava.example/?v=Tavrilon");
    QTest::newRow("Mendrava button") << QStringLiteral("Button_Web") << QString()
                                     << home + QStringLiteral("1.02.20160122");
    QTest::newRow("banner") << QStringLiteral("Image1") << QString() << home + QStringLiteral("1.02.20160122");
    QTest::newRow("web-site label") << QStringLiteral("Label3") << QString() << home + QStringLiteral("1.02.20160122");
    QTest::newRow("update button") << QStringLiteral("Button_Updata") << QString()
                                   << QStringLiteral("http://update.mendrava.example/?v=Tavrilon1.02.20160122");
    QTest::newRow("version edited") << QStringLiteral("Button_Web") << QStringLiteral("2.0beta")
                                    << home + QStringLiteral("2.0beta");
    QTest::newRow("version emptied") << QStringLiteral("Button_Updata") << QStringLiteral("<empty>")
                                     << QStringLiteral("http://update.mendrava.example/?v=Tavrilon");
}

void TestCommands::links()
{
    QFETCH(QString, control);
    QFETCH(QString, version);
    QFETCH(QString, expected);
    auto *versionBox = m_fixture->control<QLineEdit>("Edit_SoftVer");
    if (!version.isEmpty()) {
        versionBox->setText(version == QStringLiteral("<empty>") ? QString() : version);
    }
    auto *widget = m_fixture->control<QWidget>(qPrintable(control));
    m_fixture->control<QTabWidget>("PageControl1")->setCurrentIndex(control == QStringLiteral("Label3") ? 1 : 0);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(m_links.opened, QList<QUrl>{QUrl(expected)});
    QCOMPARE(m_fixture->window().windowTitle(), QStringLiteral("Qorvanel1.02.20160122"));
}

void TestCommands::searchBoxEmptiesOnClick()
{
    auto *box = m_fixture->control<QLineEdit>("searchkeyword");
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("gancao"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
    box->setText(QStringLiteral("again"));
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
}

void TestCommands::tabIntoSearchBoxKeepsText()
{
    auto *box = m_fixture->control<QLineEdit>("searchkeyword");
    m_fixture->control<QPushButton>("Button_Search")->setFocus();
    QTest::keyClick(m_fixture->control<QPushButton>("Button_Search"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QStringLiteral("请输入搜索关键词"));
}

void TestCommands::enterSearchesOnceSearchBoxHadFocus()
{
    auto *box = m_fixture->control<QLineEdit>("searchkeyword");
    QTest::mouseClick(box, Qt::LeftButton);
    // Chinese typed as the input method delivers it.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("人参"), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_fixture->statusText().left(8), QStringLiteral("关于人参的信息,"));

    // From the version box, which has no use for Enter, the search runs again.
    m_fixture->control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto *version = m_fixture->control<QLineEdit>("Edit_SoftVer");
    version->setFocus();
    box->setText(QStringLiteral("甘草"));
    QTest::keyClick(version, Qt::Key_Enter);
    QCOMPARE(m_fixture->statusText().left(8), QStringLiteral("关于甘草的信息,"));
}

void TestCommands::enterBeforeSearchBoxHadFocus()
{
    auto *version = m_fixture->control<QLineEdit>("Edit_SoftVer");
    m_fixture->control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    version->setFocus();
    const QString status = m_fixture->statusText();
    QTest::keyClick(version, Qt::Key_Return);
    QCOMPARE(m_fixture->statusText(), status);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestCommands::closeButton()
{
    const QString copy = m_fixture->tempFolder + QStringLiteral("_yj.dll");
    QVERIFY(QFile::exists(copy));
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Close"), Qt::LeftButton);
    QVERIFY(!m_fixture->window().isVisible());
    QVERIFY(!QFile::exists(copy));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
