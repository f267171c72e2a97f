/*
 * Each routine paints one figure inside the rectangle it is given. All sizes derive from that
 * rectangle, so the same code serves wide and narrow boxes. Painting runs from back to front,
 * since later shapes hide the joins and edges of earlier ones. Irregularity comes from the
 * caller's Variation, whose state moves on with every draw, so adding or reordering a draw changes
 * what is drawn after it. The painter's pen and brush are left as last set, so callers must set
 * their own afterwards.
 */
#include "ProcessedDrugs.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

void drawTears(QPainter &p, const QRectF &r, const QColor &colour, Variation &v)
{
    const double line = lineFor(r);
    const int count = 3 + v.below(3);
    // Shares the area among the lumps but caps the size by the shorter side. Four lumps in a 100
    // by 100 box get sqrt(2500) * 0.55 = 27.5, under the cap of 45.
    const double size =
        std::min(std::sqrt(r.width() * r.height() / count) * 0.55, std::min(r.width(), r.height()) * 0.45);
    for (int i = 0; i < count; ++i) {
        // A golden-angle spiral: each lump turns 137.5 degrees from the last while the square root
        // evens out the spacing, so no two line up.
        const QPointF at = r.center() + polar(std::sqrt(i + 0.3) * size * 0.6, i * 137.5);
        const double s = size * v.between(0.7, 1.0);
        dropShadow(p, at + QPointF(s * 0.15, s * 0.4), s * 0.6, s * 0.3);
        QRadialGradient g(at - QPointF(s * 0.15, s * 0.15), s * 0.6);
        g.setColorAt(0.0, withAlpha(colour.lighter(150), 230));
        g.setColorAt(1.0, withAlpha(colour.darker(140), 245));
        p.setBrush(g);
        p.setPen(inkPen(line * 0.75));
        QPainterPath lump;
        const int corners = 7;
        for (int k = 0; k <= corners; ++k) {
            const QPointF point = at + polar(s * 0.45 * v.between(0.8, 1.0), 360.0 * k / corners);
            if (k == 0) {
                lump.moveTo(point);
            } else {
                // The control point sits half a step round at 0.55 s, outside the corners at 0.36
                // to 0.45 s, so every side bulges outward.
                lump.quadTo(at + polar(s * 0.55, 360.0 * (k - 0.5) / corners), point);
            }
        }
        p.drawPath(lump);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 230, 160));
        p.drawEllipse(at - QPointF(s * 0.15, s * 0.15), s * 0.1, s * 0.06);
    }
}

void drawBlocks(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 2 + v.below(2);
    const double w = std::min(r.width() * 0.5, r.height() * 0.75);
    const double h = w * 0.62;
    // The top face recedes up and to the right by this offset, y being negative upwards.
    const QPointF depth(w * 0.28, -w * 0.2);
    for (int i = 0; i < count; ++i) {
        // This is the front left corner of the top face. Horizontal travel leaves out the width
        // and the depth, so the last block's far edge meets the right of the box: at 100 wide and
        // w = 50, three blocks start at 0, 18 and 36. Alternating heights stagger them.
        const QPointF at(
            r.left() + (r.width() - w - depth.x()) * (count == 1 ? 0.5 : static_cast<double>(i) / (count - 1)),
            r.top() - depth.y() + (r.height() - h + depth.y()) * (i % 2 == 0 ? 0.25 : 0.7) + v.between(-2, 2));
        const double thick = h * v.between(0.28, 0.36);
        QPolygonF top;
        top << at << at + depth << at + depth + QPointF(w, 0) << at + QPointF(w, 0);
        QPolygonF front;
        front << at << at + QPointF(w, 0) << at + QPointF(w, thick) << at + QPointF(0, thick);
        QPolygonF side;
        side << at + QPointF(w, 0) << at + depth + QPointF(w, 0) << at + depth + QPointF(w, thick)
             << at + QPointF(w, thick);
        dropShadow(p, at + QPointF(w * 0.6, thick), w * 0.7, thick * 0.4);
        p.setPen(inkPen(line));
        QLinearGradient gloss(at + depth, at + QPointF(w, 0));
        gloss.setColorAt(0.0, colour.lighter(150));
        gloss.setColorAt(0.4, colour.lighter(112));
        gloss.setColorAt(1.0, colour);
        p.setBrush(gloss);
        p.drawPolygon(top);
        p.setBrush(colour.darker(125));
        p.drawPolygon(front);
        p.setBrush(colour.darker(150));
        p.drawPolygon(side);
    }
}

void drawPowder(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double spread = std::min(r.width() * 0.42, r.height() * 0.55);
    const QPointF base(r.center().x(), r.center().y() + spread * 0.35);
    QPolygonF paper;
    paper << base + QPointF(-spread * 1.15, spread * 0.05) << base + QPointF(-spread * 0.2, -spread * 0.35)
          << base + QPointF(spread * 1.15, -spread * 0.1) << base + QPointF(spread * 0.25, spread * 0.35);
    p.setBrush(QColor(244, 238, 222));
    p.setPen(inkPen(line * 0.7, 170));
    p.drawPolygon(paper);
    const double height = spread * v.between(0.45, 0.6);
    QPainterPath heap(base + QPointF(-spread * 0.7, 0));
    heap.cubicTo(base + QPointF(-spread * 0.35, -height * 0.3), base + QPointF(-spread * 0.15, -height),
                 base + QPointF(0, -height));
    heap.cubicTo(base + QPointF(spread * 0.15, -height), base + QPointF(spread * 0.35, -height * 0.3),
                 base + QPointF(spread * 0.7, 0));
    // The base bows slightly downwards, which makes the heap look round rather than flat.
    heap.quadTo(base + QPointF(0, spread * 0.12), base + QPointF(-spread * 0.7, 0));
    QLinearGradient g(base.x() - spread * 0.7, 0, base.x() + spread * 0.7, 0);
    g.setColorAt(0.0, colour.lighter(125));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, colour.darker(135));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.8));
    p.drawPath(heap);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(110));
    // Thirty tries, not thirty grains: those landing on the heap are dropped. Both draws are made
    // before the test, so the sequence advances equally either way.
    for (int i = 0; i < 30; ++i) {
        const QPointF at = base + QPointF(v.between(-spread, spread), v.between(-spread * 0.05, spread * 0.2));
        if (!heap.contains(at)) {
            p.drawEllipse(at, 0.6, 0.6);
        }
    }
}

void drawSyrup(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double rx = std::min(r.width() * 0.44, r.height() * 0.6);
    const double ry = rx * 0.32;
    const QPointF rim(r.center().x(), r.center().y() - rx * 0.15);
    const double depth = rx * 0.55;
    dropShadow(p, rim + QPointF(rx * 0.1, depth + ry * 0.2), rx * 0.8, ry * 0.5);
    QPainterPath bowl(rim - QPointF(rx, 0));
    bowl.cubicTo(rim + QPointF(-rx, depth * 1.1), rim + QPointF(rx, depth * 1.1), rim + QPointF(rx, 0));
    bowl.closeSubpath();
    QLinearGradient glaze(rim.x() - rx, 0, rim.x() + rx, 0);
    glaze.setColorAt(0.0, QColor(190, 196, 188));
    glaze.setColorAt(0.35, QColor(240, 242, 234));
    glaze.setColorAt(1.0, QColor(160, 168, 160));
    p.setBrush(glaze);
    p.setPen(inkPen(line));
    p.drawPath(bowl);
    // Painted after the bowl to cover the straight line that closes its path.
    p.setBrush(QColor(226, 230, 222));
    p.drawEllipse(rim, rx, ry);
    QRadialGradient liquid(rim - QPointF(rx * 0.3, ry * 0.3), rx);
    liquid.setColorAt(0.0, colour.lighter(135));
    liquid.setColorAt(0.6, colour);
    liquid.setColorAt(1.0, colour.darker(140));
    p.setBrush(liquid);
    p.setPen(inkPen(line * 0.6, 160));
    // Smaller than the rim and moved down, so more of the far wall shows: the gap is 0.30 ry at
    // the back and 0.14 ry at the front.
    p.drawEllipse(rim + QPointF(0, ry * 0.08), rx * 0.86, ry * 0.78);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 252, 240, 150));
    p.drawEllipse(rim + QPointF(-rx * 0.35, -ry * 0.2), rx * 0.2 * v.between(0.8, 1.2), ry * 0.15);
    p.setPen(inkPen(line * 0.8));
    p.setBrush(Qt::NoBrush);
    // With both control points at 1.1 depth, the bowl's curve bottoms out at 0.75 * 1.1 = 0.825
    // depth, so a ring whose top is at 0.82 just touches it.
    p.drawEllipse(QRectF(rim.x() - rx * 0.3, rim.y() + depth * 0.82, rx * 0.6, ry * 0.45));
}

} // namespace qorvanel::tools::plates
