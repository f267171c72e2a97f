#include "Animals.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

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

} // namespace qorvanel::tools::plates
