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

void drawInsect(QPainter &p, const QRectF &r, const QColor &colour, const std::optional<QColor> &bands, double line,
                bool winged, Variation &v)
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
        if (!winged || bands) {
            continue;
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
    if (winged && bands) {
        // A blister beetle's hard wing cases, crossed by the bands that name it.
        QPainterPath cases;
        for (const double s : {-1.0, 1.0}) {
            QPainterPath half(QPointF(0, -l * 0.02));
            half.lineTo(QPointF(s * l * 0.2, -l * 0.02));
            half.cubicTo(QPointF(s * l * 0.27, l * 0.25), QPointF(s * l * 0.2, l * 0.6), QPointF(0, l * 0.7));
            half.closeSubpath();
            cases.addPath(half);
        }
        p.setBrush(colour);
        p.setPen(inkPen(line));
        p.drawPath(cases);
        p.save();
        p.setClipPath(cases);
        p.setPen(Qt::NoPen);
        p.setBrush(*bands);
        for (const double y : {0.1, 0.3, 0.5}) {
            p.drawRect(QRectF(-l * 0.3, l * y, l * 0.6, l * 0.08));
        }
        p.restore();
        p.setPen(roundPen(withAlpha(Ink, 200), line * 0.7));
        p.drawLine(QPointF(0, -l * 0.02), QPointF(0, l * 0.7));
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

void drawScorpion(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double l = std::min(r.width() * 0.55, r.height() * 0.5);
    const QPointF c(r.center().x() - l * 0.1, r.center().y() - l * 0.05);
    p.save();
    p.translate(c);
    p.rotate(v.between(-10, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.9));
    for (const double s : {-1.0, 1.0}) {
        for (int i = 0; i < 4; ++i) {
            const double y = -l * 0.28 + i * l * 0.12;
            QPainterPath leg(QPointF(s * l * 0.12, y));
            leg.lineTo(QPointF(s * l * 0.38, y - l * 0.1 + i * l * 0.04));
            leg.lineTo(QPointF(s * l * 0.5, y + l * 0.06 + i * l * 0.08));
            p.drawPath(leg);
        }
        // The pedipalps: an arm bent forward, ending in a swollen claw with its two fingers.
        const QPointF shoulder(s * l * 0.1, -l * 0.46);
        const QPointF elbow(s * l * 0.38, -l * 0.56);
        const QPointF wrist(s * l * 0.3, -l * 0.82);
        p.setPen(inkPen(line * 1.6));
        p.drawLine(shoulder, elbow);
        p.drawLine(elbow, wrist);
        p.save();
        p.translate(wrist);
        p.rotate(s * 20);
        p.setPen(inkPen(line));
        p.setBrush(colour.darker(115));
        p.drawEllipse(QPointF(0, -l * 0.08), l * 0.09, l * 0.13);
        p.drawLine(QPointF(-l * 0.04, -l * 0.2), QPointF(-l * 0.03, -l * 0.3));
        p.drawLine(QPointF(l * 0.04, -l * 0.2), QPointF(l * 0.01, -l * 0.29));
        p.restore();
    }
    QLinearGradient g(-l * 0.2, 0, l * 0.2, 0);
    g.setColorAt(0.0, colour.darker(140));
    g.setColorAt(0.45, colour.lighter(120));
    g.setColorAt(1.0, colour.darker(150));
    p.setBrush(g);
    p.setPen(inkPen(line));
    QPainterPath body(QPointF(0, -l * 0.55));
    body.cubicTo(QPointF(l * 0.2, -l * 0.5), QPointF(l * 0.26, l * 0.1), QPointF(l * 0.08, l * 0.32));
    body.lineTo(QPointF(-l * 0.08, l * 0.32));
    body.cubicTo(QPointF(-l * 0.26, l * 0.1), QPointF(-l * 0.2, -l * 0.5), QPointF(0, -l * 0.55));
    p.drawPath(body);
    p.setPen(roundPen(withAlpha(colour.darker(170), 180), line * 0.6));
    for (int i = 0; i < 7; ++i) {
        const double y = -l * 0.3 + i * l * 0.09;
        p.drawLine(QPointF(-l * 0.19, y), QPointF(l * 0.19, y));
    }
    // The tail: five beads growing smaller along a curl to one side, then the bulb and its hook.
    QPainterPath tail(QPointF(0, l * 0.3));
    tail.cubicTo(QPointF(0, l * 0.75), QPointF(l * 0.55, l * 0.85), QPointF(l * 0.6, l * 0.45));
    p.setPen(inkPen(line));
    for (int i = 0; i < 5; ++i) {
        const double t = 0.1 + 0.18 * i;
        p.setBrush(colour.darker(105 + i * 6));
        p.drawEllipse(tail.pointAtPercent(t), l * (0.085 - i * 0.006), l * (0.085 - i * 0.006));
    }
    const QPointF bulb = tail.pointAtPercent(1.0);
    p.setBrush(colour.darker(140));
    p.drawEllipse(bulb, l * 0.07, l * 0.06);
    QPainterPath sting(bulb + QPointF(0, -l * 0.05));
    sting.quadTo(bulb + QPointF(-l * 0.02, -l * 0.16), bulb + QPointF(-l * 0.1, -l * 0.14));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sting);
    p.restore();
}

void drawCentipede(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const bool tall = r.height() >= r.width();
    const double lengthways = tall ? r.height() : r.width();
    const double across = tall ? r.width() : r.height();
    const double w = std::clamp(across * 0.14, 3.0, lengthways * 0.06);
    // An S-curve down (or across) the box, kept clear of the edges by the legs' reach.
    const auto at = [&](double along, double side) {
        return tall ? QPointF(r.center().x() + side, r.top() + along)
                    : QPointF(r.left() + along, r.center().y() + side);
    };
    const double sway = across * v.between(0.12, 0.2);
    QPainterPath spine(at(lengthways * 0.06, 0));
    spine.cubicTo(at(lengthways * 0.35, sway), at(lengthways * 0.65, -sway), at(lengthways * 0.94, 0));
    const int segments = 21;
    const QColor legs(200, 160, 72);
    for (int i = 0; i < segments; ++i) {
        const double t = (i + 0.5) / segments;
        const QPointF centre = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        const QPointF back(n.y(), -n.x());
        p.setPen(roundPen(legs.darker(120), line * 0.9));
        for (const double s : {-1.0, 1.0}) {
            p.drawLine(centre + n * s * w * 0.4, centre + n * s * w * 1.3 + back * w * 0.45);
        }
    }
    for (int i = segments - 1; i >= 0; --i) {
        const double t = (i + 0.5) / segments;
        const QPointF centre = spine.pointAtPercent(t);
        p.save();
        p.translate(centre);
        p.rotate(headingAt(spine, t));
        const double half = spine.length() / segments * 0.62;
        p.setBrush(i == 0 ? QColor(160, 62, 40) : colour);
        p.setPen(inkPen(line * 0.8));
        p.drawRoundedRect(QRectF(-half, -w * 0.55, half * 2, w * 1.1), half * 0.5, half * 0.5);
        p.restore();
    }
    // Antennae from the head, at the start of the spine.
    const QPointF head = spine.pointAtPercent(0.0);
    const QPointF n = normalAt(spine, 0.0);
    const QPointF forward(-n.y(), n.x());
    p.setPen(inkPen(line * 0.7));
    for (const double s : {-1.0, 1.0}) {
        QPainterPath antenna(head);
        antenna.quadTo(head + forward * w * 1.2 + n * s * w * 0.5, head + forward * w * 1.8 + n * s * w * 1.4);
        p.setBrush(Qt::NoBrush);
        p.drawPath(antenna);
    }
}

void drawWorm(QPainter &p, const QRectF &r, const QColor &colour, double line, bool leech, Variation &v)
{
    const bool tall = r.height() >= r.width();
    const double lengthways = tall ? r.height() : r.width();
    const double across = tall ? r.width() : r.height();
    const auto at = [&](double along, double side) {
        return tall ? QPointF(r.center().x() + side, r.top() + along)
                    : QPointF(r.left() + along, r.center().y() + side);
    };
    QPainterPath spine;
    double w0 = 0;
    if (leech) {
        const double bend = across * v.between(0.12, 0.2);
        spine.moveTo(at(lengthways * 0.1, bend));
        spine.cubicTo(at(lengthways * 0.35, -bend), at(lengthways * 0.65, bend), at(lengthways * 0.9, -bend * 0.6));
        w0 = std::min(across * 0.3, lengthways * 0.15);
    } else {
        const double sway = across * v.between(0.22, 0.3);
        spine.moveTo(at(lengthways * 0.05, 0));
        spine.cubicTo(at(lengthways * 0.25, sway * 2), at(lengthways * 0.4, -sway * 2), at(lengthways * 0.55, 0));
        spine.cubicTo(at(lengthways * 0.7, sway * 2), at(lengthways * 0.8, -sway), at(lengthways * 0.95, 0));
        w0 = std::clamp(across * 0.12, 3.0, lengthways * 0.05);
    }
    const auto widthAt = [w0, leech](double t) {
        const double swell = std::sin(std::clamp(t, 0.02, 0.98) * pi);
        return w0 * (leech ? 0.35 + 0.65 * swell : 0.55 + 0.45 * std::pow(swell, 0.3));
    };
    const QPainterPath body = taper(spine, widthAt, 60);
    dropShadow(p, body.boundingRect().center() + QPointF(2, w0 * 0.4), body.boundingRect().width() * 0.5,
               body.boundingRect().height() * 0.5);
    p.setBrush(acrossGradient(body.boundingRect(), colour, !tall));
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(roundPen(withAlpha(colour.darker(160), 150), line * 0.5));
    drawBands(p, spine, widthAt, leech ? 26 : 60);
    if (leech) {
        // The back's dark stripes run the length of the body.
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(withAlpha(QColor(40, 32, 24), 160), line * 1.2));
        for (const double k : {-0.25, 0.25}) {
            QPainterPath stripe;
            for (int i = 0; i <= 30; ++i) {
                const double t = 0.05 + 0.9 * i / 30.0;
                const QPointF point = spine.pointAtPercent(t) + normalAt(spine, t) * widthAt(t) * k;
                i == 0 ? stripe.moveTo(point) : stripe.lineTo(point);
            }
            p.drawPath(stripe);
        }
    } else {
        // The girdle, a smooth paler band a little way behind the head.
        p.setPen(roundPen(withAlpha(colour.lighter(140), 220), w0 * 0.9));
        p.drawLine(spine.pointAtPercent(0.13) - normalAt(spine, 0.13) * w0,
                   spine.pointAtPercent(0.13) + normalAt(spine, 0.13) * w0);
    }
    p.restore();
}

void drawLarva(QPainter &p, const QRectF &r, const QColor &colour, double line, bool pupa, Variation &v)
{
    const double s = std::min(r.width(), r.height() * 1.4);
    const double w0 = s * (pupa ? 0.26 : 0.17);
    const QPointF c = r.center();
    QPainterPath spine;
    if (pupa) {
        spine.moveTo(c + QPointF(-s * 0.36, 0));
        spine.lineTo(c + QPointF(s * 0.36, v.between(-2, 2)));
    } else {
        // Stiff and a little bent, as it died.
        const double radius = s * 0.6;
        const double from = v.between(212, 222);
        for (int i = 0; i <= 30; ++i) {
            const double a = from + (540 - 2 * from) * i / 30.0;
            const QPointF point = c + QPointF(0, radius * 0.72) + polar(radius, a);
            i == 0 ? spine.moveTo(point) : spine.lineTo(point);
        }
    }
    const auto widthAt = [w0, pupa](double t) {
        return pupa ? w0 * (0.35 + 0.65 * std::sin(std::clamp(t, 0.03, 0.97) * pi))
                    : w0 * (0.7 + 0.3 * std::sin(std::clamp(t, 0.05, 0.95) * pi));
    };
    const QPainterPath body = taper(spine, widthAt, 48);
    dropShadow(p, c + QPointF(2, s * 0.2), s * 0.4, s * 0.1);
    QRadialGradient g(c - QPointF(s * 0.1, s * 0.15), s * 0.55);
    g.setColorAt(0.0, colour.lighter(115));
    g.setColorAt(1.0, colour.darker(125));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(roundPen(withAlpha(colour.darker(165), 170), line * 0.6));
    const int rings = pupa ? 9 : 12;
    for (int i = 1; i < rings; ++i) {
        const double t = static_cast<double>(i) / rings;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        QPainterPath ring(at - n * widthAt(t));
        ring.quadTo(at + QPointF(n.y(), -n.x()) * widthAt(t) * 0.25, at + n * widthAt(t));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ring);
    }
    // The white bloom of the fungus that killed it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 244, 120));
    for (int i = 0; i < 60; ++i) {
        const QRectF box = body.boundingRect();
        p.drawEllipse(QPointF(v.between(box.left(), box.right()), v.between(box.top(), box.bottom())), 0.9, 0.9);
    }
    p.restore();
    if (!pupa) {
        const QPointF head = spine.pointAtPercent(1.0);
        p.setBrush(colour.darker(170));
        p.setPen(inkPen(line * 0.8));
        p.drawEllipse(head, w0 * 0.3, w0 * 0.3);
        p.setBrush(colour.darker(140));
        for (int i = 0; i < 5; ++i) {
            const double t = 0.35 + 0.1 * i;
            p.drawEllipse(spine.pointAtPercent(t) + normalAt(spine, t) * widthAt(t) * 0.55, w0 * 0.1, w0 * 0.1);
        }
    }
}

void drawLizard(QPainter &p, const QRectF &r, const QColor &colour, double line, bool tail, Variation &v)
{
    const double l = std::min(r.width() * 0.55, r.height() * (tail ? 0.5 : 0.62));
    const QPointF c(r.center().x(), r.center().y() - (tail ? l * 0.35 : 0));
    p.save();
    p.translate(c);
    const double bw = tail ? l * 0.26 : l * 0.42;
    // Limbs splayed flat, toes spread.
    p.setPen(inkPen(line));
    for (const double s : {-1.0, 1.0}) {
        for (const double y : {-l * 0.3, l * 0.3}) {
            const bool hind = y > 0;
            const QPointF hip(s * bw * 0.8, y);
            const QPointF knee(s * (bw + l * 0.22), y + (hind ? l * 0.02 : -l * 0.12));
            const QPointF foot(s * (bw + l * (hind && !tail ? 0.2 : 0.3)), y + (hind ? l * 0.22 : -l * 0.02));
            QPainterPath limb(hip);
            limb.lineTo(knee);
            limb.lineTo(foot);
            p.setBrush(Qt::NoBrush);
            p.setPen(roundPen(colour.darker(130), std::max(1.5, l * 0.07)));
            p.drawPath(limb);
            p.setPen(inkPen(line * 0.7));
            for (int k = 0; k < 5; ++k) {
                const QPointF toe = foot + polar(l * 0.08, (s > 0 ? 0 : 180) + (k - 2) * 28 * s);
                p.drawLine(foot, toe);
                p.setBrush(colour.lighter(120));
                p.drawEllipse(toe, l * 0.018 + 0.4, l * 0.018 + 0.4);
            }
        }
    }
    if (tail) {
        QPainterPath spine(QPointF(0, l * 0.45));
        spine.cubicTo(QPointF(0, l * 0.8), QPointF(l * v.between(-0.2, 0.2), l * 1.1), QPointF(l * 0.05, l * 1.4));
        const QPainterPath body = taper(spine, [bw](double t) { return bw * 1.1 * (1.0 - 0.85 * t); });
        p.setBrush(acrossGradient(body.boundingRect(), colour));
        p.setPen(inkPen(line));
        p.drawPath(body);
        p.save();
        p.setClipPath(body);
        p.setPen(roundPen(withAlpha(colour.darker(160), 190), l * 0.04));
        for (int i = 1; i < 7; ++i) {
            const QPointF at = spine.pointAtPercent(i / 7.0);
            p.drawLine(at - QPointF(bw, 0), at + QPointF(bw, 0));
        }
        p.restore();
    }
    QPainterPath trunk;
    trunk.addEllipse(QPointF(0, 0), bw, l * 0.55);
    QPainterPath head(QPointF(-bw * 0.75, -l * 0.45));
    head.cubicTo(QPointF(-bw * 0.9, -l * 0.75), QPointF(-bw * 0.4, -l * 0.85), QPointF(0, -l * 0.86));
    head.cubicTo(QPointF(bw * 0.4, -l * 0.85), QPointF(bw * 0.9, -l * 0.75), QPointF(bw * 0.75, -l * 0.45));
    head.closeSubpath();
    const QPainterPath whole = trunk.united(head);
    p.setBrush(acrossGradient(whole.boundingRect(), colour));
    p.setPen(inkPen(line));
    p.drawPath(whole);
    p.save();
    p.setClipPath(whole);
    p.setPen(Qt::NoPen);
    // Spots on the gecko's back, warts on the toad's.
    p.setBrush(tail ? withAlpha(QColor(214, 150, 96), 200) : withAlpha(colour.darker(150), 200));
    for (int i = 0; i < (tail ? 24 : 40); ++i) {
        const QPointF at(v.between(-bw, bw), v.between(-l * 0.5, l * 0.55));
        p.drawEllipse(at, l * 0.025 + 0.4, l * 0.025 + 0.4);
    }
    p.restore();
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    for (const double s : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(s * bw * 0.45, -l * 0.68), l * 0.035 + 0.4, l * 0.035 + 0.4);
    }
    if (tail) {
        // The bamboo slips that hold the opened body flat.
        p.setPen(roundPen(QColor(196, 170, 110), std::max(1.5, l * 0.05)));
        p.drawLine(QPointF(-bw - l * 0.35, -l * 0.1), QPointF(bw + l * 0.35, -l * 0.1));
        p.drawLine(QPointF(0, -l * 0.95), QPointF(0, l * 0.55));
    }
    p.restore();
}

void drawSeahorse(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double l = std::min(r.width() * 0.85, r.height() * 0.5);
    const QPointF c = r.center();
    p.save();
    p.translate(c);
    p.rotate(v.between(-8, 8));
    QPainterPath spine(QPointF(-l * 0.05, -l * 0.78));
    spine.cubicTo(QPointF(-l * 0.2, -l * 0.5), QPointF(l * 0.2, -l * 0.2), QPointF(l * 0.05, l * 0.3));
    spine.cubicTo(QPointF(-l * 0.05, l * 0.7), QPointF(l * 0.4, l * 0.95), QPointF(l * 0.35, l * 0.65));
    spine.quadTo(QPointF(l * 0.3, l * 0.5), QPointF(l * 0.2, l * 0.62));
    const double w0 = l * 0.3;
    const auto widthAt = [w0](double t) {
        return t < 0.12 ? w0 * (0.55 + 2.5 * t) : w0 * std::max(0.08, 0.85 - 0.9 * (t - 0.12) * (t > 0.4 ? 1.4 : 1.0));
    };
    const QPainterPath body = taper(spine, widthAt, 60);
    p.setBrush(acrossGradient(body.boundingRect(), colour));
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(roundPen(withAlpha(colour.darker(160), 190), line * 0.7));
    drawBands(p, spine, widthAt, 30);
    p.restore();
    // The tubular snout, the crown and the eye.
    const QPointF head = spine.pointAtPercent(0.03);
    QPainterPath snout(head + QPointF(0, -w0 * 0.1));
    snout.lineTo(head + QPointF(l * 0.38, w0 * 0.1));
    p.setPen(roundPen(colour.darker(120), w0 * 0.28));
    p.drawPath(snout);
    p.setPen(inkPen(line));
    p.setBrush(colour.darker(115));
    p.drawEllipse(head + QPointF(-w0 * 0.15, -w0 * 0.45), w0 * 0.18, w0 * 0.14);
    p.setBrush(Ink);
    p.drawEllipse(head + QPointF(w0 * 0.12, 0), w0 * 0.08 + 0.3, w0 * 0.08 + 0.3);
    p.restore();
}

void drawMusk(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const bool wide = r.width() > r.height();
    const QRectF podBox = wide ? QRectF(r.left(), r.top(), r.width() * 0.6, r.height())
                               : QRectF(r.left(), r.top(), r.width(), r.height() * 0.62);
    const double rx = std::min(podBox.width(), podBox.height() * 1.2) * 0.42;
    const double ry = rx * 0.8;
    const QPointF c = podBox.center();
    const QPainterPath pod = blob(c, rx, ry, 0.15, v);
    drawLump(p, pod, colour, line);
    p.save();
    p.setClipPath(pod);
    // Stiff greyish hairs lie whorled round the opening in the middle.
    const QPointF opening = c + QPointF(rx * 0.08, -ry * 0.05);
    const int hairs = static_cast<int>(rx * ry * 0.5);
    for (int i = 0; i < hairs; ++i) {
        const double a = v.between(0, 360);
        const double d = v.between(0.15, 1.1);
        const QPointF at = opening + QPointF(polar(d, a).x() * rx, polar(d, a).y() * ry);
        p.setPen(roundPen(i % 3 == 0 ? withAlpha(QColor(200, 190, 170), 170) : withAlpha(colour.darker(160), 150),
                          line * 0.45));
        p.drawLine(at, at + polar(v.between(2, 4), a + 60));
    }
    p.restore();
    p.setBrush(QColor(52, 34, 24));
    p.setPen(inkPen(line * 0.8));
    p.drawEllipse(opening, rx * 0.08, ry * 0.06);

    const QRectF heap = wide ? QRectF(podBox.right(), r.top(), r.width() - podBox.width(), r.height())
                             : QRectF(r.left(), podBox.bottom(), r.width(), r.height() - podBox.height());
    const QPointF base(heap.center().x(), heap.center().y() + heap.height() * 0.15);
    const double spread = std::min(heap.width(), heap.height() * 1.6) * 0.4;
    dropShadow(p, base + QPointF(0, spread * 0.15), spread, spread * 0.25);
    p.setPen(inkPen(line * 0.5, 160));
    for (int i = 0; i < 36; ++i) {
        const double k = std::sqrt(v.unit());
        const QPointF at = base + QPointF(v.between(-1, 1) * spread * k, -v.between(0, 0.6) * spread * (1.0 - k));
        p.setBrush(mix(QColor(96, 52, 30), QColor(150, 96, 54), v.unit()));
        p.drawEllipse(at, v.between(1.0, 2.0), v.between(0.8, 1.6));
    }
}

void drawAnimalLumps(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 2 + v.below(3);
    const double size = std::sqrt(r.width() * r.height() / count) * 0.42;
    for (int i = 0; i < count; ++i) {
        const QPointF at = r.center() + polar(i == 0 ? 0 : size * 1.05, -60 + i * 137.5) + QPointF(v.between(-2, 2), 0);
        const double k = size * (i == 0 ? 1.0 : v.between(0.6, 0.85));
        const QPointF c(std::clamp(at.x(), r.left() + k, r.right() - k),
                        std::clamp(at.y(), r.top() + k, r.bottom() - k));
        const QPainterPath lump = blob(c, k, k * v.between(0.7, 0.9), 0.5, v);
        drawLump(p, lump, mix(colour, colour.darker(130), v.unit()), line);
        p.save();
        p.setClipPath(lump);
        p.setBrush(Qt::NoBrush);
        if (i == 0) {
            // Broken across: the layers it grew in.
            const QPointF face = c + QPointF(k * 0.25, k * 0.1);
            for (int ring = 4; ring >= 1; --ring) {
                p.setPen(inkPen(line * 0.5, 150));
                p.setBrush(mix(colour.lighter(130), colour.darker(120), ring / 4.0));
                p.drawEllipse(face, k * 0.14 * ring, k * 0.12 * ring);
            }
        } else {
            p.setPen(roundPen(withAlpha(colour.darker(170), 160), line * 0.6));
            for (int w = 0; w < 5; ++w) {
                const QPointF from(c.x() + v.between(-k, k) * 0.7, c.y() + v.between(-k, k) * 0.6);
                p.drawLine(from, from + QPointF(v.between(-k, k) * 0.3, v.between(-1.5, 1.5)));
            }
        }
        p.restore();
    }
}

void drawComb(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double rx = std::min(r.width(), r.height() * 1.2) * 0.44;
    const double ry = rx * v.between(0.75, 0.9);
    const QPointF c = r.center();
    const QPainterPath nest = blob(c, rx, ry, 0.2, v);
    drawLump(p, nest, colour, line);
    p.save();
    p.setClipPath(nest);
    const double cell = std::max(3.0, rx / 5.5);
    const double dy = cell * std::sqrt(3.0);
    p.setPen(inkPen(line * 0.6, 200));
    for (int row = -8; row <= 8; ++row) {
        for (int col = -8; col <= 8; ++col) {
            const QPointF centre = c + QPointF(col * cell * 1.5, row * dy + (col % 2 != 0 ? dy / 2 : 0));
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                hex << centre + polar(cell * 0.92, 60.0 * k);
            }
            p.setBrush(mix(colour.darker(150), colour.darker(115), v.unit()));
            p.drawPolygon(hex);
        }
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line));
    p.drawPath(nest);
}

void drawPipefish(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const bool tall = r.height() > r.width();
    const double l = (tall ? r.height() : r.width()) * 0.46;
    p.save();
    p.translate(r.center());
    p.rotate(tall ? 90 + v.between(-6, 6) : v.between(-6, 6));
    QPainterPath spine(QPointF(-l, 0));
    spine.cubicTo(QPointF(-l * 0.3, -l * 0.06), QPointF(l * 0.4, l * 0.06), QPointF(l, -l * 0.02));
    const double w0 = std::min(l * 0.11, (tall ? r.width() : r.height()) * 0.3);
    const auto widthAt = [w0](double t) {
        return t < 0.1 ? w0 * (0.5 + 5 * t) : w0 * std::max(0.15, 1.0 - 0.85 * (t - 0.1));
    };
    const QPainterPath body = taper(spine, widthAt, 40);
    p.setBrush(acrossGradient(body.boundingRect(), colour, false));
    p.setPen(inkPen(line));
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    p.setPen(roundPen(withAlpha(colour.darker(160), 190), line * 0.6));
    drawBands(p, spine, widthAt, 36);
    p.setPen(roundPen(withAlpha(colour.darker(150), 170), line * 0.5));
    p.drawPath(spine);
    p.restore();
    // The long tubular snout and the eye.
    const QPointF head = spine.pointAtPercent(0.0);
    p.setPen(roundPen(colour.darker(120), w0 * 0.35));
    p.drawLine(head, head - QPointF(l * 0.22, 0));
    p.setPen(inkPen(line * 0.6));
    p.setBrush(Ink);
    p.drawEllipse(head + QPointF(w0 * 0.4, -w0 * 0.1), w0 * 0.12 + 0.3, w0 * 0.12 + 0.3);
    p.restore();
}

void drawEggCase(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const int count = 2;
    for (int i = 0; i < count; ++i) {
        const QRectF box = r.height() > r.width()
                               ? QRectF(r.left(), r.top() + r.height() * i / count, r.width(), r.height() / count)
                               : QRectF(r.left() + r.width() * i / count, r.top(), r.width() / count, r.height());
        const double rx = std::min(box.width() * 0.42, box.height() * 0.55);
        const double ry = rx * 0.62;
        const QPointF c = box.center();
        QPainterPath eggs(c + QPointF(-rx, ry * 0.6));
        eggs.cubicTo(c + QPointF(-rx, -ry * 1.1), c + QPointF(rx, -ry * 1.1), c + QPointF(rx, ry * 0.6));
        eggs.closeSubpath();
        drawLump(p, eggs, colour, line);
        p.save();
        p.setClipPath(eggs);
        // Thin layers laid one over another, and the ridge along the top.
        p.setPen(roundPen(withAlpha(colour.darker(150), 180), line * 0.5));
        p.setBrush(Qt::NoBrush);
        for (int k = 1; k < 12; ++k) {
            const double x = c.x() - rx + 2 * rx * k / 12.0;
            p.drawLine(QPointF(x, c.y() - ry * 1.2), QPointF(x + v.between(-1, 1), c.y() + ry));
        }
        p.setPen(roundPen(colour.lighter(125), line * 1.4));
        p.drawLine(c + QPointF(-rx * 0.7, -ry * 0.55), c + QPointF(rx * 0.7, -ry * 0.55));
        p.restore();
    }
}

} // namespace qorvanel::tools::plates
