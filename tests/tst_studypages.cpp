// The study pages driven like a person: a self-test round by the keys 1–4, Enter and Space, answered
// right and wrong, with its progress and the answer's page; a comparison built from a ready group
// and by adding herbs, and printed to a PDF.
#include "ComparisonPage.h"
#include "HerbMatch.h"
#include "PackagedLibrary.h"
#include "SelfTestPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace qorvanel;
using namespace qorvanel::study;

namespace {

// Drives SelfTestPage and ComparisonPage as bare widgets, with key events and no reading room
// around them. The catalogue's herbs are loaded once and shared, while init and cleanup give each
// test a store in a folder of its own. A round is a SelfTest over that store, handed to the page
// with a fixed date, so that what an answer writes can be read back from the store and from the
// page's labels. For the comparison the test itself answers the page's signals, as its owner
// would.
const QDate Monday(2027, 1, 4);

// Draws a plain coloured picture in place of a real plate, so no image files are needed. The hue
// follows the herb's number: 5 gives 5 * 37 % 360 = 185. The remainder is taken before the
// narrowing to int, which keeps the hue below 360. A width of 400 gives a height of 300.
QPixmap plate(const StudyHerb &herb, int width)
{
    QPixmap pixmap(width, width * 3 / 4);
    pixmap.fill(QColor::fromHsv(static_cast<int>(herb.number * 37 % 360), 120, 200));
    return pixmap;
}

QStringList names(const char *text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}

} // namespace

class TestStudyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_catalogue.reset(); }
    void init();
    void cleanup();
    void roundByKeys();
    void typedPinyinAndNoChoice();
    void comparisonFromGroupAndByHand();

private:
    std::unique_ptr<testsupport::PackagedLibrary> m_catalogue;
    QList<StudyHerb> m_herbs;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Declared after the folder that holds its file, so it is also destroyed before it.
    std::unique_ptr<StudyStore> m_store;
};

void TestStudyPages::initTestCase()
{
    m_catalogue = std::make_unique<testsupport::PackagedLibrary>();
    m_herbs = studyHerbs(m_catalogue->library);
}

void TestStudyPages::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<StudyStore>(m_folder->filePath(QStringLiteral("study.sqlite")));
}

void TestStudyPages::cleanup()
{
    // The store is closed before the temporary folder deletes the file under it.
    m_store.reset();
    m_folder.reset();
}

void TestStudyPages::roundByKeys()
{
    auto *answerPage = new QTextBrowser;
    ui::SelfTestPage page(plate, answerPage, nullptr);
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList set = names("人参,党参,西洋参");
    const QList<StudyHerb> herbs = herbsNamed(m_herbs, set);
    // The summary is a function rather than a text: it reads the store at each call, so the
    // progress label can follow the answers. It captures the set by value and uses the same Monday
    // as the round's clock.
    page.start(QStringLiteral("补气药"),
               std::make_unique<SelfTest>(
                   herbs, m_herbs, *m_store, [] { return Monday; }, 11),
               [this, set] { return summaryText(summarise(set, m_store->allProgress(), Monday)); });
    QSignalSpy shown(&page, &ui::SelfTestPage::answerShown);
    QSignalSpy finished(&page, &ui::SelfTestPage::roundFinished);
    QVERIFY(page.progressLabel()->text().contains(QStringLiteral("未学 3")));
    QVERIFY(answerPage->isHidden());

    // First card: a wrong choice by its key, then Enter.
    const int first = page.test()->card().answerIndex;
    const QString missed = page.test()->card().answer.name;
    QCOMPARE(QApplication::focusWidget(), &page);
    // The next index, wrapped at four, is a wrong choice whatever the answer is: for an answer at
    // index 3 it is 0, which is the key 1.
    QTest::keyClick(&page, Qt::Key(Qt::Key_1 + (first + 1) % 4));
    QVERIFY(page.choiceButton((first + 1) % 4)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(page.isAnswered());
    QCOMPARE(page.verdictLabel()->text(), QStringLiteral("答错了。正确答案：%1。").arg(missed));
    QCOMPARE(shown.size(), 1);
    QVERIFY(answerPage->isVisible());
    QVERIFY(page.progressLabel()->text().contains(QStringLiteral("学习中 1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to the next card

    // Second card: the right choice; the third: Space shows the answer.
    const StudyHerb second = page.test()->card().answer;
    // The kind of the second card is left open here, so the typed box is looked for just when the
    // card asks for a name.
    if (page.test()->card().kind == CardKind::PlateToName) {
        QVERIFY(page.typedBox()->isVisible());
    }
    QTest::keyClick(&page, Qt::Key(Qt::Key_1 + page.test()->card().answerIndex));
    // Key_Enter is the keypad's key and Key_Return the main one; the page must take both.
    QTest::keyClick(&page, Qt::Key_Enter);
    QCOMPARE(page.verdictLabel()->text(), QStringLiteral("答对了！%1。").arg(second.name));
    QCOMPARE(shown.last().first().toLongLong(), second.number);
    QTest::keyClick(&page, Qt::Key_Return);
    QTest::keyClick(&page, Qt::Key_Space);
    QVERIFY(page.isAnswered());
    QVERIFY(page.verdictLabel()->text().startsWith(QStringLiteral("答错了")));

    // Both missed herbs come back; answered rightly, the round ends.
    while (!page.test()->atEnd() || page.isAnswered()) {
        // On entry the third card is already answered, so each pass first moves on, then chooses
        // and confirms. The break comes before card() is read, since after the last move there is
        // no card to answer.
        QTest::keyClick(&page, Qt::Key_Return);
        if (page.test()->atEnd()) {
            break;
        }
        QTest::keyClick(&page, Qt::Key(Qt::Key_1 + page.test()->card().answerIndex));
        QTest::keyClick(&page, Qt::Key_Return);
    }
    // Three first showings plus the two missed herbs again make 5 answers; the second card and the
    // two repeats make 3 right ones.
    QCOMPARE(page.test()->answered(), 5);
    QCOMPARE(page.test()->rightAnswers(), 3);
    QTest::keyClick(&page, Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
    // One right answer takes a new herb to box 2. The missed herb was answered rightly later, yet
    // its one wrong answer stays counted.
    QCOMPARE(m_store->progress(second.name)->box, 2);
    QCOMPARE(m_store->progress(missed)->wrong, 1);
}

void TestStudyPages::typedPinyinAndNoChoice()
{
    ui::SelfTestPage page(plate, new QTextBrowser, nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.start(QStringLiteral("易混药"),
               std::make_unique<SelfTest>(
                   herbsNamed(m_herbs, names("川贝母,浙贝母")), m_herbs, *m_store, [] { return Monday; }, 5),
               {});
    // The first card of a round shows a plate: letters start a typed answer, in which digits and
    // blanks are typed too.
    QCOMPARE(page.test()->card().kind, CardKind::PlateToName);
    // Return with nothing chosen must not count as an answer; it brings up the hint instead.
    QTest::keyClick(&page, Qt::Key_Return);
    QVERIFY(!page.isAnswered());
    QCOMPARE(page.verdictLabel()->text(), QStringLiteral("请先按 1–4 选择一项，或按空格显示答案。"));
    const QString pinyin = catalogue::foldPinyin(page.test()->card().answer.pinyin).letters;
    // The keys go to the page, not to the box: the first letter has to move the focus there
    // without being lost.
    QTest::keyClicks(&page, pinyin.left(4));
    QVERIFY(page.typedBox()->hasFocus());
    // Outside the box a blank would show the answer and 1 would pick a choice. With the focus in
    // the box both must arrive as text.
    QTest::keyClicks(page.typedBox(), QStringLiteral(" 1") + pinyin.mid(4));
    QCOMPARE(page.typedBox()->text(), pinyin.left(4) + QStringLiteral(" 1") + pinyin.mid(4));
    QVERIFY(!page.isAnswered());
    // The digit is taken out but the blank stays, so a reading split in two, such as "zheb eimu",
    // must still count as right.
    page.typedBox()->setText(pinyin.left(4) + u' ' + pinyin.mid(4));
    QTest::keyClick(page.typedBox(), Qt::Key_Return);
    QVERIFY(page.isAnswered());
    QVERIFY(page.verdictLabel()->text().startsWith(QStringLiteral("答对了")));
}

void TestStudyPages::comparisonFromGroupAndByHand()
{
    ui::ComparisonPage page(plate, nullptr);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy chosen(&page, &ui::ComparisonPage::groupChosen);
    QSignalSpy requested(&page, &ui::ComparisonPage::herbRequested);
    QSignalSpy messages(&page, &ui::ComparisonPage::message);
    // The page just reports the chosen group; filling in its herbs is left to whoever listens,
    // which here is the test.
    connect(&page, &ui::ComparisonPage::groupChosen, &page,
            [&](const ConfusableGroup &group) { page.setHerbs(herbsNamed(m_herbs, group.herbs)); });

    page.groupBox()->setFocus();
    QTest::keyClick(page.groupBox(), Qt::Key_Down);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(page.herbs().size(), 4);
    QCOMPARE(page.herbs().first().name, QStringLiteral("人参"));
    QVERIFY(page.view()->toPlainText().contains(QStringLiteral("太子参")));
    QVERIFY(page.html().contains(QStringLiteral("<span class=\"differs\">微温</span>")));

    QTest::keyClick(page.addBox(), Qt::Key_Return); // nothing typed: nothing asked
    QCOMPARE(requested.size(), 0);
    page.addBox()->setText(QStringLiteral("huangqi"));
    QTest::keyClick(page.addBox(), Qt::Key_Return);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.first().first().toString(), QStringLiteral("huangqi"));
    // The group already fills the four places. The request for huangqi added nothing by itself, so
    // this would be the fifth herb and is refused with a message.
    QVERIFY(!page.addHerb(herbsNamed(m_herbs, names("黄芪")).first()));
    QCOMPARE(messages.last().first().toString(), QStringLiteral("最多对比四味药，请先清空。"));

    // setHerbs replaces the four herbs by one, which makes room again. A herb already shown is
    // then refused, and an empty set is refused too and leaves the two herbs standing.
    QVERIFY(page.setHerbs(herbsNamed(m_herbs, names("金银花"))));
    QVERIFY(!page.addHerb(herbsNamed(m_herbs, names("金银花")).first()));
    QVERIFY(page.addHerb(herbsNamed(m_herbs, names("连翘")).first()));
    QCOMPARE(page.herbs().size(), 2);
    QVERIFY(!page.setHerbs({}));
    QCOMPARE(page.herbs().size(), 2);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("compare.pdf"));
    {
        // The writer lives in its own scope so that the PDF is complete on disk before it is read
        // back.
        QPdfWriter writer(path);
        QVERIFY(page.printOn(writer));
    }
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // An image object shows that the plates were printed along with the text; the name may be
    // written with or without a blank.
    QVERIFY(bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image"));
}

// Widgets and pixmaps need a full QApplication, unlike the tests of the store.
QTEST_MAIN(TestStudyPages)
#include "tst_studypages.moc"
