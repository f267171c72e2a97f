// The user's study data: favourites, named study lists and self-test progress, in a SQLite
// database of its own in the per-user data folder. WAL, one transaction per change, so a crash
// loses at most the change being written. Opened at first use; a damaged or foreign file is moved
// aside, kept, and a fresh one started. Herbs are kept by 中药名, which outlives a renumbered catalogue.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

namespace qorvanel::study {

struct StudyList
{
    qint64 id = 0;
    QString name;
};

// What the student knows of one herb: its Leitner box (1 the lowest) and when it is due again.
struct HerbProgress
{
    QString herb;
    int box = 1;
    QDate due;
    int right = 0;
    int wrong = 0;
};

class StudyStore
{
public:
    // The file used when none is given: study.sqlite in the per-user data folder.
    [[nodiscard]] static QString defaultPath();

    explicit StudyStore(QString path = defaultPath());
    ~StudyStore();
    StudyStore(const StudyStore &) = delete;
    StudyStore &operator=(const StudyStore &) = delete;

    [[nodiscard]] QString path() const { return m_path; }
    // The one-line message of a damaged file moved aside at opening, empty otherwise.
    [[nodiscard]] QString notice();

    // Every method below opens the store when needed and throws std::runtime_error with a sentence
    // for the user when it cannot be read or written.
    [[nodiscard]] bool isFavourite(const QString &herb);
    void setFavourite(const QString &herb, bool favourite);
    [[nodiscard]] QStringList favourites();

    [[nodiscard]] QList<StudyList> lists();
    // A new list holding the herbs (repeats dropped), written in one transaction; a name that is
    // empty or already taken is refused.
    qint64 createList(const QString &name, const QStringList &herbs = {});
    void renameList(qint64 id, const QString &name);
    void removeList(qint64 id);
    [[nodiscard]] QStringList listHerbs(qint64 id);
    // Appends the herbs not in the list yet; returns how many were added.
    int addHerbs(qint64 id, const QStringList &herbs);
    void removeHerbs(qint64 id, const QStringList &herbs);
    // Moves the herb at position `from` to position `to` (both 0-based).
    void moveHerb(qint64 id, int from, int to);

    [[nodiscard]] std::optional<HerbProgress> progress(const QString &herb);
    [[nodiscard]] QHash<QString, HerbProgress> allProgress();
    void recordProgress(const HerbProgress &progress);

private:
    sqlite3 *db();
    void open();
    [[nodiscard]] bool openFile();
    void moveAside();
    void checkName(const QString &name, qint64 except);
    void writeHerbs(qint64 id, const QStringList &herbs);

    QString m_path;
    sqlite3 *m_db = nullptr;
    QString m_notice;
};

} // namespace qorvanel::study
