// Every plate's figure belongs to the kind of drug it shows: a plant's figure on a plant, an animal's on
// an animal. Where a drug of one kind is drawn in another kind's figure, the table below says why, and
// a use it does not list, or a row no drug needs any more, fails.
#include "HerbSource.h"
#include "PackagedDataPaths.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace qorvanel::tools;

namespace {

// Drugs and figures are sorted into the same kinds so that the two can be compared. No figure is
// filed under Made in figureKinds(); that value comes only from drugKind(), for a source that
// names none of the other kinds. A new kind needs a test in drugKind(), its figures in
// figureKinds() and a name in kindName().
enum class Kind { Plant, Fungus, Animal, Mineral, Made };

const char *kindName(Kind kind)
{
    // The enumerator's value is the index, so the names must stand in the enum's order, one for
    // each kind: Plant is 0 and "plant", Made is 4 and "made".
    static const char *const names[] = {"plant", "fungus", "animal", "mineral", "made"};
    return names[static_cast<int>(kind)];
}

// The kind of drug its 药部 names: a fungus, a rock or fossil, a plant, an animal; anything else was
// made by people (from earth, metals, grain).
Kind drugKind(const QString &source)
{
    // The order of these tests decides sources that name several kinds. A fungus goes first
    // because its source may also describe the insect it grew on, and the fungus is the drug.
    if (source.contains(u"真菌")) {
        return Kind::Fungus;
    }
    // Fossils and rocks are tested before animals: a source such as "哺乳动物…的牙齿化石" contains both 动物
    // and 化石 and must come out as Mineral. Tested after the animals, it would be Animal.
    for (const QStringView word : {u"化石", u"矿", u"岩"}) {
        if (source.contains(word)) {
            return Kind::Mineral;
        }
    }
    if (source.contains(u"植物")) {
        return Kind::Plant;
    }
    // 产妇 and 人发 are here because a drug from the human body, such as a placenta, need not have 动物
    // or 昆虫 in its source.
    for (const QStringView word : {u"动物", u"昆虫", u"产妇", u"人发"}) {
        if (source.contains(word)) {
            return Kind::Animal;
        }
    }
    return Kind::Made;
}

// The kind each figure of the vocabulary is drawn from.
const QSet<QString> &madeFigures()
{
    // Powder, charcoal, glue blocks, syrup, resin and processed lumps fit any drug sold in that state.
    static const QSet<QString> made = {QStringLiteral("powder"),          QStringLiteral("charcoal"),
                                       QStringLiteral("block"),           QStringLiteral("syrup"),
                                       QStringLiteral("resin"),           QStringLiteral("processed-lumps"),
                                       QStringLiteral("fermented-beans"), QStringLiteral("angular-lumps")};
    // These figures have no kind on purpose: everyBorrowingJustified() passes over a figure that
    // figureKinds() does not know. A name moved from here to figureKinds() starts to demand a
    // reason for each drug of another kind drawn in it.
    return made;
}

const QHash<QString, Kind> &figureKinds()
{
    // The table is filled once, on the first call, and lives until the program ends, so the
    // returned reference stays valid. insert() replaces an earlier value, so a figure must be
    // listed under one kind only.
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> table;
        const auto add = [&table](Kind kind, QStringList figures) {
            for (const QString &figure : figures) {
                table.insert(figure, kind);
            }
        };
        // cicada-fungus is filed by the fungus and not by the insect in it, which agrees with
        // drugKind(), where 真菌 is tested before anything else.
        add(Kind::Fungus, {QStringLiteral("bracket"), QStringLiteral("sclerotium"), QStringLiteral("puffball"),
                           QStringLiteral("mushroom"), QStringLiteral("cordyceps"), QStringLiteral("cicada-fungus")});
        // Products and remains of animals count as well as whole ones. fossil-teeth is here for
        // the teeth it is drawn from, although drugKind() calls a fossil a mineral; that
        // difference is why 龙齿 has a row in justified().
        add(Kind::Animal, {QStringLiteral("antler"),
                           QStringLiteral("horn"),
                           QStringLiteral("carapace"),
                           QStringLiteral("scales"),
                           QStringLiteral("snake"),
                           QStringLiteral("snake-slough"),
                           QStringLiteral("winged-insect"),
                           QStringLiteral("wingless-insect"),
                           QStringLiteral("larva"),
                           QStringLiteral("pupa"),
                           QStringLiteral("scorpion"),
                           QStringLiteral("centipede"),
                           QStringLiteral("worm"),
                           QStringLiteral("leech"),
                           QStringLiteral("lizard"),
                           QStringLiteral("toad"),
                           QStringLiteral("seahorse"),
                           QStringLiteral("pipefish"),
                           QStringLiteral("musk"),
                           QStringLiteral("animal-lumps"),
                           QStringLiteral("nest"),
                           QStringLiteral("egg-case"),
                           QStringLiteral("cuttlebone"),
                           QStringLiteral("pearl"),
                           QStringLiteral("shell-abalone"),
                           QStringLiteral("shell-oyster"),
                           QStringLiteral("shell-pearl-oyster"),
                           QStringLiteral("shell-cowrie"),
                           QStringLiteral("shell-clam"),
                           QStringLiteral("fossil-teeth"),
                           QStringLiteral("placenta"),
                           QStringLiteral("genital-rod"),
                           QStringLiteral("mole-cricket"),
                           QStringLiteral("shield-bug"),
                           QStringLiteral("toad-skin"),
                           QStringLiteral("ringed-snake"),
                           QStringLiteral("flat-insect"),
                           QStringLiteral("frass-pellets")});
        // Plant and animal drugs sold as crystals, flakes or chalky lumps are often drawn in
        // these, and each such drug needs its row in justified(). Camphor is one: its source names
        // a plant, so the drug is Plant, while crystal is Mineral.
        add(Kind::Mineral, {QStringLiteral("crystal"), QStringLiteral("mineral-lump"), QStringLiteral("porous-lump"),
                            QStringLiteral("fossil"), QStringLiteral("mineral-flakes"), QStringLiteral("foil"),
                            QStringLiteral("fibrous-slab"), QStringLiteral("waxy-slab")});
        // peel belongs to the plants, so the gizzard lining, the hedgehog skin and the sclerotium
        // rind drawn in it are borrowings with rows of their own.
        add(Kind::Plant, {QStringLiteral("root"),
                          QStringLiteral("root-slices"),
                          QStringLiteral("rhizome"),
                          QStringLiteral("tuber"),
                          QStringLiteral("bulb"),
                          QStringLiteral("bulb-scales"),
                          QStringLiteral("fine-roots"),
                          QStringLiteral("spindle-roots"),
                          QStringLiteral("fist-lump"),
                          QStringLiteral("ovoid-rhizome"),
                          QStringLiteral("wrinkled-lump"),
                          QStringLiteral("finger-rhizome"),
                          QStringLiteral("scaly-strip"),
                          QStringLiteral("claw-cluster"),
                          QStringLiteral("petiole-club"),
                          QStringLiteral("mother-root"),
                          QStringLiteral("peeled-cylinder"),
                          QStringLiteral("beaded-root"),
                          QStringLiteral("knobbly-rhizome"),
                          QStringLiteral("scallion-base"),
                          QStringLiteral("stem"),
                          QStringLiteral("stem-slices"),
                          QStringLiteral("jointed-stem"),
                          QStringLiteral("heartwood"),
                          QStringLiteral("pith"),
                          QStringLiteral("shavings"),
                          QStringLiteral("hooks"),
                          QStringLiteral("thorns"),
                          QStringLiteral("bark"),
                          QStringLiteral("bark-quill"),
                          QStringLiteral("scaly-stem"),
                          QStringLiteral("leaf"),
                          QStringLiteral("leaf-long"),
                          QStringLiteral("leaf-fan"),
                          QStringLiteral("leaf-scale"),
                          QStringLiteral("leaf-compound"),
                          QStringLiteral("leaf-lobed"),
                          QStringLiteral("flower"),
                          QStringLiteral("flower-head"),
                          QStringLiteral("florets"),
                          QStringLiteral("bud"),
                          QStringLiteral("stigma"),
                          QStringLiteral("stamen"),
                          QStringLiteral("pollen"),
                          QStringLiteral("rose-bud"),
                          QStringLiteral("pea-flower"),
                          QStringLiteral("trumpet"),
                          QStringLiteral("pompom"),
                          QStringLiteral("club-bud"),
                          QStringLiteral("clove"),
                          QStringLiteral("crest"),
                          QStringLiteral("lotus-pod"),
                          QStringLiteral("woolly-head"),
                          QStringLiteral("silk"),
                          QStringLiteral("berry"),
                          QStringLiteral("fruit-slices"),
                          QStringLiteral("small-fruits"),
                          QStringLiteral("seed"),
                          QStringLiteral("seed-kernel"),
                          QStringLiteral("seed-winged"),
                          QStringLiteral("seed-button"),
                          QStringLiteral("nut"),
                          QStringLiteral("capsule"),
                          QStringLiteral("husk"),
                          QStringLiteral("peel"),
                          QStringLiteral("peel-curls"),
                          QStringLiteral("fibre-network"),
                          QStringLiteral("lantern"),
                          QStringLiteral("calyx"),
                          QStringLiteral("burr"),
                          QStringLiteral("pod"),
                          QStringLiteral("star-anise"),
                          QStringLiteral("fruit-spike"),
                          QStringLiteral("grain"),
                          QStringLiteral("rhomboid-seeds"),
                          QStringLiteral("star-fruits"),
                          QStringLiteral("netted-nut"),
                          QStringLiteral("brain-kernel"),
                          QStringLiteral("cupped-fruits"),
                          QStringLiteral("round-capsule"),
                          QStringLiteral("spindle-fruit"),
                          QStringLiteral("beaked-achenes"),
                          QStringLiteral("sprouted-grain"),
                          QStringLiteral("hilum-seed"),
                          QStringLiteral("whole-herb"),
                          QStringLiteral("alga"),
                          QStringLiteral("curled-clump"),
                          QStringLiteral("kelp")});
        return table;
    }();
    return kinds;
}

// One permitted borrowing. The herb and the figure are matched together, so a row excuses a drug
// in that one figure only: if the drug is redrawn in another foreign figure, the old row no longer
// covers it and has to be replaced.
struct Borrowing
{
    // Compared for equality with the record's Name field, so it must be spelt exactly as in the
    // herb sources.
    QString herb;
    // A name from figureNames(), and one that figureKinds() knows under a kind other than the
    // drug's; otherwise noStaleJustification() fails on the row.
    QString figure;
    const char *why;
};

// Each drug drawn in a figure of another kind, and why that figure is its own form.
const QList<Borrowing> &justified()
{
    static const QList<Borrowing> table = {
        {QStringLiteral("龙齿"), QStringLiteral("fossil-teeth"), "fossil teeth keep the form of the teeth they were"},
        {QStringLiteral("熊胆粉"), QStringLiteral("mineral-lump"),
         "dried bile sets into glassy, translucent fragments like a mineral's"},
        {QStringLiteral("鹿角霜"), QStringLiteral("porous-lump"),
         "the antler left after boiling out its glue is a chalky, porous lump"},
        {QStringLiteral("鸡内金"), QStringLiteral("peel"), "the gizzard's lining is a thin, curled, horny sheet"},
        {QStringLiteral("刺猬皮"), QStringLiteral("peel"), "a skin curled at its edges, the spines through it"},
        {QStringLiteral("茯苓皮"), QStringLiteral("peel"), "the rind of a sclerotium, warty outside, peeled off"},
        {QStringLiteral("干漆"), QStringLiteral("porous-lump"), "dried lacquer sets in honeycombed lumps"},
        {QStringLiteral("天竺黄"), QStringLiteral("mineral-lump"),
         "the dried secretion of bamboo is a chalky, translucent lump"},
        {QStringLiteral("冰片"), QStringLiteral("mineral-flakes"), "borneol is sold as crystal flakes"},
        {QStringLiteral("天然冰片"), QStringLiteral("mineral-flakes"), "borneol is sold as crystal flakes"},
        {QStringLiteral("艾片"), QStringLiteral("mineral-flakes"), "borneol is sold as crystal flakes"},
        {QStringLiteral("樟脑"), QStringLiteral("crystal"), "camphor is sold as crystals"},
    };
    return table;
}

} // namespace

// Holds the list of permitted borrowings equal to the borrowings really made. The records are
// loaded once and then only read. The first two checks carry the others: one shows that each
// figure is sorted, since an unsorted one would be passed over silently, and the other pins down
// how a source is read. The last two then compare from both sides, from the records to the list
// and from the list back to the records.
class TestBorrowedFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFigureHasAKind();
    void kindsOfTheirOwn_data();
    void kindsOfTheirOwn();
    void everyBorrowingJustified();
    void noStaleJustification();

private:
    std::vector<HerbRecord> m_records;
};

void TestBorrowedFigures::initTestCase()
{
    // The build hands over the source files as one text, the paths joined by semicolons.
    m_records = readHerbSources(QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';'));
    // A file left out or a record lost in reading would make the later checks pass on less than
    // the whole catalogue. When initTestCase() fails, Qt Test does not run the other functions.
    // The expected number is cast because QCOMPARE wants both sides of one type.
    QCOMPARE(m_records.size(), std::size_t(574));
}

void TestBorrowedFigures::everyFigureHasAKind()
{
    // A new figure must say what it is drawn from, or a borrowing through it would go unseen.
    for (const QString &figure : figureNames()) {
        // Comparing the two answers with != demands exactly one of them: false and false is a
        // figure without a kind, true and true a figure in both tables, and either fails.
        QVERIFY2(figureKinds().contains(figure) != madeFigures().contains(figure),
                 qPrintable(QStringLiteral("figure \"%1\" has no kind, or two").arg(figure)));
    }
}

void TestBorrowedFigures::kindsOfTheirOwn_data()
{
    QTest::addColumn<QString>("source");
    // The kind travels as an int, a type that Qt's meta-type system knows and QCOMPARE can print;
    // a failure therefore shows the enumerator's number, such as 3 for Mineral.
    QTest::addColumn<int>("kind");
    // The sources that read two ways: a fungus on an insect, a fossil of an animal, a rock or an
    // animal's skeleton, a crystal made from a plant, a product of people.
    QTest::newRow("fungus on a nymph") << QStringLiteral(
                                              "麦角菌科真菌大蝉草寄生于山蝉若虫上所形成的孢梗束与若虫尸体的复合体。")
                                       << int(Kind::Fungus);
    // Has 动物 as well as 化石, so it fails if animals are ever tested before minerals.
    QTest::newRow("animal fossil") << QStringLiteral("古代哺乳动物如象类、犀类、三趾马等的牙齿化石。")
                                   << int(Kind::Mineral);
    // The single character 岩 in 岩浆 decides this one, ahead of the 动物 in its first half.
    QTest::newRow("skeleton or lava") << QStringLiteral(
                                             "胞孔科动物脊突苔虫的干燥骨骼，或火山喷出的岩浆凝固形成的多孔状石块。")
                                      << int(Kind::Mineral);
    // The source is judged by what the drug comes from and not by its finished form: 植物 makes it
    // Plant even though the result is a crystal.
    QTest::newRow("crystal from a plant")
        << QStringLiteral("樟科植物樟的新鲜枝、叶经提取加工制成的结晶。") << int(Kind::Plant);
    // 昆虫 alone decides here; the source does not contain 动物.
    QTest::newRow("insect's droppings") << QStringLiteral("蚕蛾科昆虫家蚕幼虫的干燥粪便。") << int(Kind::Animal);
    QTest::newRow("placenta") << QStringLiteral("健康产妇娩出的干燥胎盘。") << int(Kind::Animal);
    // Contains none of the words looked for and so falls through to the last return. 柴草 names
    // plants, but only the word 植物 counts.
    QTest::newRow("baked earth") << QStringLiteral("久经柴草熏烧的土灶灶底中心的焦黄土块。") << int(Kind::Made);
}

void TestBorrowedFigures::kindsOfTheirOwn()
{
    QFETCH(QString, source);
    QFETCH(int, kind);
    QCOMPARE(int(drugKind(source)), kind);
}

void TestBorrowedFigures::everyBorrowingJustified()
{
    // Failures are gathered and reported together at the end, so one run lists each drug that
    // needs a row or another figure.
    QStringList unjustified;
    for (const HerbRecord &record : m_records) {
        // The plate's figure serves as an index into figureNames(), so that list must keep the
        // order of the figure values. Each record must have its plate, as the pointer is followed
        // without a test.
        const QString figure = figureNames()[static_cast<int>(record.plate->figure)];
        const Kind drug = drugKind(record.field(SourcePart));
        // Three cases need no reason: a figure without a kind, a figure of the drug's own kind,
        // and a drug made by people, which has no natural form to be drawn in. The contains() test
        // must come first, because looking up a missing figure would yield a default Kind, which
        // is Plant.
        if (!figureKinds().contains(figure) || figureKinds()[figure] == drug || drug == Kind::Made) {
            continue;
        }
        const QString name = record.field(Name);
        const bool listed = std::any_of(justified().begin(), justified().end(),
                                        [&](const Borrowing &row) { return row.herb == name && row.figure == figure; });
        if (!listed) {
            // The text is filled in steps: the first arg() takes %1 to %3, the line number then
            // takes the lowest marker left, %4, and the last call takes %5 and %6. Adding a marker
            // means keeping this order. File and line lead straight to the record in the sources.
            unjustified << QStringLiteral("%1 (%2, %3:%4) drawn as %5, a figure of a %6")
                               .arg(name, QString::fromLatin1(kindName(drug)), record.file)
                               .arg(record.line)
                               .arg(figure, QString::fromLatin1(kindName(figureKinds()[figure])));
        }
    }
    QVERIFY2(unjustified.isEmpty(), qPrintable(unjustified.join(u'\n')));
}

void TestBorrowedFigures::noStaleJustification()
{
    for (const Borrowing &row : justified()) {
        // Takes the first record of that name, so a row is judged by that record alone if a name
        // occurs more than once.
        const auto found = std::find_if(m_records.begin(), m_records.end(),
                                        [&row](const HerbRecord &record) { return record.field(Name) == row.herb; });
        // A drug renamed or removed from the sources fails here with its name, before found is
        // dereferenced below.
        QVERIFY2(found != m_records.end(), qPrintable(row.herb));
        const QString figure = figureNames()[static_cast<int>(found->plate->figure)];
        const Kind drug = drugKind(found->field(SourcePart));
        // A row stays only while the drug is still drawn in the listed figure and that figure is
        // of another kind. The drug's own kind is the default for value(), so a figure without a
        // kind counts as no borrowing and its row fails too. The first such row ends the test.
        QVERIFY2(figure == row.figure && figureKinds().value(figure, drug) != drug,
                 qPrintable(QStringLiteral("%1 is now drawn as %2, in a figure of its own kind: drop its row")
                                .arg(row.herb, figure)));
    }
}

// The checks only read text and tables, so a QCoreApplication is enough and no display platform is
// needed. The moc file is included after it because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestBorrowedFigures)
#include "tst_borrowedfigures.moc"
