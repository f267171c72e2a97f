/*
 * Runs a round of self-test cards and records each answer's effect on the herb's progress. The
 * constructor orders the queue and deals the first card; after that the caller alternates one
 * answer() or answerTyped() with next(). The front of m_queue is the herb on the current card, and
 * a wrong answer also appends it at the back. One generator, seeded once, drives every shuffle, so
 * adding or reordering a shuffle changes what a given seed deals.
 */
#include "SelfTest.h"

#include "HerbMatch.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qorvanel::study {

// What tells one choice from another on a card of this kind; pickChoices() also uses it to refuse
// duplicates.
QString choiceText(CardKind kind, const StudyHerb &herb)
{
    switch (kind) {
    case CardKind::NameToPlate:
        return herb.image;
    case CardKind::NameToNature:
        // With both fields empty this is a single blank, which is why pickChoices() trims before
        // testing for empty.
        return herb.natureFlavour + u' ' + herb.meridians;
    default:
        return herb.name;
    }
}

QList<StudyHerb> pickChoices(CardKind kind, const StudyHerb &answer, const QList<StudyHerb> &pool, std::mt19937 &random)
{
    // Indices are shuffled rather than herbs: a card is dealt from the whole catalogue.
    std::vector<qsizetype> sameChapter;
    std::vector<qsizetype> others;
    const QString chapter = answer.chapter();
    for (qsizetype i = 0; i < pool.size(); ++i) {
        (pool[i].chapter() == chapter ? sameChapter : others).push_back(i);
    }
    // The two groups are shuffled apart and then joined, so wrong choices come from the answer's
    // own chapter first. If that chapter yields only two usable ones, the third comes from the
    // others.
    std::shuffle(sameChapter.begin(), sameChapter.end(), random);
    std::shuffle(others.begin(), others.end(), random);
    sameChapter.insert(sameChapter.end(), others.cbegin(), others.cend());
    QList<StudyHerb> choices{answer};
    // Starting with the answer's text also keeps out the answer's own entry in the pool.
    QSet<QString> texts{choiceText(kind, answer)};
    for (const qsizetype i : sameChapter) {
        if (choices.size() == 4) {
            break;
        }
        const QString text = choiceText(kind, pool[i]);
        // Two choices that read alike could not be told apart, and one of them would be wrong.
        if (!text.trimmed().isEmpty() && !texts.contains(text)) {
            texts.insert(text);
            choices << pool[i];
        }
    }
    // The pool must therefore hold at least three more herbs whose text for this kind is neither
    // blank nor repeated.
    if (choices.size() < 4) {
        throw std::runtime_error("可供选择的药材不足四味，无法出题。");
    }
    // Until this shuffle the answer is first, so deal() has to look up its place afterwards.
    std::shuffle(choices.begin(), choices.end(), random);
    return choices;
}

QString maskedText(const QString &text, const StudyHerb &herb)
{
    static const QRegularExpression separators(QStringLiteral("[、，,；;\\s]+"));
    QStringList names = herb.aliases.split(separators, Qt::SkipEmptyParts);
    names << herb.name;
    // The longest first, so that 川贝母 is masked whole before 贝母 would be.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString masked = text;
    for (const QString &name : std::as_const(names)) {
        // One-character names are left alone, since such a character may well be part of another
        // word.
        if (name.size() >= 2) {
            masked.replace(name, QStringLiteral("本品"));
        }
    }
    return masked;
}

// Masks the names before measuring, so the limit applies to the text as shown. Whole sentences are
// added while they fit: with lengths 30, 25 and 20, the first two give 57 characters with their
// "。", and the third is left out. The first is taken whatever its length.
QString cutAppearance(const StudyHerb &herb)
{
    constexpr qsizetype Length = 60;
    const QString text = maskedText(herb.appearance, herb);
    QString cut;
    for (const QString &sentence : text.split(u'。', Qt::SkipEmptyParts)) {
        if (!cut.isEmpty() && cut.size() + sentence.size() > Length) {
            break;
        }
        cut += sentence + u'。';
    }
    // Cuts at the last comma up to index 60, dropping the comma, or at 60 when there is none.
    // Requiring comma > 0 covers both "not found" (-1) and a leading comma, which would leave no
    // text.
    if (cut.size() > Length) {
        const qsizetype comma = cut.lastIndexOf(u'，', Length);
        cut = cut.left(comma > 0 ? comma : Length) + QStringLiteral("……");
    }
    return cut;
}

// Returns the part of the plate that stays clear of the caption, in the plate's own coordinates.
QRectF plateFigure(QSizeF plateSize)
{
    // The caption's largest extent by the plates' layout rules: a margin of 8, the pinyin in lines of
    // 1.3 (two below a drawing, one along the foot of a flat plate) at the size the plate allows, the
    // name in a line of 1.2.
    constexpr double Margin = 8;
    constexpr double ShownHeight = 205;
    const QRectF content = QRectF(QPointF(0, 0), plateSize).adjusted(Margin, Margin, -Margin, -Margin);
    // A 200 by 100 plate has 184 by 84 of content and counts as flat. The pinyin takes 12 * 1.3 +
    // 2 = 17.6, which leaves a room of 66.4 and a width of min(79.68, 101.2) = 79.68.
    if (content.height() < 120 && content.width() > content.height() * 1.1) {
        // Flat: the name beside the drawing, the pinyin along the foot.
        const double pinyin = std::clamp(content.height() * 0.16, 9.0, 12.0) * 1.3 + 2;
        const double room = std::max(0.0, content.height() - pinyin);
        const double width = std::min(room * 1.2, content.width() * 0.55);
        return {content.left(), content.top(), width, room};
    }
    const double largest = std::clamp(std::min(content.width() * 0.19, content.height() * 0.15), 12.0, 26.0);
    // Above a height of 205 only a centred band of that height counts. For 200 by 300 the band
    // starts at 47.5, so top is 51.5 and bottom 246.5; the caption sizes are 26 and 12, nameTop is
    // 180.3 and the figure is 124.8 high.
    const bool tall = plateSize.height() > ShownHeight;
    const double bandTop = (plateSize.height() - ShownHeight) / 2.0;
    const double bottom = tall ? std::min(content.bottom(), bandTop + ShownHeight - 6) : content.bottom();
    const double top = tall ? std::max(content.top(), bandTop + 4) : content.top();
    const double pinyinSize = std::clamp(largest * 0.55, 8.0, 12.0);
    const double nameTop = bottom - (2 * pinyinSize * 1.3 + pinyinSize * 0.15 + 2) - largest * 1.2;
    // On a very small plate the caption can need more than the whole height; the figure is then
    // empty, not negative.
    return {content.left(), top, content.width(), std::max(0.0, nameTop - 4 - top)};
}

bool acceptsTyped(const StudyHerb &herb, const QString &typed)
{
    const QString answer = typed.trimmed();
    if (answer.isEmpty()) {
        return false;
    }
    if (answer == herb.name) {
        return true;
    }
    // Both sides are folded the same way before comparing. Aliases are not accepted, only the name
    // or its pinyin.
    return catalogue::isLatinKeyword(answer) &&
           catalogue::foldPinyin(answer).letters == catalogue::foldPinyin(herb.pinyin).letters;
}

QList<ChapterProgress> progressByChapter(const QList<StudyHerb> &herbs, const QHash<QString, HerbProgress> &progress,
                                         QDate today)
{
    // Keeps the chapters in order of first appearance, which the hash alone would lose.
    QStringList chapters;
    QHash<QString, QStringList> names;
    for (const StudyHerb &herb : herbs) {
        const QString chapter = herb.chapter();
        // Has to be tested before names[chapter] below, which creates the entry.
        if (!names.contains(chapter)) {
            chapters << chapter;
        }
        names[chapter] << herb.name;
    }
    QList<ChapterProgress> found;
    for (const QString &chapter : std::as_const(chapters)) {
        found << ChapterProgress{chapter, summarise(names.value(chapter), progress, today)};
    }
    return found;
}

QString progressHtml(const QList<NamedProgress> &lists, const QList<ChapterProgress> &chapters)
{
    const auto row = [](const QString &name, const ProgressSummary &summary) {
        return QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
            .arg(name.toHtmlEscaped())
            .arg(summary.known)
            .arg(summary.learning)
            .arg(summary.fresh)
            .arg(summary.due);
    };
    const QString head =
        QStringLiteral("<tr><th>%1</th><th>已掌握</th><th>学习中</th><th>未学</th><th>今日待复习</th></tr>");
    QString html =
        QStringLiteral("<h2>学习进度</h2><table class=\"progress\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">") +
        head.arg(QStringLiteral("清单"));
    for (const NamedProgress &list : lists) {
        html += row(list.name, list.summary);
    }
    if (lists.isEmpty()) {
        html += QStringLiteral("<tr><td colspan=\"5\">尚无清单</td></tr>");
    }
    // The chapters continue in the same table under a second heading row, so their columns line up
    // with those of the lists.
    html += head.arg(QStringLiteral("章节"));
    for (const ChapterProgress &chapter : chapters) {
        html += row(chapter.chapter, chapter.summary);
    }
    return html + QStringLiteral("</table>");
}

SelfTest::SelfTest(const QList<StudyHerb> &herbs, QList<StudyHerb> catalogue, StudyStore &store, Clock clock,
                   unsigned seed, int limit)
    : m_catalogue(std::move(catalogue))
    , m_store(store)
    , m_clock(std::move(clock))
    , m_random(seed)
{
    if (herbs.isEmpty()) {
        throw std::runtime_error("这里还没有药材，请先加入药材再自测。");
    }
    if (herbs.size() == 1) {
        throw std::runtime_error("自测至少需要两味药，这里只有一味。");
    }
    const QHash<QString, HerbProgress> progress = m_store.allProgress();
    const QDate today = m_clock();
    QList<StudyHerb> fresh;
    QList<std::pair<QDate, StudyHerb>> due;
    QList<std::pair<QDate, StudyHerb>> later;
    for (const StudyHerb &herb : herbs) {
        // Splits the herbs into never answered, due by today and due later; they are queued as
        // due, new, later.
        if (const auto found = progress.constFind(herb.name); found == progress.cend()) {
            fresh << herb;
        } else {
            (found->due <= today ? due : later) << std::pair{found->due, herb};
        }
    }
    std::shuffle(fresh.begin(), fresh.end(), m_random);
    const auto byDate = [](const auto &a, const auto &b) { return a.first < b.first; };
    // The stable sort keeps herbs with the same due date in the order they were given.
    std::stable_sort(due.begin(), due.end(), byDate);
    std::stable_sort(later.begin(), later.end(), byDate);
    for (const auto &[date, herb] : std::as_const(due)) {
        m_queue << herb;
    }
    m_queue << fresh;
    // Nothing due leaves a round of the herbs due soonest, practised ahead of time.
    for (const auto &[date, herb] : std::as_const(later)) {
        m_queue << herb;
    }
    // Cutting after the ordering makes the limit fall on the least urgent: 5 due and 10 new herbs
    // with a limit of 8 give the 5 due and 3 new. A limit of -1 keeps them all.
    m_queue = m_queue.mid(0, limit);
    deal();
}

void SelfTest::deal()
{
    // An empty queue leaves the previous card in m_card, so callers go by what next() returns.
    if (m_queue.isEmpty()) {
        return;
    }
    const StudyHerb &herb = m_queue.first();
    // Kinds rotate by the number of cards dealt, not by herb, so a herb that comes back may be
    // asked in another way. A card switched to another kind below still uses up its turn.
    CardKind kind = CardKinds[m_dealt++ % std::size(CardKinds)];
    // These two kinds show the field as their clue, and an empty one would leave nothing to go by.
    if ((kind == CardKind::FunctionsToName && herb.functions.isEmpty()) ||
        (kind == CardKind::AppearanceToName && herb.appearance.isEmpty())) {
        kind = CardKind::PlateToName;
    }
    m_card = Card{kind, herb, pickChoices(kind, herb, m_catalogue, m_random), 0, {}, {}};
    for (qsizetype i = 0; i < m_card.choices.size(); ++i) {
        if (m_card.choices[i].name == herb.name) {
            m_card.answerIndex = static_cast<int>(i);
        }
    }
    switch (kind) {
    case CardKind::PlateToName:
        m_card.question = QStringLiteral("这是哪味药？可选择，也可输入药名或拼音。");
        break;
    case CardKind::NameToPlate:
        m_card.question = QStringLiteral("哪一幅是%1？").arg(herb.name);
        break;
    case CardKind::NameToNature:
        m_card.question = QStringLiteral("%1的性味、归经是？").arg(herb.name);
        m_card.clue = herb.name;
        break;
    case CardKind::FunctionsToName:
        m_card.question = QStringLiteral("哪味药有以下功能？");
        // Functions and appearance may mention the herb by name, which would give the answer away.
        m_card.clue = maskedText(herb.functions, herb);
        break;
    case CardKind::AppearanceToName:
        m_card.question = QStringLiteral("哪味药的性状如下？");
        m_card.clue = cutAppearance(herb);
        break;
    }
}

bool SelfTest::record(bool right)
{
    const QString &herb = m_card.answer.name;
    // Progress is read from the store again because the herb may have been answered earlier in
    // this round: wrong puts it in box 1, and right on its return in box 2. Each call records an
    // answer, so a card takes only one. Saving comes first, so if it throws, the counts and the
    // queue are unchanged.
    m_store.recordProgress(scheduled(herb, m_store.progress(herb), right, m_clock()));
    ++m_answered;
    if (right) {
        ++m_right;
    } else {
        m_queue << m_card.answer; // back at the end of the round
    }
    return right;
}

bool SelfTest::answer(int choice)
{
    return record(choice == m_card.answerIndex);
}

bool SelfTest::answerTyped(const QString &typed)
{
    return record(acceptsTyped(m_card.answer, typed));
}

bool SelfTest::next()
{
    if (!m_queue.isEmpty()) {
        // Removes the card just finished, while the copy appended after a wrong answer stays. A
        // last herb answered wrongly leaves the queue at two entries, then one, and is dealt
        // again.
        m_queue.removeFirst();
    }
    deal();
    return !m_queue.isEmpty();
}

} // namespace qorvanel::study
