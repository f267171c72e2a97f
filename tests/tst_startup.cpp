// Start-up and shutdown in folders of the test's own: the temporary copy, the pictures, the lock,
// and every way start-up can fail or find its paths taken.
#include "Unit1.h"
#include "WindowFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <unistd.h>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

// Numbering starts at 2, not 1: for 574 rows the loop gives pic2.jpg to pic575.jpg. The list is in
// numeric order, so sort it before comparing it with a folder listing.
QStringList plainPictureNames(int rows)
{
    QStringList names;
    for (int n = 2; n <= rows + 1; ++n) {
        names << QStringLiteral("pic%1.jpg").arg(n);
    }
    return names;
}

// Each herb's plate and the same plate drawn at twice the size.
QStringList pictureNames(int rows)
{
    QStringList names = plainPictureNames(rows);
    for (int n = 2; n <= rows + 1; ++n) {
        names << QStringLiteral("pic%1@2x.jpg").arg(n);
    }
    // Plain text order puts pic10.jpg before pic2.jpg. QCOMPARE on string lists also compares
    // order, so this must be the same sort that filesIn uses.
    names.sort();
    return names;
}

QStringList filesIn(const QString &folder)
{
    // Hidden entries are listed too, so comparing with an empty list also catches a leftover lock
    // or dot-named partial folder. A folder that does not exist gives an empty list as well.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // QDir sorts by name without regard to case by default, so the names are sorted again to match
    // the lists the tests build.
    names.sort();
    return names;
}

// A folder that can never be created, even by root: it would lie inside a regular file.
QString impossibleFolder(WindowFixture &fixture)
{
    QFile blocker(fixture.path(QStringLiteral("plain file")));
    // Opening for writing is what creates the file; it needs no content to block the path.
    blocker.open(QIODevice::WriteOnly);
    return blocker.fileName() + QStringLiteral("/folder/");
}

} // namespace

// Each test builds its own WindowFixture, plants files or changes the fixture's folders, and only
// then starts the window, because the start acts on what it finds. The one thing tests share is
// the reference set of pictures.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void normalStartAndClose();
    void staleCopyReplaced();
    void journalOfADeadRunIsDiscarded();
    void damagedPicturesAreRestored();
    void missingLargePlatesAreRestored_data();
    void missingLargePlatesAreRestored();
    void clickBeforeTheCheckRestoresItsPictureOnly();
    void copyPathTakenOver_data();
    void copyPathTakenOver();
    void noRuntimeFolder();
    void picturesStoredNowhere();
    void unwritableProgramFolderUsesUserData();
    void unwritableTemporaryFolder();
    void secondCopyLeavesFirstUndisturbed();
    void lockOfDeadCopyIsTakenOver();

private:
    // The packaged pictures as a first start unpacks them, made once for every test that needs them.
    QString referencePictures();

    // Null until referencePictures is first called. Later callers get the same folder, so tests
    // may copy from it but must not change it.
    std::unique_ptr<WindowFixture> m_reference;
};

// The undisturbed case: an unshown start already has the copy and all pictures in place when
// start() returns, and closing leaves the temporary folder empty.
void TestStartup::normalStartAndClose()
{
    WindowFixture fixture;
    ui::TForm1 &window = fixture.start();
    const QString copy = fixture.tempFolder + QStringLiteral("_yj.dll");

    QCOMPARE(window.windowTitle(), QStringLiteral("Qorvanel1.02.20160122"));
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(testsupport::readFile(copy), testsupport::packagedDatabase());
    // The expected count comes from the database itself, so the status text, the grid and the
    // number of pictures are each checked against a figure the window did not supply.
    const int rows = testsupport::onTemporaryCopy(fixture, QStringLiteral("SELECT count(*) FROM db")).toInt();
    QVERIFY(rows > 0);
    QCOMPARE(fixture.statusText(), QStringLiteral("共%1条信息").arg(rows));
    QCOMPARE(fixture.grid()->model()->rowCount(), rows);
    // Images must be the only entry, which also shows that unpacking left no working folder beside
    // it.
    QCOMPARE(filesIn(fixture.programFolder), QStringList{QStringLiteral("Images")});
    QCOMPARE(filesIn(fixture.programFolder + QStringLiteral("Images")), pictureNames(rows));
    QCOMPARE(window.pictureFolder(), fixture.programFolder + QStringLiteral("Images"));

    fixture.close();
    QVERIFY(!QFile::exists(copy));
    // Stricter than the line before: the lock file and any journal must be gone too.
    QCOMPARE(filesIn(fixture.tempFolder), QStringList());
}

void TestStartup::staleCopyReplaced()
{
    WindowFixture fixture;
    const QString copy = fixture.tempFolder + QStringLiteral("_yj.dll");
    QFile stale(copy);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left behind by a run that did not end normally");
    // Closing flushes the text to disk, so the start meets a complete file that is not a database.
    stale.close();

    fixture.start();
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(testsupport::readFile(copy), testsupport::packagedDatabase());
}

void TestStartup::journalOfADeadRunIsDiscarded()
{
    WindowFixture fixture;
    const QString copy = fixture.tempFolder + QStringLiteral("_yj.dll");
    // The journal of a run that died in the middle of an edit, on a smaller catalogue (an older
    // version, say): played back into the fresh copy, it would cut it down to that size.
    const QString older = fixture.path(QStringLiteral("older.db"));
    {
        // A named connection keeps this database apart from the default connection and gives
        // removeDatabase a name to drop below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(older);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The order matters: about 200 KB of rows is stored first, then the cache is cut to two
        // pages, and the update runs in a transaction left open. SQLite must then write changed
        // pages early, which forces the journal to disk first.
        for (const char *statement : {"CREATE TABLE t(v)",
                                      "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 200) "
                                      "INSERT INTO t SELECT randomblob(1000) FROM k",
                                      "PRAGMA cache_size = 2", "BEGIN", "UPDATE t SET v = randomblob(1000)"}) {
            QVERIFY2(query.exec(QString::fromUtf8(statement)), statement);
        }
        // The small cache made the edit spill: its journal is on disk and would be played back.
        QVERIFY(QFile::copy(older + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        // Ending the transaction removes the journal, so the copy above has to be taken while the
        // edit is still open.
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
    }
    // The connection may be removed only when no QSqlDatabase or QSqlQuery uses it any more; the
    // block above exists to end both first.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    // Only the journal is waiting in the temporary folder, without a database beside it, so SQLite
    // would pair it with the copy this start writes.
    fixture.start();
    QVERIFY2(fixture.messages.isEmpty(), qPrintable(fixture.messages.join(u'\n')));
    QCOMPARE(testsupport::readFile(copy), testsupport::packagedDatabase());
    QVERIFY(fixture.grid()->model()->rowCount() > 0);
    fixture.close();
    QCOMPARE(filesIn(fixture.tempFolder), QStringList());
}

// Built on first use: with no Images folder present, start() unpacks the full set before it
// returns. The path ends in a slash, so callers append a file name directly.
QString TestStartup::referencePictures()
{
    if (!m_reference) {
        m_reference = std::make_unique<WindowFixture>();
        m_reference->start();
    }
    return m_reference->programFolder + QStringLiteral("Images/");
}

void TestStartup::damagedPicturesAreRestored()
{
    const QString pictures = referencePictures();

    WindowFixture fixture;
    const QString images = fixture.programFolder + QStringLiteral("Images/");
    QVERIFY(QDir().mkpath(images));
    const QByteArray pic5 = testsupport::readFile(pictures + QStringLiteral("pic5.jpg"));
    // Half of the bytes: the name is right and the start of the file is intact, but the picture is
    // cut off.
    QVERIFY(testsupport::writeFile(images + QStringLiteral("pic5.jpg"), pic5.first(pic5.size() / 2)));
    // A whole, readable picture under the wrong name. A check that only asked whether the file can
    // be decoded would accept it.
    QVERIFY(testsupport::writeFile(images + QStringLiteral("pic6.jpg"),
                                   testsupport::readFile(pictures + QStringLiteral("pic7.jpg"))));
    // A file that is not one of the pictures must survive, so the folder cannot simply be thrown
    // away and unpacked afresh.
    QVERIFY(testsupport::writeFile(images + QStringLiteral("notes.txt"), "the user's own"));

    // Checked once the window has shown its first frame.
    QVERIFY(fixture.startShown());
    ui::TForm1 &window = fixture.window();
    QStringList expected = pictureNames(fixture.grid()->model()->rowCount()) << QStringLiteral("notes.txt");
    // The extra name was appended at the end; sorting again puts it where filesIn will list it.
    expected.sort();
    // Polls, because the check runs after the first frame and may not be finished when startShown
    // returns.
    QTRY_COMPARE(filesIn(images), expected);
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(window.pictureFolder(), fixture.programFolder + QStringLiteral("Images"));
    QCOMPARE(filesIn(fixture.programFolder), QStringList{QStringLiteral("Images")});
    for (const char *name : {"pic5.jpg", "pic6.jpg", "pic7.jpg"}) {
        QCOMPARE(testsupport::readFile(images + QLatin1String(name)),
                 testsupport::readFile(pictures + QLatin1String(name)));
    }
    QCOMPARE(testsupport::readFile(images + QStringLiteral("notes.txt")), QByteArray("the user's own"));
    // Repairing in the program folder must not create the fallback folder as a side effect.
    QVERIFY(!QFileInfo::exists(fixture.userDataFolder));
}

void TestStartup::missingLargePlatesAreRestored_data()
{
    QTest::addColumn<QStringList>("present");
    // 574 herbs make 1148 names: the first row then has 1147 files present, the second only the
    // 574 plain ones. The test takes its own expected count from the grid.
    const int herbs = 574;
    QStringList allButOne = pictureNames(herbs);
    allButOne.removeOne(QStringLiteral("pic5@2x.jpg"));
    QTest::newRow("one large plate missing") << allButOne;
    QTest::newRow("the plain plates only, as an older version left them") << plainPictureNames(herbs);
}

void TestStartup::missingLargePlatesAreRestored()
{
    QFETCH(QStringList, present);
    const QString pictures = referencePictures();

    WindowFixture fixture;
    const QString images = fixture.programFolder + QStringLiteral("Images/");
    QVERIFY(QDir().mkpath(images));
    // A whole picture keeps its old time unless it is written again.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    for (const QString &file : present) {
        QVERIFY(QFile::copy(pictures + file, images + file));
        QFile copied(images + file);
        // The time is set after copying, since the new file would otherwise carry the current
        // time. setFileTime works only on an open file.
        QVERIFY(copied.open(QIODevice::ReadWrite) && copied.setFileTime(old, QFileDevice::FileModificationTime));
    }

    QVERIFY(fixture.startShown());
    QTRY_COMPARE(filesIn(images), pictureNames(fixture.grid()->model()->rowCount()));
    QVERIFY(fixture.messages.isEmpty());
    for (const QString &file : pictureNames(fixture.grid()->model()->rowCount())) {
        QCOMPARE(testsupport::readFile(images + file), testsupport::readFile(pictures + file));
        // Files that were missing have just been written and carry a new time, so only those
        // present beforehand must keep the old one.
        if (present.contains(file)) {
            // Compared in whole seconds, because file systems differ in how finely they store
            // times.
            QCOMPARE(QFileInfo(images + file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        }
    }
}

namespace {

// The row of the grid whose herb's pictures are pic<image>.jpg and pic<image>@2x.jpg.
int rowOfImage(const WindowFixture &fixture, const QString &image)
{
    const QAbstractItemModel *model = fixture.grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The whole text must match, so looking for "5" does not stop at 575.
        if (model->index(row, 1).data().toString() == image) {
            return row;
        }
    }
    // No such herb. Callers need a row of zero or more before they make an index from it.
    return -1;
}

} // namespace

void TestStartup::clickBeforeTheCheckRestoresItsPictureOnly()
{
    const QString pictures = referencePictures();
    WindowFixture fixture;
    const QString images = fixture.programFolder + QStringLiteral("Images/");
    QVERIFY(QDir().mkpath(images));
    // Starts from a complete set, so the three files spoiled below are the only ones with anything
    // to restore.
    for (const QString &file : QDir(pictures).entryList(QDir::Files)) {
        QVERIFY(QFile::copy(pictures + file, images + file));
    }
    const QByteArray pic5 = testsupport::readFile(pictures + QStringLiteral("pic5.jpg"));
    const QByteArray pic6 = testsupport::readFile(pictures + QStringLiteral("pic6.jpg"));
    QVERIFY(testsupport::writeFile(images + QStringLiteral("pic5.jpg"), pic5.first(pic5.size() / 2)));
    QVERIFY(QFile::remove(images + QStringLiteral("pic5@2x.jpg")));
    QVERIFY(testsupport::writeFile(images + QStringLiteral("pic6.jpg"), pic6.first(pic6.size() / 2)));

    // Not shown yet, so the start's check has not run: the herb's own pictures are put right first.
    ui::TForm1 &window = fixture.start();
    const int row5 = rowOfImage(fixture, QStringLiteral("5"));
    QVERIFY(row5 >= 0);
    // The click handler takes no row, so the current cell has to be set before it is called.
    fixture.grid()->setCurrentIndex(fixture.grid()->model()->index(row5, 2));
    window.DBGrid1CellClick();
    QVERIFY(fixture.messages.isEmpty());
    auto *box = fixture.control<QLabel>("Image2");
    // QImage equality also compares the pixel format, so the reference is converted to the format
    // expected from the label.
    QCOMPARE(box->pixmap().toImage(),
             QImage(pictures + QStringLiteral("pic5.jpg")).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(testsupport::readFile(images + QStringLiteral("pic5.jpg")), pic5);
    QVERIFY(QFileInfo::exists(images + QStringLiteral("pic5@2x.jpg")));
    // Still cut in half: the click repaired both pictures of herb 5 and left herb 6 alone.
    QCOMPARE(testsupport::readFile(images + QStringLiteral("pic6.jpg")), pic6.first(pic6.size() / 2));

    // Once the window is on the screen the check puts right the rest, and the next herb shows whole.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for the repair before clicking, so the next comparison tests the result of the check
    // and not a repair made by the click.
    QTRY_COMPARE(testsupport::readFile(images + QStringLiteral("pic6.jpg")), pic6);
    fixture.clickRow(rowOfImage(fixture, QStringLiteral("6")));
    QCOMPARE(box->pixmap().toImage(),
             QImage(pictures + QStringLiteral("pic6.jpg")).convertToFormat(QImage::Format_RGB32));
    QVERIFY(fixture.messages.isEmpty());
}

void TestStartup::copyPathTakenOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to someone's file") << QStringLiteral("link");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("hard link to someone's file") << QStringLiteral("hard link");
}

void TestStartup::copyPathTakenOver()
{
    QFETCH(QString, kind);
    WindowFixture fixture;
    const QString copy = fixture.tempFolder + QStringLiteral("_yj.dll");
    const QString victim = fixture.path(QStringLiteral("someone's file"));
    QVERIFY(testsupport::writeFile(victim, "precious"));
    if (kind == QStringLiteral("link")) {
        // A symbolic link: opening the copy's path for writing would follow it and overwrite the
        // other file.
        QVERIFY(QFile::link(victim, copy));
    } else if (kind == QStringLiteral("hard link")) {
        // A second name for the same file. Nothing about the path gives it away as a link, so only
        // the unchanged content of the other file shows that the copy was not written through it.
        QVERIFY(::link(QFile::encodeName(victim).constData(), QFile::encodeName(copy).constData()) == 0);
    } else {
        // The inner folder makes the one in the way non-empty, so a plain removal of a file or an
        // empty folder would fail.
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/inner")));
    }

    fixture.start();
    QVERIFY(fixture.messages.isEmpty());
    QVERIFY(!QFileInfo(copy).isSymLink());
    QCOMPARE(testsupport::readFile(copy), testsupport::packagedDatabase());
    QCOMPARE(testsupport::readFile(victim), QByteArray("precious"));
    fixture.close();
    QCOMPARE(filesIn(fixture.tempFolder), QStringList());
}

void TestStartup::noRuntimeFolder()
{
    WindowFixture fixture;
    const QString current = QDir::currentPath();
    QVERIFY(QDir().mkpath(fixture.path(QStringLiteral("current"))));
    // With an empty folder name, "_yj.dll" alone would be a path relative to the current folder.
    // Moving to an empty folder makes any such stray file visible at the end.
    QVERIFY(QDir::setCurrent(fixture.path(QStringLiteral("current"))));
    fixture.tempFolder.clear();
    fixture.start();
    fixture.close();
    // Restored before the comparisons: a failing one returns from the test at once, and the
    // current folder is shared by the whole process.
    QDir::setCurrent(current);

    QCOMPARE(fixture.messages.size(), 1);
    QVERIFY2(fixture.messages.first().startsWith(ui::StartupErrorMessage + QStringLiteral("\n无法使用运行文件夹 ")),
             qPrintable(fixture.messages.first()));
    QCOMPARE(filesIn(fixture.path(QStringLiteral("current"))), QStringList());
}

void TestStartup::picturesStoredNowhere()
{
    WindowFixture fixture;
    // The program folder is ours but cannot hold the pictures; neither can the data folder.
    QVERIFY(testsupport::writeFile(fixture.programFolder + QStringLiteral("Images"), "a file in the way"));
    fixture.userDataFolder = impossibleFolder(fixture) + QStringLiteral("data/");
    ui::TForm1 &window = fixture.start();

    // One message names both folders in the order they were tried, the program folder first.
    QCOMPARE(fixture.messages,
             QStringList{QStringLiteral("无法保存中药图片，已尝试的文件夹：\n") + fixture.programFolder +
                         QStringLiteral("Images\n") + fixture.userDataFolder + QStringLiteral("Images")});
    QCOMPARE(window.pictureFolder(), QString());
    QVERIFY(fixture.grid()->model()->rowCount() > 0); // the listing still comes

    // Told once: a click shows the herb's description without a picture and without a message.
    fixture.messages.clear();
    fixture.clickRow(1);
    fixture.clickRow(2);
    QCOMPARE(fixture.messages, QStringList());
    QVERIFY(!fixture.control<QTextEdit>("RichEdit1")->toPlainText().isEmpty());
    QVERIFY(fixture.control<QLabel>("Image2")->pixmap().isNull());
}

void TestStartup::unwritableProgramFolderUsesUserData()
{
    WindowFixture fixture;
    // Must be set before the start, which picks the picture folder. Falling back to the user's
    // data folder is a normal outcome, so no message is expected.
    fixture.programFolder = impossibleFolder(fixture);
    ui::TForm1 &window = fixture.start();

    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(window.pictureFolder(), fixture.userDataFolder + QStringLiteral("Images"));
    QCOMPARE(filesIn(window.pictureFolder()), pictureNames(fixture.grid()->model()->rowCount()));
}

void TestStartup::unwritableTemporaryFolder()
{
    WindowFixture fixture;
    fixture.tempFolder = impossibleFolder(fixture);
    fixture.start();

    // The message names the folder without its trailing slash, hence chopped(1).
    QCOMPARE(fixture.messages,
             QStringList{ui::StartupErrorMessage +
                         QStringLiteral("\n无法使用运行文件夹 %1。").arg(fixture.tempFolder.chopped(1))});
    QCOMPARE(fixture.grid()->model()->rowCount(), 0);
    QCOMPARE(fixture.statusText(), QString());
    QCOMPARE(filesIn(fixture.programFolder), QStringList());           // the deployment was skipped too
    QVERIFY(!testsupport::turnWheel(fixture.grid(), QPoint(0, -120))); // the toolkit's own wheel, nothing to scroll
    fixture.close();
    // Closing a window whose start failed must not add a second message.
    QCOMPARE(fixture.messages.size(), 1);
}

void TestStartup::secondCopyLeavesFirstUndisturbed()
{
    WindowFixture first;
    first.start();
    const QString copy = first.tempFolder + QStringLiteral("_yj.dll");
    const int rows = first.grid()->model()->rowCount();

    WindowFixture second;
    // The two fixtures share only the temporary folder, so they compete for the same copy and
    // lock.
    second.tempFolder = first.tempFolder;
    second.start();
    QCOMPARE(second.messages,
             QStringList{ui::StartupErrorMessage +
                         QStringLiteral("\n另一个正在运行的 Qorvanel 占用着运行文件夹 %1 中的中药数据库，且没有响应；"
                                        "请关闭它后再启动。")
                             .arg(first.tempFolder.chopped(1))});
    QCOMPARE(second.grid()->model()->rowCount(), 0);
    second.close();

    // Read after the second window has closed: its clean-up must not touch a copy it does not own.
    QCOMPARE(testsupport::readFile(copy), testsupport::packagedDatabase());
    // A refresh makes the first window read its data again, showing that its database still works
    // and not just that the file is intact.
    QTest::mouseClick(first.control<QPushButton>("Button_Refresh"), Qt::LeftButton);
    QVERIFY(first.messages.isEmpty());
    QCOMPARE(first.grid()->model()->rowCount(), rows);
    first.close();
    QVERIFY(!QFile::exists(copy));
}

void TestStartup::lockOfDeadCopyIsTakenOver()
{
    WindowFixture fixture;
    const QString lockPath = fixture.tempFolder + QStringLiteral("_yj.dll.lock");
    // A lock file exactly as a copy writes it, but naming a process that has ended.
    QByteArray content;
    {
        QLockFile lock(lockPath);
        QVERIFY(lock.tryLock());
        // Read while the lock is held, since QLockFile removes its file when it goes out of scope.
        content = testsupport::readFile(lockPath);
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    // Taken before waitForFinished, because QProcess reports 0 once the process has ended.
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    // The process number is the first line of the file. With 4100 there and 4123 ended,
    // "4100\n..." becomes "4123\n..."; the lines after it stay, so the lock still names this
    // computer and only its process is gone.
    content.replace(0, content.indexOf('\n'), QByteArray::number(endedPid));
    QFile stale(lockPath);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(content);
    stale.close();

    fixture.start();
    QVERIFY2(fixture.messages.isEmpty(), content.constData());
    QVERIFY(fixture.grid()->model()->rowCount() > 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
