// The study store after a real child process writing a large import is killed with SIGKILL at a
// table of moments: the file opens as it is, every list the child reported committed is there in
// full, and no list is there in part.
#include "StudyStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace qorvanel::study;

namespace {

constexpr int Lists = 400;
constexpr int HerbsPerList = 1500;

} // namespace

class TestStudyCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileWriting_data();
    void killedWhileWriting();
};

void TestStudyCrash::killedWhileWriting_data()
{
    QTest::addColumn<int>("afterCommits");
    QTest::addColumn<int>("delayMicroseconds");
    // The delays land at different points of the next list's transaction: its first inserts,
    // its middle, its commit.
    for (const int commits : {0, 1, 7}) {
        for (const int delay : {0, 150, 900, 2500}) {
            QTest::addRow("after %d lists, %d us", commits, delay) << commits << delay;
        }
    }
}

void TestStudyCrash::killedWhileWriting()
{
    QFETCH(int, afterCommits);
    QFETCH(int, delayMicroseconds);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("study.sqlite"));
    {
        // The store exists before the child starts, as it would after any earlier run.
        StudyStore store(path);
        store.createList(QStringLiteral("已有清单"), {QStringLiteral("人参"), QStringLiteral("党参")});
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(QORVANEL_STUDY_WRITER), {path, QString::number(Lists), QString::number(HerbsPerList)});
    QVERIFY(child.waitForStarted());
    int reported = 0;
    QByteArray output;
    while (reported < afterCommits) {
        QVERIFY2(child.waitForReadyRead(10000), "the child wrote nothing");
        output += child.readAllStandardOutput();
        reported = static_cast<int>(output.count("committed "));
    }
    if (afterCommits == 0) {
        // Started and opened, but not told to wait for a commit.
        QTest::qWait(30);
    }
    QThread::usleep(delayMicroseconds);
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    output += child.readAllStandardOutput();
    reported = static_cast<int>(output.count("committed "));
    QVERIFY2(reported < Lists, "the child finished before it was killed; make its work larger");

    StudyStore store(path);
    QCOMPARE(store.notice(), QString());
    const QList<StudyList> lists = store.lists();
    QVERIFY(lists.size() >= 1 + reported);
    QCOMPARE(lists.first().name, QStringLiteral("已有清单"));
    QCOMPARE(store.listHerbs(lists.first().id).size(), 2);
    for (qsizetype i = 1; i < lists.size(); ++i) {
        QCOMPARE(lists[i].name, QStringLiteral("清单%1").arg(i - 1));
        const QStringList herbs = store.listHerbs(lists[i].id);
        QCOMPARE(herbs.size(), HerbsPerList);
        QCOMPARE(herbs.last(), QStringLiteral("药材%1-%2").arg(i - 1).arg(HerbsPerList - 1));
    }
    // Still a working store.
    store.createList(QStringLiteral("之后"));
    QCOMPARE(store.lists().size(), lists.size() + 1);
}

QTEST_GUILESS_MAIN(TestStudyCrash)
#include "tst_studycrash.moc"
