// Leaves, flowers, whole herbs and seaweeds.
#include "Foliage.h"
#include "PlantFigures.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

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

void drawAlgaFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const QPointF holdfast(r.center().x(), r.bottom() - 3);
    const QColor olive = mix(tones.leaf, QColor(92, 74, 40), 0.55);
    const int fronds = 3 + v.below(3);
    const bool ribbons = v.chance(0.4);
    for (int i = 0; i < fronds; ++i) {
        const double spreadX = r.width() * 0.42 * ((i + 0.5) / fronds * 2 - 1);
        const QPointF tip(holdfast.x() + spreadX + v.between(-4, 4), r.top() + r.height() * v.between(0.04, 0.2));
        QPainterPath spine(holdfast);
        const double sway = r.width() * 0.12;
        spine.cubicTo(holdfast + QPointF(spreadX * 0.3 + v.between(-sway, sway), -r.height() * 0.35),
                      tip + QPointF(v.between(-sway, sway), r.height() * 0.3), tip);
        const double width = ribbons ? std::max(3.0, r.width() * 0.1) : std::max(1.2, r.width() * 0.025);
        const QPainterPath frond = taper(
            spine, [width](double t) { return width * (0.5 + 0.5 * std::sin(t * pi)); }, 36);
        p.setBrush(acrossGradient(frond.boundingRect(), olive.darker(100 + 8 * i)));
        p.setPen(inkPen(line * 0.8));
        p.drawPath(frond);
        if (ribbons) {
            p.setPen(roundPen(withAlpha(olive.lighter(140), 150), line * 0.6));
            p.drawPath(spine);
            continue;
        }
        // Side branchlets with small round bladders, as on gulfweed.
        for (int k = 1; k < 7; ++k) {
            const double t = k / 7.0;
            const QPointF from = spine.pointAtPercent(t);
            const QPointF to = from + polar(r.width() * 0.1, headingAt(spine, t) + (k % 2 ? 50 : -50));
            p.setPen(roundPen(olive, line));
            p.drawLine(from, to);
            p.setBrush(olive.lighter(125));
            p.setPen(inkPen(line * 0.5));
            p.drawEllipse(to, 1.6 + line, 1.6 + line);
        }
    }
    p.setBrush(olive.darker(140));
    p.setPen(inkPen(line));
    p.drawEllipse(holdfast, r.width() * 0.06 + 1, 2.5);
}

} // namespace qorvanel::tools::plates
