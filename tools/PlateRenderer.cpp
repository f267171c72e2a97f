// Which figure a herb's plate shows, and how the plate is laid out: the dispatch over the families of
// motifs in plates/. All variety comes from a hash of the record, never from a clock or a per-process
// seed.
#include "PlateRenderer.h"

#include "plates/Animals.h"
#include "plates/Foliage.h"
#include "plates/Fungi.h"
#include "plates/MineralsAndShells.h"
#include "plates/PlantFigures.h"
#include "plates/PlateCanvas.h"
#include "plates/ProcessedDrugs.h"

#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace qorvanel::tools {

using namespace plates;

namespace {

// Name rules name the herb itself, for the few texts that do not say what the drug looks like.
// Sentence rules see the whole first sentence of the 药部 text; part rules see only the words after
// its last 的, so a plant called 紫花地丁 or 黄皮树 is not taken for a flower or a bark.
enum class Scope { Name, Sentence, Part };

struct MotifRule
{
    QStringView keyword;
    Motif motif;
    Scope scope;
};

// First match wins, so longer words come before the words they contain (根茎 before 根, 果皮 before 皮),
// and what the drug is (a fungus, a mineral, a made product, an animal) before the part it is made of.
constexpr std::array MotifRules = {
    MotifRule{u"土鳖虫", Motif::WinglessInsect, Scope::Name}, // a wingless female, though "雌虫干燥体"
    MotifRule{u"蟾皮", Motif::Toad, Scope::Name},
    MotifRule{u"熊胆粉", Motif::Powder, Scope::Name},
    MotifRule{u"人工牛黄", Motif::Powder, Scope::Name},
    MotifRule{u"体外培育牛黄", Motif::AnimalLumps, Scope::Name},
    MotifRule{u"海浮石", Motif::Mineral, Scope::Name}, // a porous stone, whether coral or pumice
    MotifRule{u"胆南星", Motif::Block, Scope::Name},
    MotifRule{u"莲子心", Motif::Seed, Scope::Name}, // the embryo taken out of the seed

    MotifRule{u"复合体", Motif::Cordyceps, Scope::Sentence},
    MotifRule{u"菌核", Motif::Sclerotium, Scope::Sentence},
    MotifRule{u"灰包科", Motif::Puffball, Scope::Sentence},
    MotifRule{u"多孔菌科", Motif::Bracket, Scope::Sentence},
    MotifRule{u"真菌", Motif::Mushroom, Scope::Sentence},
    MotifRule{u"藻", Motif::Alga, Scope::Sentence},
    MotifRule{u"虫瘿", Motif::AnimalLumps, Scope::Sentence},

    MotifRule{u"矿物", Motif::Mineral, Scope::Sentence},
    MotifRule{u"化石", Motif::Mineral, Scope::Sentence},
    MotifRule{u"矿石", Motif::Mineral, Scope::Sentence},
    MotifRule{u"硫化物", Motif::Mineral, Scope::Sentence},
    MotifRule{u"碳酸", Motif::Mineral, Scope::Sentence},
    MotifRule{u"硫酸", Motif::Mineral, Scope::Sentence},
    MotifRule{u"氧化", Motif::Mineral, Scope::Sentence},
    MotifRule{u"氯化", Motif::Mineral, Scope::Sentence},
    MotifRule{u"硅酸", Motif::Mineral, Scope::Sentence},
    MotifRule{u"水银", Motif::Mineral, Scope::Sentence},

    MotifRule{u"发芽", Motif::Sprout, Scope::Sentence},
    MotifRule{u"炭", Motif::Charcoal, Scope::Sentence},
    MotifRule{u"固体胶", Motif::Block, Scope::Sentence},
    MotifRule{u"曲剂", Motif::Block, Scope::Sentence},
    MotifRule{u"煎膏", Motif::Block, Scope::Sentence},
    MotifRule{u"结晶", Motif::Crystal, Scope::Sentence},
    MotifRule{u"粉末", Motif::Powder, Scope::Sentence},
    MotifRule{u"制霜", Motif::Powder, Scope::Sentence},
    MotifRule{u"浓缩干燥物", Motif::Resin, Scope::Sentence},
    MotifRule{u"汁", Motif::Syrup, Scope::Sentence},
    MotifRule{u"糖", Motif::Syrup, Scope::Sentence},
    MotifRule{u"酿", Motif::Syrup, Scope::Sentence},

    MotifRule{u"香囊", Motif::Musk, Scope::Sentence},
    MotifRule{u"蝎", Motif::Scorpion, Scope::Sentence},
    MotifRule{u"蜈蚣", Motif::Centipede, Scope::Sentence},
    MotifRule{u"蚓", Motif::Worm, Scope::Sentence},
    MotifRule{u"蛭", Motif::Leech, Scope::Sentence},
    MotifRule{u"壁虎", Motif::Lizard, Scope::Sentence},
    MotifRule{u"海龙科", Motif::Seahorse, Scope::Sentence},
    MotifRule{u"蛇科", Motif::Snake, Scope::Sentence},
    MotifRule{u"蝰科", Motif::Snake, Scope::Sentence},
    MotifRule{u"若虫", Motif::WinglessInsect, Scope::Sentence},
    MotifRule{u"粪便", Motif::AnimalLumps, Scope::Sentence},
    MotifRule{u"卵鞘", Motif::AnimalLumps, Scope::Sentence},
    MotifRule{u"蛹", Motif::Pupa, Scope::Sentence},
    MotifRule{u"幼虫", Motif::Larva, Scope::Sentence},
    MotifRule{u"鹿科", Motif::Antler, Scope::Sentence},
    MotifRule{u"结石", Motif::AnimalLumps, Scope::Sentence},
    MotifRule{u"牛科动物", Motif::Horn, Scope::Sentence},
    MotifRule{u"巢", Motif::Nest, Scope::Part},
    MotifRule{u"内壳", Motif::Cuttlebone, Scope::Part},
    MotifRule{u"珍珠", Motif::Pearl, Scope::Part},
    MotifRule{u"贝壳", Motif::Shell, Scope::Part},
    MotifRule{u"鳞甲", Motif::Scales, Scope::Part},
    MotifRule{u"甲", Motif::Carapace, Scope::Part},
    MotifRule{u"昆虫", Motif::WingedInsect, Scope::Sentence},
    MotifRule{u"动物", Motif::AnimalLumps, Scope::Sentence},
    MotifRule{u"胎盘", Motif::AnimalLumps, Scope::Sentence},
    MotifRule{u"树脂", Motif::Resin, Scope::Sentence},

    MotifRule{u"带根全草", Motif::WholePlant, Scope::Part},
    MotifRule{u"全草", Motif::WholePlant, Scope::Part},
    MotifRule{u"地上部分", Motif::WholePlant, Scope::Part},
    MotifRule{u"全株", Motif::WholePlant, Scope::Part},
    MotifRule{u"根茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"块茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"鳞茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"球茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"鳞叶", Motif::Rhizome, Scope::Part},
    MotifRule{u"根皮", Motif::Bark, Scope::Part},
    MotifRule{u"树皮", Motif::Bark, Scope::Part},
    MotifRule{u"干皮", Motif::Bark, Scope::Part},
    MotifRule{u"枝皮", Motif::Bark, Scope::Part},
    MotifRule{u"茎皮", Motif::Bark, Scope::Part},
    MotifRule{u"假种皮", Motif::Fruit, Scope::Part},
    MotifRule{u"果皮", Motif::Fruit, Scope::Part},
    MotifRule{u"果壳", Motif::Fruit, Scope::Part},
    MotifRule{u"果穗", Motif::Fruit, Scope::Part},
    MotifRule{u"果实", Motif::Fruit, Scope::Part},
    MotifRule{u"幼果", Motif::Fruit, Scope::Part},
    MotifRule{u"宿萼", Motif::Fruit, Scope::Part},
    MotifRule{u"种子", Motif::Seed, Scope::Part},
    MotifRule{u"种仁", Motif::Seed, Scope::Part},
    MotifRule{u"种皮", Motif::Seed, Scope::Part},
    MotifRule{u"孢子", Motif::Seed, Scope::Part},
    MotifRule{u"仁", Motif::Seed, Scope::Part},
    MotifRule{u"果", Motif::Fruit, Scope::Part},
    MotifRule{u"根", Motif::Root, Scope::Part},
    MotifRule{u"花蕾", Motif::Flower, Scope::Part},
    MotifRule{u"花粉", Motif::Flower, Scope::Part},
    MotifRule{u"柱头", Motif::Flower, Scope::Part},
    MotifRule{u"雄蕊", Motif::Flower, Scope::Part},
    MotifRule{u"花", Motif::Flower, Scope::Part},
    MotifRule{u"胶", Motif::Resin, Scope::Part},
    MotifRule{u"油", Motif::Resin, Scope::Part},
    MotifRule{u"膏", Motif::Resin, Scope::Part},
    MotifRule{u"分泌", Motif::Resin, Scope::Part},
    MotifRule{u"叶", Motif::Leaf, Scope::Part},
    MotifRule{u"茎", Motif::Stem, Scope::Part},
    MotifRule{u"枝", Motif::Stem, Scope::Part},
    MotifRule{u"藤", Motif::Stem, Scope::Part},
    MotifRule{u"心材", Motif::Stem, Scope::Part},
    MotifRule{u"木材", Motif::Stem, Scope::Part},
    MotifRule{u"刺", Motif::Stem, Scope::Part},
    MotifRule{u"皮", Motif::Bark, Scope::Part},
    MotifRule{u"朱砂", Motif::Mineral, Scope::Part},
    MotifRule{u"辰砂", Motif::Mineral, Scope::Part},
    MotifRule{u"雄黄", Motif::Mineral, Scope::Part},
    MotifRule{u"芒硝", Motif::Mineral, Scope::Part},
    MotifRule{u"石", Motif::Mineral, Scope::Part},
    MotifRule{u"土", Motif::Mineral, Scope::Part},
};

QStringView firstSentence(QStringView text)
{
    text = text.trimmed();
    qsizetype end = text.size();
    for (const QChar stop : {QChar(u'。'), QChar(u'；'), QChar(u';')}) {
        if (const qsizetype at = text.indexOf(stop); at >= 0) {
            end = std::min(end, at);
        }
    }
    return text.left(end);
}

// "……植物黄连的干燥根茎，分别习称……" -> "干燥根茎".
QStringView partPhrase(QStringView sentence)
{
    QStringView clause = sentence;
    for (const QChar stop : {QChar(u'，'), QChar(u',')}) {
        if (const qsizetype at = clause.indexOf(stop); at >= 0) {
            clause = clause.left(at);
        }
    }
    const qsizetype of = clause.lastIndexOf(u'的');
    return of >= 0 ? clause.mid(of + 1) : clause;
}

std::uint64_t plateSeed(const HerbPlate &plate)
{
    QByteArray key = plate.name.toUtf8();
    key += '#';
    key += QByteArray::number(plate.imageNumber);
    return fnv1a(key);
}
constexpr std::uint64_t SizeSalt = 0x51A7E5A11ULL;
constexpr std::uint64_t DrawSalt = 0xD2A3F19C7ULL;

// The colour of an animal figure. The draws from `v` are part of each plate's fixed sequence.
QColor animalTone(Motif motif, Variation &v)
{
    switch (motif) {
    case Motif::Antler:
        return QColor(158, 104, 68);
    case Motif::Horn:
        return v.chance(0.5) ? QColor(206, 196, 170) : QColor(80, 72, 66);
    case Motif::Shell:
        return v.chance(0.5) ? QColor(214, 200, 178) : QColor(176, 150, 128);
    case Motif::Carapace:
        return QColor(126, 106, 74);
    case Motif::Snake:
        return QColor(120, 104, 70);
    case Motif::WingedInsect:
    case Motif::WinglessInsect:
        return v.chance(0.5) ? QColor(118, 84, 52) : QColor(70, 58, 48);
    case Motif::Scales:
        return QColor(138, 112, 78);
    case Motif::Larva:
    case Motif::Pupa:
        return QColor(206, 200, 184);
    case Motif::Scorpion:
        return QColor(160, 120, 64);
    case Motif::Centipede:
        return QColor(52, 60, 46);
    case Motif::Worm:
        return QColor(150, 112, 84);
    case Motif::Leech:
        return QColor(86, 70, 50);
    case Motif::Lizard:
        return QColor(128, 124, 112);
    case Motif::Toad:
        return QColor(112, 96, 70);
    case Motif::Seahorse:
        return QColor(184, 156, 104);
    case Motif::Musk:
        return QColor(128, 96, 70);
    case Motif::Nest:
        return QColor(170, 156, 128);
    case Motif::Pearl:
        return QColor(236, 228, 222);
    case Motif::Cuttlebone:
        return QColor(240, 236, 224);
    default:
        return QColor(150, 110, 80);
    }
}

// Made drugs and animal products come in the colours the name tells.
QColor productTone(const HerbPlate &plate, Motif motif)
{
    struct Hint
    {
        QStringView name;
        QColor colour;
    };
    static const std::array hints = {
        Hint{u"牛黄", QColor(198, 138, 58)},    Hint{u"五灵脂", QColor(84, 64, 48)},
        Hint{u"蚕沙", QColor(62, 60, 52)},      Hint{u"鸡内金", QColor(214, 182, 108)},
        Hint{u"紫河车", QColor(150, 96, 82)},   Hint{u"哈蟆油", QColor(236, 222, 190)},
        Hint{u"海狗肾", QColor(128, 90, 64)},   Hint{u"蟾酥", QColor(112, 74, 48)},
        Hint{u"桑螵蛸", QColor(176, 140, 96)},  Hint{u"五倍子", QColor(168, 148, 118)},
        Hint{u"刺猬皮", QColor(150, 136, 116)}, Hint{u"阿胶", QColor(56, 42, 34)},
        Hint{u"鹿角胶", QColor(178, 122, 56)},  Hint{u"神曲", QColor(212, 188, 138)},
        Hint{u"胆南星", QColor(98, 72, 48)},    Hint{u"儿茶", QColor(92, 54, 38)},
        Hint{u"青黛", QColor(58, 72, 132)},     Hint{u"熊胆粉", QColor(196, 150, 70)},
        Hint{u"巴豆霜", QColor(232, 214, 170)}, Hint{u"蜂蜜", QColor(214, 150, 50)},
        Hint{u"饴糖", QColor(190, 128, 58)},    Hint{u"姜汁", QColor(232, 206, 120)},
        Hint{u"竹沥", QColor(212, 212, 150)},
    };
    for (const Hint &hint : hints) {
        if (plate.name.contains(hint.name)) {
            return hint.colour;
        }
    }
    switch (motif) {
    case Motif::Crystal:
        return QColor(236, 234, 228);
    case Motif::Charcoal:
        return QColor(64, 58, 54);
    case Motif::Block:
        return QColor(120, 80, 50);
    case Motif::Powder:
        return QColor(204, 182, 140);
    case Motif::Syrup:
        return QColor(200, 150, 70);
    case Motif::Bracket:
        return QColor(128, 44, 30);
    case Motif::Sclerotium:
        return plate.name.contains(u"猪苓") ? QColor(58, 48, 42) : QColor(104, 76, 54);
    case Motif::Puffball:
        return QColor(178, 146, 104);
    case Motif::Mushroom:
        return QColor(202, 150, 74);
    case Motif::Cordyceps:
        return QColor(204, 164, 92);
    default:
        return QColor(150, 110, 80);
    }
}

Tones tonesFor(Motif motif, Variation &v)
{
    Tones tones;
    tones.leaf = v.pick(LeafGreens);
    tones.accent = v.pick(FlowerTones);
    tones.body = v.pick(RootTones);
    tones.inner = mix(tones.body, QColor(246, 236, 210), 0.6);
    switch (motif) {
    case Motif::Fruit:
        tones.accent = v.pick(FruitTones);
        tones.body = QColor(120, 90, 60);
        break;
    case Motif::Seed:
        tones.body = v.pick(SeedTones);
        tones.accent = v.pick(FruitTones);
        break;
    case Motif::Bark:
        tones.body = v.pick(BarkOuter);
        tones.inner = v.pick(BarkInner);
        break;
    case Motif::Stem:
        tones.body = v.pick(StemTones);
        tones.inner = mix(tones.body, QColor(240, 230, 200), 0.65);
        break;
    case Motif::Sprout:
        tones.body = QColor(214, 184, 118);
        break;
    case Motif::Resin:
        tones.accent = v.pick(ResinTones);
        tones.inner = QColor(214, 186, 140);
        break;
    default:
        break;
    }
    return tones;
}

using FigureFn = std::function<void(QPainter &, const QRectF &, Variation &)>;
using ColouredFn = void (*)(QPainter &, const QRectF &, const QColor &, double, Variation &);

// The same figure in every panel, in one colour fixed when the plate is laid out.
std::vector<FigureFn> repeated(ColouredFn draw, const QColor &colour)
{
    const FigureFn figure = [draw, colour](QPainter &p, const QRectF &r, Variation &rv) {
        draw(p, r, colour, lineFor(r), rv);
    };
    return {figure, figure, figure};
}

// An animal figure that takes its colour as it is drawn, so each panel's draws follow on from the last.
std::vector<FigureFn>
animalFigures(Motif motif,
              const std::function<void(QPainter &, const QRectF &, const QColor &, double, Variation &)> &draw)
{
    const FigureFn figure = [motif, draw](QPainter &p, const QRectF &r, Variation &rv) {
        const QColor colour = animalTone(motif, rv);
        draw(p, r, colour, lineFor(r), rv);
    };
    return {figure, figure, figure};
}

// The main figure first, then details in the order they are worth the room.
std::vector<FigureFn> figuresFor(Motif motif, const HerbPlate &plate, const Tones &tones, Variation &v)
{
    const auto with = [tones](void (*draw)(QPainter &, const QRectF &, const Tones &, Variation &)) -> FigureFn {
        return [tones, draw](QPainter &p, const QRectF &r, Variation &rv) { draw(p, r, tones, rv); };
    };
    const auto flagged = [](void (*draw)(QPainter &, const QRectF &, const QColor &, double, bool, Variation &),
                            bool flag) {
        return [draw, flag](QPainter &p, const QRectF &r, const QColor &c, double line, Variation &rv) {
            draw(p, r, c, line, flag, rv);
        };
    };
    switch (motif) {
    case Motif::Root:
        return {with(drawRootFigure), with(drawSlices), with(drawSingleLeaf)};
    case Motif::Rhizome:
        return {with(drawRhizomeFigure), with(drawSlices), with(drawSingleLeaf)};
    case Motif::Leaf:
        return {with(drawLeafFigure), with(drawSingleLeaf), with(drawSingleBloom)};
    case Motif::Flower:
        return {with(drawFlowerFigure), with(drawSingleBloom), with(drawSingleLeaf)};
    case Motif::Fruit:
        return {with(drawFruitFigure), with(drawFruitSection), with(drawSingleLeaf)};
    case Motif::Seed:
        return {with(drawSeedFigure), with(drawPod), with(drawFruitSection)};
    case Motif::Bark:
        return {with(drawBarkFigure), with(drawSlices), with(drawSingleLeaf)};
    case Motif::Stem:
        return {with(drawStemFigure), with(drawSlices), with(drawSingleLeaf)};
    case Motif::WholePlant:
        return {with(drawWholePlantFigure), with(drawSingleBloom), with(drawSingleLeaf)};
    case Motif::Alga:
        return {with(drawAlgaFigure)};
    case Motif::Sprout:
        return {with(drawSproutFigure)};
    case Motif::Resin:
        return {with(drawResinFigure), with(drawTears), with(drawSingleLeaf)};
    case Motif::Bracket:
        return repeated(drawBracket, productTone(plate, motif));
    case Motif::Sclerotium:
        return repeated(drawSclerotium, productTone(plate, motif));
    case Motif::Puffball:
        return repeated(drawPuffball, productTone(plate, motif));
    case Motif::Mushroom:
        return repeated(drawMushroom, productTone(plate, motif));
    case Motif::Cordyceps:
        return repeated(drawCordyceps, productTone(plate, motif));
    case Motif::Mineral:
    case Motif::Crystal:
    case Motif::Charcoal: {
        const QColor colour =
            motif == Motif::Mineral ? mineralTone(plate.name, plate.sourcePart, v) : productTone(plate, motif);
        // Fossil bones and amber lie in lumps, never in crystals.
        const bool massive = v.chance(0.4) || plate.sourcePart.contains(u"化石");
        const FigureFn mineral = [colour, massive](QPainter &p, const QRectF &r, Variation &rv) {
            drawMineralFigure(p, r, colour, massive, rv);
        };
        const FigureFn fragments = [colour](QPainter &p, const QRectF &r, Variation &rv) {
            drawMineralFigure(p, r, colour, true, rv);
        };
        return {mineral, fragments, fragments};
    }
    case Motif::Block:
        return repeated(drawBlocks, productTone(plate, motif));
    case Motif::Powder:
        return repeated(drawPowder, productTone(plate, motif));
    case Motif::Syrup:
        return repeated(drawSyrup, productTone(plate, motif));
    case Motif::AnimalLumps:
        return repeated(drawAnimalLumps, productTone(plate, motif));
    case Motif::Antler:
    case Motif::Horn: {
        Tones horn = tones;
        horn.body = animalTone(motif, v);
        horn.inner = QColor(226, 204, 170);
        const FigureFn slices = [horn](QPainter &p, const QRectF &r, Variation &rv) { drawSlices(p, r, horn, rv); };
        const FigureFn animal = animalFigures(motif, motif == Motif::Antler ? drawAntler : drawHorn).front();
        return {animal, slices, animal};
    }
    case Motif::Shell:
        return animalFigures(motif, drawShell);
    case Motif::Carapace:
        return animalFigures(motif, drawCarapace);
    case Motif::Snake:
        return animalFigures(motif, drawSnake);
    case Motif::WingedInsect:
    case Motif::WinglessInsect:
        return animalFigures(motif, flagged(drawInsect, motif == Motif::WingedInsect));
    case Motif::Larva:
    case Motif::Pupa:
        return animalFigures(motif, flagged(drawLarva, motif == Motif::Pupa));
    case Motif::Worm:
    case Motif::Leech:
        return animalFigures(motif, flagged(drawWorm, motif == Motif::Leech));
    case Motif::Lizard:
    case Motif::Toad:
        return animalFigures(motif, flagged(drawLizard, motif == Motif::Lizard));
    case Motif::Scales:
        return animalFigures(motif, drawScales);
    case Motif::Scorpion:
        return animalFigures(motif, drawScorpion);
    case Motif::Centipede:
        return animalFigures(motif, drawCentipede);
    case Motif::Seahorse:
        return animalFigures(motif, drawSeahorse);
    case Motif::Musk:
        return animalFigures(motif, drawMusk);
    case Motif::Nest:
        return animalFigures(motif, drawComb);
    case Motif::Pearl:
        return animalFigures(motif, drawPearls);
    case Motif::Cuttlebone:
        return animalFigures(motif, drawCuttlebone);
    }
    return {with(drawWholePlantFigure)};
}

// Splits the figure area of a plate the picture box shows whole: a narrow area keeps the main figure
// on the centre line with details above and below; wide areas go side by side.
std::vector<QRectF> panelsFor(const QRectF &area, double centreY)
{
    const double ratio = area.height() / area.width();
    const double gap = 4;
    if (ratio > 1.6) {
        const double main = std::max(area.height() * 0.5, std::min(190.0, area.height() * 0.75));
        double top = std::clamp(centreY - main / 2, area.top(), area.bottom() - main);
        double bottom = top + main;
        const double smallest = std::max(30.0, area.width() * 0.3);
        const bool above = top - gap - area.top() >= smallest;
        const bool below = area.bottom() - bottom - gap >= smallest;
        top = above ? top : area.top();
        bottom = below ? bottom : area.bottom();
        std::vector<QRectF> panels{QRectF(area.left(), top, area.width(), bottom - top)};
        if (above) {
            panels.emplace_back(area.left(), area.top(), area.width(), top - gap - area.top());
        }
        if (below) {
            panels.emplace_back(area.left(), bottom + gap, area.width(), area.bottom() - bottom - gap);
        }
        return panels;
    }
    if (ratio < 0.6) {
        const double main = area.width() * 0.58;
        return {QRectF(area.left(), area.top(), main, area.height()),
                QRectF(area.left() + main + gap, area.top(), area.width() - main - gap, area.height())};
    }
    return {area};
}

// A tall plate: the main figure in the shown band, details in the room above and below it when there
// is enough of it.
std::vector<QRectF> tallPanels(const Caption &caption)
{
    std::vector<QRectF> panels{caption.figure.adjusted(2, 2, -2, -2)};
    const double smallest = std::max(30.0, caption.figure.width() * 0.3);
    for (const QRectF &room : {caption.above, caption.below}) {
        if (room.height() >= smallest) {
            panels.push_back(room.adjusted(2, 2, -2, -2));
        }
    }
    return panels;
}

} // namespace

Motif motifFor(const QString &sourcePart)
{
    const QStringView sentence = firstSentence(sourcePart);
    const QStringView part = partPhrase(sentence);
    for (const MotifRule &rule : MotifRules) {
        if ((rule.scope == Scope::Sentence && sentence.contains(rule.keyword)) ||
            (rule.scope == Scope::Part && part.contains(rule.keyword))) {
            return rule.motif;
        }
    }
    // Some parts are named before the last 的 ("果皮内层的筋络"): look again at the whole sentence.
    for (const MotifRule &rule : MotifRules) {
        if (rule.scope == Scope::Part && sentence.contains(rule.keyword)) {
            return rule.motif;
        }
    }
    return Motif::WholePlant;
}

Motif motifFor(const HerbPlate &plate)
{
    for (const MotifRule &rule : MotifRules) {
        if (rule.scope == Scope::Name && plate.name == rule.keyword) {
            return rule.motif;
        }
    }
    return motifFor(plate.sourcePart);
}

QSize plateSize(const HerbPlate &plate)
{
    Variation v(plateSeed(plate) ^ SizeSalt);
    const int width = 104 + v.below(117);
    // Two in five are taller than the picture box; the short ones lean towards filling it.
    const bool tall = v.chance(0.4);
    const int height = tall ? 206 + v.below(345) : 71 + static_cast<int>(134 * std::sqrt(v.unit()));
    return {width, height};
}

QRectF captionRect(const HerbPlate &plate)
{
    const Caption caption = layoutCaption(plate, plateSize(plate));
    return caption.pinyinSize > 0 && caption.columns == 0 ? caption.nameBox.united(caption.pinyinBox) : caption.nameBox;
}

QImage renderPlate(const HerbPlate &plate, int scale)
{
    const QSize size = plateSize(plate);
    QImage image(size * scale, QImage::Format_RGB32);
    // Every painter on the image then draws in plate pixels, so the larger plate is drawn, not enlarged.
    image.setDevicePixelRatio(scale);
    Variation v(plateSeed(plate) ^ DrawSalt);
    paintPaper(image, v);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawFrame(p, size);
    const Caption caption = layoutCaption(plate, size);
    const Motif motif = motifFor(plate);
    const Tones tones = tonesFor(motif, v);
    const std::vector<FigureFn> figures = figuresFor(motif, plate, tones, v);
    const std::vector<QRectF> panels = caption.above.isNull()
                                           ? panelsFor(caption.figure.adjusted(2, 2, -2, -2), size.height() / 2.0)
                                           : tallPanels(caption);
    p.save();
    p.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(6.5, 6.5, -6.5, -6.5));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        figures[std::min(i, figures.size() - 1)](p, panels[i], v);
    }
    p.restore();
    drawCaption(p, plate, caption);
    p.end();
    return image;
}

} // namespace qorvanel::tools
