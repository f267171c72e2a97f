// Which figure a herb's plate shows, and how the plate is laid out: the dispatch over the families
// of motifs in plates/. All variety comes from a hash of the record, never from a clock or a
// per-process seed.
#include "PlateRenderer.h"

#include "plates/Animals.h"
#include "plates/Foliage.h"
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

// Sentence rules see the whole first sentence and decide the kingdom; part rules see only the words
// after the last 的, so a plant called 紫花地丁 or 黄皮树 is not taken for a flower or a bark.
enum class Scope { Sentence, Part };

struct MotifRule
{
    QStringView keyword;
    Motif motif;
    Scope scope;
};

// First match wins, so longer words come before the words they contain (根茎 before 根, 果皮 before 皮).
constexpr std::array MotifRules = {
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
    MotifRule{u"动物", Motif::Animal, Scope::Sentence},
    MotifRule{u"昆虫", Motif::Animal, Scope::Sentence},
    MotifRule{u"树脂", Motif::Resin, Scope::Sentence},

    MotifRule{u"带根全草", Motif::WholePlant, Scope::Part},
    MotifRule{u"全草", Motif::WholePlant, Scope::Part},
    MotifRule{u"地上部分", Motif::WholePlant, Scope::Part},
    MotifRule{u"全株", Motif::WholePlant, Scope::Part},
    MotifRule{u"子实体", Motif::WholePlant, Scope::Part},
    MotifRule{u"根茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"块茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"鳞茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"球茎", Motif::Rhizome, Scope::Part},
    MotifRule{u"菌核", Motif::Rhizome, Scope::Part},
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
    MotifRule{u"汁", Motif::Resin, Scope::Part},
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
    MotifRule{u"炭", Motif::Mineral, Scope::Part},
    MotifRule{u"干燥体", Motif::Animal, Scope::Part},
    MotifRule{u"贝壳", Motif::Animal, Scope::Part},
    MotifRule{u"鳞片", Motif::Animal, Scope::Part},
    MotifRule{u"角", Motif::Animal, Scope::Part},
    MotifRule{u"甲", Motif::Animal, Scope::Part},
    MotifRule{u"虫", Motif::Animal, Scope::Part},
    MotifRule{u"蛇", Motif::Animal, Scope::Part},
    MotifRule{u"胎盘", Motif::Animal, Scope::Part},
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

enum class Specimen { Antler, Horn, Shell, Carapace, Snake, Insect };

QColor animalTone(Specimen specimen, Variation &v)
{
    switch (specimen) {
    case Specimen::Antler:
        return QColor(158, 104, 68);
    case Specimen::Horn:
        return v.chance(0.5) ? QColor(206, 196, 170) : QColor(80, 72, 66);
    case Specimen::Shell:
        return v.chance(0.5) ? QColor(214, 200, 178) : QColor(176, 150, 128);
    case Specimen::Carapace:
        return QColor(126, 106, 74);
    case Specimen::Snake:
        return QColor(120, 104, 70);
    case Specimen::Insect:
        return v.chance(0.5) ? QColor(118, 84, 52) : QColor(70, 58, 48);
    }
    return QColor(150, 120, 90);
}

void drawAnimalFigure(QPainter &p, const QRectF &r, Specimen specimen, Variation &v)
{
    const double line = lineFor(r);
    const QColor colour = animalTone(specimen, v);
    switch (specimen) {
    case Specimen::Antler:
        drawAntler(p, r, colour, line, v);
        break;
    case Specimen::Horn:
        drawHorn(p, r, colour, line, v);
        break;
    case Specimen::Shell:
        drawShell(p, r, colour, line, v);
        break;
    case Specimen::Carapace:
        drawCarapace(p, r, colour, line, v);
        break;
    case Specimen::Snake:
        drawSnake(p, r, colour, line, v);
        break;
    case Specimen::Insect:
        drawInsect(p, r, colour, line, v);
        break;
    }
}
Specimen specimenFor(const QString &sourcePart, Variation &v)
{
    const QStringView part = partPhrase(firstSentence(sourcePart));
    if (part.contains(u"茸") || (part.contains(u"角") && sourcePart.contains(u"鹿"))) {
        return Specimen::Antler;
    }
    if (part.contains(u"角")) {
        return Specimen::Horn;
    }
    if (sourcePart.contains(u"昆虫") || part.contains(u"虫")) {
        return Specimen::Insect;
    }
    if (part.contains(u"壳") || part.contains(u"珍珠") || part.contains(u"鳞片")) {
        return Specimen::Shell;
    }
    if (part.contains(u"甲")) {
        return Specimen::Carapace;
    }
    if (sourcePart.contains(u"蛇")) {
        return Specimen::Snake;
    }
    if (part.contains(u"干燥体") || part.contains(u"蜕")) {
        return Specimen::Insect;
    }
    constexpr std::array fallback = {Specimen::Shell, Specimen::Insect, Specimen::Horn};
    return v.pick(fallback);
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

// The main figure first, then details in the order they are worth the room.
std::vector<FigureFn> figuresFor(Motif motif, const HerbPlate &plate, const Tones &tones, Variation &v)
{
    const auto with = [tones](void (*draw)(QPainter &, const QRectF &, const Tones &, Variation &)) -> FigureFn {
        return [tones, draw](QPainter &p, const QRectF &r, Variation &rv) { draw(p, r, tones, rv); };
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
    case Motif::Resin:
        return {with(drawResinFigure), with(drawTears), with(drawSingleLeaf)};
    case Motif::Mineral: {
        const QColor colour = mineralTone(plate.sourcePart, v);
        const bool massive = v.chance(0.4);
        const FigureFn mineral = [colour, massive](QPainter &p, const QRectF &r, Variation &rv) {
            drawMineralFigure(p, r, colour, massive, rv);
        };
        const FigureFn fragments = [colour](QPainter &p, const QRectF &r, Variation &rv) {
            drawMineralFigure(p, r, colour, true, rv);
        };
        return {mineral, fragments, fragments};
    }
    case Motif::Animal: {
        const Specimen specimen = specimenFor(plate.sourcePart, v);
        const FigureFn animal = [specimen](QPainter &p, const QRectF &r, Variation &rv) {
            drawAnimalFigure(p, r, specimen, rv);
        };
        if (specimen == Specimen::Antler || specimen == Specimen::Horn) {
            Tones horn = tones;
            horn.body = animalTone(specimen, v);
            horn.inner = QColor(226, 204, 170);
            const FigureFn slices = [horn](QPainter &p, const QRectF &r, Variation &rv) { drawSlices(p, r, horn, rv); };
            return {animal, slices, animal};
        }
        return {animal, animal, animal};
    }
    }
    return {with(drawWholePlantFigure)};
}

// Splits the figure area. The picture box shows only the middle of a tall plate, so there the main
// figure sits on the plate's centre line with details above and below; wide areas go side by side.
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

} // namespace

Motif motifFor(const QString &sourcePart)
{
    const QStringView sentence = firstSentence(sourcePart);
    const QStringView part = partPhrase(sentence);
    for (const MotifRule &rule : MotifRules) {
        if ((rule.scope == Scope::Sentence ? sentence : part).contains(rule.keyword)) {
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

QSize plateSize(const HerbPlate &plate)
{
    Variation v(plateSeed(plate) ^ SizeSalt);
    const int width = 104 + v.below(117);
    // Two in five are taller than the picture box; the short ones lean towards filling it.
    const bool tall = v.chance(0.4);
    const int height = tall ? 206 + v.below(345) : 71 + static_cast<int>(134 * std::sqrt(v.unit()));
    return {width, height};
}

QImage renderPlate(const HerbPlate &plate)
{
    const QSize size = plateSize(plate);
    QImage image(size, QImage::Format_RGB32);
    Variation v(plateSeed(plate) ^ DrawSalt);
    paintPaper(image, v);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawFrame(p, size);
    const Caption caption = layoutCaption(plate, size);
    const Motif motif = motifFor(plate.sourcePart);
    const Tones tones = tonesFor(motif, v);
    const std::vector<FigureFn> figures = figuresFor(motif, plate, tones, v);
    const std::vector<QRectF> panels = panelsFor(caption.figure.adjusted(2, 2, -2, -2), size.height() / 2.0);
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
