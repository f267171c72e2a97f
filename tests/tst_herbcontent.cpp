// The catalogue's source read as a pharmacist would check it: every incompatible pair of the
// eighteen antagonisms (十八反) and nineteen counteractions (十九畏) stated on both herbs' entries,
// and the conventional readings of drug names.
#include "HerbSource.h"
#include "PackagedDataPaths.h"

#include <QHash>
#include <QTest>

using namespace qorvanel;
using tools::HerbRecord;

namespace {

// Loads the whole herb catalogue once, before the first test, and then checks its wording.
// initTestCase fills a map from name to record and a list of known drug names, and the later rows
// and checks rely on both, so nothing here works until it has succeeded. The pair check turns the
// lists of clashing drugs into single pairs and looks for either drug in the other's cautions
// through names(), which has a test of its own. The remaining checks walk the records for the
// reading of certain characters and for the plate description.
struct Incompatibility
{
    QStringList one;
    QStringList other;
};

// The classic lists with the forms each drug is sold in; a drug the catalogue lacks is skipped.
const QList<Incompatibility> &incompatibilities()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Within an entry a drug clashes with all those on the other side and with none on its
    // own: the second entry sets 5 names against 12, which makes 60 pairs. A drug may stand in
    // more than one entry, as 芒硝 does against 硫黄 and again against 三棱.
    static const QList<Incompatibility> lists = {
        // 十八反
        {{QStringLiteral("甘草")},
         {QStringLiteral("甘遂"), QStringLiteral("京大戟"), QStringLiteral("红大戟"), QStringLiteral("海藻"),
          QStringLiteral("芫花")}},
        {{QStringLiteral("川乌"), QStringLiteral("制川乌"), QStringLiteral("草乌"), QStringLiteral("制草乌"),
          QStringLiteral("附子")},
         {QStringLiteral("半夏"), QStringLiteral("瓜蒌"), QStringLiteral("瓜蒌皮"), QStringLiteral("瓜蒌子"),
          QStringLiteral("天花粉"), QStringLiteral("川贝母"), QStringLiteral("浙贝母"), QStringLiteral("平贝母"),
          QStringLiteral("伊贝母"), QStringLiteral("湖北贝母"), QStringLiteral("白蔹"), QStringLiteral("白及")}},
        {{QStringLiteral("藜芦")},
         {QStringLiteral("人参"), QStringLiteral("人参叶"), QStringLiteral("西洋参"), QStringLiteral("党参"),
          QStringLiteral("苦参"), QStringLiteral("丹参"), QStringLiteral("玄参"), QStringLiteral("南沙参"),
          QStringLiteral("北沙参"), QStringLiteral("细辛"), QStringLiteral("赤芍"), QStringLiteral("白芍")}},
        // 十九畏
        {{QStringLiteral("硫黄")}, {QStringLiteral("朴硝"), QStringLiteral("芒硝"), QStringLiteral("玄明粉")}},
        {{QStringLiteral("水银")}, {QStringLiteral("砒石"), QStringLiteral("砒霜")}},
        {{QStringLiteral("狼毒")}, {QStringLiteral("密陀僧")}},
        {{QStringLiteral("巴豆"), QStringLiteral("巴豆霜")}, {QStringLiteral("牵牛子")}},
        {{QStringLiteral("丁香"), QStringLiteral("母丁香")}, {QStringLiteral("郁金")}},
        {{QStringLiteral("川乌"), QStringLiteral("制川乌"), QStringLiteral("草乌"), QStringLiteral("制草乌")},
         {QStringLiteral("犀角")}},
        {{QStringLiteral("牙硝"), QStringLiteral("芒硝"), QStringLiteral("玄明粉")}, {QStringLiteral("三棱")}},
        {{QStringLiteral("官桂"), QStringLiteral("肉桂")}, {QStringLiteral("赤石脂")}},
        {{QStringLiteral("人参")}, {QStringLiteral("五灵脂")}},
    };
    return lists;
}

// Whether `text` names `drug` by itself: 丁香 inside 母丁香 or 川乌 inside 制川乌 does not count.
bool names(QString text, const QString &drug, const QStringList &allNames)
{
    // Longer names that hold the drug are blanked out first, so a match that is left stands by
    // itself. For 丁香, the text 丁香、母丁香 becomes 丁香、〇 and still matches, while 母丁香 alone becomes 〇
    // and does not. The text is taken by value, so the caller's string keeps its wording.
    for (const QString &longer : allNames) {
        if (longer.size() > drug.size() && longer.contains(drug)) {
            // A filler goes in rather than nothing, since closing the gap could join the
            // characters on both sides into a name that was not written there.
            text.replace(longer, QStringLiteral("〇"));
        }
    }
    return text.contains(drug);
}

} // namespace

class TestHerbContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void incompatiblePairsOnBothSides_data();
    void incompatiblePairsOnBothSides();
    void namesTellOnlyWholeDrugs_data();
    void namesTellOnlyWholeDrugs();
    void drugNameReadings_data();
    void drugNameReadings();
    void everyHerbDescribesItsPlate_data();
    void everyHerbDescribesItsPlate();

private:
    QHash<QString, HerbRecord> m_herbs;
    QStringList m_names; // every name the checks know of, in the catalogue or not
};

void TestHerbContent::initTestCase()
{
    // A word the plate vocabulary lacks stops the read with the file, line and herb.
    std::vector<HerbRecord> records;
    try {
        records = tools::readHerbSources(QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';'));
    } catch (const tools::SourceError &error) {
        // QFAIL leaves the function at once, and Qt Test runs no test function after a failed
        // initTestCase, so no check meets an empty map.
        QFAIL(error.what());
    }
    for (const HerbRecord &record : records) {
        m_herbs.insert(record.field(tools::Name), record);
        m_names.append(record.field(tools::Name));
    }
    // Names from the lists go in even when the catalogue lacks the drug, because names() can tell
    // 母丁香 from 丁香 only if it knows the longer name. Repeats do no harm: the second replacement
    // finds nothing left.
    for (const Incompatibility &list : incompatibilities()) {
        m_names << list.one << list.other;
    }
    // The map holds one record per name, so this counts distinct herbs. The figure has to follow
    // when a herb is added or dropped, as a mismatch here keeps the other tests from running.
    QCOMPARE(m_herbs.size(), 574);
}

// Qt Test calls this after initTestCase, so the map is already filled and can decide which pairs
// get a row.
void TestHerbContent::incompatiblePairsOnBothSides_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    for (const Incompatibility &list : incompatibilities()) {
        for (const QString &one : list.one) {
            for (const QString &other : list.other) {
                if (!m_herbs.contains(one) || !m_herbs.contains(other)) {
                    continue; // a pair only binds the catalogue when it holds both drugs
                }
                QTest::addRow("%s / %s", qPrintable(one), qPrintable(other)) << one << other;
            }
        }
    }
}

void TestHerbContent::incompatiblePairsOnBothSides()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    const QString oneCautions = m_herbs.value(one).field(tools::Cautions);
    const QString otherCautions = m_herbs.value(other).field(tools::Cautions);
    // QVERIFY2 returns on failure, so the second herb's entry is looked at only once the first one
    // names its partner. The message prints the cautions that were searched.
    QVERIFY2(names(oneCautions, other, m_names), qPrintable(QStringLiteral("%1 禁忌: %2").arg(one, oneCautions)));
    QVERIFY2(names(otherCautions, one, m_names), qPrintable(QStringLiteral("%1 禁忌: %2").arg(other, otherCautions)));
}

void TestHerbContent::namesTellOnlyWholeDrugs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drug");
    QTest::addColumn<bool>("named");
    QTest::newRow("by itself") << QStringLiteral("不宜与郁金同用。") << QStringLiteral("郁金") << true;
    // Depends on 母丁香 being in m_names, where the pair lists put it. Without it a bare search would
    // find 丁香 here and answer true.
    QTest::newRow("inside a longer name") << QStringLiteral("不宜与母丁香同用。") << QStringLiteral("丁香") << false;
    QTest::newRow("beside the longer name")
        << QStringLiteral("不宜与丁香、母丁香同用。") << QStringLiteral("丁香") << true;
    QTest::newRow("processed form only") << QStringLiteral("不宜与制川乌同用。") << QStringLiteral("川乌") << false;
    QTest::newRow("a group word is no drug") << QStringLiteral("不宜与沙参同用。") << QStringLiteral("南沙参") << false;
}

void TestHerbContent::namesTellOnlyWholeDrugs()
{
    QFETCH(QString, text);
    QFETCH(QString, drug);
    QFETCH(bool, named);
    QCOMPARE(names(text, drug, m_names), named);
}

void TestHerbContent::drugNameReadings_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QString>("reading");
    // Characters with more than one reading, read in drug names as the pharmacopoeia does.
    QTest::newRow("壳") << QChar(u'壳') << QStringLiteral("qiào");
    QTest::newRow("朴") << QChar(u'朴') << QStringLiteral("pò");
    QTest::newRow("术") << QChar(u'术') << QStringLiteral("zhú");
    QTest::newRow("茇") << QChar(u'茇') << QStringLiteral("bó");
    QTest::newRow("芫") << QChar(u'芫') << QStringLiteral("yuán");
    QTest::newRow("蛤") << QChar(u'蛤') << QStringLiteral("gé");
    QTest::newRow("茜") << QChar(u'茜') << QStringLiteral("qiàn");
    QTest::newRow("桔") << QChar(u'桔') << QStringLiteral("jié");
    QTest::newRow("参") << QChar(u'参') << QStringLiteral("shēn");
    QTest::newRow("没") << QChar(u'没') << QStringLiteral("mò");
    QTest::newRow("降") << QChar(u'降') << QStringLiteral("jiàng");
    QTest::newRow("重") << QChar(u'重') << QStringLiteral("chóng");
}

void TestHerbContent::drugNameReadings()
{
    QFETCH(QChar, character);
    QFETCH(QString, reading);
    int seen = 0;
    for (const HerbRecord &herb : std::as_const(m_herbs)) {
        const QString name = herb.field(tools::Name);
        const QStringList syllables = herb.field(tools::Pinyin).split(u' ');
        // Syllable i is the reading of character i, which holds only while both counts agree: 人参
        // and rén shēn give 2 and 2. A doubled space would add an empty syllable and fail here,
        // before the indexing below could go astray.
        QCOMPARE(syllables.size(), name.size());
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == character) {
                QVERIFY2(syllables[i] == reading,
                         qPrintable(QStringLiteral("%1: %2").arg(name, herb.field(tools::Pinyin))));
                ++seen;
            }
        }
    }
    // Keeps a row from passing without having tested anything: at least one herb has to contain
    // the character.
    QVERIFY(seen > 0);
}

void TestHerbContent::everyHerbDescribesItsPlate_data()
{
    QTest::addColumn<QString>("name");
    QStringList names = m_herbs.keys();
    // A hash hands out its keys in no fixed order, so they are sorted to give the rows the same
    // order in every run.
    names.sort();
    for (const QString &name : std::as_const(names)) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestHerbContent::everyHerbDescribesItsPlate()
{
    QFETCH(QString, name);
    // The row names are the map's own keys, so operator[] finds a record and does not insert an
    // empty one.
    const HerbRecord &herb = m_herbs[name];
    const QString where = QStringLiteral("%1:%2: %3").arg(herb.file).arg(herb.line).arg(name);
    // Has to come before the figure is read: the lines below go through plate, and QVERIFY2 leaves
    // the function when there is none.
    QVERIFY2(herb.plate, qPrintable(where + QStringLiteral(" has no 图版 line")));
    // A whole herb is drawn by how it grows, so its habit cannot be left to chance.
    const bool herbal = herb.plate->figure == tools::Figure::WholeHerb || herb.plate->figure == tools::Figure::Alga;
    QVERIFY2(!herbal || herb.plate->habit, qPrintable(where + QStringLiteral(" is a whole herb without habit=")));
}

QTEST_GUILESS_MAIN(TestHerbContent)
#include "tst_herbcontent.moc"
