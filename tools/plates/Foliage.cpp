/*
 * Paints leaves, flower heads, spikes, buds and stems with QPainter. A leaf that must stay in a
 * box is first mirrored or shortened, then either painted whole or passed to the divided-leaf
 * functions of HerbForms, which come back to drawLeaf for their lobes. Leaves, petals and buds are
 * built lying along +x, and the painter is moved and turned to place them. Leaves and buds restore
 * the painter afterwards; stems, discs, flower heads and spikes leave their last pen and brush
 * set, so a caller sets its own before drawing on.
 */
#include "Foliage.h"

#include "HerbForms.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// A leaf's heading and length such that its tip stays inside `r`: the side asked for if it fits well
// enough, else the side mirrored about `axis`, shortened as needed.
std::pair<double, double> fitLeaf(const QPointF &base, double heading, double axis, double length, const QRectF &r)
{
    // Shrinks the length by 8% a step until the tip lies in the box. It gives up at 45% or less:
    // nine steps leave 0.472, a tenth leaves 0.434, and that is returned whether or not the tip
    // fits.
    const auto reach = [&](double h) {
        double l = length;
        while (l > length * 0.45 && !r.contains(base + polar(l, h))) {
            l *= 0.92;
        }
        return l;
    };
    const double here = reach(heading);
    // One shrinking step leaves 0.92 and passes, two leave 0.846 and do not, so the side asked for
    // is kept at the cost of one step at most.
    if (here >= length * 0.85) {
        return {heading, here};
    }
    // Reflects the heading in the axis: with an axis of -90, a heading of -40 becomes -140. It is
    // taken only if strictly longer, so a tie keeps the side asked for.
    const double mirrored = 2 * axis - heading;
    const double there = reach(mirrored);
    return there > here ? std::pair{mirrored, there} : std::pair{heading, here};
}

// Each shape runs from the base at the origin to the tip at (l, 0) and back along the mirror
// image, so the tip lies halfway along the path, as serrated expects. Control points stand outside
// the leaf because the curve does not reach them: for Elliptic, 1.35 of the half width peaks at
// three quarters of that, about 1.01.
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
        // Odd samples become teeth, except at the tip. With 7 teeth there are 14 steps and sample
        // 7 is the tip, which would otherwise be pushed off the midrib; with an even count the tip
        // is an even sample anyway.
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

QPainterPath petalPath(double radius, double breadth)
{
    QPainterPath petal(QPointF(radius * 0.1, 0));
    petal.cubicTo(radius * 0.35, -radius * breadth, radius * 1.04, -radius * breadth * 0.95, radius, 0);
    petal.cubicTo(radius * 1.04, radius * breadth * 0.95, radius * 0.35, radius * breadth, radius * 0.1, 0);
    return petal;
}

} // namespace

void drawLeaf(QPainter &p, const QPointF &base, double heading, double length, double width, const LeafStyle &style)
{
    p.save();
    p.translate(base);
    p.rotate(heading);
    // The stalk takes 12% of the length, so the tip still lands at `length` from the base, the
    // point that fitLeaf tested.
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
            // A blade of 40 has 5 pairs of veins, starting at 0.2 to 0.68 of its length. Each ends
            // 0.17 further on, and the sine below narrows its span as that end nears the tip.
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

void drawFittedLeaf(QPainter &p, const QPointF &base, double heading, double axis, double length, double breadth,
                    const LeafStyle &style, const QRectF &r)
{
    const auto [fitted, fittedLength] = fitLeaf(base, heading, axis, length, r);
    // The divided leaves take their proportions from the length alone; `breadth` and style.breadth
    // shape only a whole leaf.
    if (style.cut == LeafStyle::Cut::Dissected) {
        drawDissectedLeaf(p, base, fitted, fittedLength, style);
        return;
    }
    if (style.cut == LeafStyle::Cut::Pinnate) {
        drawPinnateLeaf(p, base, fitted, fittedLength, style);
        return;
    }
    if (style.cut == LeafStyle::Cut::Pedate) {
        drawPedateLeaf(p, base, fitted, fittedLength, style);
        return;
    }
    drawLeaf(p, base, fitted, fittedLength, fittedLength * breadth * style.breadth, style);
}

// Strokes the same path widest first, so the ink shows as an edge of 0.75 of `line` on each side;
// another order would bury the colour. The highlight, shifted left by 0.18 of the width, reaches
// 0.33 from the centre line and stays inside an upright stem.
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
            // The square root spreads the dots evenly by area, and 137.5 degrees, the golden
            // angle, keeps them from lining up in spokes. They stay within 0.8 of the radius to
            // leave room for their own size. A radius of 6 gets 9 dots.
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
    // For a radius over 10 the condition calls v.chance again at each test, and the call before
    // the second pass decides on the inner layer. A smaller flower has one layer and makes no such
    // call.
    for (int layer = 0; layer < (radius > 10 && v.chance(0.4) ? 2 : 1); ++layer) {
        const double r = radius * (layer == 0 ? 1.0 : 0.7);
        const QColor tone = layer == 0 ? colour : colour.lighter(110);
        for (int i = 0; i < petals; ++i) {
            p.save();
            p.translate(centre);
            // Half a petal step turns the inner layer into the gaps of the outer one: with 6
            // petals the step is 60 degrees and the shift 30.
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

void drawCompositeFlower(QPainter &p, const QPointF &centre, double radius, const QColor &colour, const QColor &disc,
                         double line, Variation &v)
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
    // Both rings start nearer the centre than 0.32 of the radius, so the disc has to come last to
    // hide their inner ends.
    drawDisc(p, centre, radius * 0.32, disc, line, v);
}

void drawSpike(QPainter &p, const QPointF &top, double length, double width, const QColor &colour, double line,
               Variation &v)
{
    // The minimum of 4 rows keeps rows - 1 above zero for the division below, and the 2.0 does the
    // same for a spike of no width. A length of 50 and a width of 10 give 17 rows.
    const int rows = std::clamp(static_cast<int>(length / std::max(width * 0.28, 2.0)), 4, 22);
    // Goes from the base up, so that each row overlaps the one beneath it.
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
    // The sepals come after the bud so that they clasp its lower 45%, with the same outline pen.
    p.setBrush(sepal);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath leaf(QPointF(0, 0));
        leaf.quadTo(length * 0.2, side * length * 0.35, length * 0.45, side * length * 0.12);
        leaf.quadTo(length * 0.2, side * length * 0.1, 0, 0);
        p.drawPath(leaf);
    }
    p.restore();
}

} // namespace qorvanel::tools::plates
