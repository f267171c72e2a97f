// The reading room's history and the file that keeps its state between runs: Back and Forward over
// herbs and lists, the history across a restart, and a file that is damaged, foreign, in the way or
// written by two copies at once.
#include "ReaderState.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace qorvanel;
using reader::History;
using reader::Place;

namespace {

Place herb(qint64 number)
{
    // The search half stays default-built, so two places for the same number compare equal.
    return Place{number, {}};
}

Place list(const QString &keyword, const QString &chapter = {}, quint64 facets = 0)
{
    // A place for a list carries number 0. The third search member is always left empty by this
    // helper, so no test here sets it.
    return Place{0, {keyword, chapter, {}, facets}};
}

} // namespace

class TestReaderState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The folder is shared by the whole run but the file is removed before each test, so none
        // sees what another saved. The "state" subfolder is not made here: a save has to cope with
        // it missing, as on a first start.
        m_path = m_folder.filePath(QStringLiteral("state/reading-room.json"));
        QFile::remove(m_path);
    }
    void backAndForward();
    void typingReplacesTheSearch();
    void recentHerbs();
    void historyAcrossARestart();
    void missingFileIsTheDefault();
    void badFileIsReplaced_data();
    void badFileIsReplaced();
    void writtenWhole();
    void twoCopiesAtOnce();
    void pathIsPerUser();

private:
    QTemporaryDir m_folder;
    QString m_path;
};

void TestReaderState::backAndForward()
{
    History history;
    QVERIFY(!history.canGoBack() && !history.canGoForward());
    history.visit(list(QStringLiteral("人参")));
    history.visit(herb(1));
    history.visit(herb(1)); // the same place again is no new place
    history.visit(list({}, QStringLiteral("补虚药")));
    // Four visits, three places: the search, herb 1 once, and the chapter. The repeat would
    // otherwise cost the reader a Back that goes nowhere.
    QCOMPARE(history.places().size(), 3);
    QCOMPARE(*history.back(), herb(1));
    QCOMPARE(*history.back(), list(QStringLiteral("人参")));
    QVERIFY(!history.canGoBack());
    // At the oldest place back() still returns that place, so the result can be dereferenced.
    QCOMPARE(*history.back(), list(QStringLiteral("人参"))); // nothing further back
    QCOMPARE(*history.forward(), herb(1));
    // A new place from the middle drops what lay ahead.
    history.visit(herb(7));
    QVERIFY(!history.canGoForward());
    // The history was search, herb 1, chapter with herb 1 current. Visiting herb 7 drops the
    // chapter and appends, so the size is 3 again, not 4.
    QCOMPARE(history.places().size(), 3);
    QCOMPARE(*history.back(), herb(1));
}

void TestReaderState::typingReplacesTheSearch()
{
    History history;
    history.visit(herb(3));
    history.replaceCurrent(list(QStringLiteral("人"))); // after a page a search is a new place
    history.replaceCurrent(list(QStringLiteral("人参")));
    // The first replaceCurrent() follows a herb and so adds a place; the second follows a list and
    // overwrites it. That makes two places, and Back skips the half-typed word.
    QCOMPARE(history.places().size(), 2);
    QCOMPARE(*history.current(), list(QStringLiteral("人参")));
    QCOMPARE(*history.back(), herb(3));
}

void TestReaderState::recentHerbs()
{
    History history;
    // A list visit follows each herb to show that lists do not enter the recent herbs.
    for (qint64 number = 1; number <= History::RecentLimit + 5; ++number) {
        history.visit(herb(number));
        history.visit(list(QString::number(number)));
    }
    history.visit(herb(3));
    QCOMPARE(history.recentHerbs().size(), History::RecentLimit);
    QCOMPARE(history.recentHerbs().first(), 3);
    QCOMPARE(history.recentHerbs().count(3), 1);
    // After the loop the recent herbs run from RecentLimit + 5 down to 6. Visiting 3 again puts it
    // in front and pushes 6 out, which leaves 7 last whatever the limit is.
    QCOMPARE(history.recentHerbs().last(), 7);

    // The numbers all differ, so no visit is skipped as a repeat and the cap is really passed.
    for (int i = 0; i < History::Limit + 10; ++i) {
        history.visit(herb(i + 1000));
    }
    QCOMPARE(history.places().size(), History::Limit);
}

void TestReaderState::historyAcrossARestart()
{
    reader::ReaderState state;
    // The facet value has its highest and lowest bits set. It does not fit a signed 64-bit number,
    // and a JSON number read as a double would lose the low bit, so the round trip shows that all
    // 64 bits are kept.
    state.history.visit(list(QStringLiteral("孕妇 有毒"), QStringLiteral("清热药"), 0x8000000000000001ULL));
    state.history.visit(herb(12));
    state.history.visit(herb(40));
    // Leaves index 1 of three places current, so the file has to keep the position and a place
    // ahead of it.
    state.history.back();
    state.zoom = 3;
    state.lastHerb = 12;
    // The byte 0xff cannot occur in UTF-8, so the geometry survives only if it is stored as bytes
    // in some encoded form, not as plain text.
    state.geometry = QByteArray("\x01\x02\xff", 3);
    state.splitters.insert(QStringLiteral("ReaderSplitter"), QByteArray("abc"));
    QString error;
    QVERIFY2(reader::saveReaderState(state, m_path, &error), qPrintable(error));

    QString note;
    reader::ReaderState again = reader::loadReaderState(m_path, &note);
    QVERIFY2(note.isEmpty(), qPrintable(note));
    QCOMPARE(again.history.places(), state.history.places());
    QCOMPARE(again.history.currentIndex(), 1);
    // Newest first. Herb 40 stays in front although back() returned to 12: moving through the
    // history does not reorder the recent herbs.
    QCOMPARE(again.history.recentHerbs(), (QList<qint64>{40, 12}));
    QCOMPARE(again.zoom, 3);
    QCOMPARE(again.lastHerb, 12);
    QCOMPARE(again.geometry, state.geometry);
    QCOMPARE(again.splitters, state.splitters);
    // Back and Forward go on from where they were.
    QCOMPARE(*again.history.forward(), herb(40));
    QCOMPARE(*again.history.back(), herb(12));
    // Forward and Back have returned to index 1, so this further Back reaches the search at index
    // 0.
    QCOMPARE(again.history.back()->list.facets, 0x8000000000000001ULL);
}

void TestReaderState::missingFileIsTheDefault()
{
    QString note;
    const reader::ReaderState state = reader::loadReaderState(m_path, &note);
    // A missing file is the normal first start and gives no note, unlike the empty file among the
    // bad ones below.
    QVERIFY(note.isEmpty());
    QCOMPARE(state.zoom, reader::ReaderState::DefaultZoom);
    QVERIFY(state.history.places().isEmpty());
}

void TestReaderState::badFileIsReplaced_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << QByteArray(R"({"format":"qorvanel-reading-room","version":1,"zoom":)");
    // The eight bytes of the PNG signature, a file that is plainly of another kind.
    QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("another program's JSON") << QByteArray(R"({"window":{"width":800}})");
    // The format name is right here, so the version alone has to cause the refusal.
    QTest::newRow("a later version") << QByteArray(R"({"format":"qorvanel-reading-room","version":2})");
    QTest::newRow("an array") << QByteArray("[1,2,3]");
}

void TestReaderState::badFileIsReplaced()
{
    QFETCH(QByteArray, content);
    // The test writes the file directly, without saveReaderState(), so it must make the folder
    // itself.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the content before it is loaded.
    file.close();
    QString note;
    reader::ReaderState state = reader::loadReaderState(m_path, &note);
    QVERIFY(!note.isEmpty());
    // The note has to fit on one line and name the file.
    QVERIFY(!note.contains(u'\n'));
    QVERIFY(note.contains(QFileInfo(m_path).fileName()));
    QCOMPARE(state.zoom, reader::ReaderState::DefaultZoom);
    // What the window then writes is sound again.
    QVERIFY(reader::saveReaderState(state, m_path, nullptr));
    // Cleared so that the last check sees what the second load reports, not the first.
    note.clear();
    QCOMPARE(reader::loadReaderState(m_path, &note).zoom, reader::ReaderState::DefaultZoom);
    QVERIFY2(note.isEmpty(), qPrintable(note));
}

void TestReaderState::writtenWhole()
{
    reader::ReaderState state;
    state.lastHerb = 5;
    QVERIFY(reader::saveReaderState(state, m_path, nullptr));
    // Nothing but the file is left beside it, and a link in its place (a managed dotfile) stays a
    // link to a whole new file.
    QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The target lies outside the "state" folder, so the save has to follow the link to another
    // directory.
    const QString target = m_folder.filePath(QStringLiteral("kept-elsewhere.json"));
    QVERIFY(QFile::rename(m_path, target));
    QVERIFY(QFile::link(target, m_path));
    state.lastHerb = 6;
    QVERIFY(reader::saveReaderState(state, m_path, nullptr));
    QVERIFY(QFileInfo(m_path).isSymLink());
    // Reading the target directly shows that the new content went through the link.
    QCOMPARE(reader::loadReaderState(target, nullptr).lastHerb, 6);
    // Removing a link leaves its target, which is why the target has its own removal.
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QFile::remove(target));
    // A folder in its place is reported, not removed.
    QVERIFY(QDir().mkpath(m_path));
    QString error;
    QVERIFY(!reader::saveReaderState(state, m_path, &error));
    QVERIFY(!error.isEmpty());
    // rmdir() succeeds on an empty folder only, so this also shows that the failed save left
    // nothing inside. It frees the path for the next test as well.
    QVERIFY(QDir().rmdir(m_path));
}

void TestReaderState::twoCopiesAtOnce()
{
    // Two copies of the program keep writing while a third start reads: every read finds a whole
    // file of one or the other.
    std::atomic<bool> stop = false;
    // Each writer has a state of its own; what the threads share is the file. The numbers run from
    // 1000 and from 2000, so the two histories never agree.
    const auto writer = [&](qint64 herbNumber) {
        reader::ReaderState state;
        state.lastHerb = herbNumber;
        for (int i = 0; i < 200; ++i) {
            state.history.visit(herb(herbNumber * 1000 + i));
            reader::saveReaderState(state, m_path, nullptr);
        }
    };
    QVERIFY(reader::saveReaderState({}, m_path, nullptr));
    std::thread first(writer, 1);
    std::thread second(writer, 2);
    int reads = 0;
    QString bad;
    std::thread reading([&] {
        while (!stop) {
            QString note;
            const reader::ReaderState state = reader::loadReaderState(m_path, &note);
            if (!note.isEmpty()) {
                bad = note;
            }
            ++reads;
        }
    });
    // The writers are joined before stop is set, so reading goes on through all the writing. The
    // plain variables bad and reads are looked at after the reading thread has been joined, so
    // they need no lock.
    first.join();
    second.join();
    stop = true;
    reading.join();
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QVERIFY(reads > 0);
    // The last save wins as a whole: the herb is 1 or 2, no longer the default of the first save.
    QVERIFY(QList<qint64>({1, 2}).contains(reader::loadReaderState(m_path, nullptr).lastHerb));
}

void TestReaderState::pathIsPerUser()
{
    const QString path = reader::readerStatePath();
    // The slash makes sure that the file is inside the folder, not beside it under a name that
    // begins alike.
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/'));
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestReaderState)
#include "tst_readerstate.moc"
