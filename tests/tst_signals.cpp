// The program as the desktop ends it: a signal to a running copy closes its window as the close
// button does, leaving no temporary copy and no lock, and a write past the file-size limit is an
// ordinary failure. Runs the built executable in folders of the test's own.
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <memory>

using qorvanel::testsupport::ProgramRun;

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void onlyARealLeftoverIsRemoved();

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

void TestSignals::onlyARealLeftoverIsRemoved()
{
    // A start killed while it unpacks leaves its staging folder; the next start removes that one
    // and nothing else that merely looks like it.
    const QString data = m_run->home + QStringLiteral("/.local/share/Qorvanel/");
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QVERIFY(m_run->start(killed));
    const auto unpacking = [&data] {
        const QStringList staging =
            QDir(data).entryList({QStringLiteral(".Images.partial-*")}, QDir::Dirs | QDir::Hidden);
        return staging.size() == 1 && QDir(data + staging.first()).entryList(QDir::Files).size() > 10;
    };
    QTRY_VERIFY_WITH_TIMEOUT(unpacking(), 60000);
    killed.kill();
    QVERIFY(killed.waitForFinished(60000));
    const QStringList leftover = QDir(data).entryList({QStringLiteral(".Images.partial-*")}, QDir::Dirs | QDir::Hidden);
    QCOMPARE(leftover.size(), 1);

    QVERIFY(QDir().mkpath(data + QStringLiteral(".Images.partial-mine")));
    QVERIFY(writeFile(data + QStringLiteral(".Images.partial-mine/pic2.jpg"), "mine"));
    QVERIFY(writeFile(data + QStringLiteral(".Images.partial.txt"), "notes"));
    QVERIFY(QDir().mkpath(m_run->home + QStringLiteral("/mydocs")));
    QVERIFY(writeFile(m_run->home + QStringLiteral("/mydocs/letter.txt"), "dear"));
    QVERIFY(QDir().rename(m_run->home + QStringLiteral("/mydocs"), data + QStringLiteral(".Images.partial-x")));
    QVERIFY(QFile::link(m_run->home, data + QStringLiteral(".Images.partial-link")));

    QProcess program;
    start(program);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + QStringLiteral("Images")), 60000);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(ProgramRun::filesIn(data),
             (QStringList{QStringLiteral(".Images.partial-link"), QStringLiteral(".Images.partial-mine"),
                          QStringLiteral(".Images.partial-x"), QStringLiteral(".Images.partial.txt"),
                          QStringLiteral("Images")}));
    QCOMPARE(readFile(data + QStringLiteral(".Images.partial-x/letter.txt")), QByteArray("dear"));
    QCOMPARE(readFile(data + QStringLiteral(".Images.partial-mine/pic2.jpg")), QByteArray("mine"));
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
