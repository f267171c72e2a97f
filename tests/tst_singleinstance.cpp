// One running copy per user, with real processes of the executable on the offscreen platform, each
// test in a runtime folder and home of its own.
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using qorvanel::app::SingleInstance;

namespace {

// A user of our own: a private runtime folder, a home, and the executable's folder beside them.
class Session
{
public:
    Session()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        QFile::copy(QStringLiteral(QORVANEL_EXECUTABLE), executable());
    }

    QString runtime() const { return m_root.filePath(QStringLiteral("runtime")); }
    QString executable() const { return m_root.filePath(QStringLiteral("bin/qorvanel")); }
    QString temporaryCopy() const { return runtime() + QStringLiteral("/_yj.dll"); }
    QString socket() const { return runtime() + QStringLiteral("/qorvanel-%1.socket").arg(::getuid()); }

    void start(QProcess &process) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        process.setProcessEnvironment(environment);
        process.start(executable(), QStringList());
    }

    // The first copy is ready once it answers: its window made, its event loop running.
    bool startFirst(QProcess &process) const
    {
        start(process);
        return QTest::qWaitFor([this] { return QFileInfo::exists(socket()) && SingleInstance(socket()).handOver(); },
                               60000);
    }

private:
    QTemporaryDir m_root;
};

QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) +
           QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

void stop(QProcess &process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    process.kill();
    process.waitForFinished();
}

// A socket file with nobody behind it, as a copy that was killed leaves it.
void leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::copy(name.begin(), name.end(), address.sun_path);
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchHandsOver();
    void runningCopyComesToTheFront();
    void staleSocketIsTakenOver();
    void frozenFirstCopy();
};

void TestSingleInstance::secondLaunchHandsOver()
{
    const Session session;
    QProcess first;
    QVERIFY(session.startFirst(first));
    const QByteArray before = fingerprint(session.temporaryCopy());

    QProcess second;
    session.start(second);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());

    QCOMPARE(fingerprint(session.temporaryCopy()), before);
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
}

void TestSingleInstance::runningCopyComesToTheFront()
{
    // This test plays the first copy, with the same code the program runs; the second is real.
    const Session session;
    QWidget window;
    window.showMinimized();
    QVERIFY(QTest::qWaitForWindowExposed(&window) || window.isMinimized());
    SingleInstance instance(session.socket());
    QVERIFY(instance.listen());
    instance.raiseOnActivation(&window);

    QProcess second;
    session.start(second);
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(!QFileInfo::exists(session.temporaryCopy())); // the second copy touched nothing
}

void TestSingleInstance::staleSocketIsTakenOver()
{
    const Session session;
    leaveStaleSocket(session.socket());
    QProcess first;
    QVERIFY(session.startFirst(first)); // it answers on the socket it took over
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
}

void TestSingleInstance::frozenFirstCopy()
{
    const Session session;
    QProcess first;
    QVERIFY(session.startFirst(first));
    const QByteArray before = fingerprint(session.temporaryCopy());
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);

    // A copy that holds the socket but does not answer counts as none...
    QVERIFY(!SingleInstance(session.socket()).handOver());
    // ...so the second goes on as before the hand-over existed: it cannot take the temporary copy,
    // shows the start-up message and keeps running with an empty grid.
    QProcess second;
    session.start(second);
    QVERIFY(!second.waitForFinished(5000));
    QCOMPARE(fingerprint(session.temporaryCopy()), before);
    QVERIFY(QFileInfo::exists(session.socket())); // the live copy's socket is left alone
    stop(second);
    stop(first);
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
