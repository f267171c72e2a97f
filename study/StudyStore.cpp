/*
 * Keeps favourites, study lists and self-test progress in one SQLite file that is opened by the
 * first call needing it. Calls reach the connection through db(), which runs open(); openFile()
 * judges the file, and a rejected one is moved aside before a single second try. SQL goes through
 * Statement, which turns SQLite errors into exceptions carrying a message for the user, and
 * changes of several statements are wrapped in Transaction. A list's herbs are changed by reading
 * them all, editing them in memory and writing the whole list back.
 */
#include "StudyStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QVariant>

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace qorvanel::study {

namespace {

// Marks the file as ours, so that another program's database found at the path is not mistaken
// for an empty store ("QvSt").
constexpr int ApplicationId = 0x51765374;

// The primary key of list_herb refuses the same herb twice in a list, so callers drop repeats
// before writing. Positions carry no such constraint; writeHerbs keeps them distinct by numbering
// from 0.
constexpr char Schema[] = R"(
CREATE TABLE favourite (herb TEXT PRIMARY KEY);
CREATE TABLE list (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE list_herb (
    list INTEGER NOT NULL REFERENCES list (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    herb TEXT NOT NULL,
    PRIMARY KEY (list, herb)
);
CREATE TABLE progress (
    herb TEXT PRIMARY KEY,
    box INTEGER NOT NULL,
    due INTEGER NOT NULL,
    right INTEGER NOT NULL,
    wrong INTEGER NOT NULL
);
PRAGMA application_id = 1366709108;
)";
static_assert(ApplicationId == 1366709108);

[[noreturn]] void fail(sqlite3 *db)
{
    // Extended codes hold the primary code in their low byte, so every variant of busy or full
    // lands in the right branch: 517 & 0xff is 5, SQLITE_BUSY.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    if (code == SQLITE_FULL) {
        throw std::runtime_error("磁盘空间不足，学习记录未能保存。");
    }
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        throw std::runtime_error("学习记录正被另一个程序占用，请稍后再试。");
    }
    throw std::runtime_error(QStringLiteral("无法读写学习记录（错误代码 %1）。").arg(code).toStdString());
}

// One prepared statement with its values bound in order.
class Statement
{
public:
    Statement(sqlite3 *db, const char *text, const QVariantList &values = {})
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, text, -1, &m_statement, nullptr) != SQLITE_OK) {
            fail(db);
        }
        // Bound parameters count from 1, while the result columns read below count from 0.
        int index = 1;
        for (const QVariant &value : values) {
            int result = SQLITE_OK;
            if (value.typeId() == QMetaType::QString) {
                const QByteArray utf8 = value.toString().toUtf8();
                // The UTF-8 bytes die at the end of this block, before the statement is stepped,
                // so SQLITE_TRANSIENT has SQLite take its own copy.
                result = sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                                           SQLITE_TRANSIENT);
            } else {
                result = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            }
            if (result != SQLITE_OK) {
                fail(db);
            }
            ++index;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Whether a row was read; false when the statement is done.
    bool next()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            fail(m_db);
        }
        return false;
    }
    void run()
    {
        while (next()) {
        }
    }
    [[nodiscard]] qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    [[nodiscard]] QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// A change as one transaction: committed by commit(), rolled back when left otherwise.
class Transaction
{
public:
    explicit Transaction(sqlite3 *db)
        : m_db(db)
    {
        // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not
        // halfway through the change. If this throws, the destructor does not run and no ROLLBACK
        // is sent.
        Statement(db, "BEGIN IMMEDIATE").run();
    }
    ~Transaction()
    {
        if (m_db != nullptr) {
            // The result is ignored on purpose: this may run while an exception is unwinding,
            // where a Statement that throws would end the program.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit()
    {
        Statement(m_db, "COMMIT").run();
        // Cleared only after COMMIT has succeeded; when it throws, the destructor still rolls
        // back.
        m_db = nullptr;
    }

private:
    sqlite3 *m_db;
};

// Keeps the first of each name in the given order and drops empty ones: a, "", b, a becomes a, b.
QStringList withoutRepeats(const QStringList &herbs)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &herb : herbs) {
        if (!herb.isEmpty() && !seen.contains(herb)) {
            seen.insert(herb);
            kept << herb;
        }
    }
    return kept;
}

} // namespace

QString StudyStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/study.sqlite");
}

StudyStore::StudyStore(QString path)
    : m_path(std::move(path))
{}

StudyStore::~StudyStore()
{
    // Closing a null handle does nothing, so a store that was never opened needs no check.
    sqlite3_close(m_db);
}

QString StudyStore::notice()
{
    // The message is set while opening, so the store has to be open before it can be read.
    db();
    return m_notice;
}

sqlite3 *StudyStore::db()
{
    if (m_db == nullptr) {
        open();
    }
    return m_db;
}

void StudyStore::open()
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (openFile()) {
        return;
    }
    moveAside();
    // The path is free after the move, so this call normally starts a new file. A second refusal
    // throws, so there is no loop of moving files aside.
    if (!openFile()) {
        throw std::runtime_error(QStringLiteral("无法新建学习记录 %1。").arg(m_path).toStdString());
    }
}

// False when the file is not a store of ours that SQLite can read: damaged, or another database.
bool StudyStore::openFile()
{
    const QByteArray name = QFile::encodeName(m_path);
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which has to be closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(QStringLiteral("无法打开学习记录 %1。").arg(m_path).toStdString());
    }
    // A lock held by another connection is waited on for up to two seconds before SQLITE_BUSY is
    // reported.
    sqlite3_busy_timeout(m_db, 2000);
    try {
        bool readable = false;
        qint64 application = 0;
        bool empty = false;
        {
            // This block ends the three statements before the file is judged; sqlite3_close
            // refuses a connection that still has unfinalized statements.
            Statement check(m_db, "PRAGMA quick_check");
            // quick_check answers with the single row "ok" for a sound file and with descriptions
            // of the problems otherwise.
            readable = check.next() && check.text(0) == QLatin1String("ok");
            Statement id(m_db, "PRAGMA application_id");
            application = id.next() ? id.integer(0) : 0;
            Statement tables(m_db, "SELECT count(*) FROM sqlite_schema");
            empty = tables.next() && tables.integer(0) == 0;
        }
        // Judged before anything is written, so that a file moved aside is kept as it was found.
        if (!readable || (application != ApplicationId && (application != 0 || !empty))) {
            // An id of 0 with no tables is a new file and passes; 0 with three tables, or some
            // other program's id even without tables, is refused.
            sqlite3_close(m_db);
            m_db = nullptr;
            return false;
        }
        // FULL makes each commit durable in WAL mode, so a power loss takes nothing committed.
        Statement(m_db, "PRAGMA journal_mode = WAL").run();
        Statement(m_db, "PRAGMA synchronous = FULL").run();
        Statement(m_db, "PRAGMA foreign_keys = ON").run();
        if (application == ApplicationId) {
            return true;
        }
        // Tables and application id arrive together. If creation is cut short, the file still
        // counts as empty with id 0, and the next opening creates them afresh.
        Transaction transaction(m_db);
        // sqlite3_exec runs the whole script; a Statement would prepare only its first command.
        if (sqlite3_exec(m_db, Schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(m_db);
        }
        transaction.commit();
        return true;
    } catch (const std::runtime_error &) {
        const int code = sqlite3_extended_errcode(m_db) & 0xff;
        sqlite3_close(m_db);
        m_db = nullptr;
        // Only damage moves the file aside; a full disk, a busy or unreadable file leaves it be.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) {
            // m_db is null again by now, so the next call that needs the store tries to open it
            // anew.
            throw;
        }
        return false;
    }
}

void StudyStore::moveAside()
{
    const QString base =
        m_path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    // A second file moved within the same second gets "~2", the next "~3", so an earlier copy is
    // kept.
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = base + u'~' + QString::number(n);
    }
    // openFile() has closed its handle before returning false, so the file is no longer held open
    // here.
    if (!QFile::rename(m_path, aside)) {
        throw std::runtime_error(QStringLiteral("学习记录 %1 已损坏，且无法移开。").arg(m_path).toStdString());
    }
    // The journal belongs to the damaged file; left behind, SQLite would apply it to the new one.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(m_path + suffix)) {
            // SQLite finds a journal by the database's name plus suffix, so the moved pair still
            // belongs together.
            QFile::rename(m_path + suffix, aside + suffix);
        }
    }
    m_notice = QStringLiteral("学习记录已损坏，已移至 %1，并新建了空白记录。").arg(aside);
}

bool StudyStore::isFavourite(const QString &herb)
{
    Statement query(db(), "SELECT 1 FROM favourite WHERE herb = ?", {herb});
    return query.next();
}

void StudyStore::setFavourite(const QString &herb, bool favourite)
{
    // IGNORE leaves an existing row alone, so marking a favourite twice neither fails nor changes
    // its place in favourites(), which sorts by rowid.
    Statement(db(),
              favourite ? "INSERT OR IGNORE INTO favourite (herb) VALUES (?)" : "DELETE FROM favourite WHERE herb = ?",
              {herb})
        .run();
}

QStringList StudyStore::favourites()
{
    QStringList herbs;
    Statement query(db(), "SELECT herb FROM favourite ORDER BY rowid");
    while (query.next()) {
        herbs << query.text(0);
    }
    return herbs;
}

QList<StudyList> StudyStore::lists()
{
    QList<StudyList> found;
    Statement query(db(), "SELECT id, name FROM list ORDER BY id");
    while (query.next()) {
        found << StudyList{query.integer(0), query.text(1)};
    }
    return found;
}

void StudyStore::checkName(const QString &name, qint64 except)
{
    if (name.trimmed().isEmpty()) {
        throw std::runtime_error("清单名称不能为空。");
    }
    // `except` lets a list keep its own name when renamed. createList passes 0, which matches no
    // list because SQLite numbers these ids from 1. The comparison is case-sensitive and uses the
    // trimmed name, the form that is stored.
    Statement query(db(), "SELECT 1 FROM list WHERE name = ? AND id != ?", {name.trimmed(), except});
    if (query.next()) {
        throw std::runtime_error(QStringLiteral("已有名为“%1”的清单。").arg(name.trimmed()).toStdString());
    }
}

qint64 StudyStore::createList(const QString &name, const QStringList &herbs)
{
    checkName(name, 0);
    Transaction transaction(db());
    Statement(m_db, "INSERT INTO list (name) VALUES (?)", {name.trimmed()}).run();
    // Read before writeHerbs, whose own inserts would replace the last row id.
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    writeHerbs(id, withoutRepeats(herbs));
    transaction.commit();
    return id;
}

void StudyStore::renameList(qint64 id, const QString &name)
{
    checkName(name, id);
    // An id that matches no list changes nothing and raises no error.
    Statement(db(), "UPDATE list SET name = ? WHERE id = ?", {name.trimmed(), id}).run();
}

void StudyStore::removeList(qint64 id)
{
    // The list's rows in list_herb go with it through ON DELETE CASCADE.
    Statement(db(), "DELETE FROM list WHERE id = ?", {id}).run();
}

QStringList StudyStore::listHerbs(qint64 id)
{
    QStringList herbs;
    Statement query(db(), "SELECT herb FROM list_herb WHERE list = ? ORDER BY position", {id});
    while (query.next()) {
        herbs << query.text(0);
    }
    return herbs;
}

// Replaces the list's herbs by these, in this order; the caller holds the transaction.
void StudyStore::writeHerbs(qint64 id, const QStringList &herbs)
{
    // Uses m_db directly, so the caller must have opened the store through db(). Deleting first
    // frees the (list, herb) keys for the new rows.
    Statement(m_db, "DELETE FROM list_herb WHERE list = ?", {id}).run();
    for (qsizetype position = 0; position < herbs.size(); ++position) {
        Statement(m_db, "INSERT INTO list_herb (list, position, herb) VALUES (?, ?, ?)",
                  {id, qint64(position), herbs[position]})
            .run();
    }
}

int StudyStore::addHerbs(qint64 id, const QStringList &herbs)
{
    QStringList all = listHerbs(id);
    const qsizetype before = all.size();
    // Present herbs come first and so keep their places: a, b with b, c, c added becomes a, b, c,
    // and 1 is returned.
    all = withoutRepeats(all + herbs);
    if (all.size() == before) {
        return 0;
    }
    Transaction transaction(db());
    writeHerbs(id, all);
    transaction.commit();
    return static_cast<int>(all.size() - before);
}

void StudyStore::removeHerbs(qint64 id, const QStringList &herbs)
{
    QStringList all = listHerbs(id);
    for (const QString &herb : herbs) {
        // Names that are not in the list are passed over; the rewrite below closes the gaps in the
        // positions.
        all.removeAll(herb);
    }
    Transaction transaction(db());
    writeHerbs(id, all);
    transaction.commit();
}

void StudyStore::moveHerb(qint64 id, int from, int to)
{
    QStringList all = listHerbs(id);
    if (from < 0 || to < 0 || from >= all.size() || to >= all.size()) {
        throw std::runtime_error("清单中没有这个位置。");
    }
    // `to` is the index the herb ends up at: moving 0 to 2 in a, b, c gives b, c, a.
    all.move(from, to);
    Transaction transaction(db());
    writeHerbs(id, all);
    transaction.commit();
}

std::optional<HerbProgress> StudyStore::progress(const QString &herb)
{
    Statement query(db(), "SELECT box, due, right, wrong FROM progress WHERE herb = ?", {herb});
    if (!query.next()) {
        // No row means that no answer has been recorded for the herb, which differs from a herb in
        // box 1.
        return std::nullopt;
    }
    // The due date is stored as a Julian day number, so the integer column needs no date format or
    // time zone.
    return HerbProgress{herb, static_cast<int>(query.integer(0)), QDate::fromJulianDay(query.integer(1)),
                        static_cast<int>(query.integer(2)), static_cast<int>(query.integer(3))};
}

QHash<QString, HerbProgress> StudyStore::allProgress()
{
    // Herbs without a recorded answer have no entry, so a lookup must allow for a missing key.
    QHash<QString, HerbProgress> found;
    Statement query(db(), "SELECT herb, box, due, right, wrong FROM progress");
    while (query.next()) {
        const QString herb = query.text(0);
        found.insert(herb,
                     HerbProgress{herb, static_cast<int>(query.integer(1)), QDate::fromJulianDay(query.integer(2)),
                                  static_cast<int>(query.integer(3)), static_cast<int>(query.integer(4))});
    }
    return found;
}

void StudyStore::recordProgress(const HerbProgress &progress)
{
    // REPLACE swaps the whole row, so `right` and `wrong` must be the new totals and not
    // increments.
    Statement(db(), "INSERT OR REPLACE INTO progress (herb, box, due, right, wrong) VALUES (?, ?, ?, ?, ?)",
              {progress.herb, progress.box, progress.due.toJulianDay(), progress.right, progress.wrong})
        .run();
}

} // namespace qorvanel::study
