// Herbs side by side: the words marked as differing for a table of texts, the same on the
// packaged catalogue, and the ready groups of confusable herbs all in the catalogue.
#include "Comparison.h"
#include "ConfusableGroups.h"
#include "PackagedLibrary.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace qorvanel;
using namespace qorvanel::study;

// Feeds small tables of texts to markDifferences and checks which words come back marked, then
// repeats the check on herbs read from the packaged catalogue. The HTML built from such marks is
// tested on two made-up herbs, with and without plates. Limits on how many herbs can be compared
// and the ready groups are checked last, the groups against the names in the catalogue. The
// library opened in initTestCase is shared by the tests that need real herbs. ComparedField is
// declared as a metatype because the table of texts has a column of that type.
Q_DECLARE_METATYPE(qorvanel::study::ComparedField)

namespace {

QStringList split(const char *text, char16_t separator = u'|')
{
    // Empty parts are kept, which the expected values rely on: "|" gives two empty strings, so two
    // texts with nothing marked.
    return QString::fromUtf8(text).split(separator);
}

// The marked words of each text, "/" between them: "微苦/微温".
QStringList markedWords(const QList<MarkedText> &marked)
{
    QStringList words;
    for (const MarkedText &text : marked) {
        QStringList differing;
        for (const Segment &segment : text) {
            if (segment.differs) {
                differing << segment.text;
            }
        }
        // A text with no marked word still adds an empty string, so the result has one entry for
        // each text and lines up with the expected list.
        words << differing.join(u'/');
    }
    return words;
}

} // namespace

class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_catalogue.reset(); }
    void marked_data();
    void marked();
    void packagedPair();
    void html();
    void herbCount();
    void groupsAreInTheCatalogue();

private:
    std::unique_ptr<testsupport::PackagedLibrary> m_catalogue;
};

void TestComparison::initTestCase()
{
    m_catalogue = std::make_unique<testsupport::PackagedLibrary>();
}

void TestComparison::marked_data()
{
    QTest::addColumn<ComparedField>("field");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("marked");
    // 甘 is in both texts and stays plain; 微苦 and 微温 are only in the first, 平 only in the second.
    QTest::newRow("性味 of 人参 and 党参")
        << ComparedField::NatureFlavour << split("甘、微苦，微温。|甘，平。") << split("微苦/微温|平");
    QTest::newRow("the same text") << ComparedField::NatureFlavour << split("苦，寒。|苦，寒。") << split("|");
    // 归肺 matches 肺 once 归 is set aside, so only 归心 is left over. It is marked with its 归, because
    // a run keeps the text as written.
    QTest::newRow("归经 with and without 归 and 经")
        << ComparedField::Meridians << split("归肺、膀胱经。|归心、肺、膀胱经。") << split("|归心");
    // The same two words differ here, since the field decides whether 归 is ignored.
    QTest::newRow("归 is only dropped in 归经") << ComparedField::Functions << split("归肺|肺") << split("归肺|肺");
    // A word stays plain only if all the texts have it: 辛 is in two of the three and is marked all
    // the same.
    QTest::newRow("three herbs, each word missing from one")
        << ComparedField::NatureFlavour << split("辛，温。|辛，寒。|苦，寒。") << split("辛/温|辛/寒|苦/寒");
    QTest::newRow("four herbs, one word shared by all")
        << ComparedField::NatureFlavour << split("甘，温。|甘，平。|甘，寒。|甘，凉。") << split("温|平|寒|凉");
    QTest::newRow("an empty field") << ComparedField::Cautions << split("孕妇慎用。|") << split("孕妇慎用|");
    // What counts is whether the other text has the word, not how often: both 补气 stay plain
    // against a single one.
    QTest::newRow("a repeat in one text")
        << ComparedField::Functions << split("补气，补气，生津。|补气。") << split("生津|");
    QTest::newRow("clauses of 功能") << ComparedField::Functions
                                     << split("大补元气，复脉固脱，补脾益肺。|补脾益肺，养血生津。")
                                     << split("大补元气/复脉固脱|养血生津");
}

void TestComparison::marked()
{
    QFETCH(ComparedField, field);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, marked);
    const QList<MarkedText> result = markDifferences(texts, field);
    // The lists are compared with their lengths, and a failure returns here, so result[i] below
    // stays within range.
    QCOMPARE(markedWords(result), marked);
    // The runs give each text back unchanged, so the window shows the catalogue's own words.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString whole;
        for (const Segment &segment : result[i]) {
            whole += segment.text;
        }
        QCOMPARE(whole, texts[i]);
    }
}

void TestComparison::packagedPair()
{
    const QList<StudyHerb> herbs = herbsNamed(studyHerbs(m_catalogue->library), split("人参|党参"));
    QCOMPARE(herbs.size(), 2);
    // The field is passed twice because it picks the text and also the rule by which words are
    // matched.
    const auto compared = [&](ComparedField field) {
        return markedWords(markDifferences({fieldText(herbs[0], field), fieldText(herbs[1], field)}, field));
    };
    QCOMPARE(compared(ComparedField::NatureFlavour), split("微苦/微温|平"));
    // The deciphered 功能, never its stored hexadecimal.
    QVERIFY(fieldText(herbs[0], ComparedField::Functions).contains(QStringLiteral("大补元气")));
    QVERIFY(compared(ComparedField::Functions).first().contains(QStringLiteral("大补元气")));
    for (const ComparedField field : ComparedFields) {
        QVERIFY2(!fieldText(herbs[0], field).isEmpty(), qPrintable(fieldLabel(field)));
    }
}

void TestComparison::html()
{
    // Each herb leaves fields empty that the other fills, so the whole caution of the first and
    // the whole usage of the second are marked.
    StudyHerb first;
    first.name = QStringLiteral("甲<药>");
    first.natureFlavour = QStringLiteral("甘，温。");
    first.cautions = QStringLiteral("不宜与<b>藜芦</b>同用&慎用");
    StudyHerb second;
    second.name = QStringLiteral("乙");
    second.natureFlavour = QStringLiteral("甘，寒。");
    second.usage = QStringLiteral("煎服。\n外用适量。");
    // The empty string for the first herb must give an empty cell, and the quote in the second
    // address must be escaped inside the attribute.
    const QString withPlates = comparisonHtml({first, second}, [](const StudyHerb &herb) {
        return herb.name == QStringLiteral("乙") ? QStringLiteral("plate:2\"x") : QString();
    });
    QVERIFY(withPlates.contains(QStringLiteral("<th>甲&lt;药&gt;</th><th>乙</th>")));
    QVERIFY(withPlates.contains(
        QStringLiteral("<span class=\"differs\">不宜与&lt;b&gt;藜芦&lt;/b&gt;同用&amp;慎用</span>")));
    QVERIFY(withPlates.contains(QStringLiteral("<td>甘，<span class=\"differs\">温</span>。</td>")));
    QVERIFY(withPlates.contains(QStringLiteral("<span class=\"differs\">外用适量</span>。</td>")));
    QVERIFY(withPlates.contains(QStringLiteral("<br>")));
    QVERIFY(withPlates.contains(
        QStringLiteral("<tr><th>图版</th><td></td><td><img src=\"plate:2&quot;x\" alt=\"乙\"></td></tr>")));
    // The <br> made from the line break does not match this; only an unescaped <b> from the
    // caution would.
    QVERIFY(!withPlates.contains(QStringLiteral("<b>")));
    // With no plate function the whole 图版 row is left out, while every field keeps its row, even
    // one that neither herb fills.
    const QString withoutPlates = comparisonHtml({first, second}, {});
    QVERIFY(!withoutPlates.contains(QStringLiteral("图版")));
    for (const ComparedField field : ComparedFields) {
        QVERIFY(withoutPlates.contains(QStringLiteral("<th>") + fieldLabel(field) + QStringLiteral("</th>")));
    }
}

void TestComparison::herbCount()
{
    for (const qsizetype count : {0, 1, 5}) {
        try {
            checkComparable(count);
            // Reached only if the count was accepted; QFAIL records the failure and leaves the
            // test.
            QFAIL("accepted");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("对比需要二至四味药，请重新选择。"));
        }
    }
    for (const qsizetype count : {2, 3, 4}) {
        // There is nothing to compare: an exception thrown here fails the test by itself.
        checkComparable(count);
    }
}

void TestComparison::groupsAreInTheCatalogue()
{
    QSet<QString> catalogue;
    for (const StudyHerb &herb : studyHerbs(m_catalogue->library)) {
        catalogue.insert(herb.name);
    }
    const QList<ConfusableGroup> groups = confusableGroups();
    QVERIFY(groups.size() >= 15);
    QSet<QString> titles;
    for (const ConfusableGroup &group : groups) {
        QVERIFY2(!group.title.isEmpty() && !titles.contains(group.title), qPrintable(group.title));
        titles.insert(group.title);
        // The same range that checkComparable accepts, so each ready group can be compared as it
        // stands.
        QVERIFY2(group.herbs.size() >= 2 && group.herbs.size() <= 4, qPrintable(group.title));
        // A set drops repeats, so equal sizes mean that no herb is listed twice in the group.
        QCOMPARE(QSet<QString>(group.herbs.cbegin(), group.herbs.cend()).size(), group.herbs.size());
        for (const QString &herb : group.herbs) {
            QVERIFY2(catalogue.contains(herb), qPrintable(group.title + u'：' + herb));
        }
    }
    const auto hasGroup = [&](const QStringList &herbs) {
        // Lists are equal only in the same order, so this fixes the order of the herbs in a group
        // too.
        return std::any_of(groups.cbegin(), groups.cend(),
                           [&](const ConfusableGroup &group) { return group.herbs == herbs; });
    };
    QVERIFY(hasGroup(split("人参|党参|西洋参|太子参")));
    QVERIFY(hasGroup(split("川贝母|浙贝母")));
    QVERIFY(hasGroup(split("金银花|连翘")));
}

QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
