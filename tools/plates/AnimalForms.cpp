// Animal drugs drawn by their own anatomy: teeth, a placenta, a genital rod, three insects, a toad's
// skin, a ringed snake, silkworm frass and a cicada nymph overgrown by its fungus.
#include "OwnForms.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

void leg(QPainter &p, const QPointF &from, const QPointF &knee, const QPointF &to, const QColor &colour, double width)
{
    QPainterPath path(from);
    path.lineTo(knee);
    path.lineTo(to);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Ink, width + 0.8));
    p.drawPath(path);
    p.setPen(roundPen(colour, width));
    p.drawPath(path);
}

// 龙齿: a curved conical canine, the line where its enamel ends, and a square-crowned molar with the folded enamel of
// its grinding face and two roots; the one in the main colour, the other in the second.
void canine(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, 0));
    spine.quadTo(QPointF(0, -size * 0.18), QPointF(l, size * 0.1));
    const double w = size * 0.34;
    const auto width = [w](double t) { return std::max(0.8, w * std::pow(1.0 - 0.96 * t, 0.75)); };
    const QPainterPath outline = taper(spine, width, 24);
    markedBody(p, outline, look, line, v);
    const QPointF at = spine.pointAtPercent(0.45);
    const QPointF n = normalAt(spine, 0.45);
    p.setPen(roundPen(withAlpha(look.colour.darker(160), 220), line * 0.8));
    p.drawLine(at - n * width(0.45) * 0.5, at + n * width(0.45) * 0.5);
}

void molar(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size * 0.42;
    Look tooth = look;
    tooth.colour = look.second;
    // Two roots under a square crown.
    for (const double s : {-1.0, 1.0}) {
        QPainterPath root(QPointF(s * l * 0.45, l * 0.2));
        root.quadTo(QPointF(s * l * 0.55, l * 0.7), QPointF(s * l * 0.35, l * 1.1));
        Look dull = tooth;
        dull.colour = tooth.colour.darker(115);
        markedBody(p,
                   taper(
                       root, [l](double t) { return l * 0.42 * (1.0 - 0.7 * t); }, 12),
                   dull, line, v);
    }
    QPainterPath crown;
    crown.addRoundedRect(QRectF(-l, -l * 0.75, 2 * l, l * 1.05), l * 0.2, l * 0.2);
    markedBody(p, crown, tooth, line, v);
    QPainterPath folds;
    for (int i = 0; i < 4; ++i) {
        const double x = -l * 0.7 + l * 0.47 * i;
        folds.moveTo(x, -l * 0.7);
        folds.cubicTo(QPointF(x + l * 0.25, -l * 0.45), QPointF(x - l * 0.25, -l * 0.1),
                      QPointF(x + l * 0.08, l * 0.2));
    }
    strokeIn(p, crown, folds, withAlpha(look.second.darker(165), 220), line * 0.8);
}

void tooth(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    v.chance(0.5) ? canine(p, size, look, line, v) : molar(p, size, look, line, v);
}

// 紫河车: a round, dished disc with a thick rim, one face lumpy with furrowed lobes, the cord left on
// it and fine vessels spreading from where it joins.
void placenta(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double rx = std::min(r.width() * 0.4, r.height() * 0.52);
    const double ry = rx * 0.78;
    const QPointF c(r.center().x() - rx * 0.1, r.center().y() - ry * 0.1);
    dropShadow(p, c + QPointF(rx * 0.1, ry * 0.95), rx, ry * 0.25);
    // The disc's thickness shows below its edge.
    p.setPen(inkPen(line * 0.8));
    p.setBrush(look.second.darker(120));
    p.drawPath(blob(c + QPointF(0, ry * 0.12), rx, ry, 0.1, v));
    const QPainterPath disc = blob(c, rx, ry, 0.1, v);
    markedBody(p, disc, look, line, v);
    // Lobes: irregular cushions between furrows.
    p.save();
    p.setClipPath(disc);
    for (int i = 0; i < 9; ++i) {
        const QPointF at =
            c + QPointF(polar(v.between(0.15, 0.7), 40.0 * i).x() * rx, polar(v.between(0.15, 0.7), 40.0 * i).y() * ry);
        const QPainterPath lobe = blob(at, rx * 0.24, ry * 0.22, 0.5, v);
        p.setPen(roundPen(withAlpha(look.colour.darker(165), 220), line * 0.9));
        QRadialGradient g(at - QPointF(rx * 0.06, ry * 0.06), rx * 0.28);
        g.setColorAt(0, look.colour.lighter(118));
        g.setColorAt(1, look.colour.darker(118));
        p.setBrush(g);
        p.drawPath(lobe);
    }
    p.restore();
    p.setPen(inkPen(line * 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disc);
    const QPointF root = c + QPointF(rx * 0.15, ry * 0.05);
    QPainterPath vessels;
    for (int i = 0; i < 8; ++i) {
        const double a = 45.0 * i + v.between(-10, 10);
        vessels.moveTo(root);
        vessels.quadTo(root + polar(rx * 0.25, a + 20), root + polar(rx * 0.5, a));
    }
    strokeIn(p, disc, vessels, withAlpha(QColor(126, 28, 32), 170), line * 0.6);
    QPainterPath cord(root);
    cord.cubicTo(root + QPointF(rx * 0.5, ry * 0.3), QPointF(r.right() - rx * 0.1, c.y() + ry * 0.5),
                 QPointF(r.right() - rx * 0.08, c.y() + ry * 1.1));
    const QPainterPath cordBody = taper(
        cord, [rx](double) { return rx * 0.16; }, 20);
    Look twisted = look;
    twisted.colour = look.second;
    markedBody(p, cordBody, twisted, line, v);
    // The cord's spiral twist.
    p.setPen(roundPen(withAlpha(look.second.darker(160), 220), line * 0.7));
    for (int i = 1; i < 10; ++i) {
        const double t = i / 10.0;
        const QPointF at = cord.pointAtPercent(t);
        const QPointF n = normalAt(cord, t);
        const QPointF along = cord.pointAtPercent(std::min(1.0, t + 0.04)) - at;
        p.drawLine(at - n * rx * 0.07 - along * 0.5, at + n * rx * 0.07 + along * 0.5);
    }
}

// 海狗肾: a long rod tapered at the tip, shrunk into lengthwise furrows with one ridge along it, the
// two shrivelled sacs hanging from its rear end.
void genitalRod(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double w = std::min(r.height() * 0.22, r.width() * 0.11);
    QPainterPath spine(QPointF(r.left() + w * 2.2, r.center().y() - r.height() * 0.12));
    spine.cubicTo(QPointF(r.left() + r.width() * 0.4, r.center().y() - r.height() * 0.25),
                  QPointF(r.left() + r.width() * 0.7, r.center().y() + r.height() * 0.05),
                  QPointF(r.right() - w * 0.5, r.center().y() - r.height() * 0.05));
    for (int i = 0; i < 2; ++i) {
        const QPointF at = spine.pointAtPercent(0.02) + QPointF(-w * 0.8 + i * w * 1.2, w * (1.6 + i * 0.3));
        Look sac = look;
        sac.colour = look.second;
        markedBody(p, blob(at, w * 1.1, w * 0.75, 0.45, v), sac, line, v);
    }
    const auto width = [w](double t) { return std::max(0.8, w * (t < 0.8 ? 1.0 : 1.0 - (t - 0.8) * 3.5)); };
    const QPainterPath outline = taper(spine, width, 36);
    markedBody(p, outline, look, line, v);
    QPainterPath lines;
    for (const double k : {-0.25, 0.0, 0.3}) {
        for (int s = 0; s <= 20; ++s) {
            const double t = std::min(0.98, s / 20.0);
            const QPointF at = spine.pointAtPercent(t) + normalAt(spine, t) * width(t) * k;
            s == 0 ? lines.moveTo(at) : lines.lineTo(at);
        }
    }
    strokeIn(p, outline, lines, withAlpha(look.colour.darker(160), 200), line * 0.6);
    // Brown patches on the shrunken skin.
    p.save();
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(look.second.darker(120), 150));
    for (int i = 0; i < 6; ++i) {
        const double t = v.between(0.1, 0.8);
        p.drawEllipse(spine.pointAtPercent(t), w * v.between(0.3, 0.6), w * 0.3);
    }
    p.restore();
}

// 蝼蛄: a long body, the big oval shield behind the head, short fore wings over half the abdomen,
// the hind wings folded into points beyond them, shovel forelegs and two tail threads.
void moleCricket(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double l = std::min(r.width() * 0.42, r.height() * 1.1);
    const double w = l * 0.2;
    p.save();
    p.translate(r.center());
    p.rotate(v.between(-12, 12));
    const QColor dark = look.second;
    // Forelegs: broad, toothed digging shovels.
    for (const double s : {-1.0, 1.0}) {
        QPainterPath shovel(QPointF(-l * 0.55, s * w * 0.5));
        shovel.lineTo(-l * 0.75, s * w * 1.3);
        for (int k = 0; k < 4; ++k) {
            shovel.lineTo(-l * (0.82 + 0.04 * k), s * w * (1.2 + 0.25 * (k % 2)));
        }
        shovel.lineTo(-l * 0.6, s * w * 0.9);
        shovel.closeSubpath();
        p.setPen(inkPen(line * 0.7));
        p.setBrush(look.colour.darker(115));
        p.drawPath(shovel);
        leg(p, QPointF(-l * 0.05, s * w * 0.5), QPointF(-l * 0.05, s * w * 1.4), QPointF(-l * 0.2, s * w * 1.8),
            look.colour, line * 1.1);
        leg(p, QPointF(l * 0.15, s * w * 0.5), QPointF(l * 0.35, s * w * 1.5), QPointF(l * 0.6, s * w * 1.9),
            look.colour, line * 1.5);
        leg(p, QPointF(l * 0.9, s * w * 0.1), QPointF(l * 1.05, s * w * 0.35), QPointF(l * 1.15, s * w * 0.45), dark,
            line * 0.6);
    }
    const QPainterPath abdomen = ellipsePath(l * 0.45, w * 0.85, QPointF(l * 0.45, 0));
    markedBody(p, abdomen, look, line, v);
    QPainterPath rings;
    for (int i = 1; i < 7; ++i) {
        rings.moveTo(l * (0.1 + 0.12 * i), -w);
        rings.lineTo(l * (0.1 + 0.12 * i), w);
    }
    strokeIn(p, abdomen, rings, withAlpha(dark, 160), line * 0.5);
    // Hind wings folded into two long points; the short fore wings over them.
    for (const double s : {-1.0, 1.0}) {
        QPainterPath hind(QPointF(-l * 0.1, s * w * 0.1));
        hind.lineTo(l * 0.85, s * w * 0.15);
        hind.lineTo(-l * 0.1, s * w * 0.45);
        p.setPen(inkPen(line * 0.5));
        p.setBrush(withAlpha(dark.lighter(130), 220));
        p.drawPath(hind);
        const QPainterPath fore = ellipsePath(l * 0.22, w * 0.45, QPointF(l * 0.08, s * w * 0.35));
        p.setBrush(mix(look.colour, dark, 0.35));
        p.drawPath(fore);
    }
    const QPainterPath shield = ellipsePath(l * 0.24, w * 0.75, QPointF(-l * 0.38, 0));
    markedBody(p, shield, look, line, v);
    const QPainterPath head = ellipsePath(l * 0.12, w * 0.45, QPointF(-l * 0.66, 0));
    markedBody(p, head, look, line, v);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 18, 16));
    p.drawEllipse(QPointF(-l * 0.7, -w * 0.3), w * 0.12, w * 0.12);
    p.drawEllipse(QPointF(-l * 0.7, w * 0.3), w * 0.12, w * 0.12);
    p.restore();
}

// 九香虫: flat and hexagonal-oval, a small head with prominent eyes and one pair of feelers, the
// broad shield behind it, the hard bases of the fore wings and their crossed membranous tips.
void shieldBug(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double h = std::min(r.height() * 0.42, r.width() * 0.55);
    const double w = h * 0.72;
    p.save();
    p.translate(r.center() + QPointF(0, h * 0.1));
    p.rotate(v.between(-15, 15));
    for (const double s : {-1.0, 1.0}) {
        leg(p, QPointF(s * w * 0.4, -h * 0.1), QPointF(s * w * 0.75, 0), QPointF(s * w * 0.8, h * 0.15), look.colour,
            line * 0.9);
        leg(p, QPointF(s * w * 0.05, -h * 0.95), QPointF(s * w * 0.25, -h * 1.2), QPointF(s * w * 0.35, -h * 1.3),
            look.colour, line * 0.6);
    }
    const QPolygonF hexagon{QPointF(0, -h * 0.72), QPointF(w * 0.62, -h * 0.45), QPointF(w * 0.6, h * 0.35),
                            QPointF(0, h * 0.78),  QPointF(-w * 0.6, h * 0.35),  QPointF(-w * 0.62, -h * 0.45)};
    QPainterPath body;
    body.addPolygon(hexagon);
    body.closeSubpath();
    markedBody(p, body, look, line, v);
    // Fore wings: hard at the base, membrane at the crossed tips.
    p.setPen(inkPen(line * 0.5));
    p.setBrush(withAlpha(look.colour.lighter(150), 140));
    p.drawPolygon(QPolygonF{QPointF(0, h * 0.2), QPointF(w * 0.45, h * 0.42), QPointF(0, h * 0.78),
                            QPointF(-w * 0.45, h * 0.42)});
    p.setBrush(look.colour.darker(120));
    p.drawPolygon(QPolygonF{QPointF(-w * 0.25, -h * 0.25), QPointF(w * 0.25, -h * 0.25), QPointF(0, h * 0.25)});
    p.setPen(roundPen(withAlpha(look.colour.darker(160), 200), line * 0.6));
    p.drawLine(QPointF(-w * 0.6, -h * 0.25), QPointF(w * 0.6, -h * 0.25));
    const QPainterPath head = ellipsePath(w * 0.16, h * 0.16, QPointF(0, -h * 0.8));
    markedBody(p, head, look, line, v);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 18, 16));
    for (const double s : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(s * w * 0.15, -h * 0.82), w * 0.06, w * 0.06);
    }
    p.restore();
}

// 蟾皮: an irregular sheet curled at its edges, the outer face covered in round warts of every size,
// the large glands behind the ears, the paler inner face showing where it curls.
void toadSkin(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double rx = std::min(r.width(), r.height() * 1.5) * 0.44;
    const double ry = rx * 0.55;
    const QPointF c = r.center();
    QPainterPath sheet = blob(c, rx, ry, 0.6, v);
    for (int i = 0; i < 4; ++i) {
        const QPointF at = polar(0.7, 90.0 * i + v.between(0, 60));
        sheet = sheet.united(blob(c + QPointF(at.x() * rx, at.y() * ry), rx * 0.35, ry * 0.4, 0.6, v));
    }
    sheet = sheet.simplified();
    // A thin sheet: flat colour with its edge lifted a little off the page, no rounded body.
    dropShadow(p, c + QPointF(rx * 0.05, ry * 0.7), rx, ry * 0.2);
    p.setPen(inkPen(line * 0.8));
    p.setBrush(look.colour);
    p.drawPath(sheet);
    p.save();
    p.setClipPath(sheet);
    for (int i = 0; i < 40; ++i) {
        const QPointF at = c + QPointF(v.between(-rx, rx), v.between(-ry, ry));
        const double k = rx * v.between(0.025, 0.07);
        p.setPen(inkPen(line * 0.4, 150));
        QRadialGradient g(at - QPointF(k * 0.3, k * 0.3), k * 1.3);
        g.setColorAt(0, look.colour.lighter(140));
        g.setColorAt(1, look.colour.darker(130));
        p.setBrush(g);
        p.drawEllipse(at, k, k);
    }
    for (const double s : {-1.0, 1.0}) {
        p.setPen(inkPen(line * 0.6, 190));
        p.setBrush(look.colour.lighter(115));
        p.drawEllipse(c + QPointF(s * rx * 0.35, -ry * 0.05), rx * 0.16, ry * 0.14);
    }
    p.restore();
    // Two edges rolled over, showing the pale inner face with its vessels.
    for (const double s : {-1.0, 1.0}) {
        QPainterPath band;
        band.addEllipse(c + QPointF(s * rx * 0.15, s * ry * 1.0), rx * 0.95, ry * 0.45);
        const QPainterPath curl = sheet.intersected(band);
        p.setPen(inkPen(line * 0.7));
        p.setBrush(look.second);
        p.drawPath(curl);
        QPainterPath vessels(c + QPointF(-rx * 0.5, s * ry * 0.75));
        vessels.quadTo(c + QPointF(0, s * ry * 0.9), c + QPointF(rx * 0.5, s * ry * 0.8));
        strokeIn(p, curl, vessels, withAlpha(QColor(150, 80, 70), 170), line * 0.5);
        // The fold's edge: a soft shade where the skin turns under.
        QPainterPath fold(c + QPointF(-rx, s * ry * 0.55));
        fold.quadTo(c + QPointF(0, s * ry * 0.6), c + QPointF(rx, s * ry * 0.55));
        strokeIn(p, sheet, fold, withAlpha(look.colour.darker(160), 170), line * 1.2);
    }
}

// 金钱白花蛇: coiled flat into a disc, head in the middle and tail tucked in, black crossed by many
// narrow white rings.
void ringedSnake(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double radius = std::min(r.width(), r.height()) * 0.46;
    const QPointF c = r.center();
    const double turns = 2.6;
    // Narrower than the spacing of the turns, so that each turn of the body shows on its own.
    const double w = radius / (turns * 2.6 + 1.6);
    const double start = v.between(0, 360);
    QPainterPath spine;
    const int steps = 160;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF at = c + polar(w * 1.6 + (radius - w * 2.4) * t, start + 360.0 * turns * t);
        i == 0 ? spine.moveTo(at) : spine.lineTo(at);
    }
    // Full girth behind the head, thinning to the tail at the outside.
    const auto girth = [w](double t) { return 2 * w * (t < 0.8 ? 1.0 : std::max(0.2, 1.0 - (t - 0.8) * 4)); };
    dropShadow(p, c + QPointF(radius * 0.1, radius * 0.85), radius, radius * 0.25);
    const QPainterPath body = taper(spine, girth, 120);
    p.setPen(inkPen(line));
    p.setBrush(look.colour);
    p.drawPath(body);
    const QColor rings = look.hasSecond() ? look.second : QColor(240, 236, 226);
    const double length = spine.length();
    const int count = std::clamp(static_cast<int>(length / (w * 1.5)), 12, 58);
    p.setPen(roundPen(rings, std::max(0.6, w * 0.3)));
    for (int i = 1; i < count; ++i) {
        const double t = spine.percentAtLength(length * i / count);
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        p.drawLine(at - n * girth(t) * 0.42, at + n * girth(t) * 0.42);
    }
    // The raised ridge of the back.
    p.setPen(roundPen(withAlpha(look.colour.lighter(160), 150), std::max(0.4, w * 0.16)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spine);
    // The head in the middle, a little broader than the neck, pointing along the first turn.
    const QPointF neck = spine.pointAtPercent(0.0);
    p.save();
    p.translate(neck);
    p.rotate(headingAt(spine, 0.01) + 180);
    p.setPen(inkPen(line * 0.8));
    p.setBrush(look.colour.lighter(130));
    p.drawEllipse(QPointF(w * 0.9, 0), w * 1.3, w * 1.05);
    p.restore();
}

// 土鳖虫: a flat, broad oval without wings, narrower in front, the big shield hiding the head and the
// nine plates of the back lying over each other like tiles.
void flatInsect(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double h = std::min(r.height() * 0.42, r.width() * 0.45);
    const double w = h * 1.35;
    p.save();
    p.translate(r.center());
    p.rotate(v.between(-15, 15));
    for (const double s : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            const double y = -h * 0.2 + h * 0.3 * k;
            leg(p, QPointF(s * w * 0.4, y), QPointF(s * w * 0.58, y + h * 0.05), QPointF(s * w * 0.62, y + h * 0.15),
                look.second, line * 0.7);
        }
    }
    QPainterPath body(QPointF(0, -h));
    body.cubicTo(QPointF(w * 0.5, -h), QPointF(w * 0.78, h * 0.75), QPointF(0, h));
    body.cubicTo(QPointF(-w * 0.78, h * 0.75), QPointF(-w * 0.5, -h), QPointF(0, -h));
    markedBody(p, body, look, line, v);
    p.save();
    p.setClipPath(body);
    for (int i = 8; i >= 0; --i) {
        const double y = -h * 0.35 + h * 1.3 * i / 9.0;
        QPainterPath plate(QPointF(-w, y));
        plate.quadTo(QPointF(0, y - h * 0.14), QPointF(w, y));
        p.setPen(roundPen(withAlpha(QColor(20, 14, 12), 220), line * 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(plate);
        p.setPen(roundPen(withAlpha(look.colour.lighter(170), 190), line * 0.6));
        p.drawPath(plate.translated(0, line * 1.2));
    }
    p.restore();
    // The shield over the head, broader than it is long.
    QPainterPath shield(QPointF(-w * 0.4, -h * 0.45));
    shield.cubicTo(QPointF(-w * 0.33, -h * 1.0), QPointF(w * 0.33, -h * 1.0), QPointF(w * 0.4, -h * 0.45));
    shield.quadTo(QPointF(0, -h * 0.33), QPointF(-w * 0.4, -h * 0.45));
    p.setPen(inkPen(line * 0.7));
    p.setBrush(look.colour.lighter(112));
    p.drawPath(shield);
    p.restore();
}

// 蚕沙: short pellets with six deep grooves, some lying on their side, some on end showing the
// six-lobed section.
void pellet(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size * 0.4;
    const double h = size * 0.25;
    if (v.chance(0.3)) {
        QPainterPath end;
        for (int i = 0; i < 12; ++i) {
            const QPointF at = polar(i % 2 ? h * 0.75 : h * 1.05, 30.0 * i);
            i == 0 ? end.moveTo(at) : end.lineTo(at);
        }
        end.closeSubpath();
        markedBody(p, end, look, line, v);
        return;
    }
    QPainterPath side;
    side.addRoundedRect(QRectF(-l, -h, 2 * l, 2 * h), h * 0.5, h * 0.5);
    markedBody(p, side, look, line, v);
    QPainterPath grooves;
    for (const double k : {-0.4, 0.1, 0.6}) {
        grooves.moveTo(-l, h * k);
        grooves.lineTo(l, h * k);
    }
    strokeIn(p, side, grooves, withAlpha(look.colour.darker(200), 230), line * 0.7);
}

// 蝉花: the nymph's body, curved and ringed, mostly wrapped in grey-white mycelium, with curled
// strands of the fungus rising from its head, grey-white darkening to the tips.
void cicadaFungus(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double l = std::min(r.width() * 0.36, r.height() * 0.5);
    const double w = l * 0.55;
    const QPointF c(r.center().x(), r.center().y() + r.height() * 0.15);
    const QPointF head = c + QPointF(-l * 0.75, -w * 0.25);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        QPainterPath strand(head + QPointF(v.between(-4, 4), 0));
        const QPointF top = head + QPointF(v.between(-l * 0.4, l * 0.9), -r.height() * v.between(0.45, 0.62));
        strand.cubicTo(head + QPointF(v.between(-l, l) * 0.5, -r.height() * 0.2),
                       top + QPointF(v.between(-l, l) * 0.6, r.height() * 0.1), top);
        strand.quadTo(top + QPointF(l * 0.2 * v.sign(), -l * 0.1), top + QPointF(l * 0.25 * v.sign(), l * 0.1));
        QLinearGradient g(head, top);
        g.setColorAt(0.0, look.second);
        g.setColorAt(1.0, look.second.darker(260));
        p.setPen(roundPen(Ink, line * 2.4));
        p.drawPath(strand);
        p.setPen(QPen(QBrush(g), line * 1.7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(strand);
    }
    // Head, thorax and a ringed abdomen, as a nymph's cast skin is built.
    QPainterPath spine(c + QPointF(-l, -w * 0.2));
    spine.quadTo(c + QPointF(0, w * 0.35), c + QPointF(l, -w * 0.1));
    const auto width = [w](double t) {
        return std::max(1.0, w * (t < 0.4 ? 0.95 : 0.95 * (1.0 - 0.6 * std::pow((t - 0.4) / 0.6, 2.0))));
    };
    for (const double s : {0.0, 1.0}) {
        const QPointF from = spine.pointAtPercent(0.2) + QPointF(0, w * 0.4);
        leg(p, from, from + QPointF(-l * 0.15 - s * l * 0.1, w * 0.45), from + QPointF(-l * 0.35, w * 0.3 + s * 2),
            look.colour.darker(115), line * 1.4);
    }
    QPainterPath nymph = taper(spine, width, 30);
    nymph = nymph.united(ellipsePath(w * 0.42, w * 0.4, spine.pointAtPercent(0.02))).simplified();
    markedBody(p, nymph, look, line, v);
    QPainterPath rings;
    for (int i = 0; i < 7; ++i) {
        const double t = 0.42 + 0.075 * i;
        const QPointF at = spine.pointAtPercent(t);
        rings.moveTo(at - normalAt(spine, t) * width(t));
        rings.lineTo(at + normalAt(spine, t) * width(t));
    }
    rings.moveTo(spine.pointAtPercent(0.12) - normalAt(spine, 0.12) * w);
    rings.lineTo(spine.pointAtPercent(0.12) + normalAt(spine, 0.12) * w);
    strokeIn(p, nymph, rings, withAlpha(look.colour.darker(150), 200), line * 0.6);
    // The mycelium: a soft grey-white felt over most of the body.
    p.save();
    p.setClipPath(nymph);
    p.setPen(Qt::NoPen);
    const QRectF b = nymph.boundingRect();
    for (int i = 0; i < 90; ++i) {
        // Most of the body, its tail end least.
        const QPointF at(v.between(b.left(), b.right() - b.width() * 0.2), v.between(b.top(), b.bottom()));
        p.setBrush(withAlpha(look.second.lighter(105), v.between(120, 220)));
        p.drawEllipse(at, w * v.between(0.08, 0.18), w * v.between(0.06, 0.14));
    }
    p.restore();
    p.setPen(inkPen(line * 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nymph);
}

} // namespace

void drawAnimalForm(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    switch (look.description.figure) {
    case Figure::Placenta:
        placenta(p, r, look, v);
        return;
    case Figure::GenitalRod:
        genitalRod(p, r, look, v);
        return;
    case Figure::MoleCricket:
        moleCricket(p, r, look, v);
        return;
    case Figure::ShieldBug:
        shieldBug(p, r, look, v);
        return;
    case Figure::ToadSkin:
        toadSkin(p, r, look, v);
        return;
    case Figure::RingedSnake:
        ringedSnake(p, r, look, v);
        return;
    case Figure::FlatInsect:
        flatInsect(p, r, look, v);
        return;
    case Figure::CicadaFungus:
        cicadaFungus(p, r, look, v);
        return;
    case Figure::FrassPellets:
        scatterPieces(p, r, 12, look, pellet, v);
        return;
    default:
        scatterPieces(p, r, 3, look, tooth, v);
        return;
    }
}

} // namespace qorvanel::tools::plates
