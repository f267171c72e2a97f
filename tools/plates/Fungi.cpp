/*
 * Paints five kinds of fungus, each into a box `r` from which its sizes are derived, while `v`
 * varies positions and proportions. The figures are built from back to front: stalks and shadows
 * go down before the caps and bodies that cover their joins. Surface detail such as growth zones,
 * wrinkles, skin patches and body rings is drawn under a clip set to the finished outline, between
 * save and restore, so it can be scattered freely. Pen and brush are left changed on return.
 */
#include "Fungi.h"

#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

// In a box of 100 by 100 the cap is 92 wide and 60 high, centred 40 below the top. The foot would
// then fall below the box, so it is held 2 above the bottom edge.
void drawBracket(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double s = std::min(r.width(), r.height() * 1.15);
    const QPointF c(r.center().x(), r.top() + std::min(r.height() * 0.4, s * 0.45));
    const double rx = s * 0.46;
    const double ry = s * 0.3;
    const QPointF notch(c.x() + rx * v.between(-0.15, 0.15), c.y() + ry * 0.95);

    // The stalk first: the cap hides where it joins.
    QPainterPath stalk(notch - QPointF(0, ry * 0.3));
    const QPointF foot(c.x() - rx * v.between(0.05, 0.3), std::min(r.bottom() - 2, c.y() + ry * 0.9 + s * 0.45));
    stalk.cubicTo(notch + QPointF(rx * 0.2, ry * 0.8), foot + QPointF(rx * 0.25, -s * 0.15), foot);
    const double stalkWidth = s * 0.09;
    const QPainterPath stalkBody = taper(stalk, [stalkWidth](double t) { return stalkWidth * (1.0 + 0.3 * t); });
    p.setBrush(acrossGradient(stalkBody.boundingRect(), colour.darker(130)));
    p.setPen(inkPen(line));
    p.drawPath(stalkBody);

    QPainterPath cap;
    cap.addEllipse(c, rx, ry);
    QPainterPath bite;
    bite.addEllipse(notch, rx * 0.16, ry * 0.22);
    cap = cap.subtracted(bite);
    // Must come between stalk and cap: the shadow falls on the stalk, and the cap then hides its
    // upper part.
    dropShadow(p, c + QPointF(rx * 0.1, ry * 0.8), rx * 0.9, ry * 0.35);
    QRadialGradient lacquer(c - QPointF(rx * 0.25, ry * 0.35), rx * 1.1);
    lacquer.setColorAt(0.0, colour.lighter(150));
    lacquer.setColorAt(0.45, colour);
    lacquer.setColorAt(1.0, colour.darker(170));
    p.setBrush(lacquer);
    p.setPen(inkPen(line));
    p.drawPath(cap);
    p.save();
    p.setClipPath(cap);
    p.setBrush(Qt::NoBrush);
    // Growth zones: concentric bands closing on the point where the stalk joins.
    for (int i = 1; i <= 5; ++i) {
        const double k = 1.0 - i * 0.16;
        // Centre and radii shrink by the same k, from 0.84 down to 0.2, so each band is the rim's
        // ellipse scaled towards `notch`.
        const QPointF zone = notch + (c - notch) * k;
        p.setPen(roundPen(withAlpha(colour.darker(190), 150), line * 0.6));
        p.drawEllipse(zone, rx * k, ry * k);
    }
    p.setPen(roundPen(withAlpha(QColor(214, 170, 96), 210), std::max(1.2, s * 0.025)));
    p.drawEllipse(c, rx * 0.96, ry * 0.94);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 230, 90));
    p.drawEllipse(c - QPointF(rx * 0.3, ry * 0.4), rx * 0.28, ry * 0.14);
    p.restore();
}

void drawSclerotium(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    // The lump takes 62% of a wide box's width, or else 66% of the height; the strip left over is
    // for the cubes.
    const bool wide = r.width() > r.height() * 1.2;
    const QRectF main = wide ? QRectF(r.left(), r.top(), r.width() * 0.62, r.height())
                             : QRectF(r.left(), r.top(), r.width(), r.height() * 0.66);
    const double rx = std::min(main.width(), main.height() * 1.3) * 0.44;
    const double ry = rx * v.between(0.62, 0.75);
    const QPointF c = main.center();
    const QPainterPath body = blob(c, rx, ry, 0.55, v);
    drawLump(p, body, colour, line);
    p.save();
    // Wrinkles start anywhere in the rectangle around the lump, so the clip has to cut off what
    // falls outside it.
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(colour.darker(180), 170), line * 0.6));
    const int wrinkles = 10 + v.below(8);
    for (int i = 0; i < wrinkles; ++i) {
        const QPointF at(c.x() + v.between(-rx, rx), c.y() + v.between(-ry, ry));
        QPainterPath w(at);
        w.quadTo(at + QPointF(v.between(-4, 4), v.between(-3, 3)), at + QPointF(v.between(-7, 7), v.between(-2, 2)));
        p.drawPath(w);
    }
    // A fresh cut: white, faintly veined flesh under the thin skin.
    const QPointF cut = c + QPointF(rx * 0.35, ry * 0.2);
    p.setPen(inkPen(line * 0.8));
    p.setBrush(QColor(242, 236, 220));
    p.drawEllipse(cut, rx * 0.42, ry * 0.5);
    p.setPen(roundPen(QColor(214, 200, 176), line * 0.5));
    p.drawEllipse(cut, rx * 0.28, ry * 0.34);
    p.restore();

    const QRectF rest = wide ? QRectF(main.right(), r.top(), r.width() - main.width(), r.height())
                             : QRectF(r.left(), main.bottom(), r.width(), r.height() - main.height());
    const double cube = std::min({rest.width() * 0.28, rest.height() * 0.5, rx * 0.5});
    // A box of 100 by 100 leaves a strip of 100 by 34 and a cube size of 17. Under 5 the lump
    // stands alone; the painter has already been restored, so returning here is balanced.
    if (cube < 5) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const QPointF at(rest.left() + rest.width() * (0.22 + 0.28 * i) + v.between(-2, 2),
                         rest.center().y() + v.between(-0.2, 0.2) * rest.height());
        const double k = cube * v.between(0.75, 1.0);
        // `at` is the front face's upper left corner. For k = 10 the back edges lie 3.5 to the
        // right and 3 up. Top and side reuse the front's corners, so the faces meet without gaps.
        const QPointF depth(k * 0.35, -k * 0.3);
        QPolygonF front;
        front << at << at + QPointF(k, 0) << at + QPointF(k, k) << at + QPointF(0, k);
        QPolygonF top;
        top << at << at + depth << at + depth + QPointF(k, 0) << at + QPointF(k, 0);
        QPolygonF side;
        side << at + QPointF(k, 0) << at + depth + QPointF(k, 0) << at + depth + QPointF(k, k) << at + QPointF(k, k);
        dropShadow(p, at + QPointF(k * 0.6, k), k * 0.7, k * 0.2);
        p.setPen(inkPen(line * 0.7));
        p.setBrush(QColor(238, 232, 214));
        p.drawPolygon(front);
        p.setBrush(QColor(250, 246, 234));
        p.drawPolygon(top);
        p.setBrush(QColor(212, 204, 184));
        p.drawPolygon(side);
    }
}

void drawPuffball(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double rx = std::min(r.width(), r.height() * 1.2) * 0.42;
    const double ry = rx * 0.82;
    const QPointF c(r.center().x(), r.center().y() - ry * 0.05);
    // The curves stop short of their control points: the ball reaches about 0.74 of ry above `c`
    // and 0.73 below it.
    QPainterPath ball(QPointF(c.x() - rx, c.y() + ry * 0.35));
    ball.cubicTo(QPointF(c.x() - rx * 1.05, c.y() - ry * 1.1), QPointF(c.x() + rx * 1.05, c.y() - ry * 1.1),
                 QPointF(c.x() + rx, c.y() + ry * 0.35));
    ball.cubicTo(QPointF(c.x() + rx * 0.8, c.y() + ry * 0.85), QPointF(c.x() - rx * 0.8, c.y() + ry * 0.85),
                 QPointF(c.x() - rx, c.y() + ry * 0.35));
    drawLump(p, ball, colour, line);
    p.save();
    p.setClipPath(ball);
    // The outer skin flakes off in patches, showing the spongy tissue under it.
    p.setPen(inkPen(line * 0.6, 170));
    for (int i = 0; i < 7; ++i) {
        const QPointF at(c.x() + v.between(-rx, rx) * 0.8, c.y() + v.between(-ry, ry * 0.6) * 0.8);
        const double k = rx * v.between(0.12, 0.22);
        p.setBrush(colour.lighter(118));
        p.drawPath(blob(at, k, k * 0.7, 0.6, v));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colour.darker(140), 170));
    for (int i = 0; i < 40; ++i) {
        // Dust starts at 0.75 of ry, just under the ball's lowest point, so it needs the clip
        // lifted first. It spreads wider than the ball, and specks centred outside the box are
        // dropped, so fewer than 40 may show.
        const QPointF at(c.x() + v.between(-rx * 1.3, rx * 1.3), c.y() + ry * v.between(0.75, 1.0));
        if (r.contains(at)) {
            p.drawEllipse(at, 0.7, 0.7);
        }
    }
}

void drawMushroom(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double s = std::min(r.width(), r.height());
    const QPointF base(r.center().x(), r.bottom() - s * 0.06);
    const int caps = 3;
    for (int i = 0; i < caps; ++i) {
        // The outer stalks lean about 28 degrees to either side; the middle one stays near upright
        // and is taller, with a larger cap.
        const double lean = (i - 1) * 28 + v.between(-6, 6);
        const double height = s * (i == 1 ? 0.72 : 0.52) * v.between(0.9, 1.0);
        const QPointF top = base + polar(height, -90 + lean);
        QPainterPath stalk(base);
        stalk.quadTo((base + top) / 2 + QPointF(lean * 0.1, 0), top);
        const double width = s * 0.06;
        const QPainterPath body = taper(stalk, [width](double t) { return width * (1.1 - 0.3 * t); });
        p.setBrush(acrossGradient(body.boundingRect(), QColor(226, 206, 164)));
        p.setPen(inkPen(line));
        p.drawPath(body);
        p.setPen(roundPen(withAlpha(colour.darker(150), 200), line * 1.2));
        const QPointF ring = stalk.pointAtPercent(0.8);
        p.drawLine(ring - QPointF(width * 0.8, 0), ring + QPointF(width * 0.8, 0));

        const double cr = s * (i == 1 ? 0.24 : 0.19);
        p.save();
        // The origin is now the stalk's upper end, with the crown in negative y. The cap follows
        // 0.6 of the lean, so a stalk at 28 degrees carries a cap tilted by 16.8.
        p.translate(top);
        p.rotate(lean * 0.6);
        QPainterPath cap(QPointF(-cr, 0));
        cap.cubicTo(QPointF(-cr, -cr * 0.9), QPointF(cr, -cr * 0.9), QPointF(cr, 0));
        cap.quadTo(QPointF(0, cr * 0.22), QPointF(-cr, 0));
        QRadialGradient g(QPointF(-cr * 0.3, -cr * 0.5), cr * 1.2);
        g.setColorAt(0.0, colour.lighter(140));
        g.setColorAt(1.0, colour.darker(125));
        p.setBrush(g);
        p.setPen(inkPen(line));
        p.drawPath(cap);
        // Gills under the rim, and the small dark scales on the cap's crown.
        p.setPen(roundPen(withAlpha(colour.darker(170), 180), line * 0.5));
        for (int k = -4; k <= 4; ++k) {
            // The lower ends are spaced at 0.08 of the cap's radius against 0.2 above, so the nine
            // gills converge on the stalk.
            p.drawLine(QPointF(k * cr * 0.2, cr * 0.06), QPointF(k * cr * 0.08, cr * 0.14));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colour.darker(190), 170));
        for (int k = 0; k < 6; ++k) {
            p.drawEllipse(QPointF(v.between(-cr * 0.4, cr * 0.4), -cr * v.between(0.35, 0.6)), 0.8, 0.6);
        }
        p.restore();
    }
}

void drawCordyceps(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v)
{
    const double s = std::min(r.width(), r.height());
    const double length = std::min(r.width() * 0.8, s * 0.95);
    const double w0 = length * 0.17;
    const QPointF tail(r.center().x() - length / 2, r.bottom() - w0 * 1.4);
    const QPointF head(r.center().x() + length / 2, r.bottom() - w0 * 1.2);
    QPainterPath spine(tail);
    spine.cubicTo(tail + QPointF(length * 0.2, -w0 * 1.6), head + QPointF(-length * 0.3, -w0 * 1.4), head);
    // Swells from 0.55 of w0 at the tail to full width near t = 0.43. The cap on the argument
    // holds it at 0.55 from about t = 0.87 to the head, where the sine would otherwise turn
    // negative.
    const auto widthAt = [w0](double t) { return w0 * (0.55 + 0.45 * std::sin(std::min(1.0, t * 1.15) * pi)); };
    const QPainterPath larva = taper(spine, widthAt, 40);
    dropShadow(p, (tail + head) / 2 + QPointF(0, w0 * 0.6), length * 0.5, w0 * 0.4);

    // The fruiting body: a slender dark club from the head, swelling a little near its top.
    const QPointF crown(head.x() - length * v.between(0.02, 0.12), r.top() + std::max(4.0, r.height() * 0.06));
    // Starts a little inside the head and is drawn before the larva, which then covers its foot.
    QPainterPath stroma(head + QPointF(-w0 * 0.2, -w0 * 0.2));
    stroma.cubicTo(head + QPointF(w0 * 0.3, -(head.y() - crown.y()) * 0.4),
                   crown + QPointF(v.between(-6, 6), (head.y() - crown.y()) * 0.4), crown);
    const double sw = std::max(2.0, w0 * 0.38);
    const QPainterPath club =
        taper(stroma, [sw](double t) { return sw * (t < 0.7 ? 0.8 : 0.8 + 0.6 * std::sin((t - 0.7) / 0.3 * pi)); });
    QLinearGradient dark(club.boundingRect().topLeft(), club.boundingRect().topRight());
    dark.setColorAt(0.0, QColor(70, 50, 34));
    dark.setColorAt(0.5, QColor(122, 90, 60));
    dark.setColorAt(1.0, QColor(58, 42, 30));
    p.setBrush(dark);
    p.setPen(inkPen(line));
    p.drawPath(club);

    QLinearGradient g(0, head.y() - w0, 0, head.y() + w0);
    g.setColorAt(0.0, colour.lighter(125));
    g.setColorAt(0.6, colour);
    g.setColorAt(1.0, colour.darker(135));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(larva);
    p.save();
    p.setClipPath(larva);
    p.setPen(roundPen(withAlpha(colour.darker(170), 190), line * 0.6));
    // The rings take the same spine and width function as the larva's outline, so a change to
    // either must reach both.
    drawBands(p, spine, widthAt, 20);
    p.restore();
    // Prolegs along the underside, and the dark head capsule.
    p.setBrush(colour.darker(120));
    p.setPen(inkPen(line * 0.6));
    for (int i = 0; i < 8; ++i) {
        const double t = 0.18 + 0.08 * i;
        // Half the local width away from the spine puts each leg on the body's edge, from t = 0.18
        // to 0.74.
        const QPointF at = spine.pointAtPercent(t) - normalAt(spine, t) * widthAt(t) * 0.5;
        p.drawEllipse(at, w0 * 0.12, w0 * 0.1);
    }
    p.setBrush(QColor(150, 96, 52));
    p.drawEllipse(head, w0 * 0.32, w0 * 0.3);
}

} // namespace qorvanel::tools::plates
