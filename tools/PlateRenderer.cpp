// Procedural botanical plates: aged paper, a double rule, figures of the medicinal part and the herb's
// name. All variety comes from a hash of the record, never from a clock or a per-process seed.
#include "PlateRenderer.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace qorvanel::tools {

namespace {

using std::numbers::pi;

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

std::uint64_t fnv1a(QByteArrayView bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::uint64_t plateSeed(const HerbPlate &plate)
{
    QByteArray key = plate.name.toUtf8();
    key += '#';
    key += QByteArray::number(plate.imageNumber);
    return fnv1a(key);
}

// splitmix64: a fixed sequence per seed, the same on every machine.
class Variation
{
public:
    explicit Variation(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
    bool chance(double probability) { return unit() < probability; }
    double sign() { return chance(0.5) ? 1.0 : -1.0; }

    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &choices)
    {
        return choices[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t m_state;
};

constexpr std::uint64_t SizeSalt = 0x51A7E5A11ULL;
constexpr std::uint64_t DrawSalt = 0xD2A3F19C7ULL;

constexpr QColor Ink(62, 45, 30);
constexpr QColor CaptionInk(44, 31, 21);
constexpr QColor PinyinInk(98, 76, 54);
constexpr QColor Vermilion(176, 52, 38);

constexpr std::array LeafGreens = {QColor(112, 136, 84), QColor(128, 134, 76), QColor(92, 122, 98),
                                   QColor(146, 148, 86), QColor(84, 110, 72),  QColor(118, 128, 96)};
constexpr std::array RootTones = {QColor(196, 156, 98), QColor(214, 188, 142), QColor(158, 92, 62),
                                  QColor(204, 168, 82), QColor(150, 124, 96),  QColor(186, 128, 80)};
constexpr std::array FlowerTones = {QColor(196, 112, 112), QColor(150, 110, 162), QColor(218, 172, 72),
                                    QColor(238, 226, 194), QColor(172, 64, 62),   QColor(172, 152, 204),
                                    QColor(222, 134, 66),  QColor(206, 150, 168)};
constexpr std::array FruitTones = {QColor(200, 82, 56),  QColor(224, 142, 58), QColor(152, 42, 52),
                                   QColor(84, 52, 82),   QColor(220, 186, 72), QColor(136, 158, 82),
                                   QColor(152, 102, 62), QColor(190, 60, 50)};
constexpr std::array SeedTones = {QColor(122, 82, 46), QColor(58, 48, 42),   QColor(192, 152, 102),
                                  QColor(152, 72, 52), QColor(122, 112, 72), QColor(224, 208, 168)};
constexpr std::array BarkOuter = {QColor(130, 110, 90), QColor(120, 86, 60), QColor(140, 134, 118),
                                  QColor(140, 82, 56)};
constexpr std::array BarkInner = {QColor(192, 132, 92), QColor(202, 162, 112), QColor(172, 102, 72),
                                  QColor(212, 180, 140)};
constexpr std::array StemTones = {QColor(122, 142, 82), QColor(182, 152, 92), QColor(132, 96, 66), QColor(122, 82, 82),
                                  QColor(160, 160, 100)};
constexpr std::array ResinTones = {QColor(206, 142, 46), QColor(142, 56, 36), QColor(226, 196, 122),
                                   QColor(172, 92, 42), QColor(196, 170, 110)};
constexpr std::array MineralTones = {QColor(178, 58, 48),   QColor(206, 118, 52),  QColor(226, 222, 212),
                                     QColor(86, 86, 92),    QColor(150, 70, 52),   QColor(196, 168, 92),
                                     QColor(170, 186, 196), QColor(120, 168, 130), QColor(168, 140, 186)};

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QPen roundPen(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen inkPen(double width, int alpha = 225)
{
    return roundPen(withAlpha(Ink, alpha), width);
}

// Outlines thin out on small figures so they do not turn into blots.
double lineFor(const QRectF &r)
{
    return std::clamp(std::min(r.width(), r.height()) / 110.0, 0.55, 1.05);
}

QPointF polar(double radius, double degrees)
{
    const double a = degrees * pi / 180.0;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// The unit normal of a path at t, in screen coordinates.
QPointF normalAt(const QPainterPath &path, double t)
{
    const double a = path.angleAtPercent(t) * pi / 180.0;
    return {std::sin(a), std::cos(a)};
}

// The painter rotation (degrees, clockwise) of a path's direction at t.
double headingAt(const QPainterPath &path, double t)
{
    return -path.angleAtPercent(t);
}

// A leaf's heading and length such that its tip stays inside `r`: the side asked for if it fits well
// enough, else the side mirrored about `axis`, shortened as needed.
std::pair<double, double> fitLeaf(const QPointF &base, double heading, double axis, double length, const QRectF &r)
{
    const auto reach = [&](double h) {
        double l = length;
        while (l > length * 0.45 && !r.contains(base + polar(l, h))) {
            l *= 0.92;
        }
        return l;
    };
    const double here = reach(heading);
    if (here >= length * 0.85) {
        return {heading, here};
    }
    const double mirrored = 2 * axis - heading;
    const double there = reach(mirrored);
    return there > here ? std::pair{mirrored, there} : std::pair{heading, here};
}

// A closed body around a spine whose width follows `width(t)`, t running 0..1 along the spine.
QPainterPath taper(const QPainterPath &spine, const std::function<double(double)> &width, int steps = 28)
{
    QPolygonF left;
    QPolygonF right;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF point = spine.pointAtPercent(t);
        const QPointF normal = normalAt(spine, std::min(t, 0.999));
        const double half = width(t) / 2;
        left << point + normal * half;
        right << point - normal * half;
    }
    QPainterPath body(left.first());
    for (qsizetype i = 1; i < left.size(); ++i) {
        body.lineTo(left[i]);
    }
    const QPointF tip = spine.pointAtPercent(1.0);
    // A rounded end rather than a square cut.
    body.quadTo(tip + (tip - spine.pointAtPercent(0.97)) * 0.8, right.last());
    for (qsizetype i = right.size() - 2; i >= 0; --i) {
        body.lineTo(right[i]);
    }
    body.closeSubpath();
    return body;
}

QLinearGradient acrossGradient(const QRectF &bounds, const QColor &colour, bool horizontal = true)
{
    QLinearGradient g = horizontal ? QLinearGradient(bounds.left(), 0, bounds.right(), 0)
                                   : QLinearGradient(0, bounds.top(), 0, bounds.bottom());
    g.setColorAt(0.0, colour.darker(135));
    g.setColorAt(0.35, colour.lighter(118));
    g.setColorAt(0.7, colour);
    g.setColorAt(1.0, colour.darker(140));
    return g;
}

// A soft contact shadow under objects lying on the page.
void dropShadow(QPainter &p, const QPointF &centre, double rx, double ry)
{
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0.0, QColor(70, 50, 30, 55));
    g.setColorAt(1.0, QColor(70, 50, 30, 0));
    p.save();
    p.translate(centre);
    p.scale(1.0, ry / std::max(rx, 0.1));
    p.translate(-centre);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, rx);
    p.restore();
}

enum class LeafShape { Ovate, Lanceolate, Elliptic, Cordate, Linear };

constexpr std::array BroadLeaves = {LeafShape::Ovate, LeafShape::Lanceolate, LeafShape::Elliptic, LeafShape::Cordate};

QPainterPath leafOutline(double l, double width, LeafShape shape)
{
    const double w = width / 2;
    QPainterPath path(QPointF(0, 0));
    switch (shape) {
    case LeafShape::Ovate:
        path.cubicTo(l * 0.04, -w * 1.3, l * 0.55, -w * 1.25, l, 0);
        path.cubicTo(l * 0.55, w * 1.25, l * 0.04, w * 1.3, 0, 0);
        break;
    case LeafShape::Lanceolate:
        path.cubicTo(l * 0.18, -w * 1.3, l * 0.6, -w * 0.75, l, 0);
        path.cubicTo(l * 0.6, w * 0.75, l * 0.18, w * 1.3, 0, 0);
        break;
    case LeafShape::Elliptic:
        path.cubicTo(l * 0.08, -w * 1.35, l * 0.85, -w * 1.35, l, 0);
        path.cubicTo(l * 0.85, w * 1.35, l * 0.08, w * 1.35, 0, 0);
        break;
    case LeafShape::Cordate:
        path.cubicTo(-l * 0.2, -w * 0.75, l * 0.3, -w * 1.5, l, 0);
        path.cubicTo(l * 0.3, w * 1.5, -l * 0.2, w * 0.75, 0, 0);
        break;
    case LeafShape::Linear:
        path.cubicTo(l * 0.25, -w * 1.1, l * 0.7, -w * 0.9, l, 0);
        path.cubicTo(l * 0.7, w * 0.9, l * 0.25, w * 1.1, 0, 0);
        break;
    }
    return path;
}

// Teeth along the margin: samples pushed away from the midrib, every other one.
QPainterPath serrated(const QPainterPath &outline, int teeth, double depth)
{
    QPainterPath path;
    const int steps = teeth * 2;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        QPointF point = outline.pointAtPercent(t);
        if (i % 2 == 1 && i != steps / 2) {
            point.ry() += point.y() >= 0 ? depth : -depth;
            point.rx() += depth * 0.6;
        }
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

struct LeafStyle
{
    LeafShape shape = LeafShape::Ovate;
    QColor colour;
    bool toothed = false;
    double line = 0.8;
};

void drawLeaf(QPainter &p, const QPointF &base, double heading, double length, double width, const LeafStyle &style)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    const double petiole = length * 0.12;
    p.setPen(roundPen(style.colour.darker(150), std::max(0.6, width * 0.07)));
    p.drawLine(QPointF(0, 0), QPointF(petiole, 0));
    p.translate(petiole, 0);
    const double l = length - petiole;
    const double w = width / 2;

    QPainterPath outline = leafOutline(l, width, style.shape);
    if (style.toothed && l > 12) {
        outline = serrated(outline, std::clamp(static_cast<int>(l / 4), 6, 22), std::max(0.6, w * 0.09));
    }
    QLinearGradient fill(0, -w, 0, w);
    fill.setColorAt(0.0, style.colour.darker(125));
    fill.setColorAt(0.45, style.colour);
    fill.setColorAt(1.0, style.colour.lighter(122));
    p.setBrush(fill);
    p.setPen(inkPen(style.line * 0.9));
    p.drawPath(outline);

    if (l >= 10) {
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(withAlpha(style.colour.lighter(145), 230), std::max(0.45, style.line * 0.8)));
        QPainterPath midrib(QPointF(0, 0));
        midrib.quadTo(l * 0.5, w * 0.08, l * 0.93, 0);
        p.drawPath(midrib);
    }
    if (l >= 16 && style.shape != LeafShape::Linear) {
        const int pairs = std::clamp(static_cast<int>(l / 8), 3, 7);
        p.setPen(roundPen(withAlpha(style.colour.darker(135), 170), std::max(0.4, style.line * 0.55)));
        for (int i = 1; i <= pairs; ++i) {
            const double t = 0.08 + 0.72 * i / (pairs + 1.0);
            const double x = t * l;
            const double reach = l * 0.17;
            const double span = 0.72 * w * std::sin(pi * std::min(t + 0.17, 0.97));
            for (const double side : {-1.0, 1.0}) {
                QPainterPath vein(QPointF(x, 0));
                vein.quadTo(x + reach * 0.35, side * span * 0.55, x + reach, side * span);
                p.drawPath(vein);
            }
        }
    }
    p.restore();
}

// A leaf kept inside the figure's box; its width keeps to the proportion asked for.
void drawFittedLeaf(QPainter &p, const QPointF &base, double heading, double axis, double length, double breadth,
                    const LeafStyle &style, const QRectF &r)
{
    const auto [fitted, fittedLength] = fitLeaf(base, heading, axis, length, r);
    drawLeaf(p, base, fitted, fittedLength, fittedLength * breadth, style);
}

void drawStem(QPainter &p, const QPainterPath &path, double width, const QColor &colour, double line)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(Ink, 210), width + line * 1.5));
    p.drawPath(path);
    p.setPen(roundPen(colour, width));
    p.drawPath(path);
    if (width > 2.2) {
        p.setPen(roundPen(withAlpha(colour.lighter(135), 200), width * 0.3));
        p.drawPath(path.translated(-width * 0.18, 0));
    }
}

QPainterPath petalPath(double radius, double breadth)
{
    QPainterPath petal(QPointF(radius * 0.1, 0));
    petal.cubicTo(radius * 0.35, -radius * breadth, radius * 1.04, -radius * breadth * 0.95, radius, 0);
    petal.cubicTo(radius * 1.04, radius * breadth * 0.95, radius * 0.35, radius * breadth, radius * 0.1, 0);
    return petal;
}

void drawDisc(QPainter &p, const QPointF &centre, double radius, const QColor &colour, double line, Variation &v)
{
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    g.setColorAt(0.0, colour.lighter(135));
    g.setColorAt(1.0, colour.darker(135));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.8));
    p.drawEllipse(centre, radius, radius);
    if (radius > 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour.darker(170), 200));
        const int dots = std::clamp(static_cast<int>(radius * radius / 4), 5, 60);
        for (int i = 0; i < dots; ++i) {
            const double rr = radius * 0.8 * std::sqrt((i + 0.5) / dots);
            const QPointF at = centre + polar(rr, i * 137.5 + v.between(-8, 8));
            p.drawEllipse(at, radius * 0.07 + 0.25, radius * 0.07 + 0.25);
        }
    }
}

void drawRadialFlower(QPainter &p, const QPointF &centre, double radius, const QColor &colour, double line,
                      Variation &v)
{
    const int petals = 5 + v.below(4);
    const double turn = v.between(0, 360);
    const double breadth = v.between(0.36, 0.5);
    for (int layer = 0; layer < (radius > 10 && v.chance(0.4) ? 2 : 1); ++layer) {
        const double r = radius * (layer == 0 ? 1.0 : 0.7);
        const QColor tone = layer == 0 ? colour : colour.lighter(110);
        for (int i = 0; i < petals; ++i) {
            p.save();
            p.translate(centre);
            p.rotate(turn + (360.0 / petals) * (i + layer * 0.5));
            QRadialGradient g(QPointF(0, 0), r);
            g.setColorAt(0.1, tone.lighter(128));
            g.setColorAt(0.65, tone);
            g.setColorAt(1.0, tone.darker(112));
            p.setBrush(g);
            p.setPen(inkPen(line * 0.75));
            p.drawPath(petalPath(r, breadth));
            if (r > 9) {
                p.setPen(roundPen(withAlpha(tone.darker(135), 150), line * 0.5));
                p.drawLine(QPointF(r * 0.22, 0), QPointF(r * 0.8, 0));
                p.drawLine(QPointF(r * 0.25, r * 0.04), QPointF(r * 0.7, r * breadth * 0.5));
                p.drawLine(QPointF(r * 0.25, -r * 0.04), QPointF(r * 0.7, -r * breadth * 0.5));
            }
            p.restore();
        }
    }
    drawDisc(p, centre, radius * 0.22, QColor(214, 176, 78), line, v);
}

void drawCompositeFlower(QPainter &p, const QPointF &centre, double radius, const QColor &colour, double line,
                         Variation &v)
{
    const int rays = 14 + v.below(10);
    const double turn = v.between(0, 360);
    for (int ring = 0; ring < 2; ++ring) {
        const double r = radius * (ring == 0 ? 1.0 : 0.82);
        const QColor tone = ring == 0 ? colour.darker(108) : colour.lighter(106);
        for (int i = 0; i < rays; ++i) {
            p.save();
            p.translate(centre);
            p.rotate(turn + (360.0 / rays) * (i + ring * 0.5));
            QPainterPath ray(QPointF(r * 0.2, 0));
            ray.cubicTo(r * 0.4, -r * 0.13, r * 0.95, -r * 0.12, r, 0);
            ray.cubicTo(r * 0.95, r * 0.12, r * 0.4, r * 0.13, r * 0.2, 0);
            p.setBrush(tone);
            p.setPen(inkPen(line * 0.6, 200));
            p.drawPath(ray);
            p.restore();
        }
    }
    drawDisc(p, centre, radius * 0.32, QColor(200, 150, 60), line, v);
}

// A spike of small florets, the tip at `top`, the base `length` below it.
void drawSpike(QPainter &p, const QPointF &top, double length, double width, const QColor &colour, double line,
               Variation &v)
{
    const int rows = std::clamp(static_cast<int>(length / std::max(width * 0.28, 2.0)), 4, 22);
    for (int i = rows - 1; i >= 0; --i) {
        const double t = static_cast<double>(i) / (rows - 1);
        const double y = top.y() + length * t;
        const double half = width / 2 * (0.35 + 0.65 * std::sin(pi * (0.15 + 0.7 * t)));
        const double size = std::max(1.2, width * 0.2 * (0.6 + 0.4 * t));
        for (const double side : {-1.0, 0.0, 1.0}) {
            const QPointF at(top.x() + side * half * 0.7 + v.between(-0.5, 0.5), y + side * side * size * 0.3);
            p.setBrush(side == 0.0 ? colour.lighter(112) : colour.darker(108));
            p.setPen(inkPen(line * 0.5, 190));
            p.drawEllipse(at, size, size * 0.8);
        }
    }
}

// Two-lipped tubes fanning out from one point, as honeysuckle holds them.
void drawTubularCluster(QPainter &p, const QPointF &base, double length, const QColor &colour, double line,
                        Variation &v)
{
    const int tubes = 3 + v.below(3);
    for (int i = 0; i < tubes; ++i) {
        const double heading = -90 + (i - (tubes - 1) / 2.0) * v.between(20, 30);
        const double l = length * v.between(0.75, 1.0);
        p.save();
        p.translate(base);
        p.rotate(heading);
        const double w = l * 0.09;
        QPainterPath tube(QPointF(0, -w * 0.5));
        tube.cubicTo(l * 0.5, -w * 0.6, l * 0.75, -w * 1.2, l, -w * 2.2);
        tube.quadTo(l * 1.08, -w * 0.4, l * 0.95, w * 0.2);
        tube.quadTo(l * 1.12, w * 1.4, l * 0.92, w * 2.0);
        tube.cubicTo(l * 0.75, w * 1.1, l * 0.5, w * 0.6, 0, w * 0.5);
        tube.closeSubpath();
        QLinearGradient g(0, 0, l, 0);
        g.setColorAt(0.0, colour.darker(112));
        g.setColorAt(1.0, colour.lighter(115));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.7));
        p.drawPath(tube);
        p.setPen(roundPen(withAlpha(QColor(200, 160, 60), 220), line * 0.6));
        p.drawLine(QPointF(l * 0.9, 0), QPointF(l * 1.15, -w * 0.3));
        p.drawLine(QPointF(l * 0.9, w * 0.3), QPointF(l * 1.13, w * 0.6));
        p.restore();
    }
}

void drawBud(QPainter &p, const QPointF &base, double heading, double length, const QColor &colour, double line,
             const QColor &sepal)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    QPainterPath bud(QPointF(0, 0));
    bud.cubicTo(length * 0.2, -length * 0.42, length * 0.8, -length * 0.3, length, 0);
    bud.cubicTo(length * 0.8, length * 0.3, length * 0.2, length * 0.42, 0, 0);
    QLinearGradient g(0, -length * 0.3, 0, length * 0.3);
    g.setColorAt(0.0, colour.lighter(120));
    g.setColorAt(1.0, colour.darker(120));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.75));
    p.drawPath(bud);
    p.setBrush(sepal);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath leaf(QPointF(0, 0));
        leaf.quadTo(length * 0.2, side * length * 0.35, length * 0.45, side * length * 0.12);
        leaf.quadTo(length * 0.2, side * length * 0.1, 0, 0);
        p.drawPath(leaf);
    }
    p.restore();
}

enum class Bloom { Radial, Composite, Spike, Tubular };

void drawBloom(QPainter &p, Bloom bloom, const QPointF &centre, double radius, const QColor &colour, double line,
               Variation &v)
{
    switch (bloom) {
    case Bloom::Radial:
        drawRadialFlower(p, centre, radius, colour, line, v);
        break;
    case Bloom::Composite:
        drawCompositeFlower(p, centre, radius, colour, line, v);
        break;
    case Bloom::Spike:
        drawSpike(p, centre - QPointF(0, radius), radius * 2.6, radius * 0.9, colour, line, v);
        break;
    case Bloom::Tubular:
        drawTubularCluster(p, centre + QPointF(0, radius * 0.8), radius * 1.8, colour, line, v);
        break;
    }
}

// Thin feeder roots off a body, tending downwards.
void drawRootlets(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width, double from,
                  double to, int count, double reach, double line, Variation &v)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double t = v.between(from, to);
        const double side = v.sign();
        const QPointF start = spine.pointAtPercent(t) + normalAt(spine, t) * side * width(t) * 0.45;
        const double length = reach * v.between(0.4, 1.0);
        const double drop = v.between(0.5, 1.3);
        const QPointF direction = normalAt(spine, t) * side + QPointF(0, drop);
        const double norm = std::hypot(direction.x(), direction.y());
        const QPointF end = start + direction / norm * length;
        const QPointF bend = (start + end) / 2 + QPointF(v.between(-0.2, 0.2) * length, v.between(-0.1, 0.15) * length);
        QPainterPath rootlet(start);
        rootlet.quadTo(bend, end);
        p.setPen(inkPen(line * v.between(0.45, 0.75), 170));
        p.drawPath(rootlet);
        if (length > 8 && v.chance(0.5)) {
            const QPointF mid = rootlet.pointAtPercent(0.55);
            QPainterPath hair(mid);
            hair.quadTo(mid + QPointF(side * length * 0.15, length * 0.12),
                        mid + QPointF(side * length * 0.3, length * 0.3));
            p.setPen(inkPen(line * 0.4, 140));
            p.drawPath(hair);
        }
    }
}

// A cut face: rind, wood rings, rays and pith, as on a decoction slice.
void drawCutFace(QPainter &p, const QPointF &centre, double rx, double ry, const QColor &rind, const QColor &flesh,
                 double line, Variation &v)
{
    p.setPen(inkPen(line * 0.8));
    p.setBrush(rind.darker(110));
    p.drawEllipse(centre, rx, ry);
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0.0, flesh.lighter(112));
    g.setColorAt(1.0, flesh.darker(108));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, rx * 0.88, ry * 0.88);
    p.setBrush(Qt::NoBrush);
    const int rings = std::clamp(static_cast<int>(std::min(rx, ry) / 3), 1, 4);
    for (int i = 1; i <= rings; ++i) {
        const double k = 0.88 * i / (rings + 1.0);
        p.setPen(roundPen(withAlpha(rind.darker(120), i == rings ? 200 : 120), line * (i == rings ? 0.8 : 0.5)));
        p.drawEllipse(centre, rx * k + v.between(-0.3, 0.3), ry * k);
    }
    const int rays = std::clamp(static_cast<int>(std::max(rx, ry) * 0.9), 8, 26);
    p.setPen(roundPen(withAlpha(rind.darker(110), 90), line * 0.4));
    for (int i = 0; i < rays; ++i) {
        const double a = 360.0 * i / rays + v.between(-4, 4);
        const QPointF inner = polar(0.18, a);
        const QPointF outer = polar(0.84, a);
        p.drawLine(centre + QPointF(inner.x() * rx, inner.y() * ry), centre + QPointF(outer.x() * rx, outer.y() * ry));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rind.darker(125));
    p.drawEllipse(centre, rx * 0.1, ry * 0.1);
}

struct Tones
{
    QColor body;
    QColor inner;
    QColor leaf;
    QColor accent;
};

LeafStyle leafStyle(Variation &v, const QColor &colour, double line)
{
    LeafStyle style;
    style.shape = v.pick(BroadLeaves);
    style.colour = colour;
    style.toothed = v.chance(0.35);
    style.line = line;
    return style;
}

// A few decoction slices lying in a loose pile.
void drawSlices(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const int slices = 3 + v.below(3);
    const double aspect = std::sqrt(r.width() / r.height());
    const double rx =
        std::min(std::sqrt(r.width() * r.height() / slices) * 0.42, std::min(r.width(), r.height()) * 0.36);
    const double turn = v.between(0, 360);
    std::vector<QPointF> spots;
    double extentX = 0.5;
    double extentY = 0.5;
    for (int i = 0; i < slices; ++i) {
        const QPointF at = polar(std::sqrt(i + 0.4), turn + i * 137.508);
        spots.emplace_back(at.x() * aspect, at.y() / aspect);
        extentX = std::max(extentX, std::abs(spots.back().x()));
        extentY = std::max(extentY, std::abs(spots.back().y()));
    }
    const double scale =
        std::min({rx * 1.3, (r.width() / 2 - rx * 1.05) / extentX, (r.height() / 2 - rx * 0.8) / extentY});
    std::sort(spots.begin(), spots.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    for (const QPointF &spot : spots) {
        const QPointF c = r.center() + spot * std::max(scale, 0.0);
        const double rr = rx * v.between(0.75, 1.0);
        const double ry = rr * v.between(0.5, 0.62);
        dropShadow(p, c + QPointF(rr * 0.25, ry * 0.7), rr * 1.1, ry * 0.8);
        p.setBrush(tones.body.darker(118));
        p.setPen(inkPen(line * 0.8));
        p.drawEllipse(c + QPointF(0, ry * 0.3), rr, ry);
        drawCutFace(p, c, rr, ry, tones.body, tones.inner, line, v);
    }
}

// A leafy shoot from `base` up to `top`, leaves alternating along it.
void drawShoot(QPainter &p, const QPointF &base, const QPointF &top, double leafLength, int leaves,
               const LeafStyle &style, double stemWidth, const QRectF &r, Variation &v)
{
    QPainterPath stem(base);
    const double sway = (top.y() - base.y()) * v.between(-0.12, 0.12);
    stem.cubicTo(base + QPointF(sway, (top.y() - base.y()) * 0.35), top + QPointF(-sway, (base.y() - top.y()) * 0.3),
                 top);
    drawStem(p, stem, stemWidth, style.colour.darker(115), style.line);
    double side = v.sign();
    for (int i = 0; i < leaves; ++i) {
        const double t = leaves == 1 ? 0.6 : 0.2 + 0.7 * i / (leaves - 1.0);
        const double length = leafLength * (1.0 - 0.4 * t) * v.between(0.85, 1.1);
        const double axis = headingAt(stem, t);
        drawFittedLeaf(p, stem.pointAtPercent(t), axis + side * v.between(35, 60), axis, length, v.between(0.34, 0.46),
                       style, r);
        side = -side;
    }
}

void drawRootFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.35;
    const double crownY = r.top() + r.height() * (tall ? 0.36 : 0.2);
    const double cx = r.center().x() + r.width() * v.between(-0.06, 0.06);
    LeafStyle style = leafStyle(v, tones.leaf, line);

    // Only tall plates have room for a leafy shoot; elsewhere cut stalks keep the root the subject.
    if (tall) {
        drawShoot(p, QPointF(cx, crownY), QPointF(cx + r.width() * v.between(-0.1, 0.1), r.top() + r.height() * 0.03),
                  std::min(r.width() * 0.42, r.height() * 0.16), 3 + v.below(3), style,
                  std::max(1.2, r.width() * 0.025), r, v);
    } else {
        const int stalks = 2 + v.below(2);
        for (int i = 0; i < stalks; ++i) {
            const double lean = (i - (stalks - 1) / 2.0) * r.width() * 0.1;
            QPainterPath stalk(QPointF(cx, crownY));
            const QPointF end(cx + lean * 1.4, crownY - (crownY - r.top()) * v.between(0.35, 0.5));
            stalk.quadTo(QPointF(cx + lean * 0.3, (crownY + end.y()) / 2), end);
            drawStem(p, stalk, std::max(1.0, r.width() * 0.018), tones.leaf.darker(110), line);
            if (crownY - r.top() > 16) {
                const double heading = headingAt(stalk, 0.99) + v.between(-25, 25);
                drawFittedLeaf(p, end, heading, heading, std::min(r.width() * 0.24, (crownY - r.top()) * 1.2), 0.36,
                               style, r);
            }
        }
    }

    const double length = r.bottom() - r.height() * 0.03 - crownY;
    const double w0 = std::min(r.width() * 0.22, length * 0.3);
    const double sway = r.width() * v.between(-0.14, 0.14);
    QPainterPath spine(QPointF(cx, crownY));
    spine.cubicTo(cx + sway, crownY + length * 0.35, cx - sway * 0.6, crownY + length * 0.7, cx + sway * 0.4,
                  crownY + length);
    const double exponent = v.between(0.9, 1.8);
    const auto mainWidth = [w0, exponent](double t) {
        const double shoulder = t < 0.06 ? 0.75 + 0.25 * t / 0.06 : 1.0;
        return std::max(0.8, w0 * shoulder * std::pow(1.0 - t, exponent));
    };
    const QColor body = tones.body;

    // Forks first, so that the main root covers their joins.
    const int forks = 1 + v.below(3);
    double side = v.sign();
    for (int i = 0; i < forks; ++i) {
        const double t = v.between(0.28, 0.62);
        const QPointF start = spine.pointAtPercent(t);
        const double reachX = side * r.width() * v.between(0.16, 0.3);
        const QPointF end(std::clamp(start.x() + reachX, r.left() + 4, r.right() - 4),
                          std::min(r.bottom() - 2, start.y() + length * v.between(0.28, 0.5)));
        QPainterPath fork(start);
        fork.quadTo(QPointF(start.x() + reachX * 0.8, start.y() + (end.y() - start.y()) * 0.25), end);
        const double forkW = mainWidth(t) * v.between(0.45, 0.65);
        const auto forkWidth = [forkW](double s) { return std::max(0.7, forkW * (1.0 - 0.9 * s)); };
        const QPainterPath forkBody = taper(fork, forkWidth);
        p.setBrush(acrossGradient(forkBody.boundingRect(), body));
        p.setPen(inkPen(line * 0.9));
        p.drawPath(forkBody);
        drawRootlets(p, fork, forkWidth, 0.3, 1.0, 3 + v.below(4), length * 0.18, line, v);
        side = -side;
    }

    const QPainterPath root = taper(spine, mainWidth, 36);
    p.setBrush(acrossGradient(root.boundingRect(), body));
    p.setPen(inkPen(line));
    p.drawPath(root);

    p.save();
    p.setClipPath(root);
    const int wrinkles = std::clamp(static_cast<int>(length / 7), 4, 30);
    for (int i = 0; i < wrinkles; ++i) {
        const double t = 0.04 + 0.85 * (i + v.between(0, 0.8)) / wrinkles;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        const double half = mainWidth(t) / 2;
        QPainterPath wrinkle(at + n * half * v.between(-1.0, -0.2));
        wrinkle.quadTo(at + n * half * 0.1 + QPointF(0, half * 0.25), at + n * half * v.between(0.2, 1.0));
        p.setPen(inkPen(line * 0.55, t < 0.12 ? 170 : 95));
        p.drawPath(wrinkle);
    }
    p.restore();
    drawRootlets(p, spine, mainWidth, 0.2, 0.97, 8 + v.below(10), length * 0.2, line, v);
    p.setPen(inkPen(line));
    p.setBrush(Qt::NoBrush);
    p.drawPath(root);
}

void drawRhizomeFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.15;
    const double baseY = r.top() + r.height() * (tall ? 0.66 : 0.56);
    const int segments = 3 + v.below(3);
    const double left = r.left() + r.width() * 0.12;
    const double right = r.right() - r.width() * 0.05;
    const double step = (right - left) / segments;
    const double thickness = std::min({r.height() * 0.22, step * 1.05, r.width() * 0.2});
    LeafStyle style = leafStyle(v, tones.leaf, line);
    style.shape = v.chance(0.6) ? LeafShape::Lanceolate : LeafShape::Linear;
    style.toothed = false;

    std::vector<QPointF> centres;
    std::vector<QSizeF> sizes;
    for (int i = 0; i < segments; ++i) {
        const double x = left + step * (i + 0.5);
        centres.emplace_back(x, baseY + thickness * 0.18 * ((i % 2) ? 1 : -1) * v.between(0.3, 1.0));
        sizes.emplace_back(step * v.between(0.62, 0.78), thickness * v.between(0.4, 0.55) * (i == 0 ? 1.0 : 0.95));
    }

    // Shoots and feeder roots first, so that the body covers their joins.
    const int shoots = 1 + v.below(2);
    for (int i = 0; i < shoots; ++i) {
        const std::size_t at = static_cast<std::size_t>(1 + v.below(segments - 1));
        const QPointF base = centres[at] - QPointF(0, sizes[at].height() * 0.6);
        const QPointF top(base.x() + r.width() * v.between(-0.12, 0.12), r.top() + r.height() * v.between(0.03, 0.12));
        drawShoot(p, base, top, std::min(r.width() * 0.36, (base.y() - top.y()) * 0.7), 2 + v.below(3), style,
                  std::max(1.2, thickness * 0.12), r, v);
    }
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int count = 2 + v.below(4);
        for (int k = 0; k < count; ++k) {
            const QPointF start =
                centres[i] + QPointF(v.between(-0.6, 0.6) * sizes[i].width(), sizes[i].height() * 0.7);
            const double reach = (r.bottom() - start.y()) * v.between(0.5, 0.95);
            QPainterPath rootlet(start);
            rootlet.cubicTo(start + QPointF(v.between(-0.3, 0.3) * reach, reach * 0.3),
                            start + QPointF(v.between(-0.4, 0.4) * reach, reach * 0.7),
                            start + QPointF(v.between(-0.35, 0.35) * reach, reach));
            p.setPen(inkPen(line * v.between(0.45, 0.7), 160));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rootlet);
        }
    }

    QPainterPath body;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        QPainterPath knob;
        knob.addEllipse(centres[i], sizes[i].width(), sizes[i].height());
        body = body.united(knob);
    }
    const QRectF bounds = body.boundingRect();
    p.setBrush(acrossGradient(bounds, tones.body, false));
    p.setPen(inkPen(line));
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int rings = 2 + v.below(2);
        for (int k = 0; k < rings; ++k) {
            const double x = centres[i].x() + sizes[i].width() * (-0.5 + k * 0.45 + v.between(-0.1, 0.1));
            QPainterPath ring(QPointF(x, centres[i].y() - sizes[i].height() * 1.2));
            ring.quadTo(QPointF(x + sizes[i].width() * 0.22, centres[i].y()),
                        QPointF(x, centres[i].y() + sizes[i].height() * 1.2));
            p.setPen(inkPen(line * 0.6, 120));
            p.drawPath(ring);
        }
    }
    p.restore();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (v.chance(0.6)) {
            const QPointF scar =
                centres[i] + QPointF(sizes[i].width() * v.between(-0.3, 0.3), -sizes[i].height() * 0.55);
            const double radius = std::max(1.2, sizes[i].height() * 0.22);
            p.setPen(inkPen(line * 0.6, 170));
            p.setBrush(tones.body.lighter(115));
            p.drawEllipse(scar, radius, radius * 0.6);
        }
    }

    // A cut end tells a rhizome from a root at a glance.
    const QPointF face = centres.front() - QPointF(sizes.front().width() * 0.82, 0);
    drawCutFace(p, face, sizes.front().height() * 0.42, sizes.front().height() * 0.92, tones.body, tones.inner, line,
                v);
}

void drawLeafFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const LeafStyle style = leafStyle(v, tones.leaf, line);
    const QPointF base(r.left() + r.width() * v.between(0.38, 0.55), r.bottom() - r.height() * 0.02);
    const QPointF top(r.left() + r.width() * v.between(0.42, 0.58), r.top() + r.height() * 0.06);
    QPainterPath stem(base);
    const double sway = r.width() * v.between(-0.15, 0.15);
    stem.cubicTo(base + QPointF(sway, -r.height() * 0.4), top + QPointF(-sway, r.height() * 0.3), top);
    const int leaves = std::clamp(static_cast<int>(r.height() / (r.width() * 0.32)), 3, 9);
    const double leafLength = std::min(r.width() * 0.5, r.height() / (leaves * 0.55 + 0.5));
    drawStem(p, stem, std::max(1.1, leafLength * 0.05), tones.leaf.darker(120), line);
    double side = v.sign();
    for (int i = 0; i < leaves; ++i) {
        const double t = 0.14 + 0.74 * i / std::max(1, leaves - 1);
        const double length = leafLength * (1.0 - 0.35 * t) * v.between(0.88, 1.08);
        const double axis = headingAt(stem, t);
        drawFittedLeaf(p, stem.pointAtPercent(t), axis + side * v.between(38, 62), axis, length, v.between(0.38, 0.5),
                       style, r);
        side = -side;
    }
    drawLeaf(p, top, headingAt(stem, 0.99) + v.between(-10, 10), leafLength * 0.6, leafLength * 0.25, style);
}

void drawFlowerFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const Bloom bloom = static_cast<Bloom>(v.below(4));
    const double radius = std::min(r.width() * 0.27, r.height() * 0.2);
    const QPointF head(r.left() + r.width() * v.between(0.42, 0.58),
                       r.top() + (bloom == Bloom::Spike ? radius * 1.15 : radius * 1.05) + 1);
    const QPointF base(r.left() + r.width() * v.between(0.4, 0.6), r.bottom() - 1);
    QPainterPath stem(base);
    const double sway = r.width() * v.between(-0.14, 0.14);
    stem.cubicTo(base + QPointF(sway, -r.height() * 0.35), head + QPointF(-sway, r.height() * 0.3),
                 head + QPointF(0, bloom == Bloom::Spike ? radius * 1.5 : 0));
    LeafStyle style = leafStyle(v, tones.leaf, line);
    drawStem(p, stem, std::max(1.1, radius * 0.08), tones.leaf.darker(118), line);

    const int leaves = std::clamp(static_cast<int>(r.height() / (r.width() * 0.45)), 2, 6);
    const double leafLength = std::min(r.width() * 0.42, r.height() * 0.3);
    double side = v.sign();
    for (int i = 0; i < leaves; ++i) {
        const double t = 0.12 + 0.5 * i / std::max(1, leaves - 1);
        const double length = leafLength * (1.0 - 0.3 * t) * v.between(0.85, 1.05);
        drawFittedLeaf(p, stem.pointAtPercent(t), headingAt(stem, t) + side * v.between(35, 58), headingAt(stem, t),
                       length, v.between(0.3, 0.42), style, r);
        side = -side;
    }

    const double t = v.between(0.45, 0.6);
    const QPointF fork = stem.pointAtPercent(t);
    const QPointF tip(std::clamp(fork.x() + side * r.width() * 0.3, r.left() + radius * 0.6, r.right() - radius * 0.6),
                      fork.y() - std::min(r.height() * 0.2, radius * 2.2));
    QPainterPath branch(fork);
    branch.quadTo(QPointF(fork.x() + side * r.width() * 0.18, fork.y() - r.height() * 0.02), tip);
    drawStem(p, branch, std::max(0.9, radius * 0.06), tones.leaf.darker(118), line);
    if (bloom == Bloom::Radial || bloom == Bloom::Composite) {
        if (v.chance(0.5)) {
            drawBloom(p, bloom, tip, radius * 0.55, tones.accent, line, v);
        } else {
            drawBud(p, tip, headingAt(branch, 0.99), radius * 0.8, tones.accent, line, tones.leaf);
        }
    } else {
        drawBud(p, tip, headingAt(branch, 0.99), radius * 0.7, tones.accent, line, tones.leaf);
    }
    drawBloom(p, bloom, head, radius, tones.accent, line, v);
}

enum class FruitKind { Round, Oval, Ridged, Cluster };

void drawOneFruit(QPainter &p, FruitKind kind, const QPointF &c, double radius, const QColor &colour, double line,
                  const QColor &sepal, Variation &v)
{
    QPainterPath shape;
    switch (kind) {
    case FruitKind::Round:
    case FruitKind::Cluster:
        shape.addEllipse(c, radius, radius * 0.96);
        break;
    case FruitKind::Oval:
        shape.addEllipse(c, radius * 0.74, radius * 1.05);
        break;
    case FruitKind::Ridged:
        shape.moveTo(c + QPointF(0, -radius * 1.05));
        shape.cubicTo(c + QPointF(radius * 1.05, -radius * 0.7), c + QPointF(radius * 0.9, radius * 0.7),
                      c + QPointF(0, radius * 1.15));
        shape.cubicTo(c + QPointF(-radius * 0.9, radius * 0.7), c + QPointF(-radius * 1.05, -radius * 0.7),
                      c + QPointF(0, -radius * 1.05));
        break;
    }
    QRadialGradient g(c - QPointF(radius * 0.35, radius * 0.4), radius * 1.5);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.45, colour);
    g.setColorAt(1.0, colour.darker(165));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.85));
    p.drawPath(shape);

    if (kind == FruitKind::Ridged) {
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(withAlpha(colour.darker(150), 170), line * 0.6));
        for (const double k : {-0.5, 0.0, 0.5}) {
            QPainterPath ridge(c + QPointF(0, -radius * 1.0));
            ridge.quadTo(c + QPointF(radius * k * 1.2, 0), c + QPointF(0, radius * 1.1));
            p.drawPath(ridge);
        }
    } else if (radius > 6 && v.chance(0.5)) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour.darker(140), 110));
        const int dots = static_cast<int>(radius * 1.5);
        for (int i = 0; i < dots; ++i) {
            const QPointF at = c + polar(radius * 0.85 * std::sqrt(v.unit()), v.between(0, 360));
            p.drawEllipse(at, 0.45, 0.45);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 235, 150));
    p.drawEllipse(c - QPointF(radius * 0.38, radius * 0.42), radius * 0.2, radius * 0.13);

    const QPointF top = c - QPointF(0, kind == FruitKind::Oval ? radius * 1.02 : radius * 0.95);
    if (radius > 4) {
        p.setBrush(sepal.darker(110));
        p.setPen(inkPen(line * 0.5, 200));
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(top);
            p.rotate(-90 + 72 * i + 18);
            QPainterPath lobe(QPointF(0, 0));
            lobe.quadTo(radius * 0.15, -radius * 0.1, radius * 0.32, 0);
            lobe.quadTo(radius * 0.15, radius * 0.1, 0, 0);
            p.drawPath(lobe);
            p.restore();
        }
    }
}

void drawFruitFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const FruitKind kind = static_cast<FruitKind>(v.below(4));
    LeafStyle style = leafStyle(v, tones.leaf, line);
    const bool tall = r.height() > r.width() * 1.3;

    // Fruit hangs, so the twig runs across the top, or down the side of a tall plate.
    const QPointF start(r.left() + r.width() * 0.06, r.top() + r.height() * (tall ? 0.05 : 0.14));
    const QPointF end(r.right() - r.width() * 0.08, r.top() + r.height() * (tall ? 0.55 : 0.2));
    QPainterPath twig(start);
    twig.cubicTo(start + QPointF(r.width() * 0.3, -r.height() * 0.06), end - QPointF(r.width() * 0.3, r.height() * 0.1),
                 end);
    drawStem(p, twig, std::max(1.3, std::min(r.width(), r.height()) * 0.025), tones.body.darker(160), line);

    const double leafLength = std::min(r.width() * 0.42, r.height() * 0.32);
    const int leaves = 2 + v.below(2);
    for (int i = 0; i < leaves; ++i) {
        const double t = 0.15 + 0.7 * i / std::max(1, leaves - 1);
        drawFittedLeaf(p, twig.pointAtPercent(t), headingAt(twig, t) - v.between(25, 55), headingAt(twig, t),
                       leafLength * v.between(0.8, 1.0), v.between(0.32, 0.44), style, r);
    }

    const double size = std::min(r.width(), r.height());
    if (kind == FruitKind::Cluster) {
        const double berry = size * 0.075;
        const QPointF hang = twig.pointAtPercent(v.between(0.4, 0.6));
        const double bunchHeight = std::min(r.bottom() - hang.y() - berry * 2, size * 0.75);
        const int rows = std::max(3, static_cast<int>(bunchHeight / (berry * 1.6)));
        QPainterPath stalk(hang);
        stalk.lineTo(hang + QPointF(0, bunchHeight * 0.9));
        drawStem(p, stalk, std::max(0.8, berry * 0.18), tones.leaf.darker(150), line);
        for (int row = 0; row < rows; ++row) {
            const int across = std::clamp(static_cast<int>((rows - row) * 0.8 + 1), 1,
                                          std::max(1, static_cast<int>(r.width() * 0.8 / (berry * 1.7))));
            for (int k = 0; k < across; ++k) {
                const QPointF at(hang.x() + (k - (across - 1) / 2.0) * berry * 1.7 + v.between(-1, 1),
                                 hang.y() + berry * 1.8 + row * berry * 1.6);
                drawOneFruit(p, FruitKind::Round, at, berry * v.between(0.9, 1.1), tones.accent, line, tones.leaf, v);
            }
        }
        return;
    }

    const int fruits = 2 + v.below(3);
    const double radius = size * (fruits > 3 ? 0.13 : 0.16);
    for (int i = 0; i < fruits; ++i) {
        const double t = 0.25 + 0.6 * i / std::max(1, fruits - 1) + v.between(-0.05, 0.05);
        const QPointF hang = twig.pointAtPercent(t);
        const double drop = radius * v.between(1.3, 2.6) + (tall ? r.height() * 0.08 * (i % 2) : 0);
        const QPointF centre(hang.x() + v.between(-0.3, 0.3) * radius,
                             std::min(hang.y() + drop + radius, r.bottom() - radius * 1.15));
        QPainterPath pedicel(hang);
        pedicel.quadTo(QPointF(hang.x() + radius * 0.3, (hang.y() + centre.y()) / 2), centre - QPointF(0, radius));
        drawStem(p, pedicel, std::max(0.7, radius * 0.1), tones.leaf.darker(150), line);
        dropShadow(p, centre + QPointF(radius * 0.25, radius * 0.35), radius * 1.05, radius * 0.9);
        drawOneFruit(p, kind, centre, radius * v.between(0.85, 1.05), tones.accent, line, tones.leaf, v);
    }
}

enum class SeedKind { Oval, Kidney, Almond, Lentil, Angular };

void drawOneSeed(QPainter &p, SeedKind kind, const QPointF &c, double size, double heading, const QColor &colour,
                 double line)
{
    p.save();
    p.translate(c);
    p.rotate(heading);
    const double l = size / 2;
    QPainterPath seed;
    switch (kind) {
    case SeedKind::Oval:
        seed.addEllipse(QPointF(0, 0), l, l * 0.68);
        break;
    case SeedKind::Kidney:
        seed.moveTo(-l, 0);
        seed.cubicTo(-l, -l * 0.75, l, -l * 0.75, l, 0);
        seed.cubicTo(l, l * 0.7, l * 0.2, l * 0.6, 0, l * 0.32);
        seed.cubicTo(-l * 0.2, l * 0.6, -l, l * 0.7, -l, 0);
        break;
    case SeedKind::Almond:
        seed.moveTo(-l, 0);
        seed.cubicTo(-l, -l * 0.6, l * 0.3, -l * 0.62, l, 0);
        seed.cubicTo(l * 0.3, l * 0.62, -l, l * 0.6, -l, 0);
        break;
    case SeedKind::Lentil:
        seed.addEllipse(QPointF(0, 0), l * 0.8, l * 0.74);
        break;
    case SeedKind::Angular:
        seed.moveTo(-l, -l * 0.1);
        seed.lineTo(-l * 0.2, -l * 0.6);
        seed.lineTo(l, -l * 0.2);
        seed.lineTo(l * 0.6, l * 0.5);
        seed.lineTo(-l * 0.6, l * 0.45);
        seed.closeSubpath();
        break;
    }
    QRadialGradient g(QPointF(-l * 0.3, -l * 0.3), l * 1.5);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, colour.darker(160));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.75));
    p.drawPath(seed);
    p.setBrush(Qt::NoBrush);
    if (size > 7) {
        p.setPen(roundPen(withAlpha(colour.darker(170), 190), line * 0.55));
        switch (kind) {
        case SeedKind::Almond:
            for (const double k : {-0.2, 0.0, 0.2}) {
                QPainterPath vein(QPointF(-l * 0.9, k * l));
                vein.quadTo(QPointF(0, k * l * 1.6), QPointF(l * 0.85, 0));
                p.drawPath(vein);
            }
            break;
        case SeedKind::Kidney:
            p.drawEllipse(QPointF(0, l * 0.22), l * 0.14, l * 0.07);
            break;
        case SeedKind::Angular:
            p.drawLine(QPointF(-l * 0.2, -l * 0.6), QPointF(0, l * 0.45));
            break;
        default:
            p.drawLine(QPointF(-l * 0.55, 0), QPointF(-l * 0.2, 0));
            break;
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 235, 120));
    p.drawEllipse(QPointF(-l * 0.35, -l * 0.25), l * 0.22, l * 0.12);
    p.restore();
}

void drawSeedGroup(QPainter &p, const QRectF &r, const QColor &colour, int count, Variation &v)
{
    const double line = lineFor(r);
    const SeedKind kind = static_cast<SeedKind>(v.below(5));
    const double size =
        std::min(std::sqrt(r.width() * r.height() / count) * 0.72, std::min(r.width(), r.height()) * 0.5);
    // Sunflower spacing keeps the heap even; the aspect squash lets it fill wide or tall boxes.
    const double aspect = std::sqrt(r.width() / r.height());
    std::vector<QPointF> spots;
    double extentX = 0;
    double extentY = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF at = polar(std::sqrt(i + 0.5), i * 137.508);
        spots.emplace_back(at.x() * aspect, at.y() / aspect);
        extentX = std::max(extentX, std::abs(spots.back().x()));
        extentY = std::max(extentY, std::abs(spots.back().y()));
    }
    // Neighbours just touch, as in a heap poured on the page, unless the box is too small for that.
    const double scale = std::min({size * 0.45, (r.width() / 2 - size * 0.6) / std::max(extentX, 0.5),
                                   (r.height() / 2 - size * 0.55) / std::max(extentY, 0.5)});
    std::sort(spots.begin(), spots.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    for (const QPointF &spot : spots) {
        const QPointF c = r.center() + spot * std::max(scale, 0.0) + QPointF(v.between(-1, 1), v.between(-1, 1));
        dropShadow(p, c + QPointF(size * 0.1, size * 0.2), size * 0.55, size * 0.35);
        drawOneSeed(p, kind, c, size * v.between(0.85, 1.1), v.between(0, 360), colour, line);
    }
}

void drawSeedFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const int count = std::clamp(static_cast<int>(r.width() * r.height() / 900), 5, 15);
    drawSeedGroup(p, r, tones.body, count, v);
}

void drawBarkFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.2;
    const double heading = tall ? -90 + v.between(-10, 10) : v.between(-28, -12);
    const double a = heading * pi / 180.0;
    // Longest quill whose rotated box still fits.
    const double thicknessRatio = v.between(0.2, 0.28);
    const bool withChip = v.chance(0.7);
    const double span = thicknessRatio * (withChip ? 1.6 : 1.0);
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    const double length = std::min((r.width() * 0.92) / (c + span * s), (r.height() * 0.9) / (s + span * c));
    const double thickness = length * thicknessRatio;

    p.save();
    p.translate(r.center());
    p.rotate(heading);
    const double half = length / 2;
    const double t = thickness / 2;
    p.translate(0, withChip ? -t * 0.6 : 0.0);

    // A flat chip behind the quill shows the inner face.
    if (withChip) {
        QPainterPath chip;
        chip.moveTo(-half * 0.7, t * 0.7);
        chip.lineTo(half * 0.55, t * 0.9);
        chip.lineTo(half * 0.5, t * 2.2);
        chip.lineTo(-half * 0.75, t * 2.0);
        chip.closeSubpath();
        p.setBrush(tones.inner);
        p.setPen(inkPen(line * 0.8));
        p.drawPath(chip);
        p.setPen(roundPen(withAlpha(tones.inner.darker(130), 150), line * 0.45));
        for (int i = 1; i < 6; ++i) {
            const double y = t * (0.8 + 1.3 * i / 6.0);
            p.drawLine(QPointF(-half * 0.72, y + t * 0.1), QPointF(half * 0.52, y + t * 0.15));
        }
    }

    QPainterPath body;
    const int samples = 16;
    body.moveTo(-half, -t);
    for (int i = 1; i <= samples; ++i) {
        body.lineTo(-half + length * i / samples, -t + v.between(-0.06, 0.06) * t);
    }
    body.lineTo(half, t);
    for (int i = samples - 1; i >= 0; --i) {
        body.lineTo(-half + length * i / samples, t + v.between(-0.06, 0.06) * t);
    }
    body.closeSubpath();
    QLinearGradient g(0, -t, 0, t);
    g.setColorAt(0.0, tones.body.darker(130));
    g.setColorAt(0.35, tones.body.lighter(118));
    g.setColorAt(1.0, tones.body.darker(145));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    const int fissures = std::clamp(static_cast<int>(thickness / 3), 3, 8);
    for (int i = 0; i < fissures; ++i) {
        const double y = -t + thickness * (i + 0.5) / fissures;
        QPainterPath fissure(QPointF(-half + v.between(0, 0.3) * length, y));
        const int wiggles = 4 + v.below(4);
        for (int k = 1; k <= wiggles; ++k) {
            fissure.lineTo(-half + length * (0.3 + 0.7 * k / wiggles) * v.between(0.95, 1.0),
                           y + v.between(-0.12, 0.12) * t);
        }
        p.setPen(inkPen(line * 0.6, 130));
        p.drawPath(fissure);
    }
    p.setPen(roundPen(withAlpha(tones.body.lighter(150), 200), line * 0.9));
    const int lenticels = static_cast<int>(length / 6);
    for (int i = 0; i < lenticels; ++i) {
        const QPointF at(v.between(-half, half), v.between(-t * 0.8, t * 0.8));
        p.drawLine(at, at + QPointF(0, std::max(1.2, t * 0.14)));
    }
    p.restore();

    // Rolled ends: the inner face shows where the bark curls over itself.
    const QPointF end(half, 0);
    p.setBrush(tones.inner.darker(105));
    p.setPen(inkPen(line * 0.9));
    p.drawEllipse(end, t * 0.32, t);
    p.setBrush(tones.inner.darker(150));
    p.drawEllipse(end + QPointF(t * 0.04, t * 0.1), t * 0.2, t * 0.66);
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.6, 190));
    QPainterPath curl(end + QPointF(0, -t * 0.5));
    curl.cubicTo(end + QPointF(t * 0.25, -t * 0.2), end + QPointF(t * 0.2, t * 0.5), end + QPointF(-t * 0.05, t * 0.6));
    p.drawPath(curl);
    QPainterPath lip(QPointF(-half, -t));
    lip.cubicTo(QPointF(-half - t * 0.35, -t * 0.4), QPointF(-half - t * 0.3, t * 0.5), QPointF(-half, t));
    p.setBrush(tones.inner.darker(115));
    p.setPen(inkPen(line * 0.8));
    p.drawPath(lip);
    p.restore();
}

void drawStemFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool wide = r.width() > r.height() * 1.1;
    const double width = std::clamp(std::min(r.width(), r.height()) * 0.11, 3.0, 14.0);
    LeafStyle style = leafStyle(v, tones.leaf, line);
    const bool vine = v.chance(0.4);

    // A rising stem with cut slices in the free corner beside it. The stem zig-zags a little at each
    // node, as jointed stems do.
    const QPointF start = wide ? QPointF(r.left() + r.width() * 0.06, r.bottom() - r.height() * 0.14)
                               : QPointF(r.left() + r.width() * v.between(0.28, 0.4), r.bottom() - r.height() * 0.03);
    const QPointF end = wide ? QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.16)
                             : QPointF(start.x() + r.width() * v.between(-0.05, 0.12), r.top() + r.height() * 0.05);
    const double totalLength = std::hypot(end.x() - start.x(), end.y() - start.y());
    const double baseHeading = std::atan2(end.y() - start.y(), end.x() - start.x()) * 180.0 / pi;
    const int segments = std::clamp(static_cast<int>(totalLength / (width * v.between(3.2, 5.0))), 2, 9);
    const double segment = totalLength / segments;
    QPointF at = start;
    double heading = baseHeading;
    std::vector<std::pair<QPointF, double>> nodes;
    for (int i = 0; i < segments; ++i) {
        heading = baseHeading + ((i % 2) ? 1 : -1) * v.between(2, 7);
        const QPointF next = at + polar(segment, heading);
        QPainterPath piece(at);
        piece.lineTo(next);
        const double w = width * (1.0 - 0.25 * i / segments);
        p.save();
        p.translate(at);
        p.rotate(heading);
        QRectF box(0, -w / 2, segment, w);
        QLinearGradient g(0, -w / 2, 0, w / 2);
        g.setColorAt(0.0, tones.body.darker(130));
        g.setColorAt(0.35, tones.body.lighter(125));
        g.setColorAt(1.0, tones.body.darker(145));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.9));
        p.drawRect(box);
        p.setPen(roundPen(withAlpha(tones.body.darker(140), 120), line * 0.45));
        for (const double k : {-0.25, 0.1, 0.3}) {
            p.drawLine(QPointF(segment * 0.1, w * k), QPointF(segment * 0.9, w * k));
        }
        p.restore();
        nodes.emplace_back(next, heading);
        at = next;
    }
    double side = v.sign();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const auto &[node, h] = nodes[i];
        const double w = width * (1.0 - 0.25 * (i + 1.0) / segments);
        p.save();
        p.translate(node);
        p.rotate(h);
        p.setBrush(tones.body.darker(112));
        p.setPen(inkPen(line * 0.9));
        p.drawRoundedRect(QRectF(-w * 0.18, -w * 0.62, w * 0.36, w * 1.24), w * 0.15, w * 0.15);
        p.restore();
        if (vine && i % 2 == 0) {
            QPainterPath tendril(node);
            const QPointF out = node + polar(w * 2.2, h + side * 70);
            tendril.quadTo(node + polar(w * 1.5, h + side * 30), out);
            for (int k = 0; k < 8; ++k) {
                tendril.lineTo(out + polar(w * 0.6 * (1.0 - k / 9.0), h + side * (90 + k * 55)));
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(roundPen(tones.leaf.darker(130), line * 0.8));
            p.drawPath(tendril);
        } else if (v.chance(0.55)) {
            drawFittedLeaf(p, node, h + side * v.between(40, 60), h, width * v.between(2.6, 3.6), 0.36, style, r);
        }
        side = -side;
    }
    const auto &[tip, tipHeading] = nodes.back();
    const double tipW = width * 0.75;
    p.save();
    p.translate(tip);
    p.rotate(tipHeading);
    drawCutFace(p, QPointF(0, 0), tipW * 0.35, tipW * 0.5, tones.body, tones.inner, line, v);
    p.restore();

    const QRectF sliceBox =
        wide ? QRectF(r.left() + r.width() * 0.48, r.top() + r.height() * 0.56, r.width() * 0.5, r.height() * 0.42)
             : QRectF(r.left() + r.width() * 0.56, r.top() + r.height() * 0.5, r.width() * 0.42, r.height() * 0.46);
    if (std::min(sliceBox.width(), sliceBox.height()) >= 18) {
        drawSlices(p, sliceBox, tones, v);
    }
}

void drawWholePlantFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.3;
    const double groundY = r.top() + r.height() * (tall ? 0.74 : 0.7);
    const double cx = r.center().x() + r.width() * v.between(-0.06, 0.06);
    LeafStyle style = leafStyle(v, tones.leaf, line);
    style.toothed = v.chance(0.55);
    if (style.shape == LeafShape::Cordate) {
        style.shape = LeafShape::Lanceolate;
    }

    const double below = r.bottom() - groundY;
    const bool taproot = v.chance(0.45);
    if (taproot) {
        QPainterPath spine(QPointF(cx, groundY));
        spine.quadTo(QPointF(cx + v.between(-0.1, 0.1) * r.width(), groundY + below * 0.5),
                     QPointF(cx, r.bottom() - 2));
        const double w0 = std::min(r.width() * 0.07, below * 0.25);
        const auto widthAt = [w0](double t) { return std::max(0.6, w0 * (1.0 - 0.92 * t)); };
        const QPainterPath body = taper(spine, widthAt);
        p.setBrush(acrossGradient(body.boundingRect(), tones.body));
        p.setPen(inkPen(line * 0.9));
        p.drawPath(body);
        drawRootlets(p, spine, widthAt, 0.1, 0.95, 6 + v.below(6), below * 0.45, line, v);
    } else {
        const int fibres = 10 + v.below(10);
        for (int i = 0; i < fibres; ++i) {
            const QPointF start(cx + v.between(-3, 3), groundY);
            const double spread = v.between(-0.35, 0.35) * r.width();
            const QPointF end(cx + spread, groundY + below * v.between(0.55, 0.95));
            QPainterPath fibre(start);
            fibre.cubicTo(start + QPointF(spread * 0.2, below * 0.3), end - QPointF(spread * 0.3, below * 0.3), end);
            p.setBrush(Qt::NoBrush);
            p.setPen(inkPen(line * v.between(0.45, 0.8), 170));
            p.drawPath(fibre);
        }
    }
    p.setPen(inkPen(line * 0.6, 90));
    for (int i = 0; i < 7; ++i) {
        const double x = r.left() + r.width() * v.between(0.1, 0.85);
        const double l = r.width() * v.between(0.04, 0.1);
        p.drawLine(QPointF(x, groundY + v.between(0.5, 2.5)), QPointF(x + l, groundY + v.between(0.5, 2.5)));
    }

    // Stalks before the rosette, which covers their bases.
    const Bloom bloom = v.chance(0.5) ? Bloom::Composite : (v.chance(0.5) ? Bloom::Radial : Bloom::Spike);
    const int stalks = 1 + v.below(3);
    const double headR = std::min(r.width() * 0.11, r.height() * 0.07);
    for (int i = 0; i < stalks; ++i) {
        const double offset = (i - (stalks - 1) / 2.0) * r.width() * 0.26 + v.between(-0.04, 0.04) * r.width();
        const QPointF top(std::clamp(cx + offset, r.left() + headR * 1.2, r.right() - headR * 1.2),
                          r.top() + headR * (bloom == Bloom::Spike ? 1.2 : 1.1) + r.height() * 0.05 * (i % 2) + 1);
        QPainterPath stalk(QPointF(cx, groundY));
        stalk.cubicTo(QPointF(cx + offset * 0.2, groundY - (groundY - top.y()) * 0.4),
                      QPointF(top.x(), top.y() + (groundY - top.y()) * 0.4),
                      top + QPointF(0, bloom == Bloom::Spike ? headR * 1.5 : 0));
        drawStem(p, stalk, std::max(0.9, headR * 0.12), tones.leaf.darker(118), line);
        const double leafT = v.between(0.35, 0.6);
        const double small = std::min(r.width() * 0.22, (groundY - top.y()) * 0.25);
        drawFittedLeaf(p, stalk.pointAtPercent(leafT), headingAt(stalk, leafT) + v.sign() * 45, headingAt(stalk, leafT),
                       small, 0.35, style, r);
        drawBloom(p, bloom, top, headR, tones.accent, line, v);
    }

    const int leaves = 5 + v.below(4);
    const double leafLength = std::min(r.width() * 0.44, (groundY - r.top()) * 0.55);
    for (int i = 0; i < leaves; ++i) {
        const double heading = -172 + 164.0 * (i + 0.5) / leaves + v.between(-6, 6);
        const double upright = 1.0 - std::abs(heading + 90) / 90.0;
        const double length = leafLength * (0.7 + 0.35 * upright) * v.between(0.85, 1.05);
        drawFittedLeaf(p, QPointF(cx, groundY - 1), heading, -90, length, v.between(0.24, 0.34), style, r);
    }
}

enum class Specimen { Antler, Horn, Shell, Carapace, Snake, Insect };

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

// Velvet antler as sold: a sawn base, a thick beam and blunt, rounded tines, all in fine hair.
void drawAntler(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double w0 = std::min(r.width() * 0.3, r.height() * 0.22);
    const QPointF base(r.center().x() - r.width() * 0.1, r.bottom() - w0 * 0.4 - 2);
    const QPointF tip(r.center().x() + r.width() * v.between(-0.05, 0.08), r.top() + w0 * 0.55 + 2);
    const double rise = base.y() - tip.y();
    QPainterPath beam(base);
    beam.cubicTo(base + QPointF(-w0 * 0.4, -rise * 0.45), tip + QPointF(-w0 * 0.7, rise * 0.3), tip);
    const auto beamWidth = [w0](double t) { return w0 * (1.0 - 0.2 * t); };
    QPainterPath whole = taper(beam, beamWidth);
    QPainterPath bulb;
    bulb.addEllipse(tip, w0 * 0.46, w0 * 0.52);
    whole = whole.united(bulb);
    const int tines = 1 + v.below(2);
    for (int i = 0; i < tines; ++i) {
        const double t = 0.28 + 0.3 * i;
        const QPointF from = beam.pointAtPercent(t);
        const double side = i == 0 ? 1.0 : -1.0;
        const QPointF to(
            std::clamp(from.x() + side * r.width() * v.between(0.28, 0.36), r.left() + w0 * 0.6, r.right() - w0 * 0.6),
            from.y() - rise * v.between(0.2, 0.3));
        QPainterPath tine(from);
        tine.quadTo(QPointF((from.x() + to.x()) / 2, from.y() + w0 * 0.1), to);
        const double tw = beamWidth(t) * 0.72;
        QPainterPath body = taper(tine, [tw](double s) { return tw * (1.0 - 0.15 * s); });
        QPainterPath end;
        end.addEllipse(to, tw * 0.5, tw * 0.5);
        whole = whole.united(body).united(end);
    }
    p.setBrush(acrossGradient(whole.boundingRect(), colour));
    p.setPen(Qt::NoPen);
    p.drawPath(whole);
    p.save();
    p.setClipPath(whole);
    const QRectF box = whole.boundingRect();
    const int hairs = static_cast<int>(box.width() * box.height() / 5);
    for (int i = 0; i < hairs; ++i) {
        const QPointF at(v.between(box.left(), box.right()), v.between(box.top(), box.bottom()));
        p.setPen(
            roundPen(i % 3 == 0 ? withAlpha(colour.lighter(150), 120) : withAlpha(colour.darker(150), 90), line * 0.4));
        p.drawLine(at, at + QPointF(v.between(-0.6, 0.6), -v.between(1.2, 2.2)));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line));
    p.drawPath(whole);
    drawCutFace(p, base + QPointF(0, w0 * 0.05), w0 * 0.52, w0 * 0.24, colour.darker(115), QColor(226, 200, 164), line,
                v);
}

void drawHorn(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const QPointF base(r.left() + r.width() * 0.28, r.bottom() - r.height() * 0.1);
    const QPointF tip(r.left() + r.width() * v.between(0.62, 0.8), r.top() + r.height() * 0.06);
    QPainterPath spine(base);
    spine.cubicTo(base + QPointF(-r.width() * 0.05, -r.height() * 0.45),
                  tip + QPointF(-r.width() * 0.35, r.height() * 0.25), tip);
    const double w0 = std::min(r.width() * 0.3, r.height() * 0.24);
    const auto widthAt = [w0](double t) { return std::max(0.8, w0 * std::pow(1.0 - t, 0.85)); };
    const QPainterPath body = taper(spine, widthAt, 36);
    QLinearGradient g(body.boundingRect().topLeft(), body.boundingRect().bottomRight());
    g.setColorAt(0.0, colour.lighter(140));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    const int rings = std::clamp(static_cast<int>(spine.length() / 6), 5, 16);
    for (int i = 0; i < rings; ++i) {
        const double t = 0.05 + 0.6 * i / rings;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        const double half = widthAt(t) / 2;
        QPainterPath ring(at - n * half);
        ring.quadTo(at + QPointF(0, half * 0.35), at + n * half);
        p.setPen(inkPen(line * 0.7, 150));
        p.drawPath(ring);
    }
    p.restore();
    drawCutFace(p, base, w0 * 0.5, w0 * 0.22, colour.darker(120), colour.lighter(150), line, v);
}

// A fan-ribbed valve: ribs from the hinge ending in a scalloped margin, growth lines across them.
void drawShell(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double reach = std::min(r.width() * 0.48, r.height() * 0.62);
    const QPointF hinge(r.center().x(), r.center().y() + reach * 0.48);
    const double spread = v.between(62, 74);
    const int ribs = 11 + v.below(8);
    const auto margin = [&](double a) {
        const double k = (a + 90) / spread;
        return hinge + polar(reach * (0.66 + 0.34 * std::cos(k * pi / 2 * 0.95)), a);
    };
    QPainterPath shell(hinge);
    shell.lineTo(margin(-90 - spread));
    for (int i = 0; i < ribs; ++i) {
        const double a0 = -90 - spread + 2 * spread * i / ribs;
        const double a1 = -90 - spread + 2 * spread * (i + 1) / ribs;
        const QPointF bulge = hinge + (margin((a0 + a1) / 2) - hinge) * 1.06;
        shell.quadTo(bulge, margin(a1));
    }
    shell.closeSubpath();
    dropShadow(p, hinge - QPointF(-reach * 0.08, reach * 0.38), reach * 0.75, reach * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shell);
    p.save();
    p.setClipPath(shell);
    for (int i = 0; i < ribs; ++i) {
        const double a0 = -90 - spread + 2 * spread * (i + 0.15) / ribs;
        const double a1 = -90 - spread + 2 * spread * (i + 0.85) / ribs;
        QPolygonF rib;
        rib << hinge << hinge + polar(reach * 1.3, a0) << hinge + polar(reach * 1.3, a1);
        const double lit = std::cos(((a0 + a1) / 2 + 120) * pi / 180);
        p.setBrush(lit > 0 ? colour.lighter(100 + static_cast<int>(25 * lit))
                           : colour.darker(100 - static_cast<int>(25 * lit)));
        p.drawPolygon(rib);
    }
    QRadialGradient shade(hinge, reach * 1.1);
    shade.setColorAt(0.0, withAlpha(colour.darker(160), 160));
    shade.setColorAt(0.35, withAlpha(colour, 0));
    shade.setColorAt(1.0, withAlpha(colour.darker(130), 90));
    p.setBrush(shade);
    p.drawRect(r.adjusted(-reach, -reach, reach, reach));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(150), 150), line * 0.55));
    for (int i = 1; i <= 6; ++i) {
        const double k = reach * (0.22 + 0.13 * i + v.between(-0.02, 0.02));
        p.drawEllipse(hinge, k, k * 0.97);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line));
    p.drawPath(shell);
    p.setBrush(colour.darker(112));
    p.setPen(inkPen(line * 0.8));
    QPolygonF ears;
    ears << hinge + QPointF(-reach * 0.34, -reach * 0.2) << hinge + QPointF(reach * 0.26, -reach * 0.2)
         << hinge + QPointF(reach * 0.12, reach * 0.04) << hinge + QPointF(-reach * 0.14, reach * 0.04);
    p.drawPolygon(ears);
    p.setPen(roundPen(withAlpha(Ink, 120), line * 0.5));
    p.drawLine(hinge + QPointF(-reach * 0.28, -reach * 0.12), hinge + QPointF(reach * 0.2, -reach * 0.12));
}

void drawCarapace(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double rx = std::min(r.width() * 0.42, r.height() * 0.34);
    const double ry = rx * v.between(1.15, 1.3);
    const QPointF c = r.center();
    dropShadow(p, c + QPointF(rx * 0.1, ry * 0.15), rx * 1.05, ry * 1.0);
    QRadialGradient g(c - QPointF(rx * 0.3, ry * 0.3), ry * 1.3);
    g.setColorAt(0.0, colour.lighter(135));
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawEllipse(c, rx, ry);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(Ink, 170), line * 0.8));
    const int rows = 5;
    for (int i = 0; i < rows; ++i) {
        const double y0 = c.y() - ry * 0.8 + ry * 1.6 * i / rows;
        const double y1 = y0 + ry * 1.6 / rows;
        const double w = rx * 0.28;
        QPolygonF hex;
        hex << QPointF(c.x() - w, y0 + 2) << QPointF(c.x(), y0 - 1) << QPointF(c.x() + w, y0 + 2)
            << QPointF(c.x() + w, y1 - 2) << QPointF(c.x(), y1 + 1) << QPointF(c.x() - w, y1 - 2);
        p.drawPolygon(hex);
        if (i > 0 && i < rows - 1) {
            for (const double s : {-1.0, 1.0}) {
                p.drawLine(QPointF(c.x() + s * w, (y0 + y1) / 2),
                           QPointF(c.x() + s * rx * 0.95, (y0 + y1) / 2 + ry * 0.08));
            }
        }
    }
    p.drawEllipse(c, rx * 0.82, ry * 0.86);
}

// A dried snake coiled flat, tail outside and head in the middle, with the back's markings.
void drawSnake(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double radius = std::min(r.width(), r.height()) * 0.45;
    const QPointF c = r.center();
    const double turns = v.between(1.8, 2.3);
    const double squash = r.height() > r.width() ? 1.12 : 0.88;
    QPainterPath spine;
    const int steps = 90;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF at = polar(radius * (1.0 - 0.72 * t), 360.0 * turns * t);
        const QPointF point = c + QPointF(at.x(), at.y() * squash);
        if (i == 0) {
            spine.moveTo(point);
        } else {
            spine.lineTo(point);
        }
    }
    const double w0 = radius * 0.24;
    const auto widthAt = [w0](double t) { return w0 * (t < 0.25 ? 0.15 + 0.85 * t / 0.25 : 1.0 - 0.15 * t); };
    const QPainterPath body = taper(spine, widthAt, 120);
    QRadialGradient g(c, radius * 1.1);
    g.setColorAt(0.0, colour.darker(110));
    g.setColorAt(1.0, colour.lighter(115));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colour.darker(190), 200));
    const int marks = 26;
    for (int i = 1; i < marks; ++i) {
        const double t = static_cast<double>(i) / marks;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        const QPointF along(n.y(), -n.x());
        const double half = widthAt(t) * 0.55;
        QPolygonF mark;
        mark << at + n * half << at + along * half * 0.9 << at - n * half << at - along * half * 0.9;
        p.drawPolygon(mark);
    }
    p.setPen(roundPen(withAlpha(colour.lighter(140), 120), line * 0.4));
    for (int i = 0; i < 200; ++i) {
        const double t = 0.03 + 0.97 * i / 200.0;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        p.drawLine(at - n * widthAt(t) * 0.5, at - n * widthAt(t) * 0.3);
    }
    p.restore();
    const QPointF head = spine.pointAtPercent(1.0);
    p.save();
    p.translate(head);
    p.rotate(headingAt(spine, 0.995));
    QPainterPath skull(QPointF(-w0 * 0.2, -w0 * 0.5));
    skull.quadTo(QPointF(w0 * 0.9, -w0 * 0.75), QPointF(w0 * 1.4, 0));
    skull.quadTo(QPointF(w0 * 0.9, w0 * 0.75), QPointF(-w0 * 0.2, w0 * 0.5));
    skull.closeSubpath();
    p.setBrush(colour.darker(125));
    p.setPen(inkPen(line));
    p.drawPath(skull);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    for (const double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(w0 * 0.7, side * w0 * 0.32), w0 * 0.1 + 0.4, w0 * 0.1 + 0.4);
    }
    p.restore();
}

// A cicada-like body seen from above: wings, head, thorax, banded abdomen, six legs.
void drawInsect(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double size = std::min(r.width() * 0.9, r.height() * 0.85);
    const QPointF c = r.center();
    p.save();
    p.translate(c);
    p.rotate(v.between(-15, 15));
    const double l = size / 2;
    p.setPen(inkPen(line * 0.8));
    for (const double s : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
            const double y = -l * 0.15 + i * l * 0.16;
            QPainterPath leg(QPointF(s * l * 0.1, y));
            leg.lineTo(QPointF(s * l * 0.42, y - l * 0.08 + i * l * 0.12));
            leg.lineTo(QPointF(s * l * 0.5, y + l * 0.1 + i * l * 0.14));
            p.setBrush(Qt::NoBrush);
            p.drawPath(leg);
        }
        QPainterPath wing(QPointF(s * l * 0.05, -l * 0.28));
        wing.cubicTo(QPointF(s * l * 0.55, -l * 0.3), QPointF(s * l * 0.6, l * 0.5), QPointF(s * l * 0.12, l * 0.95));
        wing.quadTo(QPointF(s * l * 0.1, l * 0.2), QPointF(s * l * 0.05, -l * 0.28));
        p.setBrush(QColor(236, 228, 206, 150));
        p.setPen(inkPen(line * 0.8, 200));
        p.drawPath(wing);
        p.setPen(roundPen(withAlpha(Ink, 110), line * 0.45));
        for (const double k : {0.25, 0.4, 0.55}) {
            p.drawLine(QPointF(s * l * 0.08, -l * 0.2), QPointF(s * l * k, l * (0.9 - k)));
        }
    }
    QLinearGradient g(-l * 0.2, 0, l * 0.2, 0);
    g.setColorAt(0.0, colour.darker(140));
    g.setColorAt(0.45, colour.lighter(125));
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.setPen(inkPen(line));
    QPainterPath abdomen(QPointF(-l * 0.17, l * 0.02));
    abdomen.cubicTo(QPointF(-l * 0.22, l * 0.4), QPointF(-l * 0.06, l * 0.62), QPointF(0, l * 0.66));
    abdomen.cubicTo(QPointF(l * 0.06, l * 0.62), QPointF(l * 0.22, l * 0.4), QPointF(l * 0.17, l * 0.02));
    abdomen.closeSubpath();
    p.drawPath(abdomen);
    p.setPen(roundPen(withAlpha(colour.darker(170), 170), line * 0.6));
    for (int i = 1; i <= 5; ++i) {
        const double y = l * 0.02 + l * 0.11 * i;
        const double w = l * 0.18 * (1.0 - std::pow(i / 6.0, 2));
        p.drawLine(QPointF(-w, y), QPointF(w, y));
    }
    p.setPen(inkPen(line));
    p.drawEllipse(QPointF(0, -l * 0.14), l * 0.2, l * 0.17);
    p.drawEllipse(QPointF(0, -l * 0.36), l * 0.17, l * 0.09);
    p.setBrush(Ink);
    for (const double s : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(s * l * 0.15, -l * 0.38), l * 0.04, l * 0.04);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(s * l * 0.05, -l * 0.44), QPointF(s * l * 0.16, -l * 0.56));
        p.setBrush(Ink);
    }
    p.restore();
}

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

QColor mineralTone(const QString &sourcePart, Variation &v)
{
    struct Hint
    {
        QStringView word;
        QColor colour;
    };
    static const std::array hints = {
        Hint{u"辰砂", MineralTones[0]},      Hint{u"朱砂", MineralTones[0]},       Hint{u"雄黄", MineralTones[1]},
        Hint{u"石膏", MineralTones[2]},      Hint{u"芒硝", MineralTones[2]},       Hint{u"滑石", MineralTones[2]},
        Hint{u"方解石", MineralTones[2]},    Hint{u"磁铁矿", MineralTones[3]},     Hint{u"赤铁矿", MineralTones[4]},
        Hint{u"黄铁矿", MineralTones[5]},    Hint{u"化石", QColor(222, 210, 186)}, Hint{u"石英", MineralTones[8]},
        Hint{u"孔雀石", MineralTones[7]},    Hint{u"琥珀", ResinTones[0]},         Hint{u"铜绿", MineralTones[7]},
        Hint{u"黄土", QColor(184, 138, 84)}, Hint{u"炭", QColor(64, 58, 54)},
    };
    for (const Hint &hint : hints) {
        if (sourcePart.contains(hint.word)) {
            return hint.colour;
        }
    }
    return v.pick(MineralTones);
}

// A faceted polygon shaded by the way each facet faces the light.
void drawFacetedLump(QPainter &p, const QPointF &c, double radius, const QColor &colour, double line, Variation &v)
{
    const int corners = 6 + v.below(4);
    QPolygonF outline;
    for (int i = 0; i < corners; ++i) {
        outline << c + polar(radius * v.between(0.7, 1.0), 360.0 * i / corners + v.between(-12, 12));
    }
    const QPointF peak = c + QPointF(v.between(-0.25, 0.1) * radius, v.between(-0.3, 0.0) * radius);
    dropShadow(p, c + QPointF(radius * 0.2, radius * 0.55), radius * 1.1, radius * 0.45);
    for (int i = 0; i < corners; ++i) {
        const QPointF a = outline[i];
        const QPointF b = outline[(i + 1) % corners];
        const QPointF mid = (a + b) / 2 - c;
        const double facing = (-mid.x() - mid.y()) / (std::hypot(mid.x(), mid.y()) * std::sqrt(2.0) + 1e-9);
        const QColor shade = facing > 0 ? colour.lighter(100 + static_cast<int>(45 * facing))
                                        : colour.darker(100 + static_cast<int>(-60 * facing));
        QPolygonF facet;
        facet << peak << a << b;
        p.setBrush(shade);
        p.setPen(roundPen(withAlpha(Ink, 120), line * 0.5));
        p.drawPolygon(facet);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.9));
    p.drawPolygon(outline);
}

void drawCrystal(QPainter &p, const QPointF &base, double heading, double length, double width, const QColor &colour,
                 double line)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    const double w = width / 2;
    const double shoulder = length - width * 0.7;
    const std::array<double, 4> edges = {-w, -w * 0.25, w * 0.35, w};
    const std::array<int, 3> light = {135, 105, 70};
    for (std::size_t i = 0; i < 3; ++i) {
        QPolygonF face;
        face << QPointF(0, edges[i]) << QPointF(shoulder, edges[i]) << QPointF(length, 0)
             << QPointF(shoulder, edges[i + 1]) << QPointF(0, edges[i + 1]);
        QColor tone = light[i] >= 100 ? colour.lighter(light[i]) : colour.darker(100 + (100 - light[i]));
        tone.setAlpha(235);
        p.setBrush(tone);
        p.setPen(roundPen(withAlpha(Ink, 140), line * 0.55));
        p.drawPolygon(face);
    }
    p.setPen(roundPen(QColor(255, 255, 250, 150), line * 0.7));
    p.drawLine(QPointF(length * 0.15, -w * 0.6), QPointF(shoulder * 0.85, -w * 0.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.9));
    QPolygonF outline;
    outline << QPointF(0, -w) << QPointF(shoulder, -w) << QPointF(length, 0) << QPointF(shoulder, w) << QPointF(0, w);
    p.drawPolyline(outline);
    p.restore();
}

void drawMineralFigure(QPainter &p, const QRectF &r, const QColor &colour, bool massive, Variation &v)
{
    const double line = lineFor(r);
    const double size = std::min(r.width(), r.height());
    if (massive) {
        const int lumps = 2 + v.below(2);
        const bool tall = r.height() > r.width();
        for (int i = 0; i < lumps; ++i) {
            const double k = (i + 0.5) / lumps;
            const QPointF c =
                tall ? QPointF(r.center().x() + v.between(-0.15, 0.15) * r.width(), r.top() + r.height() * k)
                     : QPointF(r.left() + r.width() * k, r.center().y() + v.between(-0.1, 0.15) * r.height());
            const double radius = std::min(tall ? r.height() / lumps : r.width() / lumps, size) * 0.4 *
                                  (i == 0 ? 1.0 : v.between(0.7, 0.95));
            drawFacetedLump(p, c, radius, colour, line, v);
        }
        return;
    }
    const QPointF root(r.center().x(), r.bottom() - r.height() * 0.18);
    const QColor matrix(146, 132, 112);
    const int crystals = 4 + v.below(5);
    std::vector<std::tuple<double, double, double, double>> prisms;
    const double reach = std::min(r.height() * 0.72, r.width() * 0.95);
    for (int i = 0; i < crystals; ++i) {
        const double heading = -90 + (i - (crystals - 1) / 2.0) * (100.0 / crystals) + v.between(-8, 8);
        const double length = reach * v.between(0.5, 1.0) * (1.0 - std::abs(heading + 90) / 160.0);
        const double offset = (i - (crystals - 1) / 2.0) * size * 0.07;
        prisms.emplace_back(heading, length, std::max(3.0, length * v.between(0.18, 0.26)), offset);
    }
    std::sort(prisms.begin(), prisms.end(),
              [](const auto &a, const auto &b) { return std::get<1>(a) > std::get<1>(b); });
    for (const auto &[heading, length, width, offset] : prisms) {
        drawCrystal(p, root + QPointF(offset, 0), heading, length, width, colour, line);
    }
    // The matrix in front hides the crystal bases.
    QPainterPath rock;
    const int corners = 12;
    const double rx = std::min(r.width() * 0.42, size * 0.55);
    const double ry = r.height() * 0.13;
    for (int i = 0; i < corners; ++i) {
        const QPointF at = root + QPointF(0, ry * 0.5) +
                           QPointF(polar(rx * v.between(0.8, 1.0), 360.0 * i / corners).x(),
                                   polar(ry * v.between(0.7, 1.0), 360.0 * i / corners).y());
        if (i == 0) {
            rock.moveTo(at);
        } else {
            rock.lineTo(at);
        }
    }
    rock.closeSubpath();
    dropShadow(p, root + QPointF(rx * 0.1, ry * 1.1), rx * 1.1, ry * 0.8);
    QLinearGradient g(0, root.y() - ry, 0, root.y() + ry * 1.5);
    g.setColorAt(0.0, matrix.lighter(115));
    g.setColorAt(1.0, matrix.darker(140));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(rock);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Ink, 90));
    const QRectF box = rock.boundingRect();
    for (int i = 0; i < static_cast<int>(box.width() * box.height() / 14); ++i) {
        const QPointF at(v.between(box.left(), box.right()), v.between(box.top(), box.bottom()));
        if (rock.contains(at)) {
            p.drawEllipse(at, 0.45, 0.45);
        }
    }
}

void drawResinFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.2;
    const QRectF slab =
        tall ? QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.03, r.width() * 0.5, r.height() * 0.58)
             : QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.05, r.width() * 0.3, r.height() * 0.88);
    QPainterPath bark;
    bark.moveTo(slab.topLeft() + QPointF(slab.width() * 0.1, 0));
    bark.lineTo(slab.topRight() - QPointF(slab.width() * 0.08, 0));
    bark.quadTo(slab.right() + slab.width() * 0.05, slab.center().y(), slab.right(), slab.bottom());
    bark.lineTo(slab.left(), slab.bottom());
    bark.quadTo(slab.left() - slab.width() * 0.04, slab.center().y(), slab.left() + slab.width() * 0.1, slab.top());
    bark.closeSubpath();
    p.setBrush(acrossGradient(slab, BarkOuter[static_cast<std::size_t>(v.below(4))]));
    p.setPen(inkPen(line));
    p.drawPath(bark);
    p.save();
    p.setClipPath(bark);
    p.setBrush(Qt::NoBrush);
    const int furrows = std::clamp(static_cast<int>(slab.width() / 5), 3, 9);
    for (int i = 0; i < furrows; ++i) {
        const double x = slab.left() + slab.width() * (i + v.between(0.2, 0.8)) / furrows;
        QPainterPath furrow(QPointF(x, slab.top()));
        for (int k = 1; k <= 6; ++k) {
            furrow.lineTo(x + v.between(-2, 2), slab.top() + slab.height() * k / 6.0);
        }
        p.setPen(inkPen(line * 0.6, 140));
        p.drawPath(furrow);
    }
    p.restore();
    const QPointF wound(slab.center().x(), slab.top() + slab.height() * 0.3);
    p.setBrush(QColor(74, 48, 32));
    p.setPen(inkPen(line * 0.8));
    p.drawEllipse(wound, slab.width() * 0.24, std::max(1.5, slab.height() * 0.03));
    const QColor resin = tones.accent;
    const double trickleW = std::max(2.0, slab.width() * 0.12);
    QPainterPath trickle(wound);
    trickle.cubicTo(wound + QPointF(trickleW, slab.height() * 0.2), wound + QPointF(-trickleW, slab.height() * 0.35),
                    wound + QPointF(trickleW * 0.3, slab.height() * 0.55));
    const QPainterPath run = taper(trickle, [trickleW](double t) { return trickleW * (0.8 + 0.5 * t * t); });
    QLinearGradient flow(wound, wound + QPointF(0, slab.height() * 0.55));
    flow.setColorAt(0.0, withAlpha(resin.lighter(120), 220));
    flow.setColorAt(1.0, withAlpha(resin, 240));
    p.setBrush(flow);
    p.setPen(inkPen(line * 0.7));
    p.drawPath(run);
    p.setBrush(withAlpha(resin.lighter(110), 235));
    p.drawEllipse(wound + QPointF(0, trickleW * 0.2), trickleW * 0.9, trickleW * 0.6);

    const QRectF heap = tall ? QRectF(r.left(), r.top() + r.height() * 0.64, r.width(), r.height() * 0.36)
                             : QRectF(r.left() + r.width() * 0.38, r.top(), r.width() * 0.62, r.height());
    const int tears = 3 + v.below(4);
    const double size = std::min(std::sqrt(heap.width() * heap.height() / tears) * 0.66, heap.height() * 0.5);
    for (int i = 0; i < tears; ++i) {
        const QPointF at = heap.center() + polar(std::sqrt(i + 0.3) * size * 0.85, i * 137.5) +
                           QPointF(v.between(-2, 2), v.between(-2, 2));
        const double s = size * v.between(0.65, 1.0);
        dropShadow(p, at + QPointF(s * 0.15, s * 0.5), s * 0.7, s * 0.3);
        p.save();
        p.translate(at);
        p.rotate(v.between(-40, 40));
        QPainterPath tear(QPointF(0, -s * 0.7));
        tear.cubicTo(QPointF(s * 0.25, -s * 0.3), QPointF(s * 0.55, s * 0.05), QPointF(s * 0.45, s * 0.3));
        tear.cubicTo(QPointF(s * 0.3, s * 0.6), QPointF(-s * 0.35, s * 0.6), QPointF(-s * 0.45, s * 0.3));
        tear.cubicTo(QPointF(-s * 0.55, s * 0.05), QPointF(-s * 0.25, -s * 0.3), QPointF(0, -s * 0.7));
        QRadialGradient g(QPointF(-s * 0.12, s * 0.05), s * 0.7);
        g.setColorAt(0.0, withAlpha(resin.lighter(150), 230));
        g.setColorAt(0.6, withAlpha(resin, 235));
        g.setColorAt(1.0, withAlpha(resin.darker(150), 245));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.75));
        p.drawPath(tear);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 230, 170));
        p.drawEllipse(QPointF(-s * 0.15, -s * 0.05), s * 0.08, s * 0.16);
        p.restore();
    }
}

void drawSingleLeaf(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    LeafStyle style = leafStyle(v, tones.leaf, line);
    const bool wide = r.width() >= r.height();
    const double length = (wide ? r.width() : r.height()) * 0.88;
    const double width = std::min((wide ? r.height() : r.width()) * 0.8, length * 0.5);
    const double heading = wide ? v.between(-8, 8) : -90 + v.between(-8, 8);
    const QPointF base = r.center() - polar(length / 2, heading);
    drawLeaf(p, base, heading, length, width, style);
}

void drawSingleBloom(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const double radius = std::min(r.width(), r.height()) * 0.42;
    if (v.chance(0.5)) {
        drawRadialFlower(p, r.center(), radius, tones.accent, line, v);
    } else {
        drawCompositeFlower(p, r.center(), radius, tones.accent, line, v);
    }
}

void drawFruitSection(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool wide = r.width() >= r.height();
    const double radius =
        std::min(wide ? r.width() * 0.22 : r.width() * 0.38, wide ? r.height() * 0.42 : r.height() * 0.22);
    const QPointF whole = wide ? QPointF(r.center().x() - radius * 1.2, r.center().y())
                               : QPointF(r.center().x(), r.center().y() - radius * 1.15);
    const QPointF half = wide ? QPointF(r.center().x() + radius * 1.2, r.center().y())
                              : QPointF(r.center().x(), r.center().y() + radius * 1.15);
    dropShadow(p, whole + QPointF(radius * 0.2, radius * 0.6), radius, radius * 0.5);
    drawOneFruit(p, FruitKind::Round, whole, radius, tones.accent, line, tones.leaf, v);
    dropShadow(p, half + QPointF(radius * 0.2, radius * 0.6), radius, radius * 0.5);
    p.setBrush(tones.accent.darker(110));
    p.setPen(inkPen(line));
    p.drawEllipse(half, radius, radius * 0.96);
    p.setBrush(tones.accent.lighter(170));
    p.setPen(Qt::NoPen);
    p.drawEllipse(half, radius * 0.86, radius * 0.82);
    const int cells = 3 + v.below(6);
    for (int i = 0; i < cells; ++i) {
        const double a = 360.0 * i / cells;
        p.setPen(roundPen(withAlpha(tones.accent.darker(120), 160), line * 0.6));
        p.drawLine(half, half + polar(radius * 0.82, a));
        drawOneSeed(p, SeedKind::Almond, half + polar(radius * 0.45, a + 180.0 / cells), radius * 0.3,
                    a + 180.0 / cells, SeedTones[0], line);
    }
}

// An opened legume with its seeds still in place.
void drawPod(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool wide = r.width() >= r.height();
    const double length = (wide ? r.width() : r.height()) * 0.86;
    const double width = std::min((wide ? r.height() : r.width()) * 0.55, length * 0.28);
    p.save();
    p.translate(r.center());
    p.rotate(wide ? v.between(-8, 8) : -90 + v.between(-8, 8));
    const double l = length / 2;
    const double w = width / 2;
    QPainterPath pod(QPointF(-l, 0));
    pod.cubicTo(QPointF(-l * 0.6, -w * 1.6), QPointF(l * 0.6, -w * 1.6), QPointF(l, -w * 0.2));
    pod.cubicTo(QPointF(l * 0.6, w * 1.4), QPointF(-l * 0.6, w * 1.4), QPointF(-l, 0));
    p.setBrush(acrossGradient(QRectF(-l, -w, length, width), QColor(190, 168, 112), false));
    p.setPen(inkPen(line));
    p.drawPath(pod);
    p.setBrush(QColor(236, 222, 186));
    p.drawEllipse(QPointF(0, -w * 0.05), l * 0.84, w * 0.55);
    const int seeds = std::clamp(static_cast<int>(length / (width * 0.9)), 3, 7);
    for (int i = 0; i < seeds; ++i) {
        const double x = -l * 0.7 + l * 1.4 * (i + 0.5) / seeds;
        drawOneSeed(p, SeedKind::Kidney, QPointF(x, -w * 0.05), std::min(width * 0.55, l * 1.3 / seeds), 0, tones.body,
                    line);
    }
    p.restore();
}

void drawTears(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const int count = 3 + v.below(3);
    const double size =
        std::min(std::sqrt(r.width() * r.height() / count) * 0.55, std::min(r.width(), r.height()) * 0.45);
    for (int i = 0; i < count; ++i) {
        const QPointF at = r.center() + polar(std::sqrt(i + 0.3) * size * 0.6, i * 137.5);
        const double s = size * v.between(0.7, 1.0);
        dropShadow(p, at + QPointF(s * 0.15, s * 0.4), s * 0.6, s * 0.3);
        QRadialGradient g(at - QPointF(s * 0.15, s * 0.15), s * 0.6);
        g.setColorAt(0.0, withAlpha(tones.accent.lighter(150), 230));
        g.setColorAt(1.0, withAlpha(tones.accent.darker(140), 245));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.75));
        QPainterPath lump;
        const int corners = 7;
        for (int k = 0; k <= corners; ++k) {
            const QPointF point = at + polar(s * 0.45 * v.between(0.8, 1.0), 360.0 * k / corners);
            if (k == 0) {
                lump.moveTo(point);
            } else {
                lump.quadTo(at + polar(s * 0.55, 360.0 * (k - 0.5) / corners), point);
            }
        }
        p.drawPath(lump);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 230, 160));
        p.drawEllipse(at - QPointF(s * 0.15, s * 0.15), s * 0.1, s * 0.06);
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

const QString &songFamily()
{
    static const QString family = [] {
        const QString wanted = QStringLiteral("AR PL UMing CN");
        if (!QFontDatabase::families().contains(wanted)) {
            // Platforms without fontconfig do not see the system fonts; load the face directly.
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc"));
        }
        return wanted;
    }();
    return family;
}

QFont songFont(int pixelSize)
{
    QFont font(songFamily());
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont serifFont(int pixelSize, bool italic)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(std::max(1, pixelSize));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The largest size from `largest` down to `smallest` at which `text` fits `width`, or 0.
int fittingSize(const QString &text, double width, int largest, int smallest, const std::function<QFont(int)> &font)
{
    for (int size = largest; size >= smallest; --size) {
        if (QFontMetricsF(font(size)).horizontalAdvance(text) <= width) {
            return size;
        }
    }
    return 0;
}

void paintPaper(QImage &image, Variation &v)
{
    const QColor base = mix(QColor(238, 227, 198), QColor(232, 216, 178), v.unit());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF all(QPointF(0, 0), QSizeF(image.size()));
        QRadialGradient g(all.center(), std::hypot(all.width(), all.height()) * 0.6);
        g.setColorAt(0.0, base.lighter(104));
        g.setColorAt(0.7, base);
        g.setColorAt(1.0, base.darker(112));
        p.fillRect(all, g);
        const int spots = 3 + v.below(6);
        for (int i = 0; i < spots; ++i) {
            const QPointF at(v.between(0, all.width()), v.between(0, all.height()));
            const double radius = v.between(2, 9);
            QRadialGradient spot(at, radius);
            spot.setColorAt(0.0, QColor(150, 105, 50, static_cast<int>(v.between(12, 30))));
            spot.setColorAt(1.0, QColor(150, 105, 50, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(spot);
            p.drawEllipse(at, radius, radius);
        }
        const int fibres = static_cast<int>(all.width() * all.height() / 900);
        for (int i = 0; i < fibres; ++i) {
            const QPointF at(v.between(0, all.width()), v.between(0, all.height()));
            p.setPen(roundPen(QColor(120, 90, 50, 22), 0.5));
            p.drawLine(at, at + polar(v.between(3, 9), v.between(0, 180)));
        }
    }
    // Grain from a per-pixel hash: fixed for a seed, unlike a noise generator.
    const std::uint64_t grainSeed = v.next();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::uint64_t h = grainSeed ^ (static_cast<std::uint64_t>(x) * 0x9E3779B1ULL) ^
                              (static_cast<std::uint64_t>(y) * 0x85EBCA77C2B2AE63ULL);
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 32;
            const int noise = static_cast<int>(h % 9) - 4;
            const QRgb px = line[x];
            line[x] = qRgb(std::clamp(qRed(px) + noise, 0, 255), std::clamp(qGreen(px) + noise, 0, 255),
                           std::clamp(qBlue(px) + noise - 1, 0, 255));
        }
    }
}

void drawFrame(QPainter &p, const QSize &size)
{
    const QRectF all(QPointF(0, 0), QSizeF(size));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Ink, 200), 1.2));
    p.drawRect(all.adjusted(3.1, 3.1, -3.1, -3.1));
    p.setPen(QPen(withAlpha(Ink, 160), 0.6));
    p.drawRect(all.adjusted(5.6, 5.6, -5.6, -5.6));
}

void drawSeal(QPainter &p, const QRectF &box, const QString &name)
{
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Vermilion, 215));
    p.drawRoundedRect(box, box.width() * 0.12, box.width() * 0.12);
    p.setPen(QColor(246, 232, 214));
    p.setFont(songFont(static_cast<int>(box.width() * 0.74)));
    p.drawText(box, Qt::AlignCenter, name.left(1));
}

struct Caption
{
    QRectF figure;
    QRectF nameBox;
    QRectF pinyinBox;
    int nameSize = 0;
    int pinyinSize = 0;
    int columns = 0; // the name written top to bottom in this many columns; 0 for a line across
};

Caption layoutCaption(const HerbPlate &plate, const QSize &size)
{
    const QRectF content = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(8, 8, -8, -8);
    const auto song = [](int px) { return songFont(px); };
    const auto pinyin = [](int px) { return serifFont(px, true); };
    const qsizetype chars = std::max<qsizetype>(1, plate.name.size());
    Caption caption;

    if (content.height() < 120 && content.width() > content.height() * 1.1) {
        // Too flat for a name underneath. Long plates give the drawing whatever the name does not need.
        const int comfortable = std::min(26, static_cast<int>(content.height() * 0.42));
        const double nameNeeds = QFontMetricsF(songFont(comfortable)).horizontalAdvance(plate.name) + comfortable * 1.6;
        const double figureWidth = std::max(std::min(content.height() * 1.2, content.width() * 0.55),
                                            std::min(content.width() - nameNeeds - 4, content.width() * 0.62));
        caption.figure = QRectF(content.left(), content.top(), figureWidth, content.height());
        const QRectF text(content.left() + figureWidth + 4, content.top(), content.width() - figureWidth - 4,
                          content.height());
        const int across =
            fittingSize(plate.name, text.width(), std::min(26, static_cast<int>(text.height() * 0.42)), 9, song);
        // Written downwards, a long name may take two or three columns, as in a vertical book.
        int down = 0;
        int columns = 1;
        for (int count = 1; count <= 3; ++count) {
            const qsizetype perColumn = (chars + count - 1) / count;
            const int fitting = std::min({static_cast<int>(text.width() / (count * 1.15)),
                                          static_cast<int>(text.height() / (perColumn * 1.08)), 26});
            if (fitting > down + 1) {
                down = fitting;
                columns = count;
            }
        }
        if (across >= 13 || across >= down) {
            caption.nameSize = across;
            caption.pinyinSize = fittingSize(plate.pinyin, text.width(), std::clamp(across / 2, 8, 12), 7, pinyin);
            const double block = across * 1.15 + (caption.pinyinSize ? caption.pinyinSize * 1.4 : 0);
            const double top = text.center().y() - block / 2;
            caption.nameBox = QRectF(text.left(), top, text.width(), across * 1.15);
            caption.pinyinBox = QRectF(text.left(), top + across * 1.15, text.width(), caption.pinyinSize * 1.4);
        } else {
            caption.columns = columns;
            caption.nameSize = down;
            const double height = down * 1.08 * static_cast<double>((chars + columns - 1) / columns);
            const double width = down * 1.15 * columns;
            caption.nameBox = QRectF(text.center().x() - width / 2, text.center().y() - height / 2, width, height);
        }
        return caption;
    }

    const int largest = std::clamp(static_cast<int>(std::min(content.width() * 0.19, content.height() * 0.15)), 12, 26);
    caption.nameSize = fittingSize(plate.name, content.width() - 4, largest, 9, song);
    caption.pinyinSize =
        fittingSize(plate.pinyin, content.width() - 2, std::clamp(caption.nameSize * 11 / 20, 8, 12), 7, pinyin);
    const double nameHeight = caption.nameSize * 1.2;
    const double pinyinHeight = caption.pinyinSize ? caption.pinyinSize * 1.45 : 0;
    const double bottom = content.bottom();
    caption.pinyinBox = QRectF(content.left(), bottom - pinyinHeight, content.width(), pinyinHeight);
    caption.nameBox = QRectF(content.left(), bottom - pinyinHeight - nameHeight, content.width(), nameHeight);
    caption.figure = QRectF(content.left(), content.top(), content.width(), caption.nameBox.top() - content.top() - 4);
    return caption;
}

void drawCaption(QPainter &p, const HerbPlate &plate, const Caption &caption)
{
    p.setPen(CaptionInk);
    p.setFont(songFont(caption.nameSize));
    if (caption.columns > 0) {
        // Columns run from the right, as vertical Chinese text does.
        const qsizetype perColumn = (plate.name.size() + caption.columns - 1) / caption.columns;
        const double columnWidth = caption.nameBox.width() / caption.columns;
        const double step = caption.nameSize * 1.08;
        for (qsizetype i = 0; i < plate.name.size(); ++i) {
            const double right = caption.nameBox.right() - columnWidth * static_cast<double>(i / perColumn);
            const QRectF cell(right - columnWidth, caption.nameBox.top() + step * static_cast<double>(i % perColumn),
                              columnWidth, step);
            p.drawText(cell, Qt::AlignCenter, plate.name.mid(i, 1));
        }
        return;
    }
    p.drawText(caption.nameBox, Qt::AlignCenter, plate.name);
    const double nameWidth = QFontMetricsF(songFont(caption.nameSize)).horizontalAdvance(plate.name);
    const double sealSize = caption.nameSize * 0.72;
    const double sealLeft = caption.nameBox.center().x() + nameWidth / 2 + caption.nameSize * 0.35;
    if (!plate.name.isEmpty() && caption.nameSize >= 14 && sealLeft + sealSize <= caption.nameBox.right()) {
        drawSeal(p, QRectF(sealLeft, caption.nameBox.center().y() - sealSize / 2, sealSize, sealSize), plate.name);
    }
    if (caption.pinyinSize > 0) {
        p.setPen(PinyinInk);
        p.setFont(serifFont(caption.pinyinSize, true));
        p.drawText(caption.pinyinBox, Qt::AlignHCenter | Qt::AlignTop, plate.pinyin);
    }
}

enum class JarHerb { Slices, Berries, Leaves };

QPainterPath jarOutline(const QRectF &body, double neckWidth, double neckHeight)
{
    const double neckLeft = body.center().x() - neckWidth / 2;
    const double neckRight = body.center().x() + neckWidth / 2;
    const double shoulder = body.top() + neckHeight;
    const double round = body.width() * 0.18;
    QPainterPath jar(QPointF(neckLeft, body.top()));
    jar.lineTo(neckLeft, shoulder);
    jar.cubicTo(QPointF(body.left(), shoulder), QPointF(body.left(), shoulder + round * 0.4),
                QPointF(body.left(), shoulder + round));
    jar.lineTo(body.left(), body.bottom() - round * 0.6);
    jar.quadTo(body.left(), body.bottom(), body.left() + round * 0.6, body.bottom());
    jar.lineTo(body.right() - round * 0.6, body.bottom());
    jar.quadTo(body.right(), body.bottom(), body.right(), body.bottom() - round * 0.6);
    jar.lineTo(body.right(), shoulder + round);
    jar.cubicTo(QPointF(body.right(), shoulder + round * 0.4), QPointF(body.right(), shoulder),
                QPointF(neckRight, shoulder));
    jar.lineTo(neckRight, body.top());
    jar.closeSubpath();
    return jar;
}

void drawJar(QPainter &p, const QRectF &body, JarHerb herb, double fill, const QString &label, bool lid, Variation &v)
{
    const double neckWidth = body.width() * 0.62;
    const double neckHeight = body.height() * 0.13;
    const QPainterPath glass = jarOutline(body, neckWidth, neckHeight);
    const double line = 1.1;
    dropShadow(p, QPointF(body.center().x() + 3, body.bottom()), body.width() * 0.62, 3.5);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 230, 226, 95));
    p.drawPath(glass);

    p.save();
    p.setClipPath(glass);
    const double level = body.bottom() - (body.height() - neckHeight) * fill;
    const QRectF heap(body.left(), level, body.width(), body.bottom() - level);
    switch (herb) {
    case JarHerb::Slices:
        for (int i = 0; i < 26; ++i) {
            const QPointF at(v.between(heap.left(), heap.right()), v.between(heap.top() + 2, heap.bottom()));
            const double rx = v.between(3.5, 5.5);
            drawCutFace(p, at, rx, rx * 0.55, RootTones[static_cast<std::size_t>(v.below(3))], QColor(236, 222, 186),
                        0.6, v);
        }
        break;
    case JarHerb::Berries:
        for (int i = 0; i < 40; ++i) {
            const QPointF at(v.between(heap.left(), heap.right()), v.between(heap.top() + 2, heap.bottom()));
            drawOneFruit(p, FruitKind::Oval, at, v.between(2.4, 3.2), FruitTones[static_cast<std::size_t>(7)], 0.5,
                         LeafGreens[0], v);
        }
        break;
    case JarHerb::Leaves: {
        LeafStyle style;
        style.line = 0.6;
        for (int i = 0; i < 18; ++i) {
            style.colour = v.pick(LeafGreens);
            style.shape = v.chance(0.5) ? LeafShape::Ovate : LeafShape::Lanceolate;
            const QPointF at(v.between(heap.left() - 4, heap.right()), v.between(heap.top(), heap.bottom()));
            const double length = v.between(10, 15);
            drawLeaf(p, at, v.between(-60, 60) + (v.chance(0.5) ? 180 : 0), length, length * 0.45, style);
        }
        break;
    }
    }
    p.restore();

    QLinearGradient tint(body.left(), 0, body.right(), 0);
    tint.setColorAt(0.0, QColor(120, 150, 150, 70));
    tint.setColorAt(0.3, QColor(255, 255, 255, 20));
    tint.setColorAt(1.0, QColor(90, 120, 120, 80));
    p.setBrush(tint);
    p.setPen(roundPen(QColor(62, 84, 84, 220), line));
    p.drawPath(glass);
    p.setPen(roundPen(QColor(255, 255, 255, 170), 2.0));
    p.drawLine(QPointF(body.left() + body.width() * 0.16, body.top() + neckHeight + body.height() * 0.14),
               QPointF(body.left() + body.width() * 0.16, body.bottom() - body.height() * 0.12));
    p.setPen(roundPen(QColor(255, 255, 255, 110), 1.0));
    p.drawLine(QPointF(body.left() + body.width() * 0.26, body.top() + neckHeight + body.height() * 0.2),
               QPointF(body.left() + body.width() * 0.26, body.top() + neckHeight + body.height() * 0.36));

    const QRectF rim(body.center().x() - neckWidth / 2 - 2, body.top() - 2, neckWidth + 4, 4);
    p.setBrush(QColor(196, 214, 210, 200));
    p.setPen(roundPen(QColor(62, 84, 84, 220), line));
    p.drawRoundedRect(rim, 1.5, 1.5);
    if (lid) {
        const QRectF cap(rim.left() - 1, rim.top() - 7, rim.width() + 2, 7);
        QLinearGradient wood(cap.left(), 0, cap.right(), 0);
        wood.setColorAt(0.0, QColor(120, 78, 46));
        wood.setColorAt(0.4, QColor(176, 124, 78));
        wood.setColorAt(1.0, QColor(100, 64, 38));
        p.setBrush(wood);
        p.setPen(inkPen(line));
        p.drawRoundedRect(cap, 2, 2);
        p.drawEllipse(QPointF(cap.center().x(), cap.top() - 2), 3.2, 2.2);
    }

    const QRectF tag(body.center().x() - body.width() * 0.28, body.top() + neckHeight + body.height() * 0.18,
                     body.width() * 0.56, body.height() * 0.3);
    p.setBrush(QColor(240, 228, 196, 235));
    p.setPen(inkPen(0.8, 200));
    p.drawRect(tag);
    p.setPen(QPen(withAlpha(Vermilion, 160), 0.6));
    p.drawRect(tag.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(CaptionInk);
    p.setFont(songFont(static_cast<int>(tag.height() * 0.62)));
    p.drawText(tag, Qt::AlignCenter, label);
}

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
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

QImage renderBanner()
{
    QImage image = transparentImage(QSize(619, 97));
    Variation v(fnv1a("banner"));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // A parchment wash that fades out to the right, so the banner sits on any window colour.
    QPainterPath band;
    band.addRoundedRect(QRectF(2, 4, 615, 89), 12, 12);
    QLinearGradient wash(0, 0, 619, 0);
    wash.setColorAt(0.0, QColor(240, 230, 204, 225));
    wash.setColorAt(0.6, QColor(240, 230, 204, 190));
    wash.setColorAt(1.0, QColor(240, 230, 204, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawPath(band);

    LeafStyle sprig;
    sprig.colour = LeafGreens[0];
    sprig.shape = LeafShape::Lanceolate;
    sprig.line = 0.8;
    QPainterPath stem(QPointF(143, 46));
    stem.cubicTo(QPointF(142, 34), QPointF(148, 22), QPointF(154, 12));
    drawStem(p, stem, 1.4, LeafGreens[4], 0.8);
    for (int i = 0; i < 4; ++i) {
        const double t = 0.25 + 0.2 * i;
        drawLeaf(p, stem.pointAtPercent(t), headingAt(stem, t) + (i % 2 ? 50 : -55), 15 - i * 1.5, 6, sprig);
    }
    drawLeaf(p, stem.pointAtPercent(1.0), headingAt(stem, 0.99), 11, 4.5, sprig);
    drawJar(p, QRectF(18, 30, 40, 58), JarHerb::Slices, 0.62, QStringLiteral("参"), true, v);
    drawJar(p, QRectF(68, 18, 48, 70), JarHerb::Berries, 0.55, QStringLiteral("杞"), true, v);
    drawJar(p, QRectF(124, 40, 38, 48), JarHerb::Leaves, 0.7, QStringLiteral("荷"), false, v);

    QFont title = serifFont(50, false);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(title);
    p.setPen(QColor(255, 250, 236, 160));
    p.drawText(QPointF(187, 57), QStringLiteral("Qorvanel"));
    p.setPen(CaptionInk);
    p.drawText(QPointF(186, 56), QStringLiteral("Qorvanel"));
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("Qorvanel"));
    p.setPen(QPen(withAlpha(Vermilion, 190), 1.0));
    p.drawLine(QPointF(188, 66), QPointF(186 + titleWidth, 66));
    p.setBrush(withAlpha(Vermilion, 200));
    p.setPen(Qt::NoPen);
    QPolygonF diamond;
    const QPointF mid(187 + titleWidth / 2, 66);
    diamond << mid + QPointF(-4, 0) << mid + QPointF(0, -3) << mid + QPointF(4, 0) << mid + QPointF(0, 3);
    p.drawPolygon(diamond);
    QFont subtitle = songFont(18);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    p.setFont(subtitle);
    p.setPen(QColor(128, 52, 38));
    p.drawText(QRectF(186, 69, titleWidth + 4, 24), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("中草药图鉴"));

    drawSeal(p, QRectF(194 + titleWidth, 26, 26, 26), QStringLiteral("草"));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage renderIcon(int size)
{
    QImage image = transparentImage(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 48-unit grid; strokes stay at least a pixel wide at 32.
    p.scale(size / 48.0, size / 48.0);
    const double line = std::max(2.0, 48.0 / size * 1.1);
    const QColor outline(44, 52, 52);

    const QRectF body(7, 13, 34, 33);
    const QPainterPath glass = jarOutline(body, 20, 5);
    QLinearGradient tint(body.left(), 0, body.right(), 0);
    tint.setColorAt(0.0, QColor(184, 212, 208));
    tint.setColorAt(0.35, QColor(238, 247, 244));
    tint.setColorAt(1.0, QColor(160, 192, 188));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(glass);
    p.save();
    p.setClipPath(glass);
    p.setBrush(QColor(190, 132, 72));
    p.drawRect(QRectF(body.left(), 31, body.width(), 16));
    p.setBrush(QColor(150, 96, 52));
    for (const QPointF &at : {QPointF(12, 36), QPointF(23, 41), QPointF(34, 35.5), QPointF(31, 43)}) {
        p.drawEllipse(at, 4, 2.2);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(outline, line));
    p.drawPath(glass);
    p.setPen(roundPen(QColor(255, 255, 255, 220), line * 0.9));
    p.drawLine(QPointF(11.5, 24), QPointF(11.5, 34));

    QLinearGradient cork(0, 4, 0, 13);
    cork.setColorAt(0.0, QColor(196, 146, 92));
    cork.setColorAt(1.0, QColor(136, 90, 50));
    p.setBrush(cork);
    p.setPen(roundPen(outline, line));
    p.drawRoundedRect(QRectF(12.5, 4, 23, 9), 2.5, 2.5);

    p.save();
    p.translate(15, 42);
    p.rotate(-52);
    QPainterPath leaf(QPointF(0, 0));
    leaf.cubicTo(QPointF(5, -11), QPointF(20, -12), QPointF(31, 0));
    leaf.cubicTo(QPointF(20, 12), QPointF(5, 11), QPointF(0, 0));
    QLinearGradient green(0, -9, 0, 9);
    green.setColorAt(0.0, QColor(66, 118, 54));
    green.setColorAt(1.0, QColor(124, 170, 84));
    p.setBrush(green);
    p.setPen(roundPen(QColor(32, 60, 28), line));
    p.drawPath(leaf);
    p.setPen(roundPen(QColor(214, 236, 172), line * 0.7));
    p.drawLine(QPointF(-3, 0), QPointF(24, 0));
    p.restore();
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace qorvanel::tools
