// Writing the packaged data out: resources by type and name, and deploying the picture archive,
// hostile archives, planted links, racing copies and incomplete folders included.
#include "Deployment.h"
#include "PackagedPictures.h"
#include "WindowFixture.h"
#include "res.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qorvanel;

namespace {

struct Entry
{
    Entry(QByteArray entryPath, mode_t entryType = AE_IFREG, QByteArray entryContent = "jpeg bytes",
          QByteArray entryLink = {})
        : path(std::move(entryPath))
        , type(entryType)
        , content(std::move(entryContent))
        , linkTarget(std::move(entryLink))
    {}
    QByteArray path;
    mode_t type;
    QByteArray content;
    QByteArray linkTarget;
};

// A 7z archive made the way the packer makes one, with whatever entries a test wants.
QByteArray makeArchive(const QList<Entry> &entries)
{
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    archive_write_open_memory(writer, buffer.data(), static_cast<size_t>(buffer.size()), &used);
    for (const Entry &item : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.constData());
        archive_entry_set_filetype(entry, item.type);
        archive_entry_set_perm(entry, 0644);
        if (item.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, item.linkTarget.constData());
        }
        archive_entry_set_size(entry, item.type == AE_IFREG ? item.content.size() : 0);
        archive_write_header(writer, entry);
        if (item.type == AE_IFREG) {
            archive_write_data(writer, item.content.constData(), static_cast<size_t>(item.content.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.truncate(static_cast<qsizetype>(used));
    return buffer;
}

QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << root.relativeFilePath(it.next());
    }
    found.sort();
    return found;
}

const QString Images = QStringLiteral("Images");
const QStringList TwoPictures{QStringLiteral("pic2.jpg"), QStringLiteral("pic3.jpg")};

// Enough of a JPEG for the check of a picture in place: its first and last markers.
QByteArray jpeg(const QByteArray &body)
{
    return "\xFF\xD8" + body + "\xFF\xD9";
}

QByteArray twoPictureArchive()
{
    return makeArchive({{"Images/", AE_IFDIR, {}, {}},
                        {"Images/pic2.jpg", AE_IFREG, jpeg("two"), {}},
                        {"Images/pic3.jpg", AE_IFREG, jpeg("three"), {}}});
}

// Holds a lock on a folder through a description of its own, as another process would.
struct FolderLock
{
    int fd;
    FolderLock(const QString &folder, int operation)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        ::flock(fd, operation);
    }
    ~FolderLock() { ::close(fd); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
};

// Runs a deployment in a thread of its own and gives up on it after a minute, so that a
// deployment that hangs fails the test instead of stopping it.
bool deployWithin(const QByteArray &archive, const QString &target, const QStringList &files)
{
    bool result = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { result = app::deployFolderArchive(archive, Images, target, files); }));
    thread->start();
    if (!thread->wait(QDeadlineTimer(60000))) {
        qFatal("the deployment hangs");
    }
    return result;
}

// A program folder and, beside it, someone else's folder with a file in it.
struct Neighbours
{
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("program")) + u'/';
    QString others = dir.filePath(QStringLiteral("someone else"));

    explicit Neighbours(const QByteArray &pic2)
    {
        QDir().mkpath(target);
        QDir().mkpath(others);
        testsupport::writeFile(others + QStringLiteral("/pic2.jpg"), pic2);
    }
};

} // namespace

// The deployment's flush and rename, watched: this program's own syncfs and renameat2 stand in
// front of the C library's, note what the target folder holds at that moment and pass the call on.
namespace {

struct FlushWatch
{
    QString target;       // the folder being deployed into; empty when not watching
    QStringList expected; // the pictures the staging folder must hold, whole, when flushed
    QByteArray content;   // what each of them holds
    int flushes = 0;      // flushes that found the staging folder complete
    int earlyFlushes = 0; // flushes that found it incomplete, or the folder already renamed
    int renamesBeforeFlush = 0;
} watch;

void noteFlush()
{
    if (watch.target.isEmpty()) {
        return;
    }
    const QStringList staging =
        QDir(watch.target).entryList({QStringLiteral(".Images.partial-*")}, QDir::Dirs | QDir::Hidden);
    bool complete = staging.size() == 1 && !QFileInfo::exists(watch.target + QStringLiteral("Images"));
    for (const QString &file : watch.expected) {
        complete = complete && testsupport::readFile(watch.target + staging.value(0) + u'/' + file) == watch.content;
    }
    ++(complete ? watch.flushes : watch.earlyFlushes);
}

} // namespace

extern "C" int syncfs(int fd)
{
    noteFlush();
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "syncfs"));
    return real(fd);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    if (!watch.target.isEmpty() && watch.flushes == 0) {
        ++watch.renamesBeforeFlush;
    }
    static const auto real =
        reinterpret_cast<int (*)(int, const char *, int, const char *, unsigned int)>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromFolder, from, toFolder, to, flags);
}

class TestDeployment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void resourceLookup_data();
    void resourceLookup();
    void saveResourceFailures();
    void unpacksPlainArchive();
    void refusesHostileArchive_data();
    void refusesHostileArchive();
    void linkAtStagingNameIsLeftAlone_data();
    void linkAtStagingNameIsLeftAlone();
    void linkAtPictureFolderIsNeverWrittenThrough();
    void incompleteFolderIsCompleted_data();
    void incompleteFolderIsCompleted();
    void completeFolderIsLeftUntouched();
    void racingDeploymentsBothSucceed();
    void stagingIsFlushedWholeBeforeItIsRenamed();
    void lockedFolderDoesNotStopDeployment_data();
    void lockedFolderDoesNotStopDeployment();
    void liveStagingFolderIsLeftAlone();
    void foreignPictureFolderIsNotUsed_data();
    void foreignPictureFolderIsNotUsed();
    void notAFileAtPictureName_data();
    void notAFileAtPictureName();
    void lookalikeLeftoversAreLeftAlone_data();
    void lookalikeLeftoversAreLeftAlone();
};

void TestDeployment::resourceLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("database as start-up asks for it") << QStringLiteral("_") << QStringLiteral("mdb");
    QTest::newRow("archive as start-up asks for it") << QStringLiteral("Images") << QStringLiteral("exe");
    QTest::newRow("stored spelling") << QStringLiteral("IMAGES") << QStringLiteral("EXE");
    QTest::newRow("style") << QStringLiteral("tabletlight") << QStringLiteral("vclstyle");
}

void TestDeployment::resourceLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("with blanks/copy"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("with blanks"))));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10 << 20, 'x')); // longer than the resource: replaced, not overwritten in part
    old.close();

    app::SaveResourceToFile(name, type, path);
    QCOMPARE(testsupport::readFile(path), app::resourceBytes(name, type).toByteArray());
    QVERIFY(!testsupport::readFile(path).isEmpty());
}

void TestDeployment::saveResourceFailures()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        app::SaveResourceToFile(QStringLiteral("nothing"), QStringLiteral("mdb"), dir.filePath(QStringLiteral("x"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             app::SaveResourceToFile(QStringLiteral("_"), QStringLiteral("mdb"),
                                                     dir.filePath(QStringLiteral("missing folder/x"))));
}

void TestDeployment::unpacksPlainArchive()
{
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QByteArray archive = twoPictureArchive();
    QVERIFY(app::deployFolderArchive(archive, Images, target, TwoPictures));
    QCOMPARE(everythingUnder(dir.path()), (QStringList{QStringLiteral("Images"), QStringLiteral("Images/pic2.jpg"),
                                                       QStringLiteral("Images/pic3.jpg")}));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic3.jpg")), jpeg("three"));
}

void TestDeployment::refusesHostileArchive_data()
{
    QTest::addColumn<QByteArray>("archive");

    const Entry good{"Images/pic2.jpg", AE_IFREG, jpeg("two")};
    QTest::newRow("dot-dot inside") << makeArchive({good, {"Images/../evil.jpg"}});
    QTest::newRow("dot-dot on top") << makeArchive({good, {"../evil.jpg"}});
    QTest::newRow("absolute path") << makeArchive({good, {"/tmp/qorvanel-evil.jpg"}});
    QTest::newRow("symbolic link") << makeArchive({good, {"Images/pic3.jpg", AE_IFLNK, {}, "../../outside"}});
    QTest::newRow("nested folder") << makeArchive({good, {"Images/sub/pic3.jpg"}});
    QTest::newRow("another top folder") << makeArchive({good, {"Other/pic3.jpg"}});
    QTest::newRow("backslashes") << makeArchive({good, {"Images\\..\\..\\evil.jpg"}});
    QTest::newRow("not an archive") << QByteArray("MZ this is no 7z archive at all");
    const QByteArrayView packaged = app::resourceBytes(QStringLiteral("Images"), QStringLiteral("exe"));
    QTest::newRow("truncated packaged archive") << packaged.first(packaged.size() / 2).toByteArray();
    QTest::newRow("packaged archive without its end") << packaged.first(packaged.size() - 64).toByteArray();
}

void TestDeployment::refusesHostileArchive()
{
    QFETCH(QByteArray, archive);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("program")) + u'/';
    QVERIFY(QDir().mkpath(target));

    QVERIFY(!app::deployFolderArchive(archive, Images, target, {QStringLiteral("pic2.jpg")}));
    QCOMPARE(everythingUnder(dir.path()), QStringList{QStringLiteral("program")});
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/qorvanel-evil.jpg")));
}

void TestDeployment::linkAtStagingNameIsLeftAlone_data()
{
    QTest::addColumn<QString>("staging");
    QTest::addColumn<bool>("complete"); // whether Images is already there and complete
    QTest::newRow("the old fixed name") << QStringLiteral(".Images.partial") << false;
    QTest::newRow("a name like a unique one") << QStringLiteral(".Images.partial-abc123") << false;
    QTest::newRow("beside a complete folder") << QStringLiteral(".Images.partial-abc123") << true;
}

void TestDeployment::linkAtStagingNameIsLeftAlone()
{
    QFETCH(QString, staging);
    QFETCH(bool, complete);
    const Neighbours folders("not a picture of yours");
    const QString &target = folders.target;
    const QString &others = folders.others;
    QVERIFY(testsupport::writeFile(others + QStringLiteral("/letter.txt"), "mine"));
    QVERIFY(QFile::link(others, target + staging));
    if (complete) {
        QVERIFY(QDir().mkpath(target + Images));
        QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic2.jpg"), jpeg("two")));
        QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic3.jpg"), jpeg("three")));
    }

    // Not made by the program: neither it nor anything behind it is touched.
    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(everythingUnder(others), (QStringList{QStringLiteral("letter.txt"), QStringLiteral("pic2.jpg")}));
    QCOMPARE(testsupport::readFile(others + QStringLiteral("/pic2.jpg")), QByteArray("not a picture of yours"));
    QCOMPARE(QFileInfo(target + staging).symLinkTarget(), others);
    QCOMPARE(everythingUnder(target + Images), (QStringList{QStringLiteral("pic2.jpg"), QStringLiteral("pic3.jpg")}));
    QVERIFY(!QFileInfo(target + Images).isSymLink());
}

void TestDeployment::linkAtPictureFolderIsNeverWrittenThrough()
{
    const Neighbours folders(jpeg("owt")); // a picture of the archive's size, drawn by them
    const QString &target = folders.target;
    const QString &others = folders.others;
    QVERIFY(QFile::link(others, target + Images));

    // An incomplete folder behind a link is not ours to complete.
    QVERIFY(!app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(everythingUnder(others), QStringList{QStringLiteral("pic2.jpg")});
    QVERIFY(QFileInfo(target + Images).isSymLink());
    QCOMPARE(everythingUnder(target), QStringList{Images});

    // A complete one the user linked in place is used as it is.
    QVERIFY(testsupport::writeFile(others + QStringLiteral("/pic3.jpg"), jpeg("eerht")));
    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(testsupport::readFile(others + QStringLiteral("/pic2.jpg")), jpeg("owt"));
}

void TestDeployment::incompleteFolderIsCompleted_data()
{
    // What lies at pic2.jpg (pic3.jpg is missing), and whether the archive's picture replaces it.
    QTest::addColumn<QByteArray>("pic2");
    QTest::addColumn<bool>("restored");
    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("a picture in place") << jpeg("owt") << false;
    QTest::newRow("cut short") << jpeg("two").chopped(3) << true;
    QTest::newRow("of another size") << jpeg("a longer picture") << true;
    QTest::newRow("overwritten, same size") << QByteArray(7, '\0') << true;
    QTest::newRow("no JPEG end") << QByteArray("\xFF\xD8twoxx") << true;
}

void TestDeployment::incompleteFolderIsCompleted()
{
    QFETCH(QByteArray, pic2);
    QFETCH(bool, restored);
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QString others = dir.filePath(QStringLiteral("someone else's"));
    QVERIFY(QDir().mkpath(target + Images));
    QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/notes.txt"), "the user's"));
    QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic9.jpg"), "not in the catalogue"));
    if (!pic2.isNull()) {
        QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic2.jpg"), pic2));
        // A hard link shares the file: restoring the picture must not write into theirs.
        QVERIFY(::link(QFile::encodeName(target + QStringLiteral("Images/pic2.jpg")).constData(),
                       QFile::encodeName(others).constData()) == 0);
    }

    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(everythingUnder(target + Images), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("pic2.jpg"),
                                                            QStringLiteral("pic3.jpg"), QStringLiteral("pic9.jpg")}));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic2.jpg")), restored ? jpeg("two") : pic2);
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic3.jpg")), jpeg("three"));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/notes.txt")), QByteArray("the user's"));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic9.jpg")), QByteArray("not in the catalogue"));
    if (!pic2.isNull()) {
        QCOMPARE(testsupport::readFile(others), pic2);
    }
}

void TestDeployment::completeFolderIsLeftUntouched()
{
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    QVERIFY(QDir().mkpath(target + Images));
    QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic2.jpg"), jpeg("owt")));
    // A link or a folder at a picture's name is the user's: it counts as there.
    QVERIFY(QDir().mkpath(target + QStringLiteral("Images/pic3.jpg")));
    const QDateTime modified = QFileInfo(target + Images).lastModified();

    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(everythingUnder(dir.path()),
             (QStringList{Images, QStringLiteral("Images/pic2.jpg"), QStringLiteral("Images/pic3.jpg")}));
    QCOMPARE(QFileInfo(target + Images).lastModified(), modified);
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic2.jpg")), jpeg("owt"));
}

void TestDeployment::racingDeploymentsBothSucceed()
{
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QByteArrayView archive = app::resourceBytes(Images, QStringLiteral("exe"));
    const QStringList pictures = testsupport::packagedPictures();
    bool results[2] = {false, false};
    std::unique_ptr<QThread> racers[2];
    for (int i = 0; i < 2; ++i) {
        racers[i].reset(
            QThread::create([&, i] { results[i] = app::deployFolderArchive(archive, Images, target, pictures); }));
    }
    racers[0]->start();
    racers[1]->start();
    QVERIFY(racers[0]->wait(QDeadlineTimer(120000)) && racers[1]->wait(QDeadlineTimer(120000)));

    QVERIFY(results[0] && results[1]);
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{Images});
    QStringList found = QDir(target + Images).entryList(QDir::Files);
    found.sort();
    QStringList expected = pictures;
    expected.sort();
    QCOMPARE(found, expected);
}

void TestDeployment::stagingIsFlushedWholeBeforeItIsRenamed()
{
    QTemporaryDir dir;
    QStringList pictures;
    QList<Entry> entries{{"Images/", AE_IFDIR, {}, {}}};
    // Several blocks each, so a file cut short shows; a JPEG's first and last markers, so a whole
    // one counts as a picture.
    const QByteArray content = jpeg(QByteArray(64 * 1024, 'j'));
    for (int n = 2; n < 40; ++n) {
        pictures << QStringLiteral("pic%1.jpg").arg(n);
        entries << Entry{"Images/" + pictures.last().toUtf8(), AE_IFREG, content, {}};
    }
    watch = {dir.path() + u'/', pictures, content};
    const bool deployed = app::deployFolderArchive(makeArchive(entries), Images, watch.target, pictures);
    const FlushWatch seen = watch;
    watch = {};

    QVERIFY(deployed);
    QCOMPARE(seen.earlyFlushes, 0);
    QCOMPARE(seen.flushes, 1);
    QCOMPARE(seen.renamesBeforeFlush, 0);
    QCOMPARE(QDir(dir.path() + QStringLiteral("/Images")).entryList(QDir::Files).size(), pictures.size());
}

void TestDeployment::lockedFolderDoesNotStopDeployment_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("present"); // whether an incomplete folder is there already
    QTest::newRow("shared lock, no folder") << LOCK_SH << false;
    QTest::newRow("exclusive lock, no folder") << LOCK_EX << false;
    QTest::newRow("shared lock, incomplete folder") << LOCK_SH << true;
}

void TestDeployment::lockedFolderDoesNotStopDeployment()
{
    QFETCH(int, operation);
    QFETCH(bool, present);
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    if (present) {
        QVERIFY(QDir().mkpath(target + Images));
    }
    const FolderLock held(dir.path(), operation);

    QVERIFY(deployWithin(twoPictureArchive(), target, TwoPictures));
    QCOMPARE(everythingUnder(dir.path()),
             (QStringList{Images, QStringLiteral("Images/pic2.jpg"), QStringLiteral("Images/pic3.jpg")}));
}

void TestDeployment::liveStagingFolderIsLeftAlone()
{
    // Another deployment at work in its staging folder holds that folder's lock; a dead one left
    // its folder unlocked.
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QString live = target + QStringLiteral(".Images.partial-live");
    QVERIFY(QDir().mkpath(live));
    QVERIFY(testsupport::writeFile(live + QStringLiteral("/.unpacking"), ".Images.partial-live"));
    QVERIFY(testsupport::writeFile(live + QStringLiteral("/pic2.jpg"), "being written"));
    const FolderLock working(live, LOCK_EX);

    QVERIFY(deployWithin(twoPictureArchive(), target, TwoPictures));
    QCOMPARE(everythingUnder(dir.path()),
             (QStringList{QStringLiteral(".Images.partial-live"), QStringLiteral(".Images.partial-live/.unpacking"),
                          QStringLiteral(".Images.partial-live/pic2.jpg"), Images, QStringLiteral("Images/pic2.jpg"),
                          QStringLiteral("Images/pic3.jpg")}));
}

void TestDeployment::foreignPictureFolderIsNotUsed_data()
{
    QTest::addColumn<int>("owner"); // -1: the running user
    QTest::addColumn<int>("mode");
    const int other = ::geteuid() == 0 ? 65534 : 0;
    QTest::newRow("another user's folder") << other << 0755;
    QTest::newRow("group-writable") << -1 << 0775;
    QTest::newRow("writable by everyone") << -1 << 0777;
    QTest::newRow("sticky but writable by everyone") << -1 << 01777;
}

void TestDeployment::foreignPictureFolderIsNotUsed()
{
    QFETCH(int, owner);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QByteArray images = QFile::encodeName(target + Images);
    QVERIFY(::mkdir(images.constData(), 0700) == 0);
    QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic2.jpg"), jpeg("theirs")));
    if (owner >= 0) {
        QVERIFY(::chown(images.constData(), static_cast<uid_t>(owner), static_cast<gid_t>(-1)) == 0);
    }
    QVERIFY(::chmod(images.constData(), static_cast<mode_t>(mode)) == 0);

    // Neither read as complete nor completed: the start goes on to the next folder.
    QVERIFY(!app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(everythingUnder(dir.path()), (QStringList{Images, QStringLiteral("Images/pic2.jpg")}));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic2.jpg")), jpeg("theirs"));
}

void TestDeployment::notAFileAtPictureName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("restored");
    QTest::newRow("link") << QStringLiteral("link") << true;
    QTest::newRow("named pipe") << QStringLiteral("fifo") << true;
    QTest::newRow("socket") << QStringLiteral("socket") << true;
    QTest::newRow("folder, which may hold the user's things") << QStringLiteral("folder") << false;
}

void TestDeployment::notAFileAtPictureName()
{
    QFETCH(QString, kind);
    QFETCH(bool, restored);
    const Neighbours folders(jpeg("owt")); // of the archive's size: a link to it would pass for the picture
    const QString &target = folders.target;
    const QString picture = target + QStringLiteral("Images/pic2.jpg");
    QVERIFY(QDir().mkpath(target + Images));
    QVERIFY(testsupport::writeFile(target + QStringLiteral("Images/pic3.jpg"), jpeg("three")));
    const QByteArray path = QFile::encodeName(picture);
    if (kind == u"link") {
        QVERIFY(QFile::link(folders.others + QStringLiteral("/pic2.jpg"), picture));
    } else if (kind == u"fifo") {
        QVERIFY(::mkfifo(path.constData(), 0644) == 0);
    } else if (kind == u"socket") {
        QVERIFY(::mknod(path.constData(), S_IFSOCK | 0644, 0) == 0);
    } else {
        QVERIFY(QDir().mkpath(picture + QStringLiteral("/inside")));
    }

    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, target, TwoPictures));
    QCOMPARE(QFileInfo(picture).isSymLink(), false);
    QCOMPARE(QFileInfo(picture).isFile(), restored);
    if (restored) {
        QCOMPARE(testsupport::readFile(picture), jpeg("two"));
    }
    QCOMPARE(testsupport::readFile(folders.others + QStringLiteral("/pic2.jpg")), jpeg("owt"));
}

void TestDeployment::lookalikeLeftoversAreLeftAlone_data()
{
    // What lies beside the picture folder under a name like a staging folder's; a real leftover of
    // a start that was killed is in tst_signals.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("the user's text file") << QStringLiteral(".Images.partial.txt") << QStringLiteral("file");
    QTest::newRow("the user's folder") << QStringLiteral(".Images.partial-mine") << QStringLiteral("folder");
    QTest::newRow("a folder renamed to a staging name")
        << QStringLiteral(".Images.partial-x") << QStringLiteral("folder");
    QTest::newRow("a marker naming another folder")
        << QStringLiteral(".Images.partial-abc") << QStringLiteral("moved leftover");
    QTest::newRow("a link to a folder") << QStringLiteral(".Images.partial-link") << QStringLiteral("link");
    QTest::newRow("the old fixed name") << QStringLiteral(".Images.partial") << QStringLiteral("folder");
}

void TestDeployment::lookalikeLeftoversAreLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const Neighbours folders("mine");
    const QString planted = folders.target + name;
    if (kind == u"file") {
        QVERIFY(testsupport::writeFile(planted, "the user's notes"));
    } else if (kind == u"link") {
        QVERIFY(QFile::link(folders.others, planted));
    } else {
        QVERIFY(QDir().mkpath(planted + QStringLiteral("/letters")));
        QVERIFY(testsupport::writeFile(planted + QStringLiteral("/letters/one.txt"), "dear"));
        QVERIFY(testsupport::writeFile(planted + QStringLiteral("/pic2.jpg"), "a photo"));
        if (kind == u"moved leftover") {
            QVERIFY(testsupport::writeFile(planted + QStringLiteral("/.unpacking"), ".Images.partial-other"));
        }
    }
    const QStringList before = everythingUnder(folders.dir.path());

    QVERIFY(app::deployFolderArchive(twoPictureArchive(), Images, folders.target, TwoPictures));
    QStringList expected = before;
    expected << QStringLiteral("program/Images") << QStringLiteral("program/Images/pic2.jpg")
             << QStringLiteral("program/Images/pic3.jpg");
    expected.sort();
    QCOMPARE(everythingUnder(folders.dir.path()), expected);
}

QTEST_MAIN(TestDeployment)
#include "tst_deployment.moc"
