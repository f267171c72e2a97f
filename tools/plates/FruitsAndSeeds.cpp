// Fruits and seeds, whole and cut.
#include "Foliage.h"
#include "PlantFigures.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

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

void drawSproutFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const int count = 4 + v.below(3);
    const double size =
        std::min(std::sqrt(r.width() * r.height() / count) * 0.45, std::min(r.width(), r.height()) * 0.3);
    for (int i = 0; i < count; ++i) {
        const QPointF c = r.center() + polar(std::sqrt(i + 0.3) * size * 1.1, i * 137.5);
        const double heading = v.between(0, 360);
        const QPointF end = c + polar(size * 0.5, heading);
        // Rootlets first, then the shoot curling up from the same end, then the grain over them.
        p.setPen(roundPen(QColor(214, 204, 176), line * 0.6));
        for (int k = 0; k < 3; ++k) {
            QPainterPath root(end);
            root.quadTo(end + polar(size * 0.35, heading + v.between(-40, 40)),
                        end + polar(size * v.between(0.5, 0.8), heading + v.between(-60, 60)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(root);
        }
        QPainterPath shoot(end);
        shoot.quadTo(end + polar(size * 0.5, heading + 30), end + polar(size * 0.9, heading + 70));
        p.setPen(roundPen(mix(tones.leaf, QColor(230, 220, 170), 0.5), line * 1.4));
        p.drawPath(shoot);
        p.save();
        p.translate(c);
        p.rotate(heading);
        QPainterPath grain(QPointF(-size * 0.55, 0));
        grain.cubicTo(QPointF(-size * 0.3, -size * 0.3), QPointF(size * 0.3, -size * 0.3), QPointF(size * 0.55, 0));
        grain.cubicTo(QPointF(size * 0.3, size * 0.3), QPointF(-size * 0.3, size * 0.3), QPointF(-size * 0.55, 0));
        p.setBrush(acrossGradient(grain.boundingRect(), tones.body, false));
        p.setPen(inkPen(line));
        p.drawPath(grain);
        p.setPen(roundPen(withAlpha(tones.body.darker(150), 170), line * 0.6));
        p.drawLine(QPointF(-size * 0.45, 0), QPointF(size * 0.45, 0));
        p.restore();
    }
}

} // namespace qorvanel::tools::plates
