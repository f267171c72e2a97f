// The private runtime folder and the lock on the temporary copy: whatever a crash, another host
// or a hostile user left at their paths, a start takes them over without following a link.
#include "FileAt.h"
#include "OpenSslDes.h"
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorvanel;

namespace {

// Uses lstat, so a link reports its own mode and not its target's. The mask drops the file type
// and keeps the permission, set-id and sticky bits.
mode_t modeOf(const QString &path)
{
    // Zeroed first: if lstat fails, the result is mode 0, which matches none of the modes the
    // tests expect.
    struct stat status
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class Environment
{
public:
    // A null value removes the variable, while an empty but non-null one would set it to empty
    // text.
    void set(const char *name, const QByteArray &value)
    {
        // Only the first call for a name saves anything. A second call would otherwise record the
        // test's own value as the one to restore.
        if (!m_saved.contains(name)) {
            // nullopt stands for "was not set", which is kept apart from "was set to nothing".
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        }
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // Also runs when a failed QVERIFY returns early from the test, so later tests don't inherit
    // the changed variables.
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            it.value() ? qputenv(it.key().constData(), *it.value()) : qunsetenv(it.key().constData());
        }
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

// No runtime folder: XDG_RUNTIME_DIR unset, and the temporary folder that Qt then falls back to is
// a plain file that cannot hold one.
void withoutRuntimeFolder(Environment &environment, const QString &plainFile)
{
    QVERIFY(testsupport::writeFile(plainFile, "x"));
    // The null QByteArray makes set() remove the variable instead of emptying it.
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", QFile::encodeName(plainFile));
}

} // namespace

class TestRuntimeFolder : public QObject
{
    Q_OBJECT

private slots:
    void privateFolderIsMadePrivate();
    void privateFolderRefusesLinksAndFiles();
    void fallsBackToTheCacheNeverToRoot_data();
    void fallsBackToTheCacheNeverToRoot();
    void noFolderAtAll();
    void brokenLockIsTakenOver_data();
    void brokenLockIsTakenOver();
    void liveLockIsRespected();
    void descriptorsRunningOut();
};

void TestRuntimeFolder::privateFolderIsMadePrivate()
{
    QTemporaryDir dir;
    // Neither "a" nor "b" exists yet, so the whole chain of parents has to be made too.
    const QString made = dir.filePath(QStringLiteral("a/b/runtime"));
    // The result is the same path with a slash added, ready for a file name to be appended.
    QCOMPARE(app::privateFolder(made), made + u'/');
    QCOMPARE(modeOf(made), mode_t(0700));

    // A folder of our own that others could enter is closed, not refused.
    const QString open = dir.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    // An explicit chmod, because the umask limits the mode that mkdir gives.
    QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
    QCOMPARE(app::privateFolder(open), open + u'/');
    QCOMPARE(modeOf(open), mode_t(0700));
}

void TestRuntimeFolder::privateFolderRefusesLinksAndFiles()
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    // 0755 differs from the 0700 that privateFolder sets, so a chmod that went through the link
    // would show in the check below.
    QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(elsewhere, link));
    QCOMPARE(app::privateFolder(link), QString());
    QCOMPARE(modeOf(elsewhere), mode_t(0755)); // the link's target is not touched

    const QString file = dir.filePath(QStringLiteral("file"));
    QVERIFY(testsupport::writeFile(file, "x"));
    QCOMPARE(app::privateFolder(file), QString());
    QCOMPARE(app::privateFolder(QString()), QString());
    // A relative path is refused as well; where it led would depend on the current directory.
    QCOMPARE(app::privateFolder(QStringLiteral("relative/folder")), QString());
}

void TestRuntimeFolder::fallsBackToTheCacheNeverToRoot_data()
{
    // A null value means no link. Any other value is appended to the cache path, so "/runtime"
    // puts the link one level below it.
    QTest::addColumn<QString>("linked"); // where below the program's cache folder a link is, if anywhere
    QTest::newRow("nothing in the way") << QString();
    QTest::newRow("link at the program's cache folder") << QStringLiteral("");
    QTest::newRow("link at the runtime folder in it") << QStringLiteral("/runtime");
}

void TestRuntimeFolder::fallsBackToTheCacheNeverToRoot()
{
    QFETCH(QString, linked);
    QTemporaryDir home;
    QTemporaryDir blocker;
    // Declared after the two temporary folders and so destroyed before them: the variables are
    // back to their old values before the folders are deleted.
    Environment environment;
    withoutRuntimeFolder(environment, blocker.filePath(QStringLiteral("plain file")));
    environment.set("HOME", QFile::encodeName(home.path()));
    // With XDG_CACHE_HOME unset, Qt puts the cache below HOME, in ".cache".
    environment.set("XDG_CACHE_HOME", QByteArray());
    // Someone else's folder, open to all, which a link would make ours to write in.
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(elsewhere));
    QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0777) == 0);
    // Asked for only after the variables are changed, so the path lies in the temporary home and
    // not in that of the user running the tests.
    const QString link = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + linked;
    if (!linked.isNull()) {
        // Makes the parents only. The last component must stay free, because the link itself goes
        // there.
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(elsewhere, link));
    }

    const QString folder = app::TempFolder();
    if (linked.isNull()) {
        QVERIFY2(folder.startsWith(home.path() + QStringLiteral("/.cache/")), qPrintable(folder));
        QVERIFY(folder.endsWith(u'/'));
        // The slash is cut off because lstat on a path ending in one would follow a link at its
        // end.
        QCOMPARE(modeOf(folder.chopped(1)), mode_t(0700));
    } else {
        QCOMPARE(folder, QString());
        // The link is refused and left in place, not replaced by a folder.
        QVERIFY(QFileInfo(link).isSymLink());
    }
    // Hidden entries are listed too, so a dot file written through the link would also fail the
    // test.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(modeOf(elsewhere), mode_t(0777));
}

void TestRuntimeFolder::noFolderAtAll()
{
    QTemporaryDir blocker;
    const QString plainFile = blocker.filePath(QStringLiteral("plain file"));
    Environment environment;
    withoutRuntimeFolder(environment, plainFile);
    environment.set("HOME", QFile::encodeName(plainFile));
    // A path below a plain file can't be created, whatever the user's rights, so the cache is
    // ruled out as the runtime folder was. The result must then be empty.
    environment.set("XDG_CACHE_HOME", QFile::encodeName(plainFile + QStringLiteral("/cache")));

    QCOMPARE(app::TempFolder(), QString());
}

void TestRuntimeFolder::brokenLockIsTakenOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("another host's lock") << QStringLiteral("other host");
    QTest::newRow("a lock file no one may read") << QStringLiteral("unreadable");
    QTest::newRow("link to someone's file") << QStringLiteral("link");
    QTest::newRow("hard link to someone's file") << QStringLiteral("hard link");
    QTest::newRow("dangling link") << QStringLiteral("dangling");
    QTest::newRow("folder with contents") << QStringLiteral("folder");
}

void TestRuntimeFolder::brokenLockIsTakenOver()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_yj.dll.lock"));
    const QString victim = dir.filePath(QStringLiteral("someone's file"));
    QVERIFY(testsupport::writeFile(victim, "precious"));
    if (kind == QStringLiteral("empty")) {
        QVERIFY(testsupport::writeFile(path, {}));
    } else if (kind == QStringLiteral("garbage")) {
        // The length is given because the data contains a NUL, at which a plain literal would end.
        QVERIFY(testsupport::writeFile(path, QByteArray("\xff\xfe not a lock \0\n\n-12", 18)));
    } else if (kind == QStringLiteral("other host")) {
        // QLockFile's layout: process id, application name, host name. An id from another host
        // says nothing about the processes running here.
        QVERIFY(testsupport::writeFile(path, "4242\nqorvanel\nsome-other-host\n"));
    } else if (kind == QStringLiteral("unreadable")) {
        QVERIFY(testsupport::writeFile(path, "1\n"));
        QVERIFY(QFile::setPermissions(path, {}));
    } else if (kind == QStringLiteral("link")) {
        QVERIFY(QFile::link(victim, path));
    } else if (kind == QStringLiteral("hard link")) {
        // QFile::link makes symbolic links, hence the system call. A hard link looks like a
        // regular file, so only the victim's contents can show that something wrote through it.
        QVERIFY(::link(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()) == 0);
    } else if (kind == QStringLiteral("dangling")) {
        // Creating a file through this link would make "nothing" appear, which is checked after
        // the lock is taken.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), path));
    } else {
        // The nested file matters: neither unlink nor a single rmdir can remove such a folder.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inner")));
        QVERIFY(testsupport::writeFile(path + QStringLiteral("/inner/file"), "x"));
    }

    app::RuntimeLock lock(path);
    QVERIFY(lock.tryLock());
    QVERIFY(app::RuntimeLock::isHeld(path));
    const QFileInfo info(path);
    // The lock must be a regular file of its own, whatever stood at the path before.
    QVERIFY(info.isFile() && !info.isSymLink());
    QCOMPARE(testsupport::readFile(victim), QByteArray("precious"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nothing"))));

    lock.unlock();
    // exists() follows links and is false for a dangling one, so a leftover link needs the second
    // check.
    QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
    QVERIFY(!app::RuntimeLock::isHeld(path));
}

void TestRuntimeFolder::liveLockIsRespected()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_yj.dll.lock"));
    app::RuntimeLock first(path);
    // Constructing the object takes nothing; the lock is held only after tryLock().
    QVERIFY(!app::RuntimeLock::isHeld(path));
    QVERIFY(first.tryLock());

    app::RuntimeLock second(path); // another window of this process counts as a live copy too
    QVERIFY(!second.tryLock());
    // The failed attempt must leave the first lock's file in place.
    QVERIFY(first.isLocked() && app::RuntimeLock::isHeld(path));

    first.unlock();
    // The object that was refused can try again once the holder lets go.
    QVERIFY(second.tryLock());
    QVERIFY(app::RuntimeLock::isHeld(path));
}

void TestRuntimeFolder::descriptorsRunningOut()
{
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
    QVERIFY(!app::descriptorsExhausted());
    rlimit low = saved;
    // Only the soft limit is lowered. Raising it again up to the unchanged hard limit needs no
    // privileges.
    low.rlim_cur = 64;
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
    QList<int> held;
    // Opens until the limit makes open() fail, so no descriptor is free afterwards.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        held << fd;
    }
    // The answers are stored and checked only at the end. A QVERIFY that returned here would leave
    // the whole process with the low limit and the open descriptors.
    const bool full = app::descriptorsExhausted();
    for (int i = 0; i < 4; ++i) {
        ::close(held.takeLast()); // a failed start may have let a few go
    }
    // Four free descriptors still count as exhausted.
    const bool nearlyFull = app::descriptorsExhausted();
    for (int i = 0; i < 16; ++i) {
        ::close(held.takeLast());
    }
    // Now 4 + 16 = 20 are free, which must count as enough.
    const bool roomLeft = app::descriptorsExhausted();
    for (const int fd : std::as_const(held)) {
        ::close(fd);
    }
    // The limit is restored before the three answers are checked, so a failure there can't affect
    // later tests.
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
    QVERIFY(full);
    QVERIFY(nearlyFull);
    QVERIFY(!roomLeft);
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
