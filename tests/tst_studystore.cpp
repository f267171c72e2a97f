// The study store: lists changed step by step, favourites and progress kept across an opening, and
// files that are not a store of ours moved aside, kept and reported.
#include "StudyStore.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qorvanel::study;

namespace {

// Runs StudyStore against a real SQLite file in a temporary folder that is new for each test.
// Changes are made through one store and mostly checked through a second one opened on the same
// path, so that what counts is what reached the file and not what an object remembers. Bad names
// are refused by exceptions whose texts are compared. A file that is not a store is reported by
// notice() and replaced, while a path that cannot be opened at all shows up as an exception on
// first use.
QStringList names(const char *text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

// A file that cannot be opened reads as empty, the same as an empty file. Callers that compare
// contents must therefore first know that the expected bytes are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStudyStore : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to separate test folders, so the default path does not point
    // at the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void defaultPathIsPerUser();
    void listSteps_data();
    void listSteps();
    void refusedNames_data();
    void refusedNames();
    void keptAcrossOpenings();
    void removedListTakesItsHerbs();
    void notAStoreMovedAside_data();
    void notAStoreMovedAside();
    void unopenableIsNoDamage();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

void TestStudyStore::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // The folder "study" is not created here: a store opened on this path has to make it.
    m_path = m_folder->filePath(QStringLiteral("study/study.sqlite"));
}

void TestStudyStore::defaultPathIsPerUser()
{
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/study.sqlite");
    QCOMPARE(StudyStore::defaultPath(), expected);
}

// Each step is "op:argument" on one list created from `start`: add:a,b  remove:a  move:from:to
// rename:name.
void TestStudyStore::listSteps_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("herbs");
    const QString name = QStringLiteral("第十七章 补虚");
    // A repeated name keeps its first place and is not entered twice.
    QTest::newRow("created with repeats") << names("人参,党参,人参") << QStringList() << name << names("人参,党参");
    // 人参 is already in the list, so the second add skips it and appends the two others in the
    // order given.
    QTest::newRow("add one and many") << names("人参")
                                      << QStringList{QStringLiteral("add:党参"),
                                                     QStringLiteral("add:西洋参,人参,太子参")}
                                      << name << names("人参,党参,西洋参,太子参");
    // The target is the herb's index after the move. 0 to 3 gives 党参,西洋参,太子参,人参; then 2 to 0
    // brings 太子参 to the front.
    QTest::newRow("move down and up") << names("人参,党参,西洋参,太子参")
                                      << QStringList{QStringLiteral("move:0:3"), QStringLiteral("move:2:0")} << name
                                      << names("太子参,党参,西洋参,人参");
    // Removing a herb that is not in the list changes nothing and is no error.
    QTest::newRow("remove first and missing")
        << names("人参,党参,西洋参") << QStringList{QStringLiteral("remove:人参"), QStringLiteral("remove:黄芪")}
        << name << names("党参,西洋参");
    QTest::newRow("remove all then add") << names("人参")
                                         << QStringList{QStringLiteral("remove:人参"), QStringLiteral("add:黄芪")}
                                         << name << names("黄芪");
    // The blanks around the new name are trimmed before it is stored.
    QTest::newRow("rename keeps herbs") << names("川贝母,浙贝母") << QStringList{QStringLiteral("rename:  易混药  ")}
                                        << QStringLiteral("易混药") << names("川贝母,浙贝母");
    // A list's own name must not count as taken by another list.
    QTest::newRow("rename to itself") << names("川贝母") << QStringList{QStringLiteral("rename:") + name} << name
                                      << names("川贝母");
}

void TestStudyStore::listSteps()
{
    QFETCH(QStringList, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, name);
    QFETCH(QStringList, herbs);
    StudyStore store(m_path);
    const qint64 id = store.createList(QStringLiteral("第十七章 补虚"), start);
    for (const QString &step : steps) {
        const QString op = step.section(u':', 0, 0);
        // Everything after the first colon is the argument, so "move:0:3" leaves "0:3", which is
        // split once more into from and to.
        const QString argument = step.section(u':', 1);
        if (op == QLatin1String("add")) {
            store.addHerbs(id, argument.split(u','));
        } else if (op == QLatin1String("remove")) {
            store.removeHerbs(id, argument.split(u','));
        } else if (op == QLatin1String("move")) {
            store.moveHerb(id, argument.section(u':', 0, 0).toInt(), argument.section(u':', 1).toInt());
        } else if (op == QLatin1String("rename")) {
            store.renameList(id, argument);
        }
    }
    // The first store is still open here, so a second connection sees the steps only if each was
    // committed, not held back until closing.
    StudyStore reopened(m_path);
    QCOMPARE(reopened.lists().size(), 1);
    QCOMPARE(reopened.lists().first().name, name);
    QCOMPARE(reopened.listHerbs(id), herbs);
}

void TestStudyStore::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("清单名称不能为空。");
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("清单名称不能为空。");
    QTest::newRow("taken") << QStringLiteral("易混药") << QStringLiteral("已有名为“易混药”的清单。");
    // The name is trimmed before the comparison with existing ones, and the message quotes it
    // without its blanks.
    QTest::newRow("taken with blanks") << QStringLiteral(" 易混药 ") << QStringLiteral("已有名为“易混药”的清单。");
}

void TestStudyStore::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    StudyStore store(m_path);
    store.createList(QStringLiteral("易混药"), names("人参"));
    const qint64 other = store.createList(QStringLiteral("其他"));
    // Creating and renaming must refuse the same names with the same words, so each row is tried
    // both ways.
    for (const bool rename : {false, true}) {
        try {
            // Both branches of the conditional must be void, so the id returned by createList is
            // cast away.
            rename ? store.renameList(other, name) : static_cast<void>(store.createList(name));
            QFAIL("the name was taken");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }
    // A refused call leaves nothing behind: no third list, the old name on the second and the
    // herbs of the first untouched.
    QCOMPARE(store.lists().size(), 2);
    QCOMPARE(store.lists().last().name, QStringLiteral("其他"));
    QCOMPARE(store.listHerbs(store.lists().first().id), names("人参"));
}

void TestStudyStore::keptAcrossOpenings()
{
    const QDate due(2027, 1, 5);
    {
        // The inner scope closes this store before the next one opens the file.
        StudyStore store(m_path);
        store.setFavourite(QStringLiteral("人参"), true);
        store.setFavourite(QStringLiteral("黄芪"), true);
        // Marking 人参 again must neither add a second entry nor move it, so the order stays that of
        // the first marking: 人参, then 当归.
        store.setFavourite(QStringLiteral("人参"), true);
        store.setFavourite(QStringLiteral("当归"), true);
        store.setFavourite(QStringLiteral("黄芪"), false);
        // The values are box 3, the due date, 2 right and 1 wrong, as read back below.
        store.recordProgress({QStringLiteral("人参"), 3, due, 2, 1});
    }
    StudyStore store(m_path);
    QCOMPARE(store.notice(), QString());
    QCOMPARE(store.favourites(), names("人参,当归"));
    QVERIFY(store.isFavourite(QStringLiteral("当归")));
    QVERIFY(!store.isFavourite(QStringLiteral("黄芪")));
    const auto progress = store.progress(QStringLiteral("人参"));
    QVERIFY(progress.has_value());
    QCOMPARE(progress->box, 3);
    QCOMPARE(progress->due, due);
    QCOMPARE(progress->right, 2);
    QCOMPARE(progress->wrong, 1);
    // A herb never recorded has no progress at all, rather than one filled with zeros.
    QVERIFY(!store.progress(QStringLiteral("党参")).has_value());
    QCOMPARE(store.allProgress().size(), 1);
}

void TestStudyStore::removedListTakesItsHerbs()
{
    StudyStore store(m_path);
    const qint64 first = store.createList(QStringLiteral("甲"), names("人参,党参"));
    const qint64 second = store.createList(QStringLiteral("乙"), names("人参"));
    store.removeList(first);
    QCOMPARE(store.lists().size(), 1);
    // Asking for the herbs of a removed list gives an empty list and does not throw. The other
    // list keeps 人参, though both held it.
    QCOMPARE(store.listHerbs(first), QStringList());
    QCOMPARE(store.listHerbs(second), names("人参"));
    // The name is free again and the new list starts empty, not with the old one's herbs.
    const qint64 again = store.createList(QStringLiteral("甲"));
    QCOMPARE(store.listHerbs(again), QStringList());
}

void TestStudyStore::notAStoreMovedAside_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("random bytes") << QStringLiteral("garbage.sqlite");
    QTest::newRow("cut short") << QStringLiteral("truncated.sqlite");
    QTest::newRow("another program's database") << QStringLiteral("foreign.sqlite");
}

void TestStudyStore::notAStoreMovedAside()
{
    QFETCH(QString, fixture);
    const QByteArray original = readAll(QStringLiteral(QORVANEL_STUDY_FIXTURES "/") + fixture);
    // Guards the byte comparison below: a missing fixture would read as empty and would match an
    // unreadable file.
    QVERIFY(!original.isEmpty());
    // QFile does not create folders, and no store has been opened yet that would have made this
    // one.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(original);
    // Closing flushes the bytes, so the store finds the whole fixture on disk.
    file.close();

    StudyStore store(m_path);
    const QString notice = store.notice();
    QVERIFY2(notice.startsWith(QStringLiteral("学习记录已损坏，已移至 ")), qPrintable(notice));
    QVERIFY(!notice.contains(u'\n'));
    // The path is cut out of the notice: it starts after "已移至 " and ends before the next
    // full-width comma.
    const QString aside = notice.section(QStringLiteral("已移至 "), 1).section(u'，', 0, 0);
    QVERIFY2(aside.startsWith(m_path + QStringLiteral(".damaged-")), qPrintable(aside));
    // The damaged file is kept byte for byte, so whatever it holds can still be looked at or
    // recovered.
    QCOMPARE(readAll(aside), original);
    // The fresh store works and is kept.
    QCOMPARE(store.lists().size(), 0);
    store.createList(QStringLiteral("新清单"), names("人参"));
    StudyStore reopened(m_path);
    // The fresh file is a proper store, so the next opening has nothing to report.
    QCOMPARE(reopened.notice(), QString());
    QCOMPARE(reopened.lists().size(), 1);
}

void TestStudyStore::unopenableIsNoDamage()
{
    // A folder where the file should be cannot be opened, but it is not a damaged store to move.
    QVERIFY(QDir().mkpath(m_path));
    StudyStore store(m_path);
    // The constructor does not throw for such a path; the failure surfaces when the store is used.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.lists());
    QVERIFY(QFileInfo(m_path).isDir());
    // The folder is the single entry beside itself: nothing was renamed to a .damaged- name and no
    // new file was made.
    QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("study.sqlite")});
}

QTEST_GUILESS_MAIN(TestStudyStore)
#include "tst_studystore.moc"
