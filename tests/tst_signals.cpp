// The program as the desktop ends it: a signal to a running copy closes its window as the close
// button does, leaving no temporary copy and no lock, and a write past the file-size limit is an
// ordinary failure. Runs the built executable in folders of the test's own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void signalClosesTheWindow_data();
    void signalClosesTheWindow();
    void writePastFileSizeLimitIsAFailure();

private:
    // Starts the program; a size limit (in 1,024-byte blocks) if any. Returns once its lock exists,
    // which is after the handlers are in place.
    void start(QProcess &program, int sizeLimit = 0);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_runtime;
};

void TestSignals::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_runtime = m_root->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(m_runtime));
    QVERIFY(QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("program"))));
    // The one file runs anywhere; a copy keeps the pictures out of the build folder.
    QVERIFY(QFile::copy(QStringLiteral(QORVANEL_EXECUTABLE), m_root->filePath(QStringLiteral("program/qorvanel"))));
}

void TestSignals::start(QProcess &program, int sizeLimit)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    environment.insert(QStringLiteral("HOME"), m_root->filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.remove(QStringLiteral("XDG_CACHE_HOME"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString executable = m_root->filePath(QStringLiteral("program/qorvanel"));
    if (sizeLimit > 0) {
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("ulimit -f %1 && exec \"$0\"").arg(sizeLimit), executable});
    } else {
        program.start(executable, {});
    }
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_runtime + QStringLiteral("/_yj.dll.lock")), 60000);
}

void TestSignals::signalClosesTheWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (logout, kill)") << SIGTERM;
    QTest::newRow("SIGHUP (terminal closed)") << SIGHUP;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
}

void TestSignals::signalClosesTheWindow()
{
    QFETCH(int, signal);
    QProcess program;
    start(program);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_runtime + QStringLiteral("/_yj.dll")), 60000);
    ::kill(static_cast<pid_t>(program.processId()), signal);

    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(filesIn(m_runtime), QStringList());
}

void TestSignals::writePastFileSizeLimitIsAFailure()
{
    // Too small for the database copy: the write fails, the start-up message waits for the user,
    // and the program is still there to be closed.
    QProcess program;
    start(program, 512);
    QTest::qWait(1000);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(filesIn(m_runtime), QStringList());
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
