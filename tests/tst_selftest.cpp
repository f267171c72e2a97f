// The self-test: the Leitner schedule as a table, the four choices of every card kind over the
// packaged catalogue, typed answers, sets too small to test, and a round answered right and wrong
// over two days of a moved clock.
#include "PackagedLibrary.h"
#include "SelfTest.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qorvanel;
using namespace qorvanel::study;

namespace {

// Runs the study functions first on their own, then together through SelfTest rounds that write to
// a StudyStore. initTestCase fills m_herbs once from the packaged catalogue, and the later tests
// only read it, copying herbs out by name where they need a smaller set. Dates are counted from
// this fixed Monday and handed in as arguments or through a clock function, so no result depends
// on the real day. The random draws start from fixed seeds, so a failure can be repeated.
const QDate Monday(2027, 1, 4);

// Splits at commas without trimming, so a blank after a comma would become part of the name. Empty
// parts are dropped, and an empty text gives an empty list.
QStringList names(const char *text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

} // namespace

class TestSelfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_catalogue.reset(); }
    void schedule_data();
    void schedule();
    void summary();
    void chapters();
    void choicesOfEveryKind();
    void choicesFromTheGivenSet();
    void tooFewChoices();
    void typedAnswers_data();
    void typedAnswers();
    void clueHidesTheName();
    void tooFewHerbs_data();
    void tooFewHerbs();
    void roundOverTwoDays();

private:
    std::unique_ptr<testsupport::PackagedLibrary> m_catalogue;
    QList<StudyHerb> m_herbs;
};

// Qt Test runs this before the other slots and skips them if it fails, so they can rely on a full
// m_herbs. The total of 574 is checked again in chapters(); a change to the catalogue has to be
// followed in both places.
void TestSelfTest::initTestCase()
{
    m_catalogue = std::make_unique<testsupport::PackagedLibrary>();
    m_herbs = studyHerbs(m_catalogue->library);
    QCOMPARE(m_herbs.size(), 574);
}

// Answers ("R" right, "W" wrong), each given on the day the herb is due, from Monday on.
void TestSelfTest::schedule_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("daysFromLastAnswer");
    QTest::addColumn<int>("daysFromMonday");
    QTest::newRow("new, right") << QStringLiteral("R") << 2 << 1 << 1;
    QTest::newRow("new, wrong: again today") << QStringLiteral("W") << 1 << 0 << 0;
    // Each right answer moves the herb up one box, and the new box sets the wait: 1, 3, 7 and 30
    // days for boxes 2 to 5. Here Monday's answer makes the herb due on day 1, and the answer on
    // day 1 adds 3 days, so it is due on day 4.
    QTest::newRow("right twice") << QStringLiteral("RR") << 3 << 3 << 4;
    QTest::newRow("right three times: known") << QStringLiteral("RRR") << 4 << 7 << 11;
    QTest::newRow("right four times") << QStringLiteral("RRRR") << 5 << 30 << 41;
    // The fifth answer falls on day 41. The box stays at 5 and the wait is again 30 days, which
    // gives 71.
    QTest::newRow("the last box holds") << QStringLiteral("RRRRR") << 5 << 30 << 71;
    // The answers fall on days 0, 1, 4 and 11. The wrong one on day 11 makes the herb due that
    // same day, hence 0 days from the last answer but 11 from Monday.
    QTest::newRow("wrong after three: back to box 1") << QStringLiteral("RRRW") << 1 << 0 << 11;
    QTest::newRow("wrong, then right") << QStringLiteral("WR") << 2 << 1 << 1;
    QTest::newRow("wrong twice the same day") << QStringLiteral("WW") << 1 << 0 << 0;
}

void TestSelfTest::schedule()
{
    QFETCH(QString, answers);
    QFETCH(int, box);
    QFETCH(int, daysFromLastAnswer);
    QFETCH(int, daysFromMonday);
    // Empty stands for a herb that was never answered; from then on each result is fed back in as
    // the next starting point.
    std::optional<HerbProgress> progress;
    QDate day = Monday;
    QDate lastAnswer;
    for (const QChar answer : answers) {
        // Kept before day moves on to the new due date, as the wait is measured from the day of
        // the last answer.
        lastAnswer = day;
        progress = scheduled(QStringLiteral("人参"), progress, answer == u'R', day);
        day = progress->due;
    }
    // Reading progress without a check relies on each row having at least one answer.
    QCOMPARE(progress->herb, QStringLiteral("人参"));
    QCOMPARE(progress->box, box);
    QCOMPARE(lastAnswer.daysTo(progress->due), daysFromLastAnswer);
    QCOMPARE(Monday.daysTo(progress->due), daysFromMonday);
    QCOMPARE(progress->right, int(answers.count(u'R')));
    QCOMPARE(progress->wrong, int(answers.count(u'W')));
}

void TestSelfTest::summary()
{
    QHash<QString, HerbProgress> progress;
    progress.insert(QStringLiteral("人参"), {QStringLiteral("人参"), 4, Monday.addDays(7), 3, 0});
    progress.insert(QStringLiteral("党参"), {QStringLiteral("党参"), 1, Monday, 0, 1});
    progress.insert(QStringLiteral("太子参"), {QStringLiteral("太子参"), 2, Monday.addDays(-2), 1, 0});
    progress.insert(QStringLiteral("黄芪"), {QStringLiteral("黄芪"), 5, Monday, 4, 0}); // not in the list
    // 人参 in box 4 is known, 党参 and 太子参 in boxes 1 and 2 are being learnt, and 西洋参 has no record
    // and so is new. Due are 党参, today, and 太子参, two days late. Were 黄芪 counted, known would be 2
    // and due 3.
    const ProgressSummary summary = summarise(names("人参,党参,西洋参,太子参"), progress, Monday);
    QCOMPARE(summary.known, 1);
    QCOMPARE(summary.learning, 2);
    QCOMPARE(summary.fresh, 1);
    QCOMPARE(summary.due, 2);
    QCOMPARE(summaryText(summary), QStringLiteral("已掌握 1 · 学习中 2 · 未学 1 · 今日待复习 2"));
}

void TestSelfTest::chapters()
{
    QHash<QString, HerbProgress> progress;
    progress.insert(QStringLiteral("人参"), {QStringLiteral("人参"), 2, Monday, 1, 0});
    progress.insert(QStringLiteral("麻黄"), {QStringLiteral("麻黄"), 5, Monday.addDays(20), 4, 0});
    const QList<ChapterProgress> chapters = progressByChapter(m_herbs, progress, Monday);
    QCOMPARE(chapters.size(), 21);
    QCOMPARE(chapters.first().chapter, QStringLiteral("解表药"));
    int herbs = 0;
    for (const ChapterProgress &chapter : chapters) {
        // A herb is in exactly one of these three states, so they add up to the whole catalogue.
        // Due is left out because it overlaps them.
        herbs += chapter.summary.fresh + chapter.summary.learning + chapter.summary.known;
        if (chapter.chapter == QStringLiteral("补虚药")) {
            QCOMPARE(chapter.summary.learning, 1);
            QCOMPARE(chapter.summary.due, 1);
        } else if (chapter.chapter == QStringLiteral("解表药")) {
            QCOMPARE(chapter.summary.known, 1);
            QCOMPARE(chapter.summary.due, 0);
        } else {
            QCOMPARE(chapter.summary.learning + chapter.summary.known, 0);
        }
    }
    QCOMPARE(herbs, 574);

    const QString html = progressHtml(
        {{QStringLiteral("<易混药>"), summarise({QStringLiteral("人参")}, progress, Monday)}}, chapters.mid(0, 1));
    // The columns run known, learning, new, due. A list's name is free text, so its angle brackets
    // must arrive escaped or they would be read as a tag.
    QVERIFY(html.contains(QStringLiteral("<tr><td>&lt;易混药&gt;</td><td>0</td><td>1</td><td>0</td><td>1</td></tr>")));
    // Stops before the count of new herbs, which depends on the size of the chapter.
    QVERIFY(html.contains(QStringLiteral("<tr><td>解表药</td><td>1</td><td>0</td><td>")));
    QVERIFY(progressHtml({}, {}).contains(QStringLiteral("尚无清单")));
}

void TestSelfTest::choicesOfEveryKind()
{
    std::mt19937 random(42);
    for (const CardKind kind : CardKinds) {
        for (const StudyHerb &answer : std::as_const(m_herbs)) {
            const QList<StudyHerb> choices = pickChoices(kind, answer, m_herbs, random);
            QCOMPARE(choices.size(), 4);
            QSet<QString> herbs;
            QSet<QString> texts;
            for (const StudyHerb &choice : choices) {
                herbs.insert(choice.name);
                texts.insert(choiceText(kind, choice));
            }
            // Different names are not enough: two choices with the same text would leave the card
            // with two answers that look right.
            QVERIFY2(herbs.size() == 4 && texts.size() == 4, qPrintable(answer.name));
            QVERIFY(herbs.contains(answer.name));
            // Every chapter has herbs enough to take all four from it.
            for (const StudyHerb &choice : choices) {
                QVERIFY2(choice.chapter() == answer.chapter(), qPrintable(answer.name + u' ' + choice.name));
            }
        }
    }
}

void TestSelfTest::choicesFromTheGivenSet()
{
    // Two of the answer's chapter and two of others: the chapter is preferred, the set never left.
    const QList<StudyHerb> set = herbsNamed(m_herbs, names("党参,黄芪,麻黄,黄连,石膏"));
    const StudyHerb answer = herbsNamed(m_herbs, names("人参")).first();
    std::mt19937 random(7);
    // The generator runs on from draw to draw, so the fifty rounds try different picks instead of
    // repeating one.
    for (int round = 0; round < 50; ++round) {
        const QList<StudyHerb> choices = pickChoices(CardKind::PlateToName, answer, set, random);
        QSet<QString> herbs;
        for (const StudyHerb &choice : choices) {
            herbs.insert(choice.name);
        }
        QCOMPARE(herbs.size(), 4);
        QVERIFY(herbs.contains(QStringLiteral("人参")));
        // With the answer and both herbs of its chapter in place, one choice is left for 麻黄, 黄连 or
        // 石膏.
        QVERIFY(herbs.contains(QStringLiteral("党参")));
        QVERIFY(herbs.contains(QStringLiteral("黄芪")));
        // The answer is not in the given set, so it has to go before the rest are checked against
        // that set.
        QVERIFY(herbs.remove(QStringLiteral("人参")));
        for (const QString &herb : herbs) {
            QVERIFY(names("党参,黄芪,麻黄,黄连,石膏").contains(herb));
        }
    }
}

void TestSelfTest::tooFewChoices()
{
    // The answer itself in the set and a herb that reads the same (the same 性味 and 归经) count
    // for nothing.
    const StudyHerb answer = herbsNamed(m_herbs, names("人参")).first();
    StudyHerb twin = herbsNamed(m_herbs, names("党参")).first();
    twin.natureFlavour = answer.natureFlavour;
    twin.meridians = answer.meridians;
    const QList<StudyHerb> set{answer, twin, herbsNamed(m_herbs, names("黄芪")).first(),
                               herbsNamed(m_herbs, names("白术")).first()};
    std::mt19937 random(1);
    // By name the set is just enough: the answer and three others. By nature the twin reads like
    // the answer, which leaves only three different texts, so the same set must be refused.
    QCOMPARE(pickChoices(CardKind::PlateToName, answer, set, random).size(), 4);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pickChoices(CardKind::NameToNature, answer, set, random));
}

void TestSelfTest::typedAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the name") << QStringLiteral("人参") << true;
    QTest::newRow("the name with blanks") << QStringLiteral(" 人参 ") << true;
    QTest::newRow("pinyin") << QStringLiteral("renshen") << true;
    // Case, tone marks, blanks and apostrophes make no difference to pinyin, but the rows below
    // show that it must be complete.
    QTest::newRow("pinyin with tones and a break") << QStringLiteral("Rén shēn") << true;
    QTest::newRow("pinyin with an apostrophe") << QStringLiteral("ren'shen") << true;
    QTest::newRow("initials") << QStringLiteral("rs") << false;
    QTest::newRow("half the pinyin") << QStringLiteral("ren") << false;
    QTest::newRow("another herb") << QStringLiteral("党参") << false;
    QTest::newRow("part of the name") << QStringLiteral("参") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSelfTest::typedAnswers()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(acceptsTyped(herbsNamed(m_herbs, names("人参")).first(), typed), accepted);
}

void TestSelfTest::clueHidesTheName()
{
    for (const StudyHerb &herb : std::as_const(m_herbs)) {
        const QString cut = cutAppearance(herb);
        QVERIFY2(!cut.isEmpty(), qPrintable(herb.name));
        QVERIFY2(cut.size() <= 62, qPrintable(herb.name + u' ' + cut));
        // Names of a single character are exempt here and in the next check, so for them the text
        // may still show the name.
        QVERIFY2(!cut.contains(herb.name) || herb.name.size() < 2, qPrintable(herb.name + u' ' + cut));
        QVERIFY2(!maskedText(herb.functions, herb).contains(herb.name) || herb.name.size() < 2, qPrintable(herb.name));
    }
    const StudyHerb chuanbei = herbsNamed(m_herbs, names("川贝母")).first();
    // The whole name before the 别名 it begins with, and every 别名 of two characters or more.
    QCOMPARE(maskedText(QStringLiteral("川贝母又名川贝、松贝；浙贝母不是"), chuanbei),
             QStringLiteral("本品又名本品、本品；浙贝母不是"));
}

void TestSelfTest::tooFewHerbs_data()
{
    QTest::addColumn<QStringList>("herbs");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QStringList() << QStringLiteral("这里还没有药材，请先加入药材再自测。");
    QTest::newRow("one") << names("人参") << QStringLiteral("自测至少需要两味药，这里只有一味。");
}

void TestSelfTest::tooFewHerbs()
{
    QFETCH(QStringList, herbs);
    QFETCH(QString, message);
    // Declared before the store so that it is destroyed after it; the folder must outlast the
    // database inside it.
    QTemporaryDir folder;
    StudyStore store(folder.filePath(QStringLiteral("study.sqlite")));
    try {
        SelfTest test(herbsNamed(m_herbs, herbs), m_herbs, store, [] { return Monday; });
        // Reached only if the constructor accepts the set; the refusal has to come from making the
        // test, before any card is asked for.
        QFAIL("a test was made");
    } catch (const std::runtime_error &error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestSelfTest::roundOverTwoDays()
{
    QTemporaryDir folder;
    StudyStore store(folder.filePath(QStringLiteral("study.sqlite")));
    QDate today = Monday;
    // Holds today by reference, so changing the variable further down moves the day for the second
    // round as well.
    const Clock clock = [&today] { return today; };
    const QStringList set = names("人参,党参,西洋参,太子参");
    {
        SelfTest test(herbsNamed(m_herbs, set), m_herbs, store, clock, 3);
        QCOMPARE(test.remaining(), 4);
        QSet<CardKind> kinds;
        QString missed;
        // The first card answered wrongly, every other rightly; the missed herb comes back.
        while (!test.atEnd()) {
            const Card &card = test.card();
            kinds.insert(card.kind);
            QCOMPARE(card.choices[card.answerIndex].name, card.answer.name);
            if (missed.isEmpty()) {
                missed = card.answer.name;
                // The remainder keeps the index within the four choices: after 3 comes 0, which is
                // still a wrong answer.
                QVERIFY(!test.answer((card.answerIndex + 1) % 4));
            } else {
                QVERIFY(test.answer(card.answerIndex));
            }
            test.next();
        }
        // Four herbs and one repeat of the missed one make five answers, four of them right. The
        // five kinds expected below mean that no two cards of the round were of the same kind.
        QCOMPARE(test.answered(), 5);
        QCOMPARE(test.rightAnswers(), 4);
        QCOMPARE(kinds.size(), 5);
        // Read while the test object still exists, so the answers must already be in the store and
        // not wait for its destructor.
        const auto progress = store.progress(missed);
        QVERIFY(progress.has_value());
        // Wrong, then right on the same day.
        QCOMPARE(progress->box, 2);
        QCOMPARE(progress->wrong, 1);
        QCOMPARE(progress->due, Monday.addDays(1));
    }
    // All four herbs ended in box 2 and are due on Tuesday: none on Monday, all four once the
    // clock moves a day. Box 2 still counts as learning.
    QCOMPARE(summarise(set, store.allProgress(), today).due, 0);
    today = Monday.addDays(1);
    QCOMPARE(summarise(set, store.allProgress(), today).due, 4);
    QCOMPARE(summarise(set, store.allProgress(), today).learning, 4);
    {
        // The next day every herb is due again; a typed pinyin answer counts.
        SelfTest test(herbsNamed(m_herbs, set), m_herbs, store, clock, 4);
        QCOMPARE(test.remaining(), 4);
        while (!test.atEnd()) {
            // Typing the pinyin must be accepted whatever kind of card comes up, as the kind is
            // not looked at here.
            QVERIFY(test.answerTyped(test.card().answer.pinyin));
            test.next();
        }
    }
    for (const QString &herb : set) {
        // A right answer on Tuesday lifts each herb from box 2 to 3, and the 3 days' wait counts
        // from Tuesday: 1 + 3 = 4 days after Monday.
        QCOMPARE(store.progress(herb)->box, 3);
        QCOMPARE(store.progress(herb)->due, Monday.addDays(4));
    }
}

// Starts a core application without a GUI, so this test needs no display.
QTEST_GUILESS_MAIN(TestSelfTest)
#include "tst_selftest.moc"
