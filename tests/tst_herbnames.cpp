// The pinyin and Latin names a connection holds in memory for the search: the rows the matching
// rules admit, NULLs matching nothing, read again after every change to the copy, by this
// connection or another.
#include "HerbNames.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <set>

using namespace qorvanel::catalogue;

// Runs searches against a small SQLite table and checks which row numbers come back, before and
// after the table changes. Before each test init() empties the held names, opens a connection and
// rebuilds the table, and cleanup() closes the connection. The database file lies in a folder that
// lasts as long as the test object, so the table has to be dropped before it is made again. The
// held names outlive each connection too.
class TestHerbNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsTheKeywordMatches_data();
    void rowsTheKeywordMatches();
    void ownEditIsReadAgain();
    void otherConnectionsEditIsReadAgain();

private:
    sqlite3 *open();
    std::set<qint64> matching(const QString &keyword);
    void exec(sqlite3 *db, const char *sql);

    QTemporaryDir m_folder;
    sqlite3 *m_db = nullptr;
    HerbNames m_names;
};

sqlite3 *TestHerbNames::open()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(m_folder.filePath(QStringLiteral("copy.sqlite"))).constData(), &db) !=
        SQLITE_OK) {
        // The function returns a pointer, so QVERIFY, which leaves with a plain return, cannot be
        // used here.
        qFatal("cannot open the database");
    }
    return db;
}

void TestHerbNames::exec(sqlite3 *db, const char *sql)
{
    // A failure is recorded for the running test, but the return leaves this helper alone and the
    // caller goes on.
    QVERIFY2(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
}

void TestHerbNames::init()
{
    m_names.clear();
    m_db = open();
    // Rows 4 to 6 lack one name or both, row 8 has undivided pinyin and an accented Latin name,
    // and the number in row 9 is stored as the text '42' because the column is TEXT.
    exec(m_db, "DROP TABLE IF EXISTS db; CREATE TABLE db (编号 INTEGER PRIMARY KEY, 拼音 TEXT, 拉丁语 TEXT);"
               "INSERT INTO db VALUES (1, 'rén shēn', 'Ginseng Radix et Rhizoma'), (2, 'dāng guī', 'Angelicae "
               "Sinensis Radix'), (3, 'dì gǔ pí', 'Lycii Cortex'), (4, 'rén shēn', NULL), (5, NULL, 'Radix "
               "Ginseng Rubra'), (6, NULL, NULL), (7, 'nǚ zhēn zǐ', 'Ligustri Lucidi Fructus'), (8, 'RenShen', "
               "'Rhizóma'), (9, 42, 'l-Borneolum')");
}

void TestHerbNames::cleanup()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

std::set<qint64> TestHerbNames::matching(const QString &keyword)
{
    const std::vector<qint64> numbers = m_names.matching(m_db, HerbKeyword(keyword));
    // Going through a set makes the order of the result irrelevant and sorts it, so expected rows
    // must be listed in ascending order.
    return {numbers.cbegin(), numbers.cend()};
}

void TestHerbNames::rowsTheKeywordMatches_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<qint64>>("rows");

    QTest::newRow("pinyin, rows sharing it") << QStringLiteral("renshen") << QList<qint64>{1, 4, 8};
    // Row 8 is missing because "RenShen" has no separator and so has one syllable start, at 0.
    QTest::newRow("second syllable, not inside one") << QStringLiteral("shen") << QList<qint64>{1, 4};
    QTest::newRow("initials of two herbs") << QStringLiteral("dg") << QList<qint64>{2, 3};
    QTest::newRow("ü typed as v") << QStringLiteral("nvzhen") << QList<qint64>{7};
    QTest::newRow("Latin name, any case") << QStringLiteral("RADIX") << QList<qint64>{1, 2, 5};
    // No pinyin here has a syllable beginning with "gin"; both rows come from "Ginseng" in the
    // Latin name, and row 5 has no pinyin at all.
    QTest::newRow("pinyin or Latin name") << QStringLiteral("gin") << QList<qint64>{1, 5};
    QTest::newRow("Latin name with a mark") << QStringLiteral("rhizóma") << QList<qint64>{8};
    QTest::newRow("hyphen kept") << QStringLiteral("l-born") << QList<qint64>{9};
    QTest::newRow("nothing") << QStringLiteral("xyz") << QList<qint64>{};
    QTest::newRow("Chinese") << QStringLiteral("人参") << QList<qint64>{};
    QTest::newRow("one letter") << QStringLiteral("r") << QList<qint64>{};
}

void TestHerbNames::rowsTheKeywordMatches()
{
    QFETCH(QString, keyword);
    QFETCH(QList<qint64>, rows);
    const std::set<qint64> found = matching(keyword);
    QCOMPARE(QList<qint64>(found.cbegin(), found.cend()), rows);
}

void TestHerbNames::ownEditIsReadAgain()
{
    // This first search makes the names be read, so that the edit below finds something already
    // held.
    QCOMPARE(matching(QStringLiteral("dg")), (std::set<qint64>{2, 3}));
    exec(m_db, "UPDATE db SET 拼音 = 'rén shēn' WHERE 编号 = 2");
    QCOMPARE(matching(QStringLiteral("dg")), (std::set<qint64>{3}));
    // Two statements run between searches, so an added row and a deleted one must both show at the
    // next search.
    exec(m_db, "INSERT INTO db VALUES (10, 'dà huáng', NULL); DELETE FROM db WHERE 编号 = 3");
    QCOMPARE(matching(QStringLiteral("dg")), std::set<qint64>{});
    QCOMPARE(matching(QStringLiteral("dh")), std::set<qint64>{10});
}

void TestHerbNames::otherConnectionsEditIsReadAgain()
{
    QCOMPARE(matching(QStringLiteral("radix")), (std::set<qint64>{1, 2, 5}));
    sqlite3 *other = open();
    // Row 6 had neither name until now, so it can appear in the result only if the table is read
    // again. The statement commits by itself, before the connection closes.
    exec(other, "UPDATE db SET 拉丁语 = 'Rhei Radix et Rhizoma' WHERE 编号 = 6");
    sqlite3_close(other);
    QCOMPARE(matching(QStringLiteral("radix")), (std::set<qint64>{1, 2, 5, 6}));
}

QTEST_GUILESS_MAIN(TestHerbNames)
#include "tst_herbnames.moc"
