// One running copy per user through D-Bus, on a private session bus of each test's own, with real
// processes of the executable on the offscreen platform, each in a runtime folder and home of its own.
#include "RuntimeFolder.h"
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <signal.h>
#include <unistd.h>

using qorvanel::app::LaunchTokens;
using qorvanel::app::SingleInstance;

namespace {

// A session bus of our own for the length of one test: dbus-run-session ends it, and its daemon,
// once the shell it runs reads the end of its input.
class PrivateBus
{
public:
    // Leaves the address empty when the tool is not installed, does not start, or prints nothing
    // within 10 seconds. Callers must check for that before using the bus.
    PrivateBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
            return;
        }
        // The shell prints the bus address as its only line and then blocks in read. That keeps
        // the bus alive until the destructor closes the shell's input.
        m_process.start(QStringLiteral("dbus-run-session"),
                        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; read ignored")});
        if (m_process.waitForStarted() && m_process.waitForReadyRead(10000)) {
            m_address = QString::fromUtf8(m_process.readLine()).trimmed();
        }
    }

    // The order matters: this process leaves the bus first, then the closed input lets the shell
    // and the daemon end. Only if that takes more than 10 seconds is the process killed.
    ~PrivateBus()
    {
        // Qt keeps named connections for the whole process. If test-0 stayed registered, the next
        // bus asking for test-0 would get the old, dead connection back.
        for (const QString &name : std::as_const(m_connections)) {
            QDBusConnection::disconnectFromBus(name);
        }
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    [[nodiscard]] QString address() const { return m_address; }

    // A connection of this process's own; each one is a peer of its own on the bus.
    QDBusConnection connect()
    {
        // The count before the append makes the name unique on this bus: test-0, then test-1.
        const QString name = QStringLiteral("test-%1").arg(m_connections.size());
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_connections;
};

// A bus that other users may join too, as a shared or misconfigured session bus is: a daemon of
// this test's own with a configuration that admits every user.
class SharedBus
{
public:
    SharedBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            return;
        }
        QFile::setPermissions(m_folder.path(),
                              QFile::permissions(m_folder.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) {
            return;
        }
        // Session bus rules, but any user may connect.
        const QString rules = QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                             "<auth>EXTERNAL</auth><policy context='default'><allow user='*'/>"
                                             "<allow send_destination='*' eavesdrop='true'/><allow eavesdrop='true'/>"
                                             "<allow own='*'/></policy></busconfig>\n");
        config.write(rules.arg(m_folder.filePath(QStringLiteral("bus"))).toUtf8());
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                                       QStringLiteral("--config-file=") + config.fileName()});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000)) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }

    ~SharedBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    [[nodiscard]] QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// The stranger owning the program's name; as another user when `asUser` is given (needs root).
bool startPeer(QProcess &peer, const QString &address, const QString &mode, uid_t asUser = ::getuid())
{
    QStringList command{QStringLiteral(QORVANEL_BUSPEER), address, mode};
    if (asUser != ::getuid()) {
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(asUser),
                              QStringLiteral("--regid=%1").arg(asUser), QStringLiteral("--clear-groups")} +
                  command;
    }
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(command.first(), command.mid(1));
    return peer.waitForStarted() && peer.waitForReadyRead(10000) && peer.readLine() == "ready\n";
}

// A user of our own: a private runtime folder, a home, and the executable's folder beside them.
class Session
{
public:
    // Lays out runtime, home and bin under one temporary folder, which is deleted with the
    // Session. Copying the executable into bin gives it a program folder that no other test
    // shares.
    explicit Session(QString busAddress)
        : m_busAddress(std::move(busAddress))
    {
        QDir(m_root.path()).mkpath(QStringLiteral("runtime"));
        // Owner-only access is what the XDG base directory rules ask of a runtime folder.
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        QFile::copy(QStringLiteral(QORVANEL_EXECUTABLE), executable());
    }

    QString runtime() const { return m_root.filePath(QStringLiteral("runtime")); }
    QString executable() const { return m_root.filePath(QStringLiteral("bin/qorvanel")); }
    QString temporaryCopy() const { return runtime() + QStringLiteral("/_yj.dll"); }

    // Only launches the process and does not wait for it. With the default argument both launch
    // tokens are set but empty, so tokens inherited from the desktop running the tests cannot leak
    // in.
    void start(QProcess &process, const LaunchTokens &launch = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), launch.activationToken);
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), launch.startupId);
        // Without XDG_DATA_HOME the data folder falls back to .local/share under the private home,
        // where pictures() looks. Without the two display variables the program has no way to the
        // real desktop.
        for (const char *name : {"XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        process.setProcessEnvironment(environment);
        process.start(executable(), QStringList());
    }

    // The first copy is ready once it holds the temporary copy and its pictures are in place.
    bool startFirst(QProcess &process) const
    {
        start(process);
        // False after 60 seconds. Both conditions are needed: the lock alone would let a
        // fingerprint be taken while the pictures are still being put in place.
        return QTest::qWaitFor(
            [this] {
                return qorvanel::app::RuntimeLock::isHeld(temporaryCopy() + QStringLiteral(".lock")) &&
                       !pictures().isEmpty();
            },
            60000);
    }

    // Beside the executable, or in the home's data folder when the tests run as root.
    QString pictures() const
    {
        for (const char *folder : {"bin/Images", "home/.local/share/Qorvanel/Images"}) {
            if (QFileInfo::exists(m_root.filePath(QString::fromLatin1(folder)))) {
                return m_root.filePath(QString::fromLatin1(folder));
            }
        }
        return {};
    }

    // What a second launch must leave alone: the temporary copy and the program folder.
    QByteArray fingerprint() const
    {
        QFile file(temporaryCopy());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The time is added to the hash so that rewriting the copy with identical bytes still
        // changes the fingerprint.
        QByteArray print = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) +
                           QByteArray::number(QFileInfo(temporaryCopy()).lastModified().toMSecsSinceEpoch());
        const QDir bin(m_root.filePath(QStringLiteral("bin")));
        // Hidden entries are listed too, so a leftover working folder beside the executable would
        // show up.
        print += bin.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u'|').toUtf8();
        print += QByteArray::number(QDir(pictures()).count());
        return print;
    }

private:
    QTemporaryDir m_root;
    QString m_busAddress;
};

// Ends a copy abruptly, with no chance to clean up, so it belongs at the end of a test, after the
// files have been checked.
void stop(QProcess &process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    process.kill();
    process.waitForFinished();
}

// Gives -1 when nobody owns the name, which can never equal a real process id.
qint64 ownerPid(QDBusConnection &bus)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(SingleInstance::ServiceName);
    return pid.isValid() ? pid.value() : -1;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondLaunchHandsOver();
    void runningCopyReceivesTheTokens();
    void withoutBusTheLockDecides();
    void frozenFirstKeepsTheName();
    void peerCalls_data();
    void peerCalls();
    void nameOfAnotherUser();
    void answerOfTheWrongSignature();
    void signalDuringTheWait_data();
    void signalDuringTheWait();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestSingleInstance::init()
{
    // The new bus is built before the old one is destroyed. That is harmless because connections
    // are only made later, in the tests, when the old names have been released.
    m_bus = std::make_unique<PrivateBus>();
    if (m_bus->address().isEmpty()) {
        QSKIP("dbus-run-session (Debian's dbus-daemon) is needed for a private session bus");
    }
}

void TestSingleInstance::secondLaunchHandsOver()
{
    const Session session(m_bus->address());
    QDBusConnection bus = m_bus->connect();
    QProcess first;
    QVERIFY(session.startFirst(first));
    QCOMPARE(ownerPid(bus), first.processId());
    const QByteArray before = session.fingerprint();

    QProcess second;
    // Tokens are passed as a launcher would pass them. The second copy must then leave quietly:
    // normal exit, code 0 and nothing on its error output.
    session.start(second, {QStringLiteral("token-1"), QStringLiteral("launcher-7_TIME42")});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());

    QCOMPARE(session.fingerprint(), before);
    QCOMPARE(first.state(), QProcess::Running);
    // The name must still belong to the first process, not merely to some process.
    QCOMPARE(ownerPid(bus), first.processId());
    stop(first);
}

void TestSingleInstance::runningCopyReceivesTheTokens()
{
    // This test plays the first copy, with the same code the program runs; the second is real.
    const Session session(m_bus->address());
    QWidget window;
    window.showMinimized();
    // A minimized window may never be exposed, so either state is accepted before going on.
    QVERIFY(QTest::qWaitForWindowExposed(&window) || window.isMinimized());
    SingleInstance instance(m_bus->connect());
    // This process must own the name before the second copy starts, or that copy would become the
    // first itself.
    QCOMPARE(instance.start({}), SingleInstance::Outcome::First);
    instance.raiseOnActivation(&window);
    QSignalSpy activated(&instance, &SingleInstance::activated);

    QProcess second;
    session.start(second, {QStringLiteral("wayland-token-9f3c"), QStringLiteral("panel-12-host_TIME90210")});
    // Polls with the event loop running, because the hand-over call is answered in this very
    // thread. A blocking waitForFinished would leave the second copy without a reply.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(activated.size(), 1);
    // The signal carries the activation token first and the startup id second.
    QCOMPARE(activated.first(),
             (QVariantList{QStringLiteral("wayland-token-9f3c"), QStringLiteral("panel-12-host_TIME90210")}));
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(!QFileInfo::exists(session.temporaryCopy())); // the second copy touched nothing
}

void TestSingleInstance::withoutBusTheLockDecides()
{
    const QTemporaryDir nowhere;
    // The address points to a socket inside an empty folder, so connecting to the bus is bound to
    // fail.
    const Session session(QStringLiteral("unix:path=") + nowhere.filePath(QStringLiteral("no-bus")));
    QProcess first;
    QVERIFY(session.startFirst(first));
    const QByteArray before = session.fingerprint();

    // With nobody to hand over to, the second cannot take the temporary copy: it shows the start-up
    // message and keeps running with an empty grid.
    QProcess second;
    session.start(second);
    // Still running after 5 seconds means that it did not hand over, since a copy that hands over
    // exits.
    QVERIFY(!second.waitForFinished(5000));
    QCOMPARE(session.fingerprint(), before);
    stop(second);
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
}

// Three launches against one first copy: the second meets it stopped and must not take its name,
// and the third meets it resumed and must hand over as usual.
void TestSingleInstance::frozenFirstKeepsTheName()
{
    const Session session(m_bus->address());
    QDBusConnection bus = m_bus->connect();
    QProcess first;
    QVERIFY(session.startFirst(first));
    const QByteArray before = session.fingerprint();
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);

    // A first copy that does not answer keeps its name; the second goes on as if none ran: the
    // lock keeps it off the temporary copy, and it shows the start-up message.
    QProcess second;
    session.start(second);
    QVERIFY(!second.waitForFinished(8000));
    QCOMPARE(ownerPid(bus), first.processId());
    second.terminate(); // closes its window as a logout would
    QVERIFY(second.waitForFinished(30000));
    // Checked again after the second has closed, so that its shutdown is shown to leave the name
    // and the files alone as well.
    QCOMPARE(ownerPid(bus), first.processId());
    QCOMPARE(session.fingerprint(), before);

    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    QProcess third;
    // The third launch ends with code 0 only if the resumed first copy answers again.
    session.start(third);
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
    QCOMPARE(ownerPid(bus), first.processId());
    stop(first);
}

void TestSingleInstance::peerCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error"); // empty when the call is taken

    // Builds the platform data argument, a map with a single entry, wrapped in a QVariant so that
    // it counts as one argument in the list.
    const auto data = [](const QString &key, const QVariant &value) { return QVariant(QVariantMap{{key, value}}); };
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    const QString notSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");
    const QString token = QStringLiteral("activation-token");
    const QString startupId = QStringLiteral("desktop-startup-id");
    const QString activate = QStringLiteral("Activate");

    // The map itself is well formed here; only the value has the wrong type, so the call reaches
    // the method and is refused there as InvalidArgs.
    QTest::newRow("token as a number") << activate << QVariantList{data(token, 5)} << invalid;
    QTest::newRow("token as bytes") << activate << QVariantList{data(token, QByteArray("tok"))} << invalid;
    // A line break could make the rest of the id read as a message of its own, so the whole call
    // must be refused, not just trimmed.
    QTest::newRow("startup id with a line break")
        << activate << QVariantList{data(startupId, QStringLiteral("id\nremove: ID=x"))} << invalid;
    QTest::newRow("token of 5000 characters") << activate << QVariantList{data(token, QString(5000, u'a'))} << invalid;
    QTest::newRow("startup id in Chinese")
        << activate << QVariantList{data(startupId, QStringLiteral("启动"))} << invalid;
    // A text where a map belongs changes the call's signature, so no method matches and the error
    // is UnknownMethod instead of InvalidArgs.
    QTest::newRow("platform data as a text") << activate << QVariantList{QStringLiteral("garbage")}
                                             << QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
    // Only a list that names a file is refused; the last row sends Open with an empty list, and
    // that counts as a plain activation.
    QTest::newRow("a file to open") << QStringLiteral("Open")
                                    << QVariantList{QStringList{QStringLiteral("file:///etc/passwd")}, QVariantMap()}
                                    << notSupported;
    QTest::newRow("an action") << QStringLiteral("ActivateAction")
                               << QVariantList{QStringLiteral("quit"), QVariantList(), QVariantMap()} << notSupported;

    // The unknown pid entry must not spoil the call, as long as the token beside it is valid.
    QTest::newRow("other entries ignored")
        << activate << QVariantList{QVariantMap{{QStringLiteral("pid"), 12}, {token, QStringLiteral("t-1")}}}
        << QString();
    QTest::newRow("Open with no files") << QStringLiteral("Open") << QVariantList{QStringList(), QVariantMap()}
                                        << QString();
}

// Plays the running copy and its caller in one process over two connections. An accepted call must
// emit activated once and restore the window; a refused one must do neither.
void TestSingleInstance::peerCalls()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);

    QWidget window;
    window.showMinimized();
    SingleInstance instance(m_bus->connect());
    QCOMPARE(instance.start({}), SingleInstance::Outcome::First);
    instance.raiseOnActivation(&window);
    QSignalSpy activated(&instance, &SingleInstance::activated);

    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::ServiceName, SingleInstance::ObjectPath,
                                                       SingleInstance::Interface, method);
    call.setArguments(arguments);
    QDBusConnection peer = m_bus->connect();
    // The call is asynchronous because this same thread has to answer it. Waiting for the reply
    // without an event loop would stall until the timeout.
    QDBusPendingCall pending = peer.asyncCall(call, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), 10000);
    const QDBusMessage reply = pending.reply();
    if (error.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(activated.size(), 1);
        QVERIFY(!window.isMinimized());
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        QCOMPARE(activated.size(), 0);
        // The window starts minimized so that a refused call which raised it anyway would be
        // noticed.
        QVERIFY(window.isMinimized());
    }
}

void TestSingleInstance::nameOfAnotherUser()
{
    if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        QSKIP("running a peer as another user needs root and setpriv");
    }
    const SharedBus shared;
    QVERIFY(!shared.address().isEmpty());
    QProcess stranger;
    QVERIFY(startPeer(stranger, shared.address(), QStringLiteral("answer"), 65534));

    // Not a copy of this user's: the launch starts its own window, says why, and hands nothing over.
    const Session session(shared.address());
    QProcess launch;
    QVERIFY(session.startFirst(launch));
    QCOMPARE(launch.state(), QProcess::Running);
    QVERIFY(launch.readAllStandardError().contains("Another user holds the name"));
    QCOMPARE(stranger.readAllStandardOutput(), QByteArray());
    stop(launch);
    stop(stranger);
}

void TestSingleInstance::answerOfTheWrongSignature()
{
    const SharedBus shared;
    QVERIFY(!shared.address().isEmpty());
    QProcess stranger;
    QVERIFY(startPeer(stranger, shared.address(), QStringLiteral("wrong-signature")));

    const Session session(shared.address());
    QProcess launch;
    QVERIFY(session.startFirst(launch)); // its own window, not an exit as if handed over
    QCOMPARE(launch.state(), QProcess::Running);
    QVERIFY(stranger.readAllStandardOutput().startsWith("Activate"));
    stop(launch);
    stop(stranger);
}

void TestSingleInstance::signalDuringTheWait_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestSingleInstance::signalDuringTheWait()
{
    QFETCH(int, signal);
    const Session session(m_bus->address());
    QDBusConnection bus = m_bus->connect();
    QProcess first;
    QVERIFY(session.startFirst(first));
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);

    // The launch is waiting for the frozen copy's answer once it is on the bus.
    QProcess second;
    session.start(second);
    QVERIFY(second.waitForStarted());
    const auto onTheBus = [&] {
        const QStringList names = bus.interface()->registeredServiceNames().value();
        return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            const QDBusReply<uint> pid = bus.interface()->servicePid(name);
            return pid.isValid() && pid.value() == second.processId();
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(onTheBus(), 30000);
    QTest::qWait(300);
    ::kill(static_cast<pid_t>(second.processId()), signal);

    // Well before the three seconds of the wait are over.
    QVERIFY(second.waitForFinished(1500));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QCOMPARE(ownerPid(bus), first.processId());
    stop(first);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
