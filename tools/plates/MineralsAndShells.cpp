/*
 * Paints single minerals, shells, pearls, a cuttlebone and horny scales into a rectangle given by
 * the caller. The entry points size their figure from that rectangle, lay a soft shadow first,
 * then the filled form, then finer lines that are mostly clipped to the outline, so the paint
 * order is part of the result. Smooth shells share one shading helper, while lumps, crystals and
 * the ribbed valve have helpers of their own. Irregularity comes from the Variation passed by
 * reference through the calls. Clips and rotations are wrapped in save and restore, but pen and
 * brush are often left changed, so a new step has to set its own.
 */
#include "MineralsAndShells.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// A faceted polygon shaded by the way each facet faces the light.
void drawFacetedLump(QPainter &p, const QPointF &c, double radius, const QColor &colour, double line, Variation &v)
{
    // The corner count sets the angular spacing below. Even at 9 corners the spacing is 40
    // degrees, and two neighbours jittered 12 degrees towards each other still lie 16 apart, so
    // the outline keeps its order and does not cross itself.
    const int corners = 6 + v.below(4);
    QPolygonF outline;
    for (int i = 0; i < corners; ++i) {
        outline << c + polar(radius * v.between(0.7, 1.0), 360.0 * i / corners + v.between(-12, 12));
    }
    // The facets share this point as their apex. It moves at most about 0.39 of the radius from
    // the centre while the corners lie at 0.7 or more, so it stays inside the outline and the
    // triangles fan out around it without folding over.
    const QPointF peak = c + QPointF(v.between(-0.25, 0.1) * radius, v.between(-0.3, 0.0) * radius);
    dropShadow(p, c + QPointF(radius * 0.2, radius * 0.55), radius * 1.1, radius * 0.45);
    for (int i = 0; i < corners; ++i) {
        const QPointF a = outline[i];
        const QPointF b = outline[(i + 1) % corners];
        const QPointF mid = (a + b) / 2 - c;
        // This is the cosine between the facet's direction from the centre and the upper left, so
        // it runs from -1 to 1. A midpoint at (-3, -4) gives 7 / (5 * 1.414) = 0.99 and
        // lighter(144); a facet facing the lower right nears darker(160). The tiny term keeps a
        // midpoint on the centre from dividing by zero.
        const double facing = (-mid.x() - mid.y()) / (std::hypot(mid.x(), mid.y()) * std::sqrt(2.0) + 1e-9);
        const QColor shade = facing > 0 ? colour.lighter(100 + static_cast<int>(45 * facing))
                                        : colour.darker(100 + static_cast<int>(-60 * facing));
        QPolygonF facet;
        facet << peak << a << b;
        p.setBrush(shade);
        p.setPen(roundPen(withAlpha(Ink, 120), line * 0.5));
        p.drawPolygon(facet);
    }
    // The outline is stroked again after the facets because its pen is heavier than their seams
    // and has to lie over their outer ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.9));
    p.drawPolygon(outline);
}

void drawCrystal(QPainter &p, const QPointF &base, double heading, double length, double width, const QColor &colour,
                 double line)
{
    // From here the crystal lies along x with its broken base at the origin and its tip at x =
    // length, so the points below need no trigonometry. The tones belong to this frame and turn
    // with the heading.
    p.save();
    p.translate(base);
    p.rotate(heading);
    const double w = width / 2;
    // The straight sides end here and the point begins. A crystal 100 long and 35 wide has its
    // shoulder at 75.5; the caller keeps the width at 0.3 to 0.4 of the length, which puts the
    // shoulder between 0.72 and 0.79 of it.
    const double shoulder = length - width * 0.7;
    // Four edges bound three long faces of unequal width, and each face runs from the base past
    // the shoulder to the common tip. The light array holds one tone per face, so its size must
    // stay one less than the number of edges.
    const std::array<double, 4> edges = {-w, -w * 0.25, w * 0.35, w};
    const std::array<int, 3> light = {135, 105, 70};
    for (std::size_t i = 0; i < 3; ++i) {
        QPolygonF face;
        face << QPointF(0, edges[i]) << QPointF(shoulder, edges[i]) << QPointF(length, 0)
             << QPointF(shoulder, edges[i + 1]) << QPointF(0, edges[i + 1]);
        // Qt brightens with lighter() and dims with darker(), both for factors above 100, so a
        // tone under 100 is mirrored: 70 becomes darker(130).
        QColor tone = light[i] >= 100 ? colour.lighter(light[i]) : colour.darker(100 + (100 - light[i]));
        // Slightly less than opaque, so that crystals underneath show faintly through where the
        // heap overlaps.
        tone.setAlpha(235);
        p.setBrush(tone);
        p.setPen(roundPen(withAlpha(Ink, 140), line * 0.55));
        p.drawPolygon(face);
    }
    p.setPen(roundPen(QColor(255, 255, 250, 150), line * 0.7));
    // The glint runs at -0.6 of the half width, within the brightest face, which spans -1 to
    // -0.25, and it stops short of the shoulder so that it does not run into the tip.
    p.drawLine(QPointF(length * 0.15, -w * 0.6), QPointF(shoulder * 0.85, -w * 0.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.9));
    QPolygonF outline;
    outline << QPointF(0, -w) << QPointF(shoulder, -w) << QPointF(length, 0) << QPointF(shoulder, w) << QPointF(0, w);
    p.drawPolygon(outline);
    p.restore();
}

} // namespace

// A massive mineral becomes a row of faceted lumps; otherwise prisms are scattered, sorted and
// painted as a heap. The stroke width is worked out from the rectangle here instead of being
// passed in, unlike in the shell functions.
void drawMineralFigure(QPainter &p, const QRectF &r, const QColor &colour, bool massive, Variation &v)
{
    const double line = lineFor(r);
    const double size = std::min(r.width(), r.height());
    if (massive) {
        const int lumps = 2 + v.below(2);
        const bool tall = r.height() > r.width();
        for (int i = 0; i < lumps; ++i) {
            // Each lump is centred in its own equal slot along the longer side: two lumps sit at
            // 0.25 and 0.75. The jitter in the next statement acts across the row, so the slots
            // keep their spacing.
            const double k = (i + 0.5) / lumps;
            const QPointF c =
                tall ? QPointF(r.center().x() + v.between(-0.15, 0.15) * r.width(), r.top() + r.height() * k)
                     : QPointF(r.left() + r.width() * k, r.center().y() + v.between(-0.1, 0.15) * r.height());
            // At most 0.4 of a slot, so neighbours keep a gap along the row. In a box of 300 by
            // 100 with two lumps this is min(150, 100) * 0.4 = 40. The first lump has the full
            // radius and the others come out smaller.
            const double radius = std::min(tall ? r.height() / lumps : r.width() / lumps, size) * 0.4 *
                                  (i == 0 ? 1.0 : v.between(0.7, 0.95));
            drawFacetedLump(p, c, radius, colour, line, v);
        }
        return;
    }
    // Loose crystals lying in a heap, broken across at one end, as the drug is sold: not the rock they
    // grew on, which the drug does not contain.
    const int crystals = 4 + v.below(4);
    // Each entry holds centre, heading and length. They are collected before anything is painted
    // because the paint order depends on their positions.
    std::vector<std::tuple<QPointF, double, double>> prisms;
    for (int i = 0; i < crystals; ++i) {
        const QPointF at =
            r.center() + QPointF(v.between(-0.28, 0.28) * r.width(), v.between(-0.28, 0.28) * r.height());
        prisms.emplace_back(at, v.between(0, 360), size * v.between(0.32, 0.5));
    }
    // Prisms lower on the page are painted later and so overlap those behind them, which makes the
    // heap read as lying on a surface.
    std::sort(prisms.begin(), prisms.end(),
              [](const auto &a, const auto &b) { return std::get<0>(a).y() < std::get<0>(b).y(); });
    for (const auto &[at, heading, length] : prisms) {
        dropShadow(p, at + QPointF(length * 0.08, length * 0.25), length * 0.45, length * 0.14);
        // The helper draws from the base, so half the length is taken back along the heading to
        // centre the crystal on its spot and keep it over its shadow.
        drawCrystal(p, at - polar(length / 2, heading), heading, length, length * v.between(0.3, 0.4), colour, line);
    }
}

namespace {

// A fan-ribbed valve: ribs from the hinge ending in a scalloped margin, growth lines across them.
void drawShell(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    // Both sides limit the reach, and the hinge is set below the centre because the valve fans
    // upwards from it.
    const double reach = std::min(r.width() * 0.48, r.height() * 0.62);
    const QPointF hinge(r.center().x(), r.center().y() + reach * 0.48);
    // This is the half angle of the fan in degrees. Straight up is -90, so the ribs run from -90 -
    // spread to -90 + spread.
    const double spread = v.between(62, 74);
    const int ribs = 11 + v.below(8);
    // Gives the point on the edge at angle a. The factor k goes from -1 to 1 across the fan: in
    // the middle the cosine is 1 and the edge lies at the full reach, while at either end it is
    // 0.08 and the edge draws in to about 0.69, which rounds the shoulders.
    const auto margin = [&](double a) {
        const double k = (a + 90) / spread;
        return hinge + polar(reach * (0.66 + 0.34 * std::cos(k * pi / 2 * 0.95)), a);
    };
    QPainterPath shell(hinge);
    shell.lineTo(margin(-90 - spread));
    for (int i = 0; i < ribs; ++i) {
        const double a0 = -90 - spread + 2 * spread * i / ribs;
        const double a1 = -90 - spread + 2 * spread * (i + 1) / ribs;
        // The control point lies 6 percent beyond the margin at the middle of the rib, so each
        // segment bulges outward and two of them meet in a notch. This gives the scallops.
        const QPointF bulge = hinge + (margin((a0 + a1) / 2) - hinge) * 1.06;
        shell.quadTo(bulge, margin(a1));
    }
    shell.closeSubpath();
    // Subtracting a negative x moves the shadow slightly to the right, and the positive y lifts it
    // from the hinge towards the middle of the valve.
    dropShadow(p, hinge - QPointF(-reach * 0.08, reach * 0.38), reach * 0.75, reach * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shell);
    p.save();
    // The ribs, shading and growth lines below overshoot the shell on purpose; this clip trims
    // them to the scalloped edge.
    p.setClipPath(shell);
    for (int i = 0; i < ribs; ++i) {
        // A rib fills the middle 70 percent of its sector, and the strips left on both sides show
        // the base colour as grooves.
        const double a0 = -90 - spread + 2 * spread * (i + 0.15) / ribs;
        const double a1 = -90 - spread + 2 * spread * (i + 0.85) / ribs;
        QPolygonF rib;
        rib << hinge << hinge + polar(reach * 1.3, a0) << hinge + polar(reach * 1.3, a1);
        // Brightest for a rib pointing to -120 degrees, up and to the left, which gets
        // lighter(125). A rib at -20 has a cosine of -0.17 and gets darker(104); subtracting the
        // negative product keeps that factor above 100.
        const double lit = std::cos(((a0 + a1) / 2 + 120) * pi / 180);
        p.setBrush(lit > 0 ? colour.lighter(100 + static_cast<int>(25 * lit))
                           : colour.darker(100 - static_cast<int>(25 * lit)));
        p.drawPolygon(rib);
    }
    // Dark at the hinge, clear by about a third of the way out and dark again near the margin,
    // which makes the flat fill look domed. The rectangle painted with it is larger than the shell
    // and relies on the clip.
    QRadialGradient shade(hinge, reach * 1.1);
    shade.setColorAt(0.0, withAlpha(colour.darker(160), 160));
    shade.setColorAt(0.35, withAlpha(colour, 0));
    shade.setColorAt(1.0, withAlpha(colour.darker(130), 90));
    p.setBrush(shade);
    p.drawRect(r.adjusted(-reach, -reach, reach, reach));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(150), 150), line * 0.55));
    for (int i = 1; i <= 6; ++i) {
        // The rings lie from about 0.35 to 1.0 of the reach. Their step of 0.13 exceeds the
        // largest combined jitter of 0.04, so they do not cross.
        const double k = reach * (0.22 + 0.13 * i + v.between(-0.02, 0.02));
        p.drawEllipse(hinge, k, k * 0.97);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line));
    // The outline comes after the restore because the clip would cut away the outer half of its
    // stroke.
    p.drawPath(shell);
    p.setBrush(colour.darker(112));
    p.setPen(inkPen(line * 0.8));
    QPolygonF ears;
    // The ears are painted last, over the point where the ribs converge.
    ears << hinge + QPointF(-reach * 0.34, -reach * 0.2) << hinge + QPointF(reach * 0.26, -reach * 0.2)
         << hinge + QPointF(reach * 0.12, reach * 0.04) << hinge + QPointF(-reach * 0.14, reach * 0.04);
    p.drawPolygon(ears);
    p.setPen(roundPen(withAlpha(Ink, 120), line * 0.5));
    p.drawLine(hinge + QPointF(-reach * 0.28, -reach * 0.12), hinge + QPointF(reach * 0.2, -reach * 0.12));
}

} // namespace

void drawPearls(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 4 + v.below(4);
    // This is the largest pearl radius: a share of the area each pearl can claim, capped at 0.3 of
    // the shorter side so that a few pearls in a narrow box still fit.
    const double size =
        std::min(std::sqrt(r.width() * r.height() / count) * 0.34, std::min(r.width(), r.height()) * 0.3);
    for (int i = 0; i < count; ++i) {
        // Turning 137.5 degrees per pearl while the distance grows with the square root spreads
        // them evenly without rows, whatever the count.
        const QPointF at = r.center() + polar(std::sqrt(i + 0.2) * size * 1.25, i * 137.5);
        const double k = size * v.between(0.7, 1.0);
        // Keeps the whole pearl inside the box. std::clamp needs its lower bound not to exceed the
        // upper one, which holds because k is at most 0.3 of the shorter side; raising the cap on
        // size above 0.5 would break this.
        const QPointF c(std::clamp(at.x(), r.left() + k, r.right() - k),
                        std::clamp(at.y(), r.top() + k, r.bottom() - k));
        dropShadow(p, c + QPointF(k * 0.2, k * 0.8), k * 0.9, k * 0.3);
        // The centre of the gradient is moved up and left, so the lower right rim lies about 1.53
        // k away, past the end at 1.4 k, and shows the final rosy tone like reflected light.
        QRadialGradient g(c - QPointF(k * 0.35, k * 0.4), k * 1.4);
        g.setColorAt(0.0, QColor(255, 255, 252));
        g.setColorAt(0.45, colour);
        g.setColorAt(0.85, colour.darker(118));
        g.setColorAt(1.0, QColor(206, 186, 196));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.7, 170));
        p.drawEllipse(c, k, k);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c - QPointF(k * 0.35, k * 0.38), k * 0.18, k * 0.12);
    }
}

void drawCuttlebone(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const bool tall = r.height() > r.width();
    // Half the length of the bone, measured along the longer side. The rotation below turns local
    // x onto that side, so the rest is written for a bone lying flat.
    const double length = (tall ? r.height() : r.width()) * 0.45;
    const double breadth = std::min((tall ? r.width() : r.height()) * 0.42, length * 0.4);
    p.save();
    p.translate(r.center());
    p.rotate((tall ? 90 : 0) + v.between(-10, 10));
    dropShadow(p, QPointF(length * 0.05, breadth * 0.6), length, breadth * 0.4);
    QPainterPath bone(QPointF(-length, 0));
    // A cubic reaches three quarters of the height of its control points, so 1.2 breadth peaks at
    // 0.9 breadth and the bone stays inside the span of the growth lines below.
    bone.cubicTo(QPointF(-length * 0.9, -breadth * 1.2), QPointF(length * 0.7, -breadth * 1.2), QPointF(length, 0));
    bone.cubicTo(QPointF(length * 0.7, breadth * 1.2), QPointF(-length * 0.9, breadth * 1.2), QPointF(-length, 0));
    QRadialGradient g(QPointF(-length * 0.2, -breadth * 0.3), length);
    g.setColorAt(0.0, colour.lighter(106));
    g.setColorAt(1.0, colour.darker(118));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(bone);
    p.save();
    p.setClipPath(bone);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(150), 170), line * 0.6));
    for (int i = 1; i <= 9; ++i) {
        // The exponent below 1 makes the steps shrink from right to left: the first two lines lie
        // at 0.73 and 0.53 of the half length, the last two at -0.42 and -0.56, so the gap falls
        // from 0.20 to 0.14.
        const double x = length * (1.0 - 1.7 * std::pow(i / 10.0, 0.8));
        QPainterPath growth(QPointF(x - length * 0.3, -breadth));
        growth.quadTo(QPointF(x + length * 0.15, 0), QPointF(x - length * 0.3, breadth));
        p.drawPath(growth);
    }
    // Drops the clip and keeps the rotation, which the rim still needs; the outer restore ends
    // that.
    p.restore();
    p.setPen(roundPen(withAlpha(QColor(190, 170, 140), 220), line * 1.6));
    p.setBrush(Qt::NoBrush);
    // A second, broader stroke in a pale tone over the ink softens the rim.
    p.drawPath(bone);
    p.restore();
}

void drawScales(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 3;
    const double k = std::min(r.width() * 0.34, r.height() * 0.32);
    for (int i = 0; i < count; ++i) {
        // The bases climb from (0.3, 0.7) to (0.74, 0.42) of the box, so each later scale is
        // painted partly over the one before. The turn adds a fan of -18, 0 and 18 degrees to the
        // jitter.
        const QPointF base(r.left() + r.width() * (0.3 + 0.22 * i), r.top() + r.height() * (0.7 - 0.14 * i));
        p.save();
        p.translate(base);
        p.rotate(v.between(-25, 25) + (i - 1) * 18);
        // Narrow where it grew from the skin, broad and evenly rounded at the free edge.
        QPainterPath scale(QPointF(-k * 0.18, 0));
        scale.lineTo(QPointF(-k * 0.62, -k * 0.72));
        scale.cubicTo(QPointF(-k * 0.6, -k * 1.12), QPointF(k * 0.6, -k * 1.12), QPointF(k * 0.62, -k * 0.72));
        scale.lineTo(QPointF(k * 0.18, 0));
        scale.closeSubpath();
        dropShadow(p, QPointF(k * 0.1, -k * 0.3), k * 0.6, k * 0.5);
        QLinearGradient g(0, 0, 0, -k * 1.1);
        g.setColorAt(0.0, colour.darker(150));
        g.setColorAt(0.6, colour);
        g.setColorAt(1.0, colour.lighter(130));
        p.setBrush(g);
        p.setPen(inkPen(line));
        p.drawPath(scale);
        p.save();
        p.setClipPath(scale);
        p.setPen(roundPen(withAlpha(colour.darker(180), 150), line * 0.5));
        for (int s = -6; s <= 6; ++s) {
            // The striations start within 0.15 k of the middle, inside the base of half width 0.18
            // k, and spread to 0.54 k. The outermost would just pass the slanted side there, so
            // the clip is needed.
            p.drawLine(QPointF(s * k * 0.025, 0), QPointF(s * k * 0.09, -k * 0.55));
        }
        p.restore();
        p.restore();
    }
}

namespace {

// Shadow, fill and ink outline for the smooth shells, placed from the bounding box of the path. It
// leaves the gradient brush and ink pen set, so callers change both before they add detail.
void shade(QPainter &p, const QPainterPath &outline, const QColor &colour, double line)
{
    const QRectF b = outline.boundingRect();
    dropShadow(p, QPointF(b.center().x() + b.width() * 0.05, b.bottom() - b.height() * 0.1), b.width() * 0.55,
               b.height() * 0.2);
    QRadialGradient g(b.center() - QPointF(b.width() * 0.2, b.height() * 0.25), std::max(b.width(), b.height()) * 0.8);
    g.setColorAt(0.0, colour.lighter(118));
    g.setColorAt(0.6, colour);
    g.setColorAt(1.0, colour.darker(130));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(outline);
}

} // namespace

void drawAbalone(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &)
{
    // The factor 1.5 lets height limit the width of the ellipse: in a box of 200 by 100, rx is
    // 67.5 and ry 45.9, which still fits in the half height of 50.
    const double rx = std::min(r.width(), r.height() * 1.5) * 0.45;
    const double ry = rx * 0.68;
    const QPointF c = r.center();
    QPainterPath shell;
    shell.addEllipse(c, rx, ry);
    shade(p, shell, colour, line);
    p.save();
    p.setClipPath(shell);
    p.setBrush(Qt::NoBrush);
    // Growth lines spiral out from the small spire at one end.
    const QPointF spire = c + QPointF(rx * 0.55, ry * 0.25);
    p.setPen(roundPen(withAlpha(colour.darker(150), 170), line * 0.6));
    for (int i = 1; i <= 7; ++i) {
        const double k = i / 7.0;
        // Each ellipse is larger than its own shift, so it still encloses the spire while its
        // centre moves left. The lines therefore crowd on the spire's side and open out across the
        // shell; the largest runs past the edge and is clipped.
        p.drawEllipse(spire - QPointF(rx * 0.7 * k, ry * 0.15 * k), rx * 1.05 * k, ry * 0.95 * k);
    }
    p.restore();
    // The row of respiratory holes along the left side, the last few open.
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        // The sine bends the row towards the middle of the shell, most at the centre hole. The
        // first five holes are filled dark and the other four are only a deeper shell tone.
        const QPointF at = c + QPointF(-rx * 0.85 + rx * 1.3 * t, -ry * 0.62 + ry * 0.25 * std::sin(t * pi));
        p.setPen(inkPen(line * 0.6));
        p.setBrush(i < 5 ? QColor(40, 30, 24) : colour.darker(125));
        // The constant 0.4 keeps the holes visible when the figure is small.
        p.drawEllipse(at, rx * 0.05 + 0.4, ry * 0.05 + 0.4);
    }
    p.setPen(inkPen(line * 0.7));
    p.setBrush(colour.darker(130));
    p.drawEllipse(spire, rx * 0.09, ry * 0.09);
}

void drawOyster(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double l = std::min(r.height(), r.width() * 1.6) * 0.46;
    const QPointF c = r.center();
    QPainterPath shell = blob(c, l * 0.42, l, 0.45, v);
    shade(p, shell, colour, line);
    p.save();
    p.setClipPath(shell);
    p.setBrush(Qt::NoBrush);
    // Rough scale-like layers, the oyster's own mark.
    for (int i = 1; i <= 8; ++i) {
        const double k = i / 8.0;
        // As k grows the layer gets larger and its centre sinks to the shell's, while its upper
        // end stays near the top: 0.87 l above the centre for the first and l for the last. The
        // layers therefore look stacked from the narrow end down. The added 1 keeps the smallest
        // from becoming a sliver.
        const QPainterPath layer = blob(c - QPointF(0, l * (1.0 - k) * 0.85), l * 0.42 * k + 1, l * k, 0.5, v);
        p.setPen(roundPen(withAlpha(colour.darker(145), 190), line * 0.7));
        p.drawPath(layer);
        p.setPen(roundPen(withAlpha(colour.lighter(130), 150), line * 0.5));
        // The same layer in a light tone, shifted a little down and right of the dark one, makes
        // its edge look raised.
        p.drawPath(layer.translated(0.6, 0.8));
    }
    p.restore();
}

void drawPearlOyster(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &)
{
    const double radius = std::min(r.width(), r.height()) * 0.44;
    const QPointF c = r.center();
    QPainterPath shell(c + QPointF(-radius * 0.9, -radius * 0.7));
    // This straight segment is the hinge; the two curves that follow run round the free margin and
    // back to the starting point.
    shell.lineTo(c + QPointF(radius * 0.4, -radius * 0.85));
    shell.cubicTo(c + QPointF(radius * 1.1, -radius * 0.5), c + QPointF(radius * 1.0, radius * 0.9),
                  c + QPointF(0, radius * 0.95));
    shell.cubicTo(c + QPointF(-radius * 0.95, radius * 0.9), c + QPointF(-radius * 1.05, -radius * 0.2),
                  c + QPointF(-radius * 0.9, -radius * 0.7));
    shade(p, shell, colour, line);
    p.save();
    p.setClipPath(shell);
    // The nacre's play of colour.
    QLinearGradient nacre(c - QPointF(radius, radius), c + QPointF(radius, radius));
    nacre.setColorAt(0.0, QColor(250, 240, 245, 0));
    nacre.setColorAt(0.4, QColor(236, 222, 240, 110));
    nacre.setColorAt(0.6, QColor(214, 236, 230, 110));
    nacre.setColorAt(1.0, QColor(250, 240, 245, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(nacre);
    p.drawPath(shell);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(130), 150), line * 0.5));
    for (int i = 1; i <= 6; ++i) {
        const double k = i / 6.0;
        // The ellipses start near the upper left end of the hinge and move to the centre as they
        // grow, so the growth lines spread away from the hinge.
        p.drawEllipse(c + QPointF(-radius * 0.5 * (1 - k), -radius * 0.7 * (1 - k)), radius * k * 1.0,
                      radius * k * 0.95);
    }
    p.restore();
}

void drawCowrie(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 2;
    for (int i = 0; i < count; ++i) {
        // The box is halved along its longer side so that each cowrie gets the roomier shape.
        const QRectF box = r.height() > r.width()
                               ? QRectF(r.left(), r.top() + r.height() * i / count, r.width(), r.height() / count)
                               : QRectF(r.left() + r.width() * i / count, r.top(), r.width() / count, r.height());
        const double rx = std::min(box.width() * 0.45, box.height() * 0.6);
        const double ry = rx * 0.62;
        const QPointF c = box.center();
        QPainterPath shell;
        shell.addEllipse(c, rx, ry);
        shade(p, shell, colour, line);
        if (i == 1) {
            // The underside: a long narrow mouth lined with teeth.
            p.setPen(roundPen(Ink, line * 1.4));
            p.drawLine(c - QPointF(rx * 0.8, 0), c + QPointF(rx * 0.8, 0));
            p.setPen(roundPen(colour.lighter(140), line * 0.8));
            for (int k = -8; k <= 8; ++k) {
                // Seventeen teeth reach 0.72 rx to either side, just inside the mouth, which ends
                // at 0.8 rx.
                const double x = c.x() + rx * 0.09 * k;
                p.drawLine(QPointF(x, c.y() - ry * 0.18), QPointF(x, c.y() + ry * 0.18));
            }
        } else {
            p.save();
            p.setClipPath(shell);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(colour.darker(160), 170));
            for (int k = 0; k < 30; ++k) {
                // Spots are placed anywhere in the bounding box, so some near its corners fall
                // outside the ellipse and the clip removes them. Fewer than 30 may show.
                p.drawEllipse(c + QPointF(v.between(-rx, rx), v.between(-ry, ry)), rx * 0.05, rx * 0.05);
            }
            p.restore();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 240, 150));
            p.drawEllipse(c - QPointF(rx * 0.3, ry * 0.4), rx * 0.3, ry * 0.14);
        }
    }
}

void drawClam(QPainter &p, const QRectF &r, const QColor &colour, double line, bool ribbed, Variation &v)
{
    // The ribbed kind is the fan-shaped valve with its own shading; everything below applies to
    // the smooth one.
    if (ribbed) {
        drawShell(p, r, colour, line, v);
        return;
    }
    const double radius = std::min(r.width(), r.height() * 1.25) * 0.45;
    const QPointF umbo(r.center().x() - radius * 0.1, r.center().y() - radius * 0.6);
    QPainterPath shell(umbo);
    shell.cubicTo(umbo + QPointF(radius * 0.6, radius * 0.1), umbo + QPointF(radius * 1.05, radius * 0.7),
                  umbo + QPointF(radius * 0.85, radius * 1.15));
    shell.cubicTo(umbo + QPointF(radius * 0.3, radius * 1.45), umbo + QPointF(-radius * 0.6, radius * 1.4),
                  umbo + QPointF(-radius * 0.9, radius * 1.0));
    shell.cubicTo(umbo + QPointF(-radius * 1.0, radius * 0.5), umbo + QPointF(-radius * 0.5, radius * 0.05), umbo);
    shade(p, shell, colour, line);
    p.save();
    p.setClipPath(shell);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(145), 170), line * 0.55));
    for (int i = 1; i <= 9; ++i) {
        const double k = i / 9.0 * 1.45;
        // Full ellipses around the umbo, of which the clip keeps the parts across the valve. They
        // are spaced up to 1.45 radii so that the lines reach the lower margin.
        p.drawEllipse(umbo, radius * k * 0.95, radius * k);
    }
    p.restore();
}

} // namespace qorvanel::tools::plates
