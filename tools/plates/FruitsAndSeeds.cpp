// Fruits and seeds, whole and cut.
#include "Foliage.h"
#include "PlantFigures.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

// The body is filled first, then come surface marks, the highlight and a five-lobed calyx, each
// over the last. Positions are multiples of `radius` from the centre `c`, with y growing down the
// page. Pen and brush are left changed, but the turns made for the lobes are undone.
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
        // A quadratic curve reaches half its control point's offset, so k = 0.5 bends a ridge
        // sideways by 0.3 of the radius, and k = 0 gives a straight line down the middle.
        for (const double k : {-0.5, 0.0, 0.5}) {
            QPainterPath ridge(c + QPointF(0, -radius * 1.0));
            ridge.quadTo(c + QPointF(radius * k * 1.2, 0), c + QPointF(0, radius * 1.1));
            p.drawPath(ridge);
        }
    } else if (radius > 6 && v.chance(0.5)) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour.darker(140), 110));
        // A fruit of radius 10 gets 15 speckles. The square root below spreads them evenly over
        // the area instead of crowding the centre.
        const int dots = static_cast<int>(radius * 1.5);
        for (int i = 0; i < dots; ++i) {
            const QPointF at = c + polar(radius * 0.85 * std::sqrt(v.unit()), v.between(0, 360));
            p.drawEllipse(at, 0.45, 0.45);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 235, 150));
    p.drawEllipse(c - QPointF(radius * 0.38, radius * 0.42), radius * 0.2, radius * 0.13);

    // Sits just under the upper edge, which is at 1.05 of the radius for an oval and 0.96 for a
    // round fruit, so that the calyx overlaps the skin.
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

} // namespace qorvanel::tools::plates
