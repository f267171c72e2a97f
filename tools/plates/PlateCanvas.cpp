/*
 * Provides the shared layers of a plate: aged paper, shaded bodies and cut faces, the frame, and
 * the name with its pinyin. Text is measured before it is painted: layoutCaption picks sizes and
 * boxes into a Caption, and drawCaption and nameCells read that same Caption, so their spacing
 * factors must agree with its own. Randomness comes from the caller's Variation, which advances
 * with each draw; adding, removing or reordering a draw changes everything taken from it
 * afterwards. strokeIn and dropShadow restore the painter, while the other painting helpers leave
 * their pen, brush or font set.
 */
#include "PlateCanvas.h"

#include "PlateRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorvanel::tools::plates {

namespace {

const QString &songFamily()
{
    // The static runs the lookup once, on the first request for this font, so the Qt GUI
    // application must exist by then. The family name is returned whether or not the face could be
    // loaded; without it Qt substitutes another face.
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

} // namespace

std::uint64_t fnv1a(QByteArrayView bytes)
{
    // This is 64-bit FNV-1a: the byte is XORed in before the multiplication, and overflow wraps by
    // design. Empty input returns this starting value.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        // Without the cast, a byte above 0x7F would be sign-extended where char is signed,
        // flipping the upper bits and giving another hash than on platforms where it is unsigned.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // t is not clamped: 0 gives a, 1 gives b, and callers keep it between them. Alpha is blended
    // along with the colour. A red of 238 mixed halfway with 232 gives 235.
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

QPainterPath ellipsePath(double rx, double ry, const QPointF &centre)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

void strokeIn(QPainter &p, const QPainterPath &clip, const QPainterPath &stroke, const QColor &colour, double width)
{
    p.save();
    // This replaces any clip already set on the painter until restore. Since the pen is centred on
    // its path, a stroke running along the outline keeps just its inner half.
    p.setClipPath(clip);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(colour, width));
    p.drawPath(stroke);
    p.restore();
}

QPen inkPen(double width, int alpha)
{
    return roundPen(withAlpha(Ink, alpha), width);
}

// Outlines thin out on small figures so they do not turn into blots.
double lineFor(const QRectF &r)
{
    // The shorter side decides: 88 gives 0.8. Sides below about 60 stay at 0.55 and sides above
    // about 115 at 1.05.
    return std::clamp(std::min(r.width(), r.height()) / 110.0, 0.55, 1.05);
}

QPointF polar(double radius, double degrees)
{
    // With y growing downwards, positive degrees turn clockwise on screen, the opposite of the
    // angles QPainterPath reports.
    const double a = degrees * pi / 180.0;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// The unit normal of a path at t, in screen coordinates.
QPointF normalAt(const QPainterPath &path, double t)
{
    // angleAtPercent counts counter-clockwise with y upwards, so the direction on screen is (cos
    // a, -sin a) and this vector is perpendicular to it. A path running right has a = 0 and the
    // normal (0, 1), which points down the screen.
    const double a = path.angleAtPercent(t) * pi / 180.0;
    return {std::sin(a), std::cos(a)};
}

// The painter rotation (degrees, clockwise) of a path's direction at t.
double headingAt(const QPainterPath &path, double t)
{
    // The sign flips because path angles run counter-clockwise and QPainter::rotate turns
    // clockwise.
    return -path.angleAtPercent(t);
}

// A closed body around a spine whose width follows `width(t)`, t running 0..1 along the spine.
QPainterPath taper(const QPainterPath &spine, const std::function<double(double)> &width, int steps)
{
    // The outline goes out along one side, round the tip and back along the other, so both sides
    // are collected first. steps must be at least 1, as it is the divisor for t.
    QPolygonF left;
    QPolygonF right;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF point = spine.pointAtPercent(t);
        // The direction is sampled just short of the end, while the point itself still reaches t =
        // 1.
        const QPointF normal = normalAt(spine, std::min(t, 0.999));
        // width gives the full breadth of the body: a value of 10 puts the two sides 5 away from
        // the spine each.
        const double half = width(t) / 2;
        left << point + normal * half;
        right << point - normal * half;
    }
    QPainterPath body(left.first());
    for (qsizetype i = 1; i < left.size(); ++i) {
        body.lineTo(left[i]);
    }
    // The control point lies beyond the tip by 0.8 of the spine's last 3 percent, so the cap
    // bulges further on a longer spine.
    const QPointF tip = spine.pointAtPercent(1.0);
    // A rounded end rather than a square cut.
    body.quadTo(tip + (tip - spine.pointAtPercent(0.97)) * 0.8, right.last());
    // Starts at the second last point because the curve round the tip has already reached the last
    // one.
    for (qsizetype i = right.size() - 2; i >= 0; --i) {
        body.lineTo(right[i]);
    }
    body.closeSubpath();
    return body;
}

QLinearGradient acrossGradient(const QRectF &bounds, const QColor &colour, bool horizontal)
{
    // The gradient runs along one axis, so the other coordinate can be 0. Both edges are darkened
    // and the highlight sits at 0.35, off centre, which makes a flat shape look round and lit from
    // the left or from above.
    QLinearGradient g = horizontal ? QLinearGradient(bounds.left(), 0, bounds.right(), 0)
                                   : QLinearGradient(0, bounds.top(), 0, bounds.bottom());
    g.setColorAt(0.0, colour.darker(135));
    g.setColorAt(0.35, colour.lighter(118));
    g.setColorAt(0.7, colour);
    g.setColorAt(1.0, colour.darker(140));
    return g;
}

void drawBands(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width, int count)
{
    // The ends of the spine get no line: a count of 5 draws four, at t = 0.2, 0.4, 0.6 and 0.8.
    for (int i = 1; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        // Here width(t) is the reach to each side of the spine, whereas taper takes it as the full
        // breadth. To end on a taper's outline, a line needs half the value given there.
        p.drawLine(at - n * width(t), at + n * width(t));
    }
}

// A soft contact shadow under objects lying on the page.
void dropShadow(QPainter &p, const QPointF &centre, double rx, double ry)
{
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0.0, QColor(70, 50, 30, 55));
    g.setColorAt(1.0, QColor(70, 50, 30, 0));
    p.save();
    // Moving to the centre, scaling and moving back squashes the circle about its own centre
    // rather than the painter's origin. The gradient is squashed with it, so the circle of radius
    // rx becomes an ellipse rx by ry; the 0.1 keeps a zero rx from dividing by zero.
    p.translate(centre);
    p.scale(1.0, ry / std::max(rx, 0.1));
    p.translate(-centre);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, rx);
    p.restore();
}

// A cut face: rind, wood rings, rays and pith, as on a decoction slice.
void drawCutFace(QPainter &p, const QPointF &centre, double rx, double ry, const QColor &rind, const QColor &flesh,
                 double line, Variation &v)
{
    // Painted from the outside in, each layer over the last: the rind at full size, then the flesh
    // at 0.88, which leaves the rind showing as a rim.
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
    // Small faces get fewer rings so that they stay apart. A shorter radius of 10 gives three, at
    // 0.22, 0.44 and 0.66 of the radius, and the outermost is drawn darker and thicker.
    const int rings = std::clamp(static_cast<int>(std::min(rx, ry) / 3), 1, 4);
    for (int i = 1; i <= rings; ++i) {
        const double k = 0.88 * i / (rings + 1.0);
        p.setPen(roundPen(withAlpha(rind.darker(120), i == rings ? 200 : 120), line * (i == rings ? 0.8 : 0.5)));
        p.drawEllipse(centre, rx * k + v.between(-0.3, 0.3), ry * k);
    }
    // A longer radius of 20 gives 18 rays, 20 degrees apart. Even at the limit of 26 they stand
    // almost 14 degrees apart, so a shift of up to 4 degrees each way cannot make neighbours swap
    // places.
    const int rays = std::clamp(static_cast<int>(std::max(rx, ry) * 0.9), 8, 26);
    p.setPen(roundPen(withAlpha(rind.darker(110), 90), line * 0.4));
    for (int i = 0; i < rays; ++i) {
        const double a = 360.0 * i / rays + v.between(-4, 4);
        // The ends are taken on a unit circle and then stretched by rx and ry separately, so the
        // rays keep their proportions on an oval face. They start outside the pith and stop inside
        // the rind.
        const QPointF inner = polar(0.18, a);
        const QPointF outer = polar(0.84, a);
        p.drawLine(centre + QPointF(inner.x() * rx, inner.y() * ry), centre + QPointF(outer.x() * rx, outer.y() * ry));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rind.darker(125));
    p.drawEllipse(centre, rx * 0.1, ry * 0.1);
}

QPainterPath blob(const QPointF &centre, double rx, double ry, double roughness, Variation &v)
{
    // Gives 7 to 10 corners.
    const int corners = 7 + v.below(4);
    const double turn = v.between(0, 360);
    QPolygonF points;
    for (int i = 0; i < corners; ++i) {
        // Corners are only pulled inwards, to 0.65 of the radius at full roughness, so the outline
        // stays within the ellipse rx by ry.
        const double k = 1.0 - roughness * v.between(0, 0.35);
        // Each corner moves by at most a fifth of a step, which leaves neighbours at least 0.6 of
        // a step apart and in order round the centre. With 8 corners a step is 45 degrees and the
        // shift at most 9.
        const QPointF at = polar(k, turn + 360.0 * (i + v.between(-0.2, 0.2)) / corners);
        points << centre + QPointF(at.x() * rx, at.y() * ry);
    }
    // Through the midpoints, with the corners as control points: smooth, never self-crossing.
    QPainterPath path((points.last() + points.first()) / 2);
    // Each curve ends midway between two corners, where the next begins in the same direction, so
    // no kink shows. The modulo leads the last curve back to the starting point.
    for (qsizetype i = 0; i < points.size(); ++i) {
        path.quadTo(points[i], (points[i] + points[(i + 1) % points.size()]) / 2);
    }
    path.closeSubpath();
    return path;
}

void drawLump(QPainter &p, const QPainterPath &outline, const QColor &colour, double line)
{
    const QRectF box = outline.boundingRect();
    // The shadow goes first so that the body covers most of it, and it is shifted to the right,
    // away from the light that the gradient below places at the upper left.
    dropShadow(p, QPointF(box.center().x() + box.width() * 0.06, box.bottom() - box.height() * 0.08),
               box.width() * 0.55, box.height() * 0.18);
    QRadialGradient g(box.center() - QPointF(box.width() * 0.2, box.height() * 0.22),
                      std::max(box.width(), box.height()) * 0.75);
    g.setColorAt(0.0, colour.lighter(132));
    g.setColorAt(0.55, colour);
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(outline);
}

QFont songFont(int pixelSize)
{
    QFont font(songFamily());
    // fittingSize can return 0, and setPixelSize does not accept a size below 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont serifFont(int pixelSize, bool italic)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    // The hint lets Qt choose another serif face where the named family is not installed.
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(std::max(1, pixelSize));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The largest size from `largest` down to `smallest` at which `text` fits `width`, or 0.
int fittingSize(const QString &text, double width, int largest, int smallest, const std::function<QFont(int)> &font)
{
    // Sizes are tried one pixel at a time by advance width alone; height is left to the caller.
    // When largest is below smallest nothing is tried and the result is 0, while an empty text
    // fits at largest.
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
        // The enclosing block ends this painter before the grain loop below writes to the pixels
        // directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The stains and fibres follow the plate, the grain below the device pixels.
        const QRectF all(QPointF(0, 0), image.deviceIndependentSize());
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
        // One fibre per 900 square units: a plate of 180 by 205 gets 41.
        const int fibres = static_cast<int>(all.width() * all.height() / 900);
        for (int i = 0; i < fibres; ++i) {
            const QPointF at(v.between(0, all.width()), v.between(0, all.height()));
            p.setPen(roundPen(QColor(120, 90, 50, 22), 0.5));
            // Half a turn of angles is enough, since a line looks the same from either end.
            p.drawLine(at, at + polar(v.between(3, 9), v.between(0, 180)));
        }
    }
    // Grain from a per-pixel hash: fixed for a seed, unlike a noise generator.
    const std::uint64_t grainSeed = v.next();
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read as QRgb, so the image must have a 32-bit RGB format. Every pixel is
        // written back opaque.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::uint64_t h = grainSeed ^ (static_cast<std::uint64_t>(x) * 0x9E3779B1ULL) ^
                              (static_cast<std::uint64_t>(y) * 0x85EBCA77C2B2AE63ULL);
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 32;
            // The remainder 0 to 8 becomes a shift of -4 to 4, the same for all three channels, so
            // the grain changes brightness rather than hue.
            const int noise = static_cast<int>(h % 9) - 4;
            const QRgb px = line[x];
            // The clamp is needed because qRgb keeps only the low 8 bits, and 256 would wrap to 0.
            // Blue is taken one lower to keep the paper slightly warm.
            line[x] = qRgb(std::clamp(qRed(px) + noise, 0, 255), std::clamp(qGreen(px) + noise, 0, 255),
                           std::clamp(qBlue(px) + noise - 1, 0, 255));
        }
    }
}

void drawFrame(QPainter &p, const QSize &size)
{
    // Pens are centred on their rectangles, so the outer line covers 2.5 to 3.7 from the edge and
    // the inner one 5.3 to 5.9. Both stay clear of the margin of 8 that layoutCaption leaves.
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
    // The character is sized from the box's width, so the box is expected to be square, as
    // drawCaption makes it.
    p.setFont(songFont(static_cast<int>(box.width() * 0.74)));
    p.drawText(box, Qt::AlignCenter, name.left(1));
}

namespace {

// The smallest pinyin a reader can take in at a glance; it is never dropped to make room.
constexpr int SmallestPinyin = 9;

QFont pinyinFont(int pixelSize)
{
    // wrapPinyin measures with this font and drawCaption paints with it; a change made to only one
    // of them would let lines run past their box.
    return serifFont(pixelSize, true);
}

// Below this width a plate's pinyin at the usual smallest size is hard to read at 1x, so it is set
// larger there, on more lines under the name if need be.
constexpr int NarrowPlate = 120;
constexpr int NarrowPinyin = 11;

// Syllables into `lines` lines, each at most `width` wide and none holding a syllable alone; the widest
// line as narrow as can be. Empty when no such breaking exists.
QStringList balancedLines(const QStringList &syllables, qsizetype lines, double width, const QFontMetricsF &metrics)
{
    const qsizetype n = syllables.size();
    // Two syllables per line are the minimum, so five can fill two lines but not three.
    if (lines < 1 || n < 2 * lines) {
        return {};
    }
    const auto widthOf = [&](qsizetype from, qsizetype to) {
        return metrics.horizontalAdvance(syllables.mid(from, to - from).join(QLatin1Char(' ')));
    };
    // best[k][i]: the narrowest widest line breaking the first i syllables into k lines; from[k][i] the
    // start of the last of them.
    constexpr double None = 1e9;
    std::vector<std::vector<double>> best(static_cast<std::size_t>(lines + 1),
                                          std::vector<double>(static_cast<std::size_t>(n + 1), None));
    std::vector<std::vector<qsizetype>> from(best.size(), std::vector<qsizetype>(best[0].size(), 0));
    // The only state known at the start is no syllables on no lines; the others stay at None until
    // a valid breaking reaches them.
    best[0][0] = 0;
    for (qsizetype k = 1; k <= lines; ++k) {
        for (qsizetype i = 2 * k; i <= n; ++i) {
            // j is where line k starts. It leaves at least two syllables to each line before it
            // and two to line k itself: five syllables on two lines can break at 2 or 3.
            for (qsizetype j = 2 * (k - 1); j <= i - 2; ++j) {
                const double before = best[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)];
                const double line = widthOf(j, i);
                const double widest = std::max(before, line);
                // States that cannot be reached and lines that are too wide are passed over. The
                // strict comparison keeps the earliest break when two are equally good.
                if (before < None && line <= width &&
                    widest < best[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]) {
                    best[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = widest;
                    from[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = j;
                }
            }
        }
    }
    if (best[static_cast<std::size_t>(lines)][static_cast<std::size_t>(n)] >= None) {
        return {};
    }
    QStringList result;
    // Walks back from the last line through the stored starts, which is why each line is
    // prepended.
    for (qsizetype k = lines, i = n; k > 0; --k) {
        const qsizetype j = from[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
        result.prepend(syllables.mid(j, i - j).join(QLatin1Char(' ')));
        i = j;
    }
    return result;
}

// The pinyin on one line at the largest size from `largest` down that fits, else at the smallest size
// broken between syllables into as many lines as it needs, never leaving a syllable on a line alone
// where the lines can be evened out.
QStringList wrapPinyin(const QString &pinyin, double width, int largest, int smallest, int &size)
{
    // The caller's largest may lie below smallest, for example 8 against 9; raising it still lets
    // the smallest size be tried on one line. An empty pinyin fits at once and comes back as one
    // empty line, which still takes up height.
    size = fittingSize(pinyin, width, std::max(largest, smallest), smallest, pinyinFont);
    if (size > 0) {
        return {pinyin};
    }
    size = smallest;
    const QFontMetricsF metrics(pinyinFont(size));
    const QStringList syllables = pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    // Each line is filled before the next begins. A syllable wider than the whole width still gets
    // a line of its own, so none is lost.
    for (const QString &syllable : syllables) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + syllable) <= width) {
            lines.last() += QLatin1Char(' ') + syllable;
        } else {
            lines.append(syllable);
        }
    }
    const bool alone =
        std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) { return !line.contains(u' '); });
    if (alone) {
        // The number of lines stays the same, so evening them out never makes the caption taller.
        // Four syllables and then one may become two and three; where no such breaking fits, the
        // filled lines are kept.
        const QStringList even = balancedLines(syllables, lines.size(), width, metrics);
        if (!even.isEmpty()) {
            return even;
        }
    }
    return lines;
}

double pinyinHeight(const Caption &caption)
{
    // The factor 1.3 must equal the line step in drawCaption, or the lines drift out of the box
    // reserved here.
    return caption.pinyinSize * 1.3 * static_cast<double>(caption.pinyinLines.size());
}

} // namespace

Caption layoutCaption(const HerbPlate &plate, const QSize &size)
{
    const QRectF content = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(8, 8, -8, -8);
    const auto song = [](int px) { return songFont(px); };
    // At least 1, because the lengths below are divided by the characters per line.
    const qsizetype chars = std::max<qsizetype>(1, plate.name.size());
    const int smallestPinyin = size.width() < NarrowPlate ? NarrowPinyin : SmallestPinyin;
    Caption caption;

    // A plate of 180 by 100 has content of 164 by 84 and is laid out here; above and below then
    // stay empty.
    if (content.height() < 120 && content.width() > content.height() * 1.1) {
        // Too flat for a name underneath: the pinyin runs along the foot, the drawing and the name share
        // the room above it, and long plates give the drawing whatever the name does not need.
        caption.pinyinLines = wrapPinyin(plate.pinyin, content.width(),
                                         std::clamp(static_cast<int>(content.height() * 0.16), SmallestPinyin, 12),
                                         smallestPinyin, caption.pinyinSize);
        caption.pinyinBox =
            QRectF(content.left(), content.bottom() - pinyinHeight(caption), content.width(), pinyinHeight(caption));
        const QRectF room(content.topLeft(), QPointF(content.right(), caption.pinyinBox.top() - 2));
        const int comfortable = std::min(26, static_cast<int>(room.height() * 0.42));
        const double nameNeeds = QFontMetricsF(songFont(comfortable)).horizontalAdvance(plate.name) + comfortable * 1.6;
        // The first term is the drawing's guaranteed share, the second what the name leaves over,
        // up to 0.62 of the room. In a room 300 by 66 with a name needing 120, the first gives 79
        // and the second 176, so the drawing gets 176.
        const double figureWidth = std::max(std::min(room.height() * 1.2, room.width() * 0.55),
                                            std::min(room.width() - nameNeeds - 4, room.width() * 0.62));
        caption.figure = QRectF(room.left(), room.top(), figureWidth, room.height());
        const QRectF text(room.left() + figureWidth + 4, room.top(), room.width() - figureWidth - 4, room.height());
        const int across =
            fittingSize(plate.name, text.width(), std::min(26, static_cast<int>(text.height() * 0.5)), 9, song);
        // Written downwards in one column, or across in two or three lines, read left to right and top to
        // bottom; columns side by side would read in the wrong order to most readers.
        int down = 0;
        int lines = 1;
        for (int count = 1; count <= 3; ++count) {
            // Rounded up, so the last line takes the shortfall: five characters on two lines stand
            // as three and two, and on three lines as two, two and one, which counts as lonely.
            const qsizetype perLine = (chars + count - 1) / count;
            // A count of 1 means the single column, where the characters share the height; higher
            // counts are rows, where they share the width.
            const int fitting = count == 1 ? std::min({static_cast<int>(text.width() / 1.15),
                                                       static_cast<int>(text.height() / (perLine * 1.08)), 26})
                                           : std::min({static_cast<int>(text.width() / (perLine * 1.05)),
                                                       static_cast<int>(text.height() / (count * 1.2)), 26});
            // A last line of one character would tear a word apart for a pixel or two.
            const bool lonely = count > 1 && chars - (count - 1) * perLine == 1;
            // More lines must gain at least two pixels: after 12, a 13 is refused and a 14 taken.
            if (fitting > down + 1 && !lonely) {
                down = fitting;
                lines = count;
            }
        }
        // One line across is preferred as soon as it reaches 13, even if another arrangement would
        // be larger.
        if (across >= 13 || across >= down) {
            caption.nameSize = across;
            caption.nameBox = QRectF(text.left(), text.center().y() - across * 0.6, text.width(), across * 1.2);
        } else if (lines == 1) {
            caption.columns = 1;
            caption.nameSize = down;
            // nameCells steps by the same 1.08 down a column and by the same 1.05 along a row, so
            // these boxes hold its cells exactly.
            const double height = down * 1.08 * static_cast<double>(chars);
            const double width = down * 1.15;
            caption.nameBox = QRectF(text.center().x() - width / 2, text.center().y() - height / 2, width, height);
        } else {
            caption.rows = lines;
            caption.nameSize = down;
            const double height = down * 1.2 * lines;
            const double width = down * 1.05 * static_cast<double>((chars + lines - 1) / lines);
            caption.nameBox = QRectF(text.center().x() - width / 2, text.center().y() - height / 2, width, height);
        }
        return caption;
    }

    // A plate of 150 by 205 has content of 134 by 189; the width gives 25.46 and the height 28.35,
    // so the name starts at 25.
    const int largest = std::clamp(static_cast<int>(std::min(content.width() * 0.19, content.height() * 0.15)), 12, 26);
    caption.nameSize = fittingSize(plate.name, content.width() - 4, largest, 9, song);
    caption.pinyinLines = wrapPinyin(plate.pinyin, content.width() - 2, std::clamp(caption.nameSize * 11 / 20, 8, 12),
                                     smallestPinyin, caption.pinyinSize);
    const double nameHeight = caption.nameSize * 1.2;
    const double pinyinSpace = pinyinHeight(caption) + caption.pinyinSize * 0.15;
    // On a tall plate the name stands at the foot of the band the picture box shows, never in the part
    // it cuts off; the main figure fills the band above it and details go outside the band.
    const bool tall = size.height() > ShownHeight;
    // A plate 305 high is shown from 50 to 255. The caption then ends at 249 and the figure starts
    // at 54, which leaves 42 above and 44 below for details.
    const double bandTop = (size.height() - ShownHeight) / 2.0;
    const double bottom = tall ? std::min(content.bottom(), bandTop + ShownHeight - 6) : content.bottom();
    // The caption is stacked upwards from the bottom and the figure takes the rest. On the 150 by
    // 205 plate, with the name at 25 and one pinyin line at 12, the pinyin starts at 179.6, the
    // name at 149.6, and the figure is 137.6 high.
    caption.pinyinBox = QRectF(content.left(), bottom - pinyinSpace, content.width(), pinyinSpace);
    caption.nameBox = QRectF(content.left(), bottom - pinyinSpace - nameHeight, content.width(), nameHeight);
    const double figureTop = tall ? std::max(content.top(), bandTop + 4) : content.top();
    caption.figure = QRectF(content.left(), figureTop, content.width(), caption.nameBox.top() - figureTop - 4);
    if (tall) {
        // On a plate barely over the limit these heights turn negative, -4 here at a height of
        // 210. QRectF reports such a rectangle as empty, so users should test isEmpty.
        caption.above = QRectF(content.left(), content.top(), content.width(), figureTop - 4 - content.top());
        caption.below = QRectF(content.left(), bottom + 4, content.width(), content.bottom() - bottom - 4);
    }
    return caption;
}

QList<QRectF> nameCells(const Caption &caption, const QString &name)
{
    // The caption must have been laid out for this same name, since the cells follow its sizes and
    // line count. An empty name gives no cells.
    QList<QRectF> cells;
    const qsizetype count = name.size();
    if (caption.columns > 0) {
        const double step = caption.nameSize * 1.08;
        for (qsizetype i = 0; i < count; ++i) {
            cells.append(QRectF(caption.nameBox.left(), caption.nameBox.top() + step * static_cast<double>(i),
                                caption.nameBox.width(), step));
        }
        return cells;
    }
    if (caption.rows > 0) {
        const qsizetype perLine = (count + caption.rows - 1) / caption.rows;
        const double step = caption.nameSize * 1.05;
        const double lineHeight = caption.nameBox.height() / caption.rows;
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype line = i / perLine;
            // A short last line is centred under the others.
            const qsizetype onLine = std::min(perLine, count - line * perLine);
            // Five characters at size 14 on two rows step by 14.7: the first row is 44.1 wide, the
            // second 29.4, so the second starts 7.35 further in.
            const double left = caption.nameBox.center().x() - step * static_cast<double>(onLine) / 2;
            cells.append(QRectF(left + step * static_cast<double>(i % perLine),
                                caption.nameBox.top() + lineHeight * static_cast<double>(line), step, lineHeight));
        }
        return cells;
    }
    const QFontMetricsF metrics(songFont(caption.nameSize));
    // Starts where the centred text of drawCaption starts, half the name's advance left of the
    // middle.
    double left = caption.nameBox.center().x() - metrics.horizontalAdvance(name) / 2;
    for (qsizetype i = 0; i < count; ++i) {
        const double width = metrics.horizontalAdvance(name.mid(i, 1));
        cells.append(QRectF(left, caption.nameBox.top(), width, caption.nameBox.height()));
        left += width;
    }
    return cells;
}

void drawCaption(QPainter &p, const HerbPlate &plate, const Caption &caption)
{
    p.setPen(PinyinInk);
    p.setFont(pinyinFont(caption.pinyinSize));
    // Lines are aligned to the top of their step, so the small extra height layoutCaption may add
    // stays free under the last one.
    const double lineStep = caption.pinyinSize * 1.3;
    for (qsizetype i = 0; i < caption.pinyinLines.size(); ++i) {
        const QRectF line(caption.pinyinBox.left(), caption.pinyinBox.top() + lineStep * static_cast<double>(i),
                          caption.pinyinBox.width(), lineStep);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, caption.pinyinLines[i]);
    }
    p.setPen(CaptionInk);
    p.setFont(songFont(caption.nameSize));
    // Columns and rows are painted cell by cell and get no seal; a plain line is drawn whole.
    if (caption.columns > 0 || caption.rows > 0) {
        const QList<QRectF> cells = nameCells(caption, plate.name);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            p.drawText(cells[i], Qt::AlignCenter, plate.name.mid(i, 1));
        }
        return;
    }
    p.drawText(caption.nameBox, Qt::AlignCenter, plate.name);
    const double nameWidth = QFontMetricsF(songFont(caption.nameSize)).horizontalAdvance(plate.name);
    const double sealSize = caption.nameSize * 0.72;
    const double sealLeft = caption.nameBox.center().x() + nameWidth / 2 + caption.nameSize * 0.35;
    // The seal appears only beside a name of 14 or more and where it fits. For a name 75 wide at
    // size 25 in a box from 8 to 142, it runs from 121.25 to 139.25 and is drawn.
    if (!plate.name.isEmpty() && caption.nameSize >= 14 && sealLeft + sealSize <= caption.nameBox.right()) {
        drawSeal(p, QRectF(sealLeft, caption.nameBox.center().y() - sealSize / 2, sealSize, sealSize), plate.name);
    }
}

} // namespace qorvanel::tools::plates
