// The command line of the real executable: --help and --version without a display, a bad option,
// and a session with no display reachable.
#include "CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using qorvanel::app::CommandLine;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void executable_data();
    void executable();
    void parse_data();
    void parse();
};

namespace {

enum class Session { None, Unreachable, Offscreen, WaylandOnly, WaylandOnlyWithoutPlugin };

QProcessEnvironment environmentWith(Session display, const QString &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), runtime);
    if (display == Session::WaylandOnly || display == Session::WaylandOnlyWithoutPlugin) {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-917"));
    } else if (display == Session::Unreachable) {
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":917"));
    } else if (display == Session::Offscreen) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    return environment;
}

} // namespace

void TestCommandLine::executable_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const auto none = static_cast<int>(Session::None);
    const QString usage = qorvanel::app::usageText();
    QVERIFY(usage.contains(QStringLiteral("--help")) && usage.contains(QStringLiteral("--version")));
    const QString version = QStringLiteral("Qorvanel 1.02.20160122\n");
    const QString noDisplay = QString::fromUtf8(qorvanel::app::NoDisplayMessage);
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << none << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << none << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << none << 0 << version << QString();
    QTest::newRow("-v after a Qt option")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-v")} << none << 0 << version
        << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << none << 2 << QString()
                                    << QStringLiteral("qorvanel：无法识别的参数“--frobnicate”\n\n") + usage;
    QTest::newRow("stray argument") << QStringList{QStringLiteral("herbs.txt")} << none << 2 << QString()
                                    << QStringLiteral("qorvanel：无法识别的参数“herbs.txt”\n\n") + usage;
    QTest::newRow("no display") << QStringList() << none << 1 << QString() << noDisplay;
    QTest::newRow("display unreachable") << QStringList() << static_cast<int>(Session::Unreachable) << 1 << QString()
                                         << noDisplay;
    // Qt's Wayland plugin is what the Debian package qt6-wayland holds.
    QTest::newRow("Wayland only, compositor unreachable")
        << QStringList() << static_cast<int>(Session::WaylandOnly) << 1 << QString() << noDisplay;
    QTest::newRow("Wayland only, Qt's Wayland plugin missing")
        << QStringList() << static_cast<int>(Session::WaylandOnlyWithoutPlugin) << 1 << QString()
        << QString::fromUtf8(qorvanel::app::NoWaylandPluginMessage);
}

void TestCommandLine::executable()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const QTemporaryDir runtime;
    QString executable = QStringLiteral(QORVANEL_EXECUTABLE);
    const QTemporaryDir copy;
    if (static_cast<Session>(display) == Session::WaylandOnlyWithoutPlugin) {
        // A copy whose qt.conf sends Qt to a plugin folder without platforms.
        QVERIFY(QDir(copy.path()).mkpath(QStringLiteral("plugins/platforms")));
        executable = copy.filePath(QStringLiteral("qorvanel"));
        QVERIFY(QFile::copy(QStringLiteral(QORVANEL_EXECUTABLE), executable));
        QFile conf(copy.filePath(QStringLiteral("qt.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Paths]\nPlugins=" + QFile::encodeName(copy.filePath(QStringLiteral("plugins"))) + '\n');
    }
    QProcess process;
    process.setProcessEnvironment(environmentWith(static_cast<Session>(display), runtime.path()));
    process.start(executable, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit); // never an abort
    QCOMPARE(process.exitCode(), exitCode);
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    const QString complained = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(printed, out);
    QCOMPARE(complained, err);
    QCOMPARE(QDir(runtime.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("unknown");

    const auto run = static_cast<int>(CommandLine::Action::Run);
    const auto unknown = static_cast<int>(CommandLine::Action::Unknown);
    QTest::newRow("nothing") << QStringList() << run << QString();
    QTest::newRow("Qt's platform option")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << run << QString();
    QTest::newRow("Qt's option with two dashes")
        << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen")} << run << QString();
    QTest::newRow("Qt's option in one") << QStringList{QStringLiteral("-style=fusion"), QStringLiteral("-reverse")}
                                        << run << QString();
    QTest::newRow("a value is not an option")
        << QStringList{QStringLiteral("-qwindowtitle"), QStringLiteral("--help")} << run << QString();
    QTest::newRow("first unknown named") << QStringList{QStringLiteral("-x"), QStringLiteral("-y")} << unknown
                                         << QStringLiteral("-x");
    QTest::newRow("help wins over unknown") << QStringList{QStringLiteral("-x"), QStringLiteral("--help")}
                                            << static_cast<int>(CommandLine::Action::Help) << QString();
    QTest::newRow("Qt option missing its value")
        << QStringList{QStringLiteral("-platform")} << unknown << QStringLiteral("-platform");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, unknown);
    const CommandLine parsed = qorvanel::app::parseCommandLine(QStringList{QStringLiteral("qorvanel")} + arguments);
    QCOMPARE(static_cast<int>(parsed.action), action);
    QCOMPARE(parsed.unknown, unknown);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
