// Roots and rhizomes whose habit of growth is the mark, drawn whole as they are sold.
#include "OwnForms.h"

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// A body around a spine, filled and marked: the tapered pieces below end here.
QPainterPath spineBody(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width,
                       const Look &look, double line, Variation &v)
{
    const QPainterPath outline = taper(spine, width, 32);
    markedBody(p, outline, look, line, v);
    return outline;
}

// Fine lines along a body, as dried roots shrink.
void lengthwiseLines(QPainter &p, const QPainterPath &outline, const QPainterPath &spine,
                     const std::function<double(double)> &width, const QColor &colour, double line, int count,
                     Variation &v)
{
    p.save();
    p.setClipPath(outline);
    p.setPen(roundPen(withAlpha(colour.darker(150), 140), line * 0.45));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double offset = v.between(-0.4, 0.4);
        const double from = v.between(0.02, 0.3);
        const double to = from + v.between(0.3, 0.65);
        QPainterPath crease;
        const double phase = v.between(0, 2 * pi);
        for (int s = 0; s <= 10; ++s) {
            const double t = std::min(0.99, from + (to - from) * s / 10.0);
            // A crease wavers as the skin shrank unevenly.
            const double waver = offset + 0.08 * std::sin(phase + s * 1.7);
            const QPointF at = spine.pointAtPercent(t) + normalAt(spine, t) * width(t) * waver;
            s == 0 ? crease.moveTo(at) : crease.lineTo(at);
        }
        p.drawPath(crease);
    }
    p.restore();
}

// Round scars left where a stem or a daughter root was: a dark rim around a paler hollow.
void scar(QPainter &p, const QPointF &at, double rx, double ry, const QColor &colour, double line)
{
    p.setPen(inkPen(line * 0.6, 190));
    p.setBrush(colour.darker(135));
    p.drawEllipse(at, rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(112));
    p.drawEllipse(at + QPointF(rx * 0.1, ry * 0.15), rx * 0.6, ry * 0.55);
}

// 天冬, 麦冬, 百部: pointed at both ends, swollen in the middle, a little bent.
void spindle(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double bend = size * v.between(0.1, 0.16) * v.sign();
    QPainterPath spine(QPointF(-l, 0));
    spine.cubicTo(-l * 0.4, bend, l * 0.4, bend, l, bend * 0.2);
    const double w = size * v.between(0.24, 0.3);
    // Fuller towards the lower end, as the tubers hang.
    const auto width = [w](double t) {
        return std::max(0.8, w * std::pow(std::sin(pi * std::pow(0.03 + 0.94 * t, 1.3)), 0.6));
    };
    const QPainterPath outline = spineBody(p, spine, width, look, line, v);
    // Horny and half-translucent: a dark rim inside the outline and a soft glint give it volume.
    p.save();
    p.setClipPath(outline);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(look.second.darker(125), 170), w * 0.3));
    p.drawPath(outline);
    p.setPen(roundPen(QColor(255, 252, 240, 130), w * 0.16));
    p.drawPath(spine.translated(0, -w * 0.15));
    p.restore();
    lengthwiseLines(p, outline, spine, width, look.second, line, 2, v);
    p.setPen(inkPen(line * 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// 川芎, 白术: an irregular fist of knobs, the stem scars on top, 川芎's raised rings across it.
void fistLump(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    QPainterPath outline = blob(QPointF(0, size * 0.05), size * 0.42, size * 0.3, 0.3, v);
    const int knobs = 4 + v.below(3);
    std::vector<QPointF> tops;
    for (int i = 0; i < knobs; ++i) {
        const double a = -170 + 160.0 * i / (knobs - 1) + v.between(-8, 8);
        const QPointF at = polar(size * 0.3, a) + QPointF(0, size * 0.05);
        const double k = size * v.between(0.13, 0.19);
        outline = outline.united(blob(at, k, k * 0.9, 0.3, v));
        if (a < -40 && a > -140) {
            tops.push_back(at + QPointF(0, -k * 0.4));
        }
    }
    outline = outline.simplified();
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setBrush(Qt::NoBrush);
    if (look.has(Mark::Rings)) {
        // Parallel raised nodes: a light crest over a dark furrow.
        for (int i = 0; i < 5; ++i) {
            const double y = -size * 0.22 + size * 0.11 * i;
            QPainterPath ring(QPointF(-size * 0.5, y + size * 0.05));
            ring.quadTo(QPointF(0, y - size * 0.06), QPointF(size * 0.5, y + size * 0.05));
            p.setPen(roundPen(withAlpha(look.colour.darker(160), 200), line * 0.8));
            p.drawPath(ring);
            p.setPen(roundPen(withAlpha(look.colour.lighter(130), 170), line * 0.5));
            p.drawPath(ring.translated(0, -line));
        }
    }
    p.restore();
    for (const QPointF &at : tops) {
        scar(p, at, size * 0.06, size * 0.04, look.colour, line);
    }
}

// 莪术: an egg, blunt-pointed above, its upper part ringed, with the round scars of its rootlets.
void ovoid(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, 0));
    spine.lineTo(l, v.between(-0.05, 0.05) * size);
    const double w = size * v.between(0.5, 0.6);
    const auto width = [w](double t) {
        return std::max(0.8,
                        w * std::pow(std::sin(pi * (0.02 + 0.96 * t)), 0.45) * (t < 0.5 ? 1.0 : 1.0 - (t - 0.5) * 0.9));
    };
    const QPainterPath outline = spineBody(p, spine, width, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setBrush(Qt::NoBrush);
    if (look.has(Mark::Rings)) {
        for (int i = 0; i < 5; ++i) {
            const double t = 0.5 + 0.09 * i;
            const QPointF at = spine.pointAtPercent(t);
            QPainterPath ring(at + QPointF(0, -width(t)));
            ring.quadTo(at + QPointF(size * 0.05, 0), at + QPointF(0, width(t)));
            p.setPen(roundPen(withAlpha(look.colour.darker(160), 210), line * 0.7));
            p.drawPath(ring);
        }
    }
    p.restore();
    for (int i = 0; i < 4; ++i) {
        const double t = v.between(0.15, 0.55);
        scar(p, spine.pointAtPercent(t) + QPointF(0, width(t) * v.between(-0.3, 0.3)), size * 0.035, size * 0.03,
             look.colour, line);
    }
}

// 生地黄: swollen in the middle, thinner at both ends, flattened and twisted, creased all over.
void wrinkledLump(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, size * v.between(-0.05, 0.05)));
    spine.cubicTo(-l * 0.3, -size * 0.12, l * 0.3, size * 0.12, l, size * v.between(-0.05, 0.05));
    const double w = size * v.between(0.36, 0.44);
    const double lean = v.between(0.35, 0.65);
    const auto width = [w, lean](double t) {
        const double d = (t - lean) / (t < lean ? lean : 1 - lean);
        return std::max(1.0, w * (1.0 - 0.72 * d * d));
    };
    const QPainterPath outline = spineBody(p, spine, width, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setBrush(Qt::NoBrush);
    // Crooked cross creases, the mark of a root dried soft.
    for (int i = 0; i < 9; ++i) {
        const double t = 0.08 + 0.84 * (i + v.between(0, 0.7)) / 9;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        QPainterPath crease(at - n * width(t) * 0.6);
        crease.cubicTo(at + QPointF(v.between(-3, 3), 0) - n * width(t) * 0.2,
                       at + QPointF(v.between(-3, 3), 0) + n * width(t) * 0.2, at + n * width(t) * 0.6);
        p.setPen(roundPen(withAlpha(look.colour.darker(170), 220), line * 0.7));
        p.drawPath(crease);
        p.setPen(roundPen(withAlpha(look.colour.lighter(220), 170), line * 0.6));
        p.drawPath(crease.translated(line * 0.8, 0));
    }
    p.restore();
}

// 生姜, 干姜, 炮姜: a flattened palm with finger branches, each ringed, a stem scar or bud at its tip.
void fingerRhizome(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const QPointF palm(-size * 0.15, size * 0.12);
    QPainterPath outline = blob(palm, size * 0.3, size * 0.17, 0.3, v);
    const int fingers = 3 + v.below(2);
    struct Finger
    {
        QPainterPath spine;
        double width;
    };
    std::vector<Finger> branches;
    for (int i = 0; i < fingers; ++i) {
        const double a = -150 + 120.0 * i / (fingers - 1) + v.between(-8, 8);
        const QPointF from = palm + polar(size * 0.12, a);
        const QPointF to = palm + polar(size * v.between(0.42, 0.55), a) + QPointF(size * 0.12, 0);
        QPainterPath spine(from);
        spine.quadTo((from + to) / 2 + QPointF(v.between(-3, 3), v.between(-3, 3)), to);
        const double w = size * v.between(0.15, 0.2);
        outline = outline.united(taper(
            spine, [w](double t) { return w * (1.0 - 0.25 * t); }, 16));
        branches.push_back({spine, w});
    }
    outline = outline.simplified();
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setPen(roundPen(withAlpha(look.colour.darker(165), 200), line * 0.6));
    for (const Finger &finger : branches) {
        for (int k = 1; k <= 3; ++k) {
            const double t = 0.25 * k;
            const QPointF at = finger.spine.pointAtPercent(t);
            const QPointF n = normalAt(finger.spine, t);
            p.drawLine(at - n * finger.width * 0.55, at + n * finger.width * 0.55);
        }
    }
    p.restore();
    for (const Finger &finger : branches) {
        scar(p, finger.spine.pointAtPercent(0.97), finger.width * 0.3, finger.width * 0.25, look.colour, line);
    }
}

// 川乌, 草乌, 雪上一枝蒿: an irregular cone, broad under the stem's stub and pointed below, swollen
// to one side, with the scars of the daughter roots (草乌's side roots as knobs).
void motherRoot(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double bend = size * v.between(0.04, 0.12) * v.sign();
    QPainterPath spine(QPointF(-l * 0.8, 0));
    spine.cubicTo(-l * 0.2, bend, l * 0.4, bend, l, bend * 1.6);
    const double w = size * v.between(0.34, 0.4);
    // Broad under the stem, swollen in its upper third, drawn out to a blunt point.
    const auto width = [w](double t) {
        return std::max(1.0, w * (0.8 + 0.5 * std::sin(pi * std::min(1.0, t * 1.6))) * (1.0 - std::pow(t, 2.2) * 0.88));
    };
    QPainterPath stub(QPointF(-l * 0.75, 0));
    stub.lineTo(-l, v.between(-0.04, 0.04) * size);
    const QPainterPath stem = taper(
        stub, [w](double) { return w * 0.32; }, 6);
    markedBody(p, stem, look, line, v);
    const QPainterPath outline = spineBody(p, spine, width, look, line, v);
    lengthwiseLines(p, outline, spine, width, look.colour, line, 4, v);
    const double side = bend > 0 ? 1.0 : -1.0;
    for (int i = 0; i < 2; ++i) {
        const double t = 0.25 + 0.2 * i;
        const QPointF at = spine.pointAtPercent(t) - normalAt(spine, t) * side * width(t) * 0.28;
        if (look.has(Mark::Warts)) {
            markedBody(p, blob(at - normalAt(spine, t) * side * width(t) * 0.25, size * 0.08, size * 0.06, 0.3, v),
                       look, line, v);
        } else {
            scar(p, at, size * 0.05, size * 0.04, look.colour, line);
        }
    }
}

// 白芍, 山药: peeled, straight, cut square at both ends, the near end showing its face.
void peeledCylinder(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double h = size * v.between(0.13, 0.17);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(-l, -h, size, 2 * h), h * 0.25, h * 0.25);
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setPen(roundPen(withAlpha(look.colour.darker(130), 110), line * 0.4));
    for (int i = 0; i < 3; ++i) {
        const double y = -h + 2 * h * (i + 1) / 4.0 + v.between(-1, 1);
        p.drawLine(QPointF(-l + h * 0.5, y), QPointF(l - h * 0.5, y + v.between(-1, 1)));
    }
    p.restore();
    const double rx = h * 0.38;
    p.setPen(inkPen(line * 0.8));
    p.setBrush(look.second);
    p.drawEllipse(QPointF(l - rx, 0), rx, h);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(look.second.darker(140), 170), line * 0.4));
    p.drawEllipse(QPointF(l - rx, 0), rx * 0.6, h * 0.6);
    if (look.has(Mark::Radial)) {
        for (int i = 0; i < 10; ++i) {
            const QPointF at = polar(1.0, 36.0 * i);
            p.drawLine(QPointF(l - rx + at.x() * rx * 0.15, at.y() * h * 0.15),
                       QPointF(l - rx + at.x() * rx * 0.85, at.y() * h * 0.85));
        }
    }
}

// 巴戟天: a flattened cylinder constricted into beads, the bark broken away here and there to show the
// hard wood core.
void beadedRoot(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, 0));
    spine.cubicTo(-l * 0.3, size * v.between(-0.1, 0.1), l * 0.3, size * v.between(-0.1, 0.1), l, 0);
    const QColor wood = mix(look.colour, QColor(176, 130, 70), 0.6);
    p.setPen(inkPen(line * 0.7));
    p.setBrush(wood);
    p.drawPath(taper(
        spine, [size](double) { return size * 0.06; }, 16));
    const int beads = 5 + v.below(2);
    const int gap = 1 + v.below(beads - 2);
    for (int i = 0; i < beads; ++i) {
        if (i == gap) {
            continue;
        }
        const double t = (i + 0.5) / beads;
        const QPointF at = spine.pointAtPercent(t);
        const double rx = size / beads * 0.56;
        const double ry = size * v.between(0.075, 0.095);
        p.save();
        p.translate(at);
        p.rotate(headingAt(spine, t));
        QPainterPath bead;
        bead.addEllipse(QPointF(0, 0), rx, ry);
        markedBody(p, bead, look, line, v);
        // The broken end shows the thick purple bark round the wood.
        if (i == gap - 1 || i == gap + 1) {
            const double x = i < gap ? rx * 0.8 : -rx * 0.8;
            p.setPen(inkPen(line * 0.6));
            p.setBrush(look.second);
            p.drawEllipse(QPointF(x, 0), rx * 0.25, ry * 0.9);
            p.setBrush(wood);
            p.drawEllipse(QPointF(x, 0), rx * 0.12, ry * 0.35);
        }
        p.restore();
    }
}

// 土茯苓: a crooked rhizome of knotty swellings and short branches, with hard rootlet stubs.
void knobblyRhizome(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    QPainterPath outline;
    std::vector<QPointF> knots;
    const int count = 4 + v.below(2);
    QPainterPath spine(QPointF(-size * 0.42, 0));
    for (int i = 0; i < count; ++i) {
        const QPointF at(-size * 0.4 + size * 0.8 * i / (count - 1), size * v.between(-0.08, 0.08));
        const double k = size * v.between(0.14, 0.19);
        outline = outline.united(blob(at, k * 1.1, k, 0.35, v));
        knots.push_back(at);
        spine.lineTo(at);
    }
    outline = outline.united(taper(
        spine, [size](double) { return size * 0.16; }, 20));
    const QPointF branchAt = knots[1 + v.below(count - 2)];
    outline = outline.united(blob(branchAt + QPointF(size * 0.06, -size * 0.17), size * 0.09, size * 0.08, 0.35, v));
    outline = outline.simplified();
    p.setPen(roundPen(Ink, line * 1.6));
    for (const QPointF &at : knots) {
        const double a = v.between(40, 140);
        p.drawLine(at + polar(size * 0.1, a), at + polar(size * 0.2, a));
    }
    markedBody(p, outline, look, line, v);
}

// 骨碎补: a flat strip, bent and branched, furred with fine scales, the round leaf scars on its sides.
void scalyStrip(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const double w = std::min(r.height(), r.width()) * 0.16;
    QPainterPath spine(QPointF(r.left() + w, r.center().y() + r.height() * 0.15));
    spine.cubicTo(QPointF(r.left() + r.width() * 0.35, r.center().y() - r.height() * 0.2),
                  QPointF(r.left() + r.width() * 0.65, r.center().y() + r.height() * 0.25),
                  QPointF(r.right() - w, r.center().y() - r.height() * 0.1));
    const QPointF fork = spine.pointAtPercent(0.45);
    QPainterPath branch(fork);
    branch.quadTo(fork + QPointF(r.width() * 0.1, -r.height() * 0.2),
                  fork + QPointF(r.width() * 0.18, -r.height() * 0.32));
    QPainterPath outline = taper(
                               spine, [w](double) { return w; }, 32)
                               .united(taper(
                                   branch, [w](double t) { return w * (0.9 - 0.2 * t); }, 12))
                               .simplified();
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    const QRectF b = outline.boundingRect();
    const int hairs = static_cast<int>(b.width() * b.height() / 5);
    for (int i = 0; i < hairs; ++i) {
        const QPointF at(v.between(b.left(), b.right()), v.between(b.top(), b.bottom()));
        const double a = v.between(-60, 60);
        p.setPen(
            roundPen(withAlpha(v.chance(0.5) ? look.colour.darker(200) : look.colour.lighter(170), 210), line * 0.55));
        p.drawLine(at, at + polar(w * 0.3, a));
    }
    p.restore();
    for (int i = 0; i < 5; ++i) {
        const double t = 0.12 + 0.19 * i;
        const QPointF at = spine.pointAtPercent(t) + normalAt(spine, t) * w * (i % 2 ? 0.5 : -0.5);
        scar(p, at, w * 0.16, w * 0.14, look.colour, line);
    }
}

// 黄连: rhizomes gathered in a cluster and curved like a chicken's claw, knotty, with rootlet stubs
// and a smooth "bridge" between knots on one of them.
void clawCluster(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const int claws = 4 + v.below(3);
    const double w = std::min(r.width() / (claws * 1.7), r.height() * 0.1);
    const double lean = v.sign();
    // The claws rise from a short stock lying along the bottom and all bend one way, unequal in length.
    const QPointF from(r.center().x() - lean * r.width() * 0.25, r.bottom() - r.height() * 0.1);
    const int bridge = v.below(claws);
    for (int i = 0; i < claws; ++i) {
        const double k = static_cast<double>(i) / (claws - 1);
        const QPointF base = from + QPointF(lean * r.width() * 0.35 * k, v.between(-0.03, 0.03) * r.height());
        const double rise = r.height() * v.between(0.55, 0.85);
        const QPointF tip = base + QPointF(lean * r.width() * v.between(0.15, 0.3), -rise);
        QPainterPath spine(base);
        spine.cubicTo(base + QPointF(-lean * w, -rise * 0.4), tip + QPointF(-lean * r.width() * 0.12, rise * 0.25),
                      tip);
        const double girth = w * v.between(0.8, 1.15);
        const auto width = [girth](double t) { return girth * (1.1 - 0.4 * t); };
        QPainterPath outline = taper(spine, width, 30);
        // Knots along each claw, and on one a smooth bare stretch between them.
        for (int n = 1; n <= 5; ++n) {
            const double t = n / 6.0 + v.between(-0.04, 0.04);
            if (i == bridge && n >= 2 && n <= 3) {
                continue;
            }
            outline = outline.united(blob(spine.pointAtPercent(t), width(t) * 0.7, width(t) * 0.7, 0.4, v));
        }
        outline = outline.simplified();
        markedBody(p, outline, look, line, v);
        p.setPen(roundPen(Ink, line * 0.8));
        for (int n = 0; n < 4; ++n) {
            const double t = v.between(0.15, 0.9);
            if (i == bridge && t > 0.3 && t < 0.55) {
                continue;
            }
            const double side = v.sign();
            const QPointF at = spine.pointAtPercent(t) + normalAt(spine, t) * width(t) * 0.6 * side;
            p.drawLine(at, at + normalAt(spine, t) * girth * 0.4 * side);
        }
    }
}

// 绵马贯众: an obovoid club packed with the flat bases of leaf stalks, pointing to its broad end, in
// staggered rows.
void petioleClub(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * 0.42;
    QPainterPath outline(QPointF(-l, 0));
    outline.cubicTo(QPointF(-l * 0.4, -w * 0.2), QPointF(l * 0.6, -w * 0.75), QPointF(l, -w * 0.4));
    outline.quadTo(QPointF(l * 1.08, 0), QPointF(l, w * 0.4));
    outline.cubicTo(QPointF(l * 0.6, w * 0.75), QPointF(-l * 0.4, w * 0.2), QPointF(-l, 0));
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    const int rows = 8;
    for (int row = 0; row < rows; ++row) {
        const double x = -l * 0.85 + size * 0.95 * row / rows;
        const double half = w * 0.5 * std::sin(pi * (0.12 + 0.62 * row / double(rows)));
        const int across = std::max(2, static_cast<int>(half * 2 / (w * 0.2)));
        for (int k = 0; k < across; ++k) {
            const QPointF at(x + v.between(-0.4, 0.4), -half + 2 * half * (k + 0.5 * (row % 2)) / across);
            p.setPen(inkPen(line * 0.5, 190));
            p.setBrush(mix(look.colour, look.second, v.between(0.2, 0.6)));
            p.drawEllipse(at, size * 0.05, w * 0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(look.second.darker(130));
            p.drawEllipse(at + QPointF(size * 0.012, 0), size * 0.02, w * 0.05);
        }
    }
    p.restore();
    p.setPen(inkPen(line));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// The room each drawer's pieces take when the description gives no count.
struct Heap
{
    PieceDrawer draw;
    int count;
    bool upright;
};

} // namespace

void drawRootForm(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    Heap heap{spindle, 5, false};
    switch (look.description.figure) {
    case Figure::ScalyStrip:
        scalyStrip(p, r, look, v);
        return;
    case Figure::ClawCluster:
        clawCluster(p, r, look, v);
        return;
    case Figure::PetioleClub:
        heap = {petioleClub, 2, false};
        break;
    case Figure::FistLump:
        heap = {fistLump, 1, true};
        break;
    case Figure::OvoidRhizome:
        heap = {ovoid, 3, false};
        break;
    case Figure::WrinkledLump:
        heap = {wrinkledLump, 3, false};
        break;
    case Figure::FingerRhizome:
        heap = {fingerRhizome, 1, true};
        break;
    case Figure::MotherRoot:
        heap = {motherRoot, 3, false};
        break;
    case Figure::PeeledCylinder:
        heap = {peeledCylinder, 3, false};
        break;
    case Figure::BeadedRoot:
        heap = {beadedRoot, 3, false};
        break;
    case Figure::KnobblyRhizome:
        heap = {knobblyRhizome, 2, false};
        break;
    default:
        break;
    }
    scatterPieces(p, r, heap.count, look, heap.draw, v, heap.upright);
}

} // namespace qorvanel::tools::plates
