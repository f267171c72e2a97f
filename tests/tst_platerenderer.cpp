// The picture renderer: the motif each kind of 药部 text gets, the plate sizes the picture box relies on,
// and pictures that come out the same on every run.
#include "PlateRenderer.h"

#include <QImage>
#include <QSet>
#include <QTest>

#include <cstdlib>

using namespace qorvanel::tools;

Q_DECLARE_METATYPE(qorvanel::tools::Motif)

namespace {

HerbPlate plate(int imageNumber, const QString &name, const QString &sourcePart = QString())
{
    return {imageNumber, name, QStringLiteral("Rén Shēn"), sourcePart};
}

// The share of pixels in `area` that differ clearly from the paper beside the frame.
double drawnShare(const QImage &image, const QRect &area)
{
    const QRgb paper = image.pixel(8, image.height() / 2);
    qsizetype drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            const int distance = std::abs(qRed(px) - qRed(paper)) + std::abs(qGreen(px) - qGreen(paper)) +
                                 std::abs(qBlue(px) - qBlue(paper));
            drawn += distance > 60;
        }
    }
    return static_cast<double>(drawn) / (area.width() * area.height());
}

// The mean step in green between neighbouring pixels: high where edges and grain are crisp.
double crispness(const QImage &image)
{
    qint64 steps = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            steps += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
        }
    }
    return static_cast<double>(steps) / (static_cast<double>(image.width() - 1) * image.height());
}

// The mean difference per channel between two images of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return static_cast<double>(total) / (3.0 * a.width() * a.height());
}

} // namespace

class TestPlateRenderer : public QObject
{
    Q_OBJECT

private slots:
    void motif_data();
    void motif();
    void motifByName_data();
    void motifByName();
    void tallPlatesKeepTheNameInTheShownBand();
    void sizesStayInRange();
    void sizeDependsOnNameAndNumberOnly();
    void sameRecordSamePixels();
    void everyMotifDrawsAFigure_data();
    void everyMotifDrawsAFigure();
    void banner();
    void icon_data();
    void icon();
    void largePlate_data();
    void largePlate();
};

void TestPlateRenderer::motif_data()
{
    QTest::addColumn<QString>("sourcePart");
    QTest::addColumn<Motif>("motif");

    QTest::newRow("root") << QStringLiteral("豆科植物蒙古黄芪或膜荚黄芪的干燥根。") << Motif::Root;
    QTest::newRow("tuberous root") << QStringLiteral("樟科植物乌药的干燥块根。") << Motif::Root;
    QTest::newRow("root and rhizome") << QStringLiteral("五加科植物人参的干燥根和根茎。") << Motif::Rhizome;
    QTest::newRow("rhizome, then aliases")
        << QStringLiteral("毛茛科植物黄连、三角叶黄连或云连的干燥根茎，分别习称“味连”“雅连”“云连”。") << Motif::Rhizome;
    QTest::newRow("bulb") << QStringLiteral("百合科植物浙贝母的干燥鳞茎。") << Motif::Rhizome;
    QTest::newRow("tuber") << QStringLiteral("天南星科植物半夏的干燥块茎。") << Motif::Rhizome;
    QTest::newRow("leaf") << QStringLiteral("十字花科植物菘蓝的干燥叶。") << Motif::Leaf;
    QTest::newRow("flower buds") << QStringLiteral("忍冬科植物忍冬的干燥花蕾或带初开的花。") << Motif::Flower;
    QTest::newRow("flower head on a flowering stem")
        << QStringLiteral("谷精草科植物谷精草的干燥带花茎的头状花序。") << Motif::Flower;
    QTest::newRow("whole herb named for its flower")
        << QStringLiteral("堇菜科植物紫花地丁的干燥全草。") << Motif::WholePlant;
    QTest::newRow("aerial parts") << QStringLiteral("鸭跖草科植物鸭跖草的干燥地上部分。") << Motif::WholePlant;
    QTest::newRow("fruit") << QStringLiteral("茜草科植物栀子的干燥成熟果实。") << Motif::Fruit;
    QTest::newRow("peel is fruit, not bark")
        << QStringLiteral("芸香科植物橘及其栽培变种的干燥成熟果皮。") << Motif::Fruit;
    QTest::newRow("part named before the last 的")
        << QStringLiteral("芸香科植物橘及其栽培变种果皮内层的筋络（维管束群）。") << Motif::Fruit;
    QTest::newRow("seed") << QStringLiteral("豆科植物钝叶决明或决明（小决明）的干燥成熟种子。") << Motif::Seed;
    QTest::newRow("bark") << QStringLiteral("芸香科植物黄皮树的干燥树皮，习称“川黄柏”。") << Motif::Bark;
    QTest::newRow("root bark is bark") << QStringLiteral("芸香科植物白鲜的干燥根皮。") << Motif::Bark;
    QTest::newRow("stem") << QStringLiteral("小檗科植物阔叶十大功劳或细叶十大功劳的干燥茎。") << Motif::Stem;
    QTest::newRow("stems and twigs") << QStringLiteral("忍冬科植物忍冬的干燥茎枝。") << Motif::Stem;
    QTest::newRow("mineral") << QStringLiteral("硫化物类矿物辰砂族辰砂，主含硫化汞（HgS）。") << Motif::Mineral;
    QTest::newRow("mineral, second clause")
        << QStringLiteral("硫酸盐类矿物石膏族石膏，主含含水硫酸钙；采挖后除去杂石及泥沙。") << Motif::Mineral;
    QTest::newRow("made from mercury, no 矿物")
        << QStringLiteral("以水银、白矾（或胆矾）、食盐等为原料，用升华法炼制而成的氯化亚汞结晶。") << Motif::Mineral;
    QTest::newRow("fossil of an animal") << QStringLiteral("古代哺乳动物如象类、犀牛类、三趾马等的骨骼化石。")
                                         << Motif::Mineral;
    QTest::newRow("antler") << QStringLiteral("鹿科动物梅花鹿或马鹿的雄鹿未骨化密生茸毛的幼角。") << Motif::Antler;
    QTest::newRow("glue boiled from antler is a cake")
        << QStringLiteral("鹿科动物马鹿或梅花鹿的角经水煎煮、浓缩制成的固体胶。") << Motif::Block;
    QTest::newRow("musk is the pod, not an antler")
        << QStringLiteral("鹿科动物林麝、马麝或原麝成熟雄体香囊中的干燥分泌物。") << Motif::Musk;
    QTest::newRow("horn") << QStringLiteral("牛科动物赛加羚羊的角。") << Motif::Horn;
    QTest::newRow("gallstone of an ox is no horn") << QStringLiteral("牛科动物牛的干燥胆结石。") << Motif::AnimalLumps;
    QTest::newRow("a plant family named for an ox")
        << QStringLiteral("紫金牛科植物紫金牛的干燥全草。") << Motif::WholePlant;
    QTest::newRow("角 in a fruit's trade name")
        << QStringLiteral("豆科植物皂荚的干燥成熟果实（大皂角）和不育果实（猪牙皂）。") << Motif::Fruit;
    QTest::newRow("shell") << QStringLiteral("鲍科动物杂色鲍、皱纹盘鲍的贝壳。") << Motif::Shell;
    QTest::newRow("cuttlebone") << QStringLiteral("乌贼科动物无针乌贼或金乌贼的干燥内壳。") << Motif::Cuttlebone;
    QTest::newRow("pearl") << QStringLiteral("珍珠贝科动物马氏珍珠贝等双壳类动物受刺激形成的珍珠。") << Motif::Pearl;
    QTest::newRow("carapace") << QStringLiteral("龟科动物乌龟的背甲及腹甲。") << Motif::Carapace;
    QTest::newRow("pangolin scales") << QStringLiteral("鲮鲤科动物穿山甲的鳞甲。") << Motif::Scales;
    QTest::newRow("snake") << QStringLiteral("游蛇科动物乌梢蛇除去内脏的干燥体。") << Motif::Snake;
    QTest::newRow("a herb named for a snake")
        << QStringLiteral("茜草科植物白花蛇舌草的干燥全草。") << Motif::WholePlant;
    QTest::newRow("insect slough has no wings")
        << QStringLiteral("蝉科昆虫黑蚱的若虫羽化时脱落的皮壳。") << Motif::WinglessInsect;
    QTest::newRow("winged insect") << QStringLiteral("芫青科昆虫南方大斑蝥或黄黑小斑蝥的干燥体。")
                                   << Motif::WingedInsect;
    QTest::newRow("silkworm larva") << QStringLiteral(
                                           "蚕蛾科昆虫家蚕4～5龄的幼虫感染（或人工接种）白僵菌而致死的干燥体。")
                                    << Motif::Larva;
    QTest::newRow("droppings of the larva") << QStringLiteral("蚕蛾科昆虫家蚕幼虫的干燥粪便。") << Motif::AnimalLumps;
    QTest::newRow("pupa") << QStringLiteral("蚕蛾科昆虫家蚕的蛹为底物，经接种白僵菌发酵而成的制成品。") << Motif::Pupa;
    QTest::newRow("scorpion") << QStringLiteral("钳蝎科动物东亚钳蝎的干燥体。") << Motif::Scorpion;
    QTest::newRow("centipede") << QStringLiteral("蜈蚣科动物少棘巨蜈蚣的干燥体。") << Motif::Centipede;
    QTest::newRow("earthworm") << QStringLiteral("钜蚓科动物参环毛蚓的干燥体。") << Motif::Worm;
    QTest::newRow("leech") << QStringLiteral("水蛭科动物蚂蟥、水蛭或柳叶蚂蟥的干燥全体。") << Motif::Leech;
    QTest::newRow("gecko") << QStringLiteral("壁虎科动物蛤蚧的干燥体。") << Motif::Lizard;
    QTest::newRow("seahorse") << QStringLiteral("海龙科动物线纹海马的干燥体。") << Motif::Seahorse;
    QTest::newRow("wasp nest") << QStringLiteral("胡蜂科昆虫果马蜂的巢。") << Motif::Nest;
    QTest::newRow("honey") << QStringLiteral("蜜蜂科昆虫中华蜜蜂所酿的蜜。") << Motif::Syrup;
    QTest::newRow("gall made by an aphid on a leaf")
        << QStringLiteral("漆树科植物盐肤木叶上的虫瘿，主要由五倍子蚜寄生而形成。") << Motif::AnimalLumps;
    QTest::newRow("placenta") << QStringLiteral("健康产妇娩出的干燥胎盘。") << Motif::AnimalLumps;
    QTest::newRow("bracket fungus") << QStringLiteral("多孔菌科真菌赤芝或紫芝的干燥子实体。") << Motif::Bracket;
    QTest::newRow("sclerotium") << QStringLiteral("多孔菌科真菌茯苓的干燥菌核。") << Motif::Sclerotium;
    QTest::newRow("puffball") << QStringLiteral("灰包科真菌脱皮马勃的干燥子实体。") << Motif::Puffball;
    QTest::newRow("gilled fungus") << QStringLiteral("白蘑科真菌蜜环菌的子实体。") << Motif::Mushroom;
    QTest::newRow("caterpillar fungus")
        << QStringLiteral("麦角菌科真菌冬虫夏草菌寄生在蝙蝠蛾科昆虫幼虫上的子座与幼虫尸体的干燥复合体。")
        << Motif::Cordyceps;
    QTest::newRow("seaweed") << QStringLiteral("马尾藻科植物海蒿子或羊栖菜的干燥藻体。") << Motif::Alga;
    QTest::newRow("sprouted grain") << QStringLiteral("禾本科植物大麦的成熟果实经发芽干燥的炮制加工品。")
                                    << Motif::Sprout;
    QTest::newRow("charred") << QStringLiteral("棕榈科植物棕榈的干燥叶柄，煅炭后入药。") << Motif::Charcoal;
    QTest::newRow("distilled crystals") << QStringLiteral("樟科植物樟的新鲜枝、叶经提取加工制成的结晶（右旋龙脑）。")
                                        << Motif::Crystal;
    QTest::newRow("ferment cake") << QStringLiteral("面粉与杏仁泥等混合拌匀后，经发酵制成的曲剂。") << Motif::Block;
    QTest::newRow("powder from leaves") << QStringLiteral(
                                               "爵床科植物马蓝的叶或茎叶，经发酵加工制得的干燥粉末、团块或颗粒。")
                                        << Motif::Powder;
    QTest::newRow("pressed juice") << QStringLiteral("姜科植物姜的新鲜根茎捣烂后绞取的汁液。") << Motif::Syrup;
    QTest::newRow("resin out of bark") << QStringLiteral("橄榄科植物乳香树及同属植物树皮部渗出的树脂。")
                                       << Motif::Resin;
    QTest::newRow("resinous wood") << QStringLiteral("瑞香科植物白木香含有树脂的木材。") << Motif::Resin;
    QTest::newRow("no text") << QString() << Motif::WholePlant;
    QTest::newRow("nothing recognised") << QStringLiteral("本品为加工制成的块状物。") << Motif::WholePlant;
}

void TestPlateRenderer::motif()
{
    QFETCH(QString, sourcePart);
    QFETCH(Motif, motif);
    QCOMPARE(motifFor(sourcePart), motif);
}

void TestPlateRenderer::motifByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sourcePart");
    QTest::addColumn<Motif>("motif");

    // The text alone would call these a winged insect, a root and a plain lump.
    QTest::newRow("wingless female") << QStringLiteral("土鳖虫") << QStringLiteral("鳖蠊科昆虫地鳖的雌虫干燥体。")
                                     << Motif::WinglessInsect;
    QTest::newRow("embryo of the seed") << QStringLiteral("莲子心")
                                        << QStringLiteral("睡莲科植物莲的成熟种子中的干燥幼叶及胚根。") << Motif::Seed;
    QTest::newRow("toad skin") << QStringLiteral("蟾皮") << QStringLiteral("蟾蜍科动物中华大蟾蜍的干燥皮。")
                               << Motif::Toad;
    QTest::newRow("any other name follows the text")
        << QStringLiteral("全蝎") << QStringLiteral("钳蝎科动物东亚钳蝎的干燥体。") << Motif::Scorpion;
}

void TestPlateRenderer::motifByName()
{
    QFETCH(QString, name);
    QFETCH(QString, sourcePart);
    QFETCH(Motif, motif);
    QCOMPARE(motifFor(plate(2, name, sourcePart)), motif);
}

void TestPlateRenderer::tallPlatesKeepTheNameInTheShownBand()
{
    // The picture box shows a plate centred in 205 pixels; whatever is outside that band is never seen.
    int tall = 0;
    for (int i = 2; i < 1500; ++i) {
        const HerbPlate record = plate(i, QStringLiteral("冬虫夏草"), QStringLiteral("钳蝎科动物东亚钳蝎的干燥体。"));
        const QSize size = plateSize(record);
        const QRectF caption = captionRect(record);
        const double top = std::max(0.0, (size.height() - 205) / 2.0);
        const QRectF shown(0, top, size.width(), std::min(205, size.height()));
        QVERIFY2(!caption.isEmpty() && shown.contains(caption), qPrintable(QStringLiteral("%1x%2: caption %3..%4")
                                                                               .arg(size.width())
                                                                               .arg(size.height())
                                                                               .arg(caption.top())
                                                                               .arg(caption.bottom())));
        tall += size.height() > 205;
    }
    QVERIFY(tall > 400);
}

void TestPlateRenderer::sizesStayInRange()
{
    const int count = 3000;
    int taller = 0;
    QSize smallest(1000, 1000);
    QSize largest(0, 0);
    for (int i = 1; i <= count; ++i) {
        const QSize size = plateSize(plate(i + 1, QStringLiteral("药%1").arg(i % 577)));
        QVERIFY2(size.width() >= 104 && size.width() <= 220, qPrintable(QStringLiteral("width %1").arg(size.width())));
        QVERIFY2(size.height() >= 71 && size.height() <= 550,
                 qPrintable(QStringLiteral("height %1").arg(size.height())));
        taller += size.height() > 205;
        smallest = smallest.boundedTo(size);
        largest = largest.expandedTo(size);
    }
    // Enough plates overflow the 205-pixel box for its centred cut to matter, and sizes really vary.
    QVERIFY2(taller >= count / 4 && taller <= count * 55 / 100, qPrintable(QString::number(taller)));
    QVERIFY(smallest.width() < 115 && largest.width() > 210);
    QVERIFY(smallest.height() < 90 && largest.height() > 500);
}

void TestPlateRenderer::sizeDependsOnNameAndNumberOnly()
{
    // Fixed values: a size that came from a per-process seed would differ from run to run.
    QCOMPARE(plateSize(plate(2, QStringLiteral("人参"))), QSize(117, 195));
    QCOMPARE(plateSize(plate(575, QStringLiteral("蝉蜕"))), QSize(116, 514));

    const HerbPlate ginseng = plate(2, QStringLiteral("人参"), QStringLiteral("五加科植物人参的干燥根和根茎。"));
    HerbPlate otherText = ginseng;
    otherText.pinyin = QStringLiteral("Ren Shen");
    otherText.sourcePart = QStringLiteral("鹿科动物梅花鹿的幼角。");
    QCOMPARE(plateSize(otherText), plateSize(ginseng));

    QSet<QPair<int, int>> distinct;
    for (int i = 2; i < 100; ++i) {
        const QSize size = plateSize(plate(i, QStringLiteral("人参")));
        distinct.insert({size.width(), size.height()});
    }
    QVERIFY(distinct.size() > 90);
}

void TestPlateRenderer::sameRecordSamePixels()
{
    const HerbPlate record = plate(8, QStringLiteral("黄连"), QStringLiteral("毛茛科植物黄连的干燥根茎。"));
    const QImage first = renderPlate(record);
    const QImage second = renderPlate(record);
    QCOMPARE(first.size(), plateSize(record));
    QCOMPARE(first, second);
}

void TestPlateRenderer::everyMotifDrawsAFigure_data()
{
    QTest::addColumn<QString>("sourcePart");
    QTest::addColumn<int>("shape");
    const QStringList parts = {
        QStringLiteral("豆科植物甘草的干燥根。"),
        QStringLiteral("姜科植物姜的干燥根茎。"),
        QStringLiteral("桑科植物桑的干燥叶。"),
        QStringLiteral("菊科植物菊的干燥头状花序。"),
        QStringLiteral("茄科植物宁夏枸杞的干燥成熟果实。"),
        QStringLiteral("鼠李科植物酸枣的干燥成熟种子。"),
        QStringLiteral("樟科植物肉桂的干燥树皮。"),
        QStringLiteral("樟科植物肉桂的干燥嫩枝。"),
        QStringLiteral("车前科植物车前的干燥全草。"),
        QStringLiteral("硫化物类矿物雄黄族雄黄。"),
        QStringLiteral("龟科动物乌龟的背甲及腹甲。"),
        QStringLiteral("蝰科动物五步蛇的干燥体。"),
        QStringLiteral("橄榄科植物地丁树的干燥树脂。"),
        QStringLiteral("多孔菌科真菌赤芝的干燥子实体。"),
        QStringLiteral("多孔菌科真菌茯苓的干燥菌核。"),
        QStringLiteral("灰包科真菌脱皮马勃的干燥子实体。"),
        QStringLiteral("白蘑科真菌蜜环菌的子实体。"),
        QStringLiteral("麦角菌科真菌冬虫夏草菌寄生在蝙蝠蛾科昆虫幼虫上的子座与幼虫尸体的干燥复合体。"),
        QStringLiteral("钳蝎科动物东亚钳蝎的干燥体。"),
        QStringLiteral("蜈蚣科动物少棘巨蜈蚣的干燥体。"),
        QStringLiteral("钜蚓科动物参环毛蚓的干燥体。"),
        QStringLiteral("水蛭科动物蚂蟥的干燥全体。"),
        QStringLiteral("蚕蛾科昆虫家蚕的幼虫感染白僵菌而致死的干燥体。"),
        QStringLiteral("壁虎科动物蛤蚧的干燥体。"),
        QStringLiteral("海龙科动物线纹海马的干燥体。"),
        QStringLiteral("鹿科动物林麝成熟雄体香囊中的干燥分泌物。"),
        QStringLiteral("牛科动物牛的干燥胆结石。"),
        QStringLiteral("胡蜂科昆虫果马蜂的巢。"),
        QStringLiteral("鲮鲤科动物穿山甲的鳞甲。"),
        QStringLiteral("珍珠贝科动物马氏珍珠贝受刺激形成的珍珠。"),
        QStringLiteral("乌贼科动物无针乌贼的干燥内壳。"),
        QStringLiteral("马尾藻科植物海蒿子的干燥藻体。"),
        QStringLiteral("禾本科植物大麦的成熟果实经发芽干燥的炮制加工品。"),
        QStringLiteral("马科动物驴的干燥皮经煎煮、浓缩制成的固体胶。"),
        QStringLiteral("爵床科植物马蓝的叶经发酵加工制得的干燥粉末。"),
        QStringLiteral("蜜蜂科昆虫中华蜜蜂所酿的蜜。"),
    };
    const char *const shapes[] = {"smallest", "long and flat", "box-sized", "tall and narrow"};
    for (const QString &part : parts) {
        for (int shape = 0; shape < 4; ++shape) {
            QTest::addRow("%s %s", qPrintable(part.left(5)), shapes[shape]) << part << shape;
        }
    }
}

void TestPlateRenderer::everyMotifDrawsAFigure()
{
    QFETCH(QString, sourcePart);
    QFETCH(int, shape);
    const auto wanted = [shape](const QSize &size) {
        switch (shape) {
        case 0:
            return size.width() < 115 && size.height() < 85;
        case 1:
            return size.width() > 200 && size.height() < 85;
        case 2:
            return size.width() > 190 && size.height() > 185 && size.height() <= 205;
        default:
            return size.width() < 115 && size.height() > 500;
        }
    };
    HerbPlate record = plate(1, QStringLiteral("枸杞子"), sourcePart);
    while (!wanted(plateSize(record))) {
        ++record.imageNumber;
    }
    const QImage image = renderPlate(record);
    QCOMPARE(image.size(), plateSize(record));
    QVERIFY(!image.hasAlphaChannel());
    // Where the figure goes, beside the name on flat plates and above it on the others, must not be
    // bare paper: a figure drawn outside its box or clipped away would leave it so.
    const bool flat = image.height() < 120;
    const QRect figure = flat ? QRect(8, 8, image.width() * 2 / 5, image.height() - 16)
                              : QRect(8, 8, image.width() - 16, image.height() * 3 / 5);
    const double share = drawnShare(image, figure);
    QVERIFY2(share > 0.05, qPrintable(QString::number(share)));
}

void TestPlateRenderer::banner()
{
    const QImage image = renderBanner();
    QCOMPARE(image.size(), QSize(619, 97));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QVERIFY(image.hasAlphaChannel());
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            clear += alpha == 0;
            solid += alpha == 255;
        }
    }
    QVERIFY2(clear > 1000, qPrintable(QString::number(clear)));
    QVERIFY2(solid > 2000, qPrintable(QString::number(solid)));
    QCOMPARE(renderBanner(), image);
}

void TestPlateRenderer::icon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
}

void TestPlateRenderer::icon()
{
    QFETCH(int, size);
    const QImage image = renderIcon(size);
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    int covered = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            covered += qAlpha(image.pixel(x, y)) > 128;
        }
    }
    // A mark that fills a good part of the square stays readable in a title bar.
    QVERIFY2(covered > size * size * 2 / 5, qPrintable(QString::number(covered)));
}

void TestPlateRenderer::largePlate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sourcePart");
    QTest::addColumn<int>("imageNumber");

    const QString shell = QStringLiteral("鲍科动物杂色鲍、皱纹盘鲍的贝壳。");
    const QString root = QStringLiteral("五加科植物人参的干燥根和根茎。");
    const QString flower = QStringLiteral("忍冬科植物忍冬的干燥花蕾或带初开的花。");
    QTest::newRow("tall, the name in the shown band") << QStringLiteral("石决明") << shell << 427;
    QTest::newRow("about the box's size") << QStringLiteral("人参") << root << 2;
    int flat = 2;
    while (plateSize(plate(flat, QStringLiteral("金银花"))).height() > 90) {
        ++flat;
    }
    QTest::newRow("flat, the name beside the figure") << QStringLiteral("金银花") << flower << flat;
}

void TestPlateRenderer::largePlate()
{
    QFETCH(QString, name);
    QFETCH(QString, sourcePart);
    QFETCH(int, imageNumber);
    const HerbPlate record = plate(imageNumber, name, sourcePart);
    const QImage small = renderPlate(record);
    const QImage large = renderPlate(record, 2);
    QCOMPARE(large.size(), plateSize(record) * 2);
    QCOMPARE(large.deviceIndependentSize(), QSizeF(plateSize(record)));
    QCOMPARE(renderPlate(record, 2), large);

    // The same plate: brought down to the small size it matches the small plate, while another
    // plate's draws would put other shapes and colours in other places.
    const QImage reduced =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(small.format());
    const double sameDrawing = meanDifference(reduced, small);
    QVERIFY2(sameDrawing < 10, qPrintable(QString::number(sameDrawing)));
    HerbPlate other = record;
    ++other.imageNumber;
    const QImage otherPlate =
        renderPlate(other).scaled(small.size(), Qt::IgnoreAspectRatio).convertToFormat(small.format());
    QVERIFY(meanDifference(otherPlate, small) > 2 * sameDrawing);

    // Drawn at the larger size, not enlarged: its edges and grain stay one pixel wide.
    const QImage enlarged = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(crispness(large) > 1.5 * crispness(enlarged),
             qPrintable(QStringLiteral("%1 against %2").arg(crispness(large)).arg(crispness(enlarged))));
}

QTEST_MAIN(TestPlateRenderer)
#include "tst_platerenderer.moc"
