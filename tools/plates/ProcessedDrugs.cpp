#include "ProcessedDrugs.h"

#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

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

} // namespace qorvanel::tools::plates
