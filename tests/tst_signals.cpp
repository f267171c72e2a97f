// The program as the desktop ends it: a signal to a running copy closes its window as the close
// button does, leaving no temporary copy and no lock, and a write past the file-size limit is an
// ordinary failure. Runs the built executable in folders of the test's own.
#include "ProgramRun.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <memory>

using qorvanel::testsupport::ProgramRun;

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

    std::unique_ptr<ProgramRun> m_run;
};

void TestSignals::init()
{
    m_run = std::make_unique<ProgramRun>(QStringLiteral(QORVANEL_EXECUTABLE));
}

void TestSignals::start(QProcess &program, int sizeLimit)
{
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(m_run->start(program, sizeLimit > 0 ? QStringLiteral("ulimit -f %1").arg(sizeLimit) : QString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_run->runtime + QStringLiteral("/_yj.dll.lock")), 60000);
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
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_run->runtime + QStringLiteral("/_yj.dll")), 60000);
    ::kill(static_cast<pid_t>(program.processId()), signal);

    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(ProgramRun::filesIn(m_run->runtime), QStringList());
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
    QCOMPARE(ProgramRun::filesIn(m_run->runtime), QStringList());
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
