// The application object's default error report, and the program's look.
#include "Application.h"
#include "Style.h"

#include <QStyle>
#include <QTest>

#include <stdexcept>

namespace {

QStringList reported;

// A handler that fails, as any event handler may.
class Failing : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("数据库文件不存在");
        }
        return QObject::event(event);
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init() { reported.clear(); }
    void failureBecomesReportAndLoopGoesOn();
    void tabletLightApplies();
};

void TestApplication::failureBecomesReportAndLoopGoesOn()
{
    Failing failing;
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(reported, (QStringList{QStringLiteral("数据库文件不存在"), QStringLiteral("数据库文件不存在")}));
}

void TestApplication::tabletLightApplies()
{
    QStringList messages;
    qorvanel::app::applyTabletLight([&messages](const QString &text) { messages << text; });
    QVERIFY(messages.isEmpty());
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xF3, 0xF5, 0xF7));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
}

int main(int argc, char *argv[])
{
    qorvanel::app::Application application(argc, argv, [](const QString &text) { reported << text; });
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
