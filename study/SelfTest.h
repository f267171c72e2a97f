// The self-test 识药自测: cards over a set of herbs (a chapter, a section, a search, a study list),
// their four choices from the answer's chapter, and a round that records every answer through the
// Leitner schedule. The window shows the cards; the plates are its business.
#pragma once

#include "Schedule.h"
#include "StudyHerbs.h"
#include "StudyStore.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <random>

namespace qorvanel::study {

enum class CardKind {
    PlateToName,      // the plate → its name (or the name typed, pinyin accepted)
    NameToPlate,      // the name → its plate among four
    NameToNature,     // the name → its 性味 and 归经
    FunctionsToName,  // 功能 → the name
    AppearanceToName, // part of 性状 → the name
};
inline constexpr CardKind CardKinds[] = {CardKind::PlateToName, CardKind::NameToPlate, CardKind::NameToNature,
                                         CardKind::FunctionsToName, CardKind::AppearanceToName};

struct Card
{
    CardKind kind = CardKind::PlateToName;
    StudyHerb answer;
    QList<StudyHerb> choices; // four, the answer among them
    int answerIndex = 0;
    QString question; // the sentence above the card
    QString clue;     // the text shown on it (功能, 性状 or the name); empty beside a plate
};

// What a choice reads: the herb's name, its 性味 and 归经, or its 图像 for a plate.
[[nodiscard]] QString choiceText(CardKind kind, const StudyHerb &herb);

// The answer and three others from the pool, in a random order, each reading differently on the
// card; herbs of the answer's chapter are taken before any other. Throws std::runtime_error when
// the pool has no three such herbs.
[[nodiscard]] QList<StudyHerb> pickChoices(CardKind kind, const StudyHerb &answer, const QList<StudyHerb> &pool,
                                           std::mt19937 &random);

// A text with the herb's names (中药名 and 别名) masked, so that a clue does not give the answer.
[[nodiscard]] QString maskedText(const QString &text, const StudyHerb &herb);
// The first sentences of 性状, masked, about 60 characters at most.
[[nodiscard]] QString cutAppearance(const StudyHerb &herb);

// The part of a plate of this size (at scale 1) that holds the drawing and none of its caption, for a
// card that asks the name: the plate writes the name and pinyin below the drawing, or beside it on a
// flat plate, and on a tall one at the foot of the 205-pixel band the picture box shows.
[[nodiscard]] QRectF plateFigure(QSizeF plateSize);

// Whether a typed answer names the herb: its 中药名, or its whole pinyin as the search reads pinyin.
[[nodiscard]] bool acceptsTyped(const StudyHerb &herb, const QString &typed);

// The progress of each chapter of these herbs, in the order the chapters first come.
struct ChapterProgress
{
    QString chapter;
    ProgressSummary summary;
};
[[nodiscard]] QList<ChapterProgress> progressByChapter(const QList<StudyHerb> &herbs,
                                                       const QHash<QString, HerbProgress> &progress, QDate today);

// The progress page: a row per study list, then a row per chapter, each with its known, learning,
// new and due counts. Names are escaped.
struct NamedProgress
{
    QString name;
    ProgressSummary summary;
};
[[nodiscard]] QString progressHtml(const QList<NamedProgress> &lists, const QList<ChapterProgress> &chapters);

// One round: the set's herbs due today and new ones first, up to `limit`; a wrong answer puts the
// herb at the end of the round again.
class SelfTest
{
public:
    // `catalogue` is every herb, for the choices. Throws std::runtime_error with a sentence for the
    // user when the set has fewer than two herbs.
    SelfTest(const QList<StudyHerb> &herbs, QList<StudyHerb> catalogue, StudyStore &store, Clock clock,
             unsigned seed = std::random_device{}(), int limit = 20);

    [[nodiscard]] bool atEnd() const { return m_queue.isEmpty(); }
    [[nodiscard]] const Card &card() const { return m_card; }
    // Records the answer (a choice's index, or a typed text) and returns whether it was right.
    bool answer(int choice);
    bool answerTyped(const QString &typed);
    // Moves to the next card; false at the end of the round.
    bool next();

    [[nodiscard]] int answered() const { return m_answered; }
    [[nodiscard]] int rightAnswers() const { return m_right; }
    [[nodiscard]] int remaining() const { return static_cast<int>(m_queue.size()); }

private:
    bool record(bool right);
    void deal();

    QList<StudyHerb> m_catalogue;
    StudyStore &m_store;
    Clock m_clock;
    std::mt19937 m_random;
    QList<StudyHerb> m_queue;
    Card m_card;
    int m_dealt = 0;
    int m_answered = 0;
    int m_right = 0;
};

} // namespace qorvanel::study
