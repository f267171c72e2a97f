// Start-ups that meet what another process or the system put in their way: each failure named in
// the start-up message, folders locked by someone else, and a signal while a start waits. Runs the
// built executable in folders of the test's own; a full or read-only folder is a mount in a
// namespace of the program's own.
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using qorvanel::testsupport::ProgramRun;

namespace {

const QString StartupErrorMessage = QStringLiteral("程序发生未知错误,请联系客服！");

const QStringList OwnMounts{QStringLiteral("unshare"), QStringLiteral("-rm")};

bool canMountOwnFolders()
{
    QProcess probe;
    probe.start(OwnMounts.first(), OwnMounts.mid(1) + QStringList{QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// A file descriptor held for the length of a test.
struct Held
{
    int fd;
    explicit Held(const QString &path, int flags = O_RDONLY)
        : fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600))
    {}
    ~Held() { ::close(fd); }
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
};

// Ends the program as the desktop does and checks that it went quietly.
void endWithSignal(QProcess &program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace

class TestStartupFaults : public QObject
{
    Q_OBJECT

private slots:
    void startupMessageNamesTheFault_data();
    void startupMessageNamesTheFault();
    void foldersLockedByOthersDoNotStopTheStart();
    void signalWhileWaitingForALock();
    void unpackerThatCannotBeLoaded();
    void noChineseFont();
};

void TestStartupFaults::startupMessageNamesTheFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("read-only runtime folder and fallback") << QStringLiteral("read-only");
    QTest::newRow("full runtime folder") << QStringLiteral("full");
    QTest::newRow("a live copy holds the catalogue") << QStringLiteral("live lock");
    QTest::newRow("the copy cannot be written") << QStringLiteral("write");
}

void TestStartupFaults::startupMessageNamesTheFault()
{
    QFETCH(QString, fault);
    const ProgramRun run(QStringLiteral(QORVANEL_EXECUTABLE));
    const QString runtime = QDir::toNativeSeparators(run.runtime);
    QString prefix;
    QStringList launcher;
    QString expected;
    std::unique_ptr<Held> lock;
    if (fault == QStringLiteral("read-only") || fault == QStringLiteral("full")) {
        if (!canMountOwnFolders()) {
            QSKIP("no mount namespace of the program's own here (unshare -rm)");
        }
        launcher = OwnMounts;
    }
    if (fault == QStringLiteral("read-only")) {
        prefix = QStringLiteral("mount -t tmpfs -o ro,mode=0700 none '%1' && mount -t tmpfs -o ro none '%2'")
                     .arg(run.runtime, run.home);
        expected = QStringLiteral("无法使用运行文件夹 %1，备用文件夹 %2 也无法使用。")
                       .arg(runtime, QDir::toNativeSeparators(run.home + QStringLiteral("/.cache/Qorvanel/runtime")));
    } else if (fault == QStringLiteral("full")) {
        prefix = QStringLiteral("mount -t tmpfs -o size=256k,mode=0700 none '%1'").arg(run.runtime);
        expected =
            QStringLiteral("运行文件夹 %1 所在的磁盘空间不足，无法写入中药数据库；请腾出空间后再启动。").arg(runtime);
    } else if (fault == QStringLiteral("live lock")) {
        // A copy that holds its lock but answers no hand-over (it has no socket).
        lock = std::make_unique<Held>(run.runtime + QStringLiteral("/_yj.dll.lock"), O_RDWR | O_CREAT);
        struct flock whole
        {
        };
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        QVERIFY(::fcntl(lock->fd, F_OFD_SETLK, &whole) == 0);
        expected = QStringLiteral("另一个正在运行的 Qorvanel 占用着运行文件夹 %1 中的中药数据库，且没有响应；"
                                  "请关闭它后再启动。")
                       .arg(runtime);
    } else {
        prefix = QStringLiteral("ulimit -f 512"); // 512 KB, less than the copy
        expected = QStringLiteral("无法在运行文件夹 %1 中写入中药数据库。").arg(runtime);
    }

    QProcess program;
    QVERIFY(run.start(program, prefix, launcher));
    QByteArray said;
    const QByteArray message = (StartupErrorMessage + u'\n' + expected).toUtf8();
    QTRY_VERIFY2_WITH_TIMEOUT((said += program.readAllStandardError()).contains(message), said.constData(), 60000);
    QCOMPARE(program.state(), QProcess::Running); // the message waits for the user
    endWithSignal(program);

    // Only what another copy holds stays behind.
    QCOMPARE(ProgramRun::filesIn(run.runtime), lock ? QStringList{QStringLiteral("_yj.dll.lock")} : QStringList());
}

// Where this user's pictures go: beside the program only for its owner who is not root.
static QString pictureParent(const ProgramRun &run)
{
    return ::geteuid() == 0 ? run.home + QStringLiteral("/.local/share/Qorvanel") : run.programFolder;
}

void TestStartupFaults::foldersLockedByOthersDoNotStopTheStart()
{
    const ProgramRun run(QStringLiteral(QORVANEL_EXECUTABLE));
    const QString userData = run.home + QStringLiteral("/.local/share/Qorvanel");
    QVERIFY(QDir().mkpath(userData));
    // Anyone who may read a folder can hold a shared lock on it for as long as they like.
    const Held program(run.programFolder);
    const Held data(userData);
    QVERIFY(::flock(program.fd, LOCK_SH) == 0 && ::flock(data.fd, LOCK_SH) == 0);

    QProcess started;
    started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(run.start(started));
    const QString images = pictureParent(run) + QStringLiteral("/Images");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(images).isDir(), 60000);
    QVERIFY(QFile::exists(images + QStringLiteral("/pic575.jpg")));
    endWithSignal(started);
    QCOMPARE(ProgramRun::filesIn(run.runtime), QStringList());
}

void TestStartupFaults::signalWhileWaitingForALock()
{
    const ProgramRun run(QStringLiteral(QORVANEL_EXECUTABLE));
    const QString parent = pictureParent(run);
    QVERIFY(QDir().mkpath(parent));
    const Held held(parent);
    QVERIFY(::flock(held.fd, LOCK_SH) == 0);

    QProcess started;
    started.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(run.start(started));
    // The copy is written just before the pictures are deployed, where the lock is waited for.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(run.runtime + QStringLiteral("/_yj.dll")), 60000);
    endWithSignal(started);

    QCOMPARE(ProgramRun::filesIn(run.runtime), QStringList());
    QStringList left = ProgramRun::filesIn(parent);
    left.removeAll(QStringLiteral("qorvanel"));
    QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("Images")}, qPrintable(left.join(u' ')));
    if (parent == run.programFolder) {
        QVERIFY(!QFileInfo::exists(run.home + QStringLiteral("/.local/share/Qorvanel")));
    }
}

// libarchive is loaded only to unpack: when it cannot be, the start goes on without pictures and
// says so, and the reason goes to the error output.
void TestStartupFaults::unpackerThatCannotBeLoaded()
{
    const ProgramRun run(QStringLiteral(QORVANEL_EXECUTABLE));
    const QString libraries = run.path(QStringLiteral("libraries"));
    QVERIFY(QDir().mkpath(libraries));
    QFile impostor(libraries + QStringLiteral("/libarchive.so.13"));
    QVERIFY(impostor.open(QIODevice::WriteOnly) && impostor.write("not a library") > 0);
    impostor.close();

    QProcess program;
    QVERIFY(run.start(program, QStringLiteral("export LD_LIBRARY_PATH='%1'").arg(libraries)));
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += program.readAllStandardError()).contains("libarchive.so.13"), said.constData(),
                              60000);
    QCOMPARE(program.state(), QProcess::Running); // the message about the pictures waits for the user
    const QString parent = pictureParent(run);
    QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/Images")));
    QVERIFY(QDir(parent).entryList({QStringLiteral(".Images.partial-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
    endWithSignal(program);
}

void TestStartupFaults::noChineseFont()
{
    // A font configuration with no fonts at all: the window still starts, and the error output says why
    // its texts are boxes.
    const ProgramRun run(QStringLiteral(QORVANEL_EXECUTABLE));
    QFile config(run.path(QStringLiteral("fonts.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                 QFile::encodeName(run.path(QStringLiteral("cache"))) + "</cachedir></fontconfig>\n");
    config.close();
    QProcess program;
    QVERIFY(run.start(program, QStringLiteral("export FONTCONFIG_FILE='%1'").arg(config.fileName())));
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += program.readAllStandardError()).contains("fonts-arphic-uming"), said.constData(),
                              60000);
    endWithSignal(program);
}

QTEST_GUILESS_MAIN(TestStartupFaults)
#include "tst_startupfaults.moc"
