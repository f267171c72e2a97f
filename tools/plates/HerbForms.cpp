// Whole herbs known by their leaf or flower, and the forked alga.
#include "HerbForms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorvanel::tools::plates {

// The painter is moved to the leaf's base and turned, so the positions and angles below are
// relative to the midrib. Lobes are painted by drawLeaf, which does not look at `cut`, so the
// Dissected value left in the copied style causes no recursion.
void drawDissectedLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(style.colour.darker(125), std::max(0.6, length * 0.03)));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
    LeafStyle lobe = style;
    lobe.shape = LeafShape::Lanceolate;
    lobe.toothed = false;
    const int pairs = std::clamp(static_cast<int>(length / 9), 2, 5);
    for (int i = 0; i < pairs; ++i) {
        const double t = 0.18 + 0.66 * i / pairs;
        // Lobes shorten towards the tip, and their size decides which are cut again. A length of
        // 36 gives 4 pairs: the first, at 0.18, reaches 15.1 and gets lobules; the second, at
        // 0.345, reaches 13.7 and does not.
        const double reach = length * 0.46 * (1.0 - 0.5 * t);
        for (const double side : {-1.0, 1.0}) {
            const QPointF at(length * t, 0);
            const double angle = side * 50;
            drawLeaf(p, at, angle, reach, reach * 0.24, lobe);
            // Long lobes are cut again: lobules on each side, so the leaf reads as finely divided.
            if (reach > 14) {
                const QPointF on = at + polar(reach * 0.5, angle);
                drawLeaf(p, on, angle + side * 45, reach * 0.42, reach * 0.14, lobe);
                drawLeaf(p, on, angle - side * 45, reach * 0.36, reach * 0.12, lobe);
            }
        }
    }
    drawLeaf(p, QPointF(length * 0.78, 0), 0, length * 0.26, length * 0.08, lobe);
    p.restore();
}

void drawPedateLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    const double stalk = length * 0.35;
    p.setPen(roundPen(style.colour.darker(140), std::max(0.6, length * 0.03)));
    p.drawLine(QPointF(0, 0), QPointF(stalk, 0));
    LeafStyle leaflet = style;
    leaflet.cut = LeafStyle::Cut::Whole;
    leaflet.shape = LeafShape::Lanceolate;
    leaflet.toothed = true;
    // The middle leaflet longest, the outer ones shorter, as they spread from the stalk's end.
    for (int i = -2; i <= 2; ++i) {
        const double reach = length * 0.65 * (1.0 - 0.14 * std::abs(i));
        drawLeaf(p, QPointF(stalk, 0), i * 32.0, reach, reach * 0.32, leaflet);
    }
    p.restore();
}

// Leaflet pairs alternate between full and 0.6 size along the stalk: a length of 40 gives 4 pairs,
// reaching 12, 7.2, 12 and 7.2. Teeth are asked for, but drawLeaf cuts them only into blades
// longer than 12, so small leaflets stay smooth.
void drawPinnateLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    p.setPen(roundPen(style.colour.darker(140), std::max(0.6, length * 0.025)));
    p.drawLine(QPointF(0, 0), QPointF(length * 0.8, 0));
    LeafStyle leaflet = style;
    leaflet.cut = LeafStyle::Cut::Whole;
    leaflet.shape = LeafShape::Elliptic;
    leaflet.toothed = true;
    const int pairs = std::clamp(static_cast<int>(length / 10), 2, 4);
    for (int i = 0; i < pairs; ++i) {
        const double t = 0.2 + 0.6 * i / pairs;
        const double reach = length * 0.3 * (i % 2 ? 0.6 : 1.0);
        for (const double side : {-1.0, 1.0}) {
            drawLeaf(p, QPointF(length * t, 0), side * 60, reach, reach * 0.5, leaflet);
        }
    }
    drawLeaf(p, QPointF(length * 0.78, 0), 0, length * 0.3, length * 0.15, leaflet);
    p.restore();
}

void drawNeedleHerb(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double stemWidth = std::max(1.0, std::min(r.width(), r.height()) * 0.02);
    const QColor stemColour = look.colour.darker(112);
    // The stem runs low across the box, dipping to about 0.114 of the height above the bottom
    // edge. The roots hang by at most 0.1 of the height, so they end inside the box; a lower curve
    // would need shorter roots.
    QPainterPath runner(QPointF(r.left() + r.width() * 0.04, r.bottom() - r.height() * 0.14));
    runner.cubicTo(QPointF(r.left() + r.width() * 0.35, r.bottom() - r.height() * 0.06),
                   QPointF(r.left() + r.width() * 0.65, r.bottom() - r.height() * 0.2),
                   QPointF(r.right() - r.width() * 0.04, r.bottom() - r.height() * 0.12));
    // Fine roots hang from the creeping stem, in the second colour the description gives them.
    p.setPen(roundPen(withAlpha(look.second, 230), line * 0.6));
    for (int i = 1; i < 12; ++i) {
        const QPointF at = runner.pointAtPercent(i / 12.0);
        p.drawLine(at, at + QPointF(v.between(-3, 3), r.height() * v.between(0.05, 0.1)));
    }
    const double needle = std::max(2.0, std::min(r.width(), r.height()) * 0.05);
    // Sets its own pen because drawStem leaves its last one behind, and runs after the stem is
    // painted so that the needles lie on top. Needles stand 0.3 of their length apart, at least 6
    // to a stem: with a needle of 10, a stem of 90 gets 30.
    const auto clothe = [&](const QPainterPath &stem) {
        // Needles in a spiral: short strokes on both sides, pointing up the stem.
        const int count = std::max(6, static_cast<int>(stem.length() / (needle * 0.3)));
        p.setPen(roundPen(look.colour, std::max(0.4, line * 0.6)));
        for (int k = 0; k < count; ++k) {
            const double t = (k + 0.5) / count;
            const double h = headingAt(stem, t);
            const QPointF at = stem.pointAtPercent(t);
            p.drawLine(at, at + polar(needle, h + (k % 2 ? 35 : -35)));
        }
    };
    // Painted after the roots so that it covers their upper ends.
    drawStem(p, runner, stemWidth, stemColour, line);
    clothe(runner);
    // Upright stems fork in two, and each branch forks again.
    const int uprights = 3;
    // Each upright has one stem, then two, then four, of lengths 1, 0.6 and 0.3 of `reach`. End to
    // end that is at most 1.9 * 0.42, about 0.8 of the box height, which leaves room for the
    // creeping stem below.
    for (int i = 0; i < uprights; ++i) {
        const QPointF foot = runner.pointAtPercent(0.2 + 0.3 * i);
        const double heading = -90 + v.between(-12, 12);
        const double reach = r.height() * v.between(0.32, 0.42);
        std::vector<std::pair<QPointF, double>> tips{{foot, heading}};
        for (int level = 0; level < 3; ++level) {
            // New tips go to a separate list because `tips` is being walked; adding to it there
            // would invalidate the loop's iterators.
            std::vector<std::pair<QPointF, double>> next;
            const double length = reach * (level == 0 ? 1.0 : 0.6 / level);
            for (const auto &[from, h] : tips) {
                const QPointF to = from + polar(length, h);
                QPainterPath stem(from);
                stem.quadTo(from + polar(length * 0.5, h + v.between(-8, 8)), to);
                drawStem(p, stem, stemWidth * (1.0 - 0.25 * level), stemColour, line);
                clothe(stem);
                next.emplace_back(to, h - 22);
                next.emplace_back(to, h + 22);
            }
            tips = next;
        }
    }
}

// Returns false, with nothing drawn, when the description gives no bloom, and true otherwise.
// Three kinds return early and whatever else is set falls through to the last flower, so a new
// Bloom value needs its own branch before that. The pen and brush are left changed.
bool drawBloom(QPainter &p, const QPointF &top, double radius, const Look &look, Variation &v)
{
    if (!look.description.bloom) {
        return false;
    }
    const double line = lineFor(QRectF(0, 0, radius * 4, radius * 4));
    const QColor &colour = look.flower;
    if (*look.description.bloom == Bloom::Heads) {
        // Tiny button heads, a few together in the axils.
        for (int i = 0; i < 3; ++i) {
            const QPointF at = top + QPointF((i - 1) * radius * 1.5, (i % 2) * radius * 0.9);
            drawDisc(p, at, radius * 0.45, colour, line, v);
        }
        return true;
    }
    if (*look.description.bloom == Bloom::Spike) {
        drawSpike(p, top - QPointF(0, radius * 2.4), radius * 2.6, radius * 0.9, colour, line, v);
        return true;
    }
    if (*look.description.bloom == Bloom::Thistle) {
        // A bell of overlapping bracts, the florets standing out of it in a tuft.
        const QPointF mouth = top - QPointF(0, radius * 0.9);
        p.setBrush(Qt::NoBrush);
        // Painted before the bell, whose filled rim then covers the point where the florets meet.
        // They fan 36 degrees to either side of upright, before the random shift.
        for (int i = 0; i < 9; ++i) {
            const double heading = -90 + (i - 4) * 9 + v.between(-3, 3);
            p.setPen(roundPen(colour, std::max(0.5, line * 0.7)));
            p.drawLine(mouth, mouth + polar(radius * v.between(0.7, 1.0), heading));
        }
        QPainterPath bell(top + QPointF(0, radius * 0.2));
        bell.cubicTo(top + QPointF(-radius * 0.7, 0), mouth + QPointF(-radius * 0.55, radius * 0.2),
                     mouth + QPointF(-radius * 0.4, 0));
        bell.lineTo(mouth + QPointF(radius * 0.4, 0));
        bell.cubicTo(mouth + QPointF(radius * 0.55, radius * 0.2), top + QPointF(radius * 0.7, 0),
                     top + QPointF(0, radius * 0.2));
        p.setBrush(acrossGradient(bell.boundingRect(), look.colour));
        p.setPen(inkPen(line * 0.7));
        p.drawPath(bell);
        p.setPen(roundPen(withAlpha(look.colour.darker(150), 200), line * 0.45));
        for (int row = 1; row <= 2; ++row) {
            const double y = mouth.y() + (top.y() - mouth.y()) * row / 3.0;
            // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so 200
            // to 340 degrees is the lower part of the ellipse and the rows of bracts sag.
            p.drawArc(QRectF(top.x() - radius * 0.5, y - radius * 0.15, radius, radius * 0.3), 200 * 16, 140 * 16);
        }
        return true;
    }
    // A pink's flower: a long calyx tube, the petals' blades cut deep into threads.
    const QPointF mouth = top - QPointF(0, radius * 1.2);
    QPainterPath tube(top + QPointF(-radius * 0.22, radius * 0.5));
    tube.lineTo(mouth + QPointF(-radius * 0.28, 0));
    tube.lineTo(mouth + QPointF(radius * 0.28, 0));
    tube.lineTo(top + QPointF(radius * 0.22, radius * 0.5));
    tube.closeSubpath();
    p.setBrush(acrossGradient(tube.boundingRect(), look.colour));
    p.setPen(inkPen(line * 0.7));
    p.drawPath(tube);
    p.setBrush(Qt::NoBrush);
    // Petals stand 32 degrees apart, and the threads of each spread 22 to either side, more than
    // half that gap, so neighbouring fringes mingle.
    for (int petal = 0; petal < 5; ++petal) {
        const double heading = -90 + (petal - 2) * 32 + v.between(-5, 5);
        const QPointF blade = mouth + polar(radius * 0.5, heading);
        p.setPen(roundPen(colour, std::max(0.8, radius * 0.16)));
        p.drawLine(mouth, blade);
        p.setPen(roundPen(colour, std::max(0.35, line * 0.45)));
        for (int k = -2; k <= 2; ++k) {
            p.drawLine(blade, blade + polar(radius * v.between(0.55, 0.8), heading + k * 11));
        }
    }
    return true;
}

namespace {

// Paints one segment, then calls itself for two shorter, thinner ones from its end, until `depth`
// is 0. A depth of 3 gives 1 + 2 + 4 + 8 = 15 segments, and one more level would add 16.
void fork(QPainter &p, const QPointF &from, double heading, double length, double width, int depth, const Look &look,
          double line, Variation &v)
{
    const QPointF to = from + polar(length, heading);
    QPainterPath spine(from);
    spine.quadTo(from + polar(length * 0.5, heading + v.between(-10, 10)), to);
    // Pinched at each fork, widest between.
    const QPainterPath frond = taper(
        spine, [width](double t) { return width * (0.55 + 0.45 * std::sin(t * pi)); }, 12);
    p.setBrush(acrossGradient(frond.boundingRect(), look.colour));
    p.setPen(inkPen(line * 0.6));
    p.drawPath(frond);
    p.setPen(roundPen(withAlpha(look.second, 220), std::max(0.3, width * 0.18)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spine);
    if (depth == 0) {
        return;
    }
    // One spread serves both branches, so a fork is even about its parent's heading and opens by
    // 36 to 60 degrees.
    const double spread = v.between(18, 30);
    fork(p, to, heading - spread, length * 0.82, width * 0.9, depth - 1, look, line, v);
    fork(p, to, heading + spread, length * 0.82, width * 0.9, depth - 1, look, line, v);
}

} // namespace

// Sizes follow the shorter side of the box. The four segments from foot to tip measure 0.2, 0.164,
// 0.134 and 0.11 of it, about 0.61 together, so a tuft ends below the top edge. The outer tufts
// lean 18 degrees away from the middle one.
void drawForkedAlga(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double unit = std::min(r.width(), r.height());
    const int tufts = 3;
    for (int i = 0; i < tufts; ++i) {
        const QPointF foot(r.left() + r.width() * (0.25 + 0.25 * i), r.bottom() - unit * 0.05);
        const double heading = -90 + (i - 1) * 18 + v.between(-6, 6);
        fork(p, foot, heading, unit * 0.2, std::max(1.4, unit * 0.045), 3, look, line, v);
    }
    // The creeping base the tufts rise from.
    p.setPen(roundPen(look.colour.darker(130), std::max(1.0, unit * 0.03)));
    p.drawLine(QPointF(r.left() + r.width() * 0.15, r.bottom() - unit * 0.05),
               QPointF(r.left() + r.width() * 0.85, r.bottom() - unit * 0.04));
}

} // namespace qorvanel::tools::plates
