// Seeds, fruits and minerals whose shape is the mark, broken dried juice and foil, and two plants
// sold in a form of their own: a kelp band and the curled fist of a resurrection plant.
#include "OwnForms.h"

#include <QLineF>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorvanel::tools::plates {

namespace {

QPainterPath polygonPath(const QPolygonF &points)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// 决明子: a rhomboid prism, both ends cut obliquely and parallel, glossy, a ridge down the middle
// with a pale oblique line beside it.
void rhomboidSeed(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double h = size * v.between(0.26, 0.32);
    const double slant = size * 0.18;
    const QPainterPath outline =
        polygonPath(QPolygonF{QPointF(-l + slant, -h), QPointF(l, -h), QPointF(l - slant, h), QPointF(-l, h)});
    markedBody(p, outline, look, line, v);
    QPainterPath ridge(QPointF(-l + slant * 0.5, 0));
    ridge.lineTo(l - slant * 0.5, 0);
    strokeIn(p, outline, ridge, look.colour.darker(150), line * 0.7);
    QPainterPath pale(QPointF(-l * 0.3, -h * 0.7));
    pale.lineTo(l * 0.5, -h * 0.15);
    strokeIn(p, outline, pale, look.colour.lighter(150), line * 0.6);
}

// 地肤子: a flattened five-pointed star, five membranous wings round a dark centre with radiating veins.
void starFruit(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPainterPath outline;
    const double turn = v.between(0, 72);
    for (int i = 0; i < 10; ++i) {
        const QPointF at = polar(i % 2 ? r * 0.45 : r, turn + 36.0 * i);
        i == 0 ? outline.moveTo(at) : outline.lineTo(at);
    }
    outline.closeSubpath();
    markedBody(p, outline, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 180), line * 0.4));
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(0, 0), polar(r * 0.85, turn + 72.0 * i));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(look.second);
    p.drawEllipse(QPointF(0, 0), r * 0.18, r * 0.18);
}

// 槟榔: a squat dome with a net of sunken grooves, the pit at the base's middle.
void nettedNut(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPainterPath outline(QPointF(-r, r * 0.35));
    outline.cubicTo(QPointF(-r * 1.02, -r * 0.6), QPointF(-r * 0.3, -r * 0.85), QPointF(0, -r * 0.85));
    outline.cubicTo(QPointF(r * 0.3, -r * 0.85), QPointF(r * 1.02, -r * 0.6), QPointF(r, r * 0.35));
    outline.quadTo(QPointF(0, r * 0.6), QPointF(-r, r * 0.35));
    markedBody(p, outline, look, line, v);
    // The sunken net: knots scattered over the surface, each joined to its near neighbours by a fine
    // dark line, so the meshes come out uneven as they are on the seed.
    std::vector<QPointF> knots;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            knots.emplace_back(-r + 2 * r * (col + 0.5 * (row % 2) + v.between(-0.3, 0.3)) / 5.5,
                               -r * 0.8 + r * 1.25 * (row + v.between(-0.3, 0.3)) / 3.5);
        }
    }
    QPainterPath net;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        for (std::size_t j = i + 1; j < knots.size(); ++j) {
            if (QLineF(knots[i], knots[j]).length() < r * 0.5) {
                net.moveTo(knots[i]);
                net.lineTo(knots[j]);
            }
        }
    }
    strokeIn(p, outline, net, withAlpha(look.colour.darker(170), 160), std::max(line * 0.45, r * 0.02));
    p.setPen(inkPen(line * 0.5, 180));
    p.setBrush(look.colour.darker(140));
    p.drawEllipse(QPointF(0, r * 0.42), r * 0.16, r * 0.06);
}

// 核桃仁: two lobes deeply furrowed like a brain, the dark veins of the skin running in the furrows.
void brainKernel(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    const bool broken = v.chance(0.4);
    QPainterPath outline = blob(QPointF(0, 0), r, r * (broken ? 0.6 : 0.82), 0.35, v);
    markedBody(p, outline, look, line, v);
    const QColor vein = look.hasSecond() ? QColor(94, 60, 38) : look.colour.darker(170);
    QPainterPath furrows(QPointF(0, -r));
    furrows.cubicTo(QPointF(r * 0.15, -r * 0.3), QPointF(-r * 0.15, r * 0.3), QPointF(0, r));
    for (int i = 0; i < 12; ++i) {
        const QPointF a(v.between(-r, r) * 0.8, v.between(-r, r) * 0.7);
        furrows.moveTo(a);
        QPointF at = a;
        for (int k = 0; k < 4; ++k) {
            const QPointF next = at + polar(r * 0.22, v.between(0, 360));
            furrows.quadTo((at + next) / 2 + polar(r * 0.12, v.between(0, 360)), next);
            at = next;
        }
    }
    strokeIn(p, outline, furrows, withAlpha(vein, 235), std::max(line * 1.1, r * 0.07));
    strokeIn(p, outline, furrows.translated(line * 0.8, line * 0.6), withAlpha(look.colour.lighter(135), 150),
             line * 0.5);
    if (broken) {
        // The broken face shows the white, oily seed leaf.
        p.setPen(inkPen(line * 0.6));
        p.setBrush(look.second);
        p.drawEllipse(QPointF(r * 0.35, r * 0.15), r * 0.3, r * 0.2);
    }
}

// 蔓荆子: a small round fruit under a grey bloom, four shallow grooves, a pale cup of calyx and a
// short stalk at its base.
void cuppedFruit(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size * 0.4;
    const QPainterPath fruit = ellipsePath(r, r);
    markedBody(p, fruit, look, line, v);
    QPainterPath grooves;
    for (int i = -1; i <= 1; ++i) {
        grooves.moveTo(0, -r);
        grooves.quadTo(QPointF(i * r * 0.9, 0), QPointF(0, r));
    }
    strokeIn(p, fruit, grooves, withAlpha(look.colour.darker(150), 180), line * 0.5);
    QPainterPath cup(QPointF(-r * 0.75, r * 0.45));
    for (int i = 0; i < 5; ++i) {
        cup.lineTo(-r * 0.75 + r * 1.5 * (i + 0.5) / 5, r * 0.25);
        cup.lineTo(-r * 0.75 + r * 1.5 * (i + 1) / 5, r * 0.45);
    }
    cup.quadTo(QPointF(0, r * 1.25), QPointF(-r * 0.75, r * 0.45));
    p.setPen(inkPen(line * 0.6));
    p.setBrush(look.second);
    p.drawPath(cup);
    p.setPen(roundPen(look.second.darker(130), line * 1.2));
    p.drawLine(QPointF(0, r * 1.0), QPointF(v.between(-1, 1), r * 1.35));
}

// 豆蔻: a round capsule with three deep grooves from end to end and a tuft of hair at each end.
void roundCapsule(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size * 0.45;
    const QPainterPath outline = ellipsePath(r, r * 0.92);
    markedBody(p, outline, look, line, v);
    QPainterPath grooves;
    for (const double k : {-0.55, 0.1, 0.75}) {
        grooves.moveTo(-r, 0);
        grooves.quadTo(QPointF(0, r * k * 1.6), QPointF(r, 0));
    }
    strokeIn(p, outline, grooves, withAlpha(look.colour.darker(160), 210), line * 0.8);
    p.setPen(roundPen(look.second, line * 0.5));
    for (const double x : {-r, r}) {
        for (int i = 0; i < 6; ++i) {
            const QPointF at(x, v.between(-r, r) * 0.15);
            p.drawLine(at, at + polar(r * 0.18, (x < 0 ? 180 : 0) + v.between(-50, 50)));
        }
    }
}

// 青果: a spindle with blunt ends, irregularly wrinkled.
void spindleFruit(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, 0));
    spine.lineTo(l, size * v.between(-0.03, 0.03));
    const double w = size * v.between(0.4, 0.46);
    const QPainterPath outline = taper(
        spine, [w](double t) { return std::max(1.0, w * (0.25 + 0.75 * std::sin(pi * t))); }, 24);
    markedBody(p, outline, look, line, v);
    QPainterPath creases;
    for (int i = 0; i < 6; ++i) {
        const QPointF a(v.between(-l, l) * 0.7, v.between(-w, w) * 0.35);
        creases.moveTo(a);
        creases.quadTo(a + QPointF(v.between(-4, 4), v.between(-3, 3)), a + QPointF(v.between(-l, l) * 0.4, 0));
    }
    strokeIn(p, outline, creases, withAlpha(look.colour.darker(160), 170), line * 0.5);
}

// 鹤虱: a tiny ribbed cylinder narrowed to a beak, the beak's tip spread into a pale ring.
void beakedAchene(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double h = size * 0.12;
    QPainterPath outline(QPointF(-l, -h));
    outline.lineTo(l * 0.55, -h);
    outline.quadTo(QPointF(l * 0.75, -h * 0.3), QPointF(l * 0.85, -h * 0.3));
    outline.lineTo(l * 0.85, h * 0.3);
    outline.quadTo(QPointF(l * 0.75, h * 0.3), QPointF(l * 0.55, h));
    outline.lineTo(-l, h);
    outline.quadTo(QPointF(-l - h * 0.8, 0), QPointF(-l, -h));
    markedBody(p, outline, look, line, v);
    QPainterPath ribs;
    for (int i = -1; i <= 1; ++i) {
        ribs.moveTo(-l, h * 0.5 * i);
        ribs.lineTo(l * 0.6, h * 0.5 * i);
    }
    strokeIn(p, outline, ribs, withAlpha(look.colour.darker(150), 200), line * 0.4);
    p.setPen(inkPen(line * 0.5));
    p.setBrush(look.second);
    p.drawEllipse(QPointF(l * 0.9, 0), h * 0.35, h * 0.9);
}

// 谷芽: a small round grain in its husk, finely dotted, a thread of new rootlet from its base.
void sproutedGrain(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size * 0.32;
    QPainterPath outline(QPointF(-r, 0));
    outline.cubicTo(QPointF(-r, -r * 1.1), QPointF(r * 0.9, -r * 1.05), QPointF(r * 1.25, 0));
    outline.cubicTo(QPointF(r * 0.9, r * 1.05), QPointF(-r, r * 1.1), QPointF(-r, 0));
    markedBody(p, outline, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(145), 180), line * 0.4));
    p.drawLine(QPointF(-r * 0.8, 0), QPointF(r * 1.1, 0));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2 + v.below(2); ++i) {
        QPainterPath rootlet(QPointF(r * 1.2, 0));
        rootlet.quadTo(QPointF(r * 1.8, v.between(-r, r)), QPointF(r * v.between(2.2, 2.8), v.between(-r, r) * 1.3));
        p.setPen(roundPen(look.colour.darker(150), std::max(0.5, line * 0.7)));
        p.drawPath(rootlet);
    }
}

// 娑罗子: like a chestnut, flattened and wrinkled, a large pale round hilum on one side.
void hilumSeed(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    const QPainterPath outline = blob(QPointF(0, 0), r, r * 0.82, 0.15, v);
    markedBody(p, outline, look, line, v);
    const QPainterPath hilum = ellipsePath(r * 0.5, r * 0.42, QPointF(r * 0.25, r * 0.22));
    p.save();
    p.setClipPath(outline);
    p.setPen(inkPen(line * 0.6, 170));
    p.setBrush(mix(look.colour, look.second, 0.55));
    p.drawPath(hilum);
    p.restore();
}

// 芦荟: broken angular lumps, flat facets meeting at sharp edges, dull.
void angularLump(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPolygonF points;
    const int corners = 7 + v.below(3);
    for (int i = 0; i < corners; ++i) {
        // Now and then a corner broken inwards, as a brittle lump splits.
        const double reach = i % 3 == 1 ? v.between(0.5, 0.7) : v.between(0.8, 1.0);
        const QPointF at = polar(r * reach, 360.0 * (i + v.between(-0.2, 0.2)) / corners);
        points << QPointF(at.x(), at.y() * 0.8);
    }
    const QPainterPath outline = polygonPath(points);
    Look dull = look;
    dull.colour = mix(look.colour, look.second, 0.3);
    markedBody(p, outline, dull, line, v);
    // Facets: a few planes from one inner corner, each lit a little differently.
    const QPointF apex(v.between(-r, r) * 0.25, v.between(-r, r) * 0.2);
    for (qsizetype i = 0; i < points.size(); i += 2) {
        const QPointF a = points[i];
        const QPointF b = points[(i + 1) % points.size()];
        p.setPen(inkPen(line * 0.35, 70));
        p.setBrush(i % 4 == 0 ? withAlpha(look.second, 110) : withAlpha(look.colour.darker(120), 60));
        p.drawPolygon(QPolygonF{apex, a, b});
    }
    // A dull, rough surface: no highlight, only grit.
    p.save();
    p.setClipPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(look.second, 120));
    for (int i = 0; i < 30; ++i) {
        p.drawEllipse(QPointF(v.between(-r, r), v.between(-r, r) * 0.8), r * 0.04, r * 0.04);
    }
    p.restore();
}

// 金箔: paper-thin square sheets, finely creased, one corner curled over to show how thin they are.
void foil(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double h = size / 2;
    const double fold = h * v.between(0.45, 0.6);
    const QPolygonF sheet{QPointF(-h, -h), QPointF(h, -h), QPointF(h, h - fold), QPointF(h - fold, h), QPointF(-h, h)};
    const QPainterPath outline = polygonPath(sheet);
    QLinearGradient g(-h, -h, h, h);
    g.setColorAt(0.0, look.colour.lighter(135));
    g.setColorAt(0.45, look.colour);
    g.setColorAt(0.55, look.colour.lighter(150));
    g.setColorAt(1.0, look.colour.darker(125));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.4, 130));
    p.drawPath(outline);
    QPainterPath creases;
    for (int i = 0; i < 4; ++i) {
        const QPointF a(v.between(-h, h), -h);
        creases.moveTo(a);
        creases.lineTo(a + QPointF(v.between(-h, h) * 0.6, v.between(h, 2 * h)));
    }
    strokeIn(p, outline, creases, withAlpha(look.colour.darker(150), 110), line * 0.3);
    // The curled corner lies on the sheet: its paler back, no thickness at its edge.
    p.setPen(inkPen(line * 0.35, 140));
    p.setBrush(look.colour.lighter(118));
    p.drawPolygon(QPolygonF{QPointF(h, h - fold), QPointF(h - fold, h), QPointF(h - fold * 0.85, h - fold * 0.85)});
}

// 石膏: long slabs of parallel fibres with a silky sheen, their ends frayed.
void fibrousSlab(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double h = size * v.between(0.2, 0.26);
    QPolygonF points{QPointF(-l, -h), QPointF(l * 0.9, -h)};
    for (int i = 0; i <= 5; ++i) {
        points << QPointF(l * (i % 2 ? 1.0 : 0.9) + v.between(-1, 1), -h + 2 * h * i / 5.0);
    }
    points << QPointF(-l * 0.95, h);
    for (int i = 5; i >= 0; --i) {
        points << QPointF(-l * (i % 2 ? 1.0 : 0.93), -h + 2 * h * i / 5.0);
    }
    const QPainterPath outline = polygonPath(points);
    QLinearGradient g(0, -h, 0, h);
    for (int i = 0; i <= 6; ++i) {
        g.setColorAt(i / 6.0, i % 2 ? look.colour.lighter(110) : look.colour.darker(112));
    }
    p.setBrush(g);
    p.setPen(inkPen(line * 0.7));
    p.drawPath(outline);
    QPainterPath fibres;
    for (int i = 1; i < 12; ++i) {
        const double y = -h + 2 * h * i / 12.0 + v.between(-0.4, 0.4);
        fibres.moveTo(-l, y);
        fibres.lineTo(l, y + v.between(-0.6, 0.6));
    }
    strokeIn(p, outline, fibres, withAlpha(look.colour.darker(135), 120), line * 0.3);
}

// 滑石: flat rhomboid slabs with soft, rounded edges and a waxy sheen.
void waxySlab(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double h = size * v.between(0.28, 0.34);
    const double slant = size * 0.2;
    QPainterPath outline;
    outline.addPolygon(QPolygonF{QPointF(-l + slant, -h), QPointF(l, -h), QPointF(l - slant, h), QPointF(-l, h)});
    outline.closeSubpath();
    // Rounded by stroking the rhomboid wide and taking the outline of the stroke.
    QPainterPathStroker stroker;
    stroker.setWidth(h * 0.35);
    stroker.setJoinStyle(Qt::RoundJoin);
    outline = outline.united(stroker.createStroke(outline)).simplified();
    markedBody(p, outline, look, line, v);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 250, 90));
    p.drawEllipse(QPointF(-l * 0.1, -h * 0.35), l * 0.45, h * 0.25);
}

// 昆布: broad flat bands folded into a bundle, thicker along the middle, wavy at the thin edges, under
// a white bloom.
void kelp(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double w = std::min(r.height(), r.width()) * 0.2;
    // One band folded back and forth on itself into a bundle, the folds lying over each other.
    const QPointF centre = r.center();
    const double reach = std::min(r.width(), r.height() * 1.4) * 0.36;
    QPainterPath spine(centre + QPointF(-reach, -w));
    const int folds = 4;
    for (int i = 0; i < folds; ++i) {
        const double side = i % 2 ? -1.0 : 1.0;
        const QPointF to = centre + QPointF(side * reach, -w + w * 0.75 * (i + 1) + v.between(-0.2, 0.2) * w);
        spine.cubicTo(spine.currentPosition() + QPointF(side * reach * 0.9, -w * 0.5),
                      to + QPointF(side * w * 1.2, -w * 0.8), to);
    }
    const double phase = v.between(0, 2 * pi);
    // The thin edges ripple; the band keeps its breadth from end to end.
    const QPainterPath band = taper(
        spine, [w, phase](double t) { return w * (0.85 + 0.15 * std::sin(phase + t * 70)); }, 120);
    markedBody(p, band, look, line, v);
    strokeIn(p, band, spine, withAlpha(look.colour.lighter(140), 130), w * 0.16);
}

// 卷柏: branchlets curled inward into a fist, each clothed in scale leaves, on a short stump of
// brown roots.
void curledClump(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double radius = std::min(r.width() * 0.45, r.height() * 0.36);
    const QPointF centre(r.center().x(), r.top() + radius * 1.1 + r.height() * 0.02);
    const QPointF base(centre.x(), centre.y() + radius * 0.95);
    const QColor roots = look.second.darker(150);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 11; ++i) {
        QPainterPath root(base);
        root.quadTo(base + QPointF(v.between(-radius, radius) * 0.3, radius * 0.35),
                    base + QPointF(v.between(-radius, radius) * 0.6, radius * v.between(0.55, 0.8)));
        p.setPen(roundPen(roots, line * 1.1));
        p.drawPath(root);
    }
    p.setPen(inkPen(line));
    p.setBrush(roots);
    p.drawEllipse(base, radius * 0.18, radius * 0.12);
    // The heart of the fist, where the curled branchlets show their brownish undersides.
    markedBody(p, blob(centre + QPointF(0, radius * 0.2), radius * 0.45, radius * 0.5, 0.3, v),
               Look{look.description, look.second.darker(115), look.second, look.flower}, line, v);
    p.setBrush(Qt::NoBrush);
    // Outer branchlets first, curling over the top towards the middle; the inner ones over them.
    const int branches = 16;
    for (int i = 0; i < branches; ++i) {
        const bool inner = i >= branches / 2;
        const int k = inner ? i - branches / 2 : i;
        const double a = 200 + 140.0 * k / (branches / 2 - 1) + v.between(-6, 6);
        const double reach = radius * (inner ? 0.7 : 1.0);
        QPainterPath branch(base);
        const QPointF outer = centre + polar(reach, a);
        const QPointF tip = centre + polar(reach * 0.25, a + 160) + QPointF(0, radius * 0.1);
        branch.cubicTo(base + (outer - base) * 0.2 + polar(reach * 0.5, a), outer + polar(reach * 0.3, a + 90), tip);
        const QColor c = inner ? look.colour : look.colour.darker(122);
        const double thick = std::max(1.6, radius * 0.16);
        p.setPen(roundPen(Ink, thick + line));
        p.drawPath(branch);
        p.setPen(roundPen(c, thick));
        p.drawPath(branch);
        // Scale leaves pressed on the branchlet, lighter on their edges.
        p.setPen(roundPen(c.lighter(140), std::max(0.4, thick * 0.22)));
        for (int s = 2; s < 16; ++s) {
            const double t = s / 16.0;
            const QPointF at = branch.pointAtPercent(t);
            const QPointF n = normalAt(branch, t) * (s % 2 ? 1.0 : -1.0);
            p.drawLine(at - n * thick * 0.1, at + n * thick * 0.45);
        }
    }
}

struct Heap
{
    PieceDrawer draw;
    int count;
    bool upright;
};

} // namespace

void drawPieceForm(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    Heap heap{rhomboidSeed, 12, false};
    switch (look.description.figure) {
    case Figure::Kelp:
        kelp(p, r, look, v);
        return;
    case Figure::CurledClump:
        curledClump(p, r, look, v);
        return;
    case Figure::StarFruits:
        heap = {starFruit, 10, false};
        break;
    case Figure::NettedNut:
        heap = {nettedNut, 3, true};
        break;
    case Figure::BrainKernel:
        heap = {brainKernel, 4, false};
        break;
    case Figure::CuppedFruits:
        heap = {cuppedFruit, 8, true};
        break;
    case Figure::RoundCapsule:
        heap = {roundCapsule, 4, false};
        break;
    case Figure::SpindleFruit:
        heap = {spindleFruit, 4, false};
        break;
    case Figure::BeakedAchenes:
        heap = {beakedAchene, 12, false};
        break;
    case Figure::SproutedGrain:
        heap = {sproutedGrain, 10, false};
        break;
    case Figure::HilumSeed:
        heap = {hilumSeed, 3, false};
        break;
    case Figure::AngularLumps:
        heap = {angularLump, 4, false};
        break;
    case Figure::Foil:
        heap = {foil, 3, true};
        break;
    case Figure::FibrousSlab:
        heap = {fibrousSlab, 2, false};
        break;
    case Figure::WaxySlab:
        heap = {waxySlab, 3, false};
        break;
    default:
        break;
    }
    scatterPieces(p, r, heap.count, look, heap.draw, v, heap.upright);
}

} // namespace qorvanel::tools::plates
