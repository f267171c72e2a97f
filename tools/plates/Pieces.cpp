// Loose pieces of crude drugs, each drawn around the origin along x, and the heap they lie in.
#include "Pieces.h"

#include "Blossoms.h"
#include "Foliage.h"
#include "MineralsAndShells.h"
#include "PlantFigures.h"
#include "ProcessedDrugs.h"

#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorvanel::tools::plates {

namespace {

// `count` pieces in a loose heap that fills `r`; each lies at its own angle unless `upright`.
void scatter(QPainter &p, const QRectF &r, int count, const Look &look, PieceDrawer piece, Variation &v,
             bool upright = false);

// A cut face showing what the marks say: rings, radiating lines, a star, a pith, oil dots, marbling.
void drawMarkedFace(QPainter &p, const QPointF &centre, double rx, double ry, const Look &look, double line,
                    Variation &v);

// Lit from the upper left, as every figure on the plates is.
void fillShaded(QPainter &p, const QPainterPath &path, const QColor &colour, double line)
{
    // The gradient's centre sits 20% of the width left of the middle and 25% of the height above
    // it, since y runs downwards, and its radius is 0.8 of the longer side, so the far lower right
    // falls into the darker stop. The gradient brush and ink pen stay set on return; an open path
    // drawn next without a new brush would be filled with this gradient.
    const QRectF b = path.boundingRect();
    QRadialGradient g(b.center() - QPointF(b.width() * 0.2, b.height() * 0.25), std::max(b.width(), b.height()) * 0.8);
    g.setColorAt(0.0, colour.lighter(118));
    g.setColorAt(0.6, colour);
    g.setColorAt(1.0, colour.darker(130));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.8));
    p.drawPath(path);
}

// The count is a number of tries, not of dots: points are thrown over the bounding box and those
// outside the path are dropped. In an ellipse about 78% of the tries land. A count of zero draws
// nothing, and pen and brush are left changed.
void dots(QPainter &p, const QPainterPath &inside, const QColor &colour, double radius, int count, Variation &v)
{
    const QRectF b = inside.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const QPointF at(v.between(b.left(), b.right()), v.between(b.top(), b.bottom()));
        // Just the centre is tested, so a dot near the edge can overhang the path by its radius
        // unless the caller has set a clip, as surfaceMarks does.
        if (inside.contains(at)) {
            p.drawEllipse(at, radius, radius);
        }
    }
}

// What the marks say about a piece's outer surface, drawn inside its outline.
void surfaceMarks(QPainter &p, const QPainterPath &outline, const Look &look, double line, Variation &v)
{
    // The box's height and width set the number and weight of the marks below, so a larger piece
    // gets more lines and dots rather than the same ones stretched.
    const QRectF b = outline.boundingRect();
    const double area = b.width() * b.height();
    const QColor dark = look.colour.darker(150);
    p.save();
    // The clip lets the lines and dots below run across the whole box without care for the
    // outline. It replaces a clip already set on the painter, and the restore further down brings
    // that one back.
    p.setClipPath(outline);
    p.setBrush(Qt::NoBrush);
    if (look.has(Mark::Ridges) || look.has(Mark::Wrinkles) || look.has(Mark::Furrow) || look.has(Mark::Fibrous)) {
        // Furrow wins over the other lengthwise marks and gives a single line. Otherwise there is
        // one line for each 3 units of height, kept between 2 and 9: a piece 18 high gets 6, one 4
        // high still gets 2.
        const int lines = look.has(Mark::Furrow) ? 1 : std::clamp(static_cast<int>(b.height() / 3), 2, 9);
        p.setPen(roundPen(withAlpha(dark, look.has(Mark::Ridges) || look.has(Mark::Furrow) ? 200 : 130),
                          line * (look.has(Mark::Furrow) ? 0.9 : 0.5)));
        for (int i = 0; i < lines; ++i) {
            // Each line starts in the middle of its own strip and is moved by at most a fifth of
            // the strip's height, so the ends of neighbouring lines can't change places. With 6
            // lines on a height of 18, the first lies at 1.5, give or take 0.6. A lone furrow
            // isn't moved and stays on the centre line.
            const double y = b.top() + b.height() * (i + 0.5 + (lines == 1 ? 0 : v.between(-0.2, 0.2))) / lines;
            QPainterPath ridge(QPointF(b.left(), y));
            // Both ends stay at y and just the two control points wander, so the line waves along
            // its length but still leaves the piece at its own height.
            ridge.cubicTo(b.left() + b.width() * 0.3, y + v.between(-1.5, 1.5), b.left() + b.width() * 0.7,
                          y + v.between(-1.5, 1.5), b.right(), y);
            p.drawPath(ridge);
        }
    }
    if (look.has(Mark::Joints) || look.has(Mark::Segments) || look.has(Mark::Cracks) || look.has(Mark::Bands)) {
        // Joints win and give three lines; the other marks get one for each 4 units of width, from
        // 3 to 14. A piece 40 wide without joints gets 10.
        const int across = look.has(Mark::Joints) ? 3 : std::clamp(static_cast<int>(b.width() / 4), 3, 14);
        // Bands take the second colour and a heavier pen, also when they come together with cracks
        // or segments, because the marks share this one pass.
        const QColor band = look.has(Mark::Bands) ? look.second : dark;
        p.setPen(roundPen(withAlpha(band, 210), line * (look.has(Mark::Bands) ? 1.6 : 0.7)));
        for (int i = 1; i <= across; ++i) {
            // Dividing by one more than the number of lines keeps them off both ends: three lines
            // fall at a quarter, a half and three quarters of the width.
            const double x = b.left() + b.width() * i / (across + 1.0);
            p.drawLine(QPointF(x, b.top()), QPointF(x + v.between(-1, 1), b.bottom()));
        }
    }
    // From here on the order is the layering: a later mark covers an earlier one, with charring
    // near the top and the highlight above it. The number of tries follows the box's area, so a
    // box of 30 by 20 gives 600 / 18, or 33, and a box smaller than 18 square units gets no spots
    // at all.
    if (look.has(Mark::Spots)) {
        dots(p, outline, withAlpha(look.hasSecond() ? look.second : dark, 220), std::max(0.6, b.height() * 0.05),
             static_cast<int>(area / 18), v);
    }
    if (look.has(Mark::OilDots)) {
        dots(p, outline, withAlpha(look.colour.darker(170), 200), std::max(0.5, b.height() * 0.03),
             static_cast<int>(area / 10), v);
    }
    if (look.has(Mark::Warts)) {
        dots(p, outline, look.colour.lighter(125), std::max(0.8, b.height() * 0.06), static_cast<int>(area / 25), v);
    }
    // Powder keeps a fixed radius of 0.5 whatever the piece's size, and its one try for each 4
    // square units makes it the densest of the dotted marks.
    if (look.has(Mark::Powdery)) {
        dots(p, outline, QColor(250, 248, 240, 150), 0.5, static_cast<int>(area / 4), v);
    }
    if (look.has(Mark::Charred)) {
        // The added 2 gives even a tiny piece two tries at a charred patch, where area / 60 alone
        // would come to zero.
        dots(p, outline, QColor(20, 16, 14, 120), std::max(1.0, b.height() * 0.12), static_cast<int>(area / 60) + 2, v);
    }
    // One pale ellipse at the upper left serves all three marks; Glossy makes it more opaque. It
    // is still clipped, so on a thin or bent outline part of it may be cut away.
    if (look.has(Mark::Glossy) || look.has(Mark::Pearly) || look.has(Mark::Translucent)) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 252, 240, look.has(Mark::Glossy) ? 150 : 100));
        p.drawEllipse(QPointF(b.left() + b.width() * 0.32, b.top() + b.height() * 0.3), b.width() * 0.16,
                      b.height() * 0.1);
    }
    // The clip has to go before the hairs and spines, because they stand outside the outline and
    // would be cut off entirely.
    p.restore();
    if (look.has(Mark::Hairs) || look.has(Mark::Spines)) {
        // When both marks are set, spines win: darker, thicker, longer and set further apart than
        // hairs.
        const bool spines = look.has(Mark::Spines);
        p.setPen(roundPen(withAlpha(spines ? dark : look.colour.lighter(125), 220), line * (spines ? 0.7 : 0.4)));
        // One spine for each 3.5 units of outline, or one hair for each 1.6: an outline 70 long
        // carries 20 spines or 43 hairs. If the outline is shorter than one spacing the count is
        // zero, the loop doesn't run, and the division by count below isn't reached.
        const int count = static_cast<int>(outline.length() / (spines ? 3.5 : 1.6));
        for (int i = 0; i < count; ++i) {
            const double t = (i + 0.5) / count;
            const QPointF at = outline.pointAtPercent(t);
            // The direction is taken from the centre of the box through the point, not square to
            // the outline, which is close enough for rounded pieces. The lower limit of 0.1 on the
            // length keeps the division sound if a point falls on the centre.
            const QPointF out = at - b.center();
            const double norm = std::max(0.1, std::hypot(out.x(), out.y()));
            p.drawLine(at, at + out / norm * (spines ? b.height() * 0.16 : b.height() * 0.08) * v.between(0.7, 1.2));
        }
    }
    // The marks inside the clip may have painted over the inner half of the outline's stroke, so
    // it is drawn again on top.
    p.setPen(inkPen(line * 0.8));
    // The painter is left with no brush, and callers build on that: bulbScale, kernelPiece and pod
    // stroke their veins and seeds straight after body without setting one. If a fill were left
    // here, those curves would be filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// An outline filled and marked: most pieces end here.
void body(QPainter &p, const QPainterPath &outline, const Look &look, double line, Variation &v)
{
    // The fill has to come first, for surfaceMarks paints over it and closes with the outline.
    fillShaded(p, outline, look.colour, line);
    surfaceMarks(p, outline, look, line, v);
}

// The layers of a slice's edge, so a slice reads as a slice and not as a disc.
void sliceEdge(QPainter &p, double rx, double ry, const QColor &colour, double line)
{
    // This is the same ellipse as the face, moved 5% of rx to the right and 16% of ry down. The
    // face must be drawn after it: what it leaves uncovered is a dark crescent at the lower right,
    // which reads as the slice's thickness.
    p.setPen(inkPen(line * 0.7));
    p.setBrush(colour.darker(125));
    p.drawEllipse(QPointF(rx * 0.05, ry * 0.16), rx, ry);
}

// Pieces that are cut: a face with an edge.
void slicePiece(QPainter &p, double size, const Look &look, double line, Variation &v, double roundness)
{
    // Roundness is the height of the face as a share of its width: size 40 and roundness 0.75 give
    // rx 20 and ry 15. Slices don't go through surfaceMarks, so a mark shows on them only if
    // drawMarkedFace knows it; spots or hairs, for instance, have no effect here.
    const double rx = size / 2;
    const double ry = rx * roundness;
    sliceEdge(p, rx, ry, look.colour, line);
    drawMarkedFace(p, QPointF(0, 0), rx, ry, look, line, v);
}

void rootSlice(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // Root slices are seen more aslant than stem slices, whose roundness starts where this range
    // ends.
    slicePiece(p, size, look, line, v, v.between(0.55, 0.85));
}

void stemSlice(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    slicePiece(p, size, look, line, v, v.between(0.85, 1.0));
}

void tuber(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const QPainterPath outline = blob(QPointF(0, 0), size * 0.5, size * 0.42, 0.35, v);
    body(p, outline, look, line, v);
    // The scar where the stem was, and its ring of dots.
    p.setPen(inkPen(line * 0.6, 170));
    p.setBrush(look.colour.darker(125));
    // Drawn after body, so that the surface marks don't run over the scar.
    p.drawEllipse(QPointF(-size * 0.05, -size * 0.28), size * 0.08, size * 0.05);
}

void bulb(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    // The bulb is built upright with its tip at the top, then turned by 90 degrees so that it lies
    // along x like the other pieces, its tip at the right.
    QPainterPath outer(QPointF(0, -l));
    outer.cubicTo(l * 0.9, -l * 0.5, l * 0.85, l * 0.75, 0, l * 0.8);
    outer.cubicTo(-l * 0.85, l * 0.75, -l * 0.9, -l * 0.5, 0, -l);
    p.save();
    p.rotate(90);
    fillShaded(p, outer, look.colour, line);
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.7, 190));
    if (look.has(Mark::Huaizhongbaoyue)) {
        // The large outer scale holds the small one like a crescent moon held to the breast.
        QPainterPath small(QPointF(-l * 0.05, -l * 0.7));
        small.cubicTo(l * 0.45, -l * 0.35, l * 0.45, l * 0.45, l * 0.05, l * 0.6);
        // The curve is open. The fill closes it with a straight line between its ends, but the pen
        // follows the curve alone, so no line shows on that side.
        p.setBrush(look.colour.lighter(108));
        p.drawPath(small);
    } else {
        p.drawLine(QPointF(0, -l), QPointF(0, l * 0.8));
        QPainterPath inner(QPointF(0, -l));
        inner.quadTo(l * 0.45, 0, l * 0.15, l * 0.78);
        p.drawPath(inner);
    }
    p.restore();
    // The painter's own turn has been undone, so the outline is turned instead. The marks are then
    // laid out in the piece's frame, with ridges running from base to tip; drawn inside the
    // rotated painter they would run across the bulb.
    surfaceMarks(p, QTransform().rotate(90).map(outer), look, line, v);
}

void bulbScale(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath scale(QPointF(-l, 0));
    scale.cubicTo(-l * 0.3, -l * 0.55, l * 0.5, -l * 0.45, l, -l * 0.05);
    scale.cubicTo(l * 0.5, l * 0.3, -l * 0.3, l * 0.35, -l, 0);
    body(p, scale, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(130), 150), line * 0.45));
    // The three veins share their ends and differ in how far they bow: k of -0.15 puts the control
    // point at -0.29 l, and 0.15 puts it at 0.13 l. The shift of -0.08 l follows the scale, which
    // bulges more above the axis than below it.
    for (const double k : {-0.15, 0.0, 0.15}) {
        QPainterPath vein(QPointF(-l * 0.85, 0));
        vein.quadTo(0, k * l * 1.4 - l * 0.08, l * 0.9, -l * 0.05);
        p.drawPath(vein);
    }
}

// A length of stem or root: a tube with a cut end showing the face.
void cylinder(QPainter &p, double size, const Look &look, double line, Variation &v, double thickness)
{
    const double l = size / 2;
    // Thickness is a share of the length, so a size of 60 at 0.16 makes a tube 9.6 wide.
    const double w = size * thickness;
    QPainterPath tube;
    tube.addRoundedRect(QRectF(-l, -w / 2, size, w), w * 0.2, w * 0.2);
    // The gradient runs across the tube, dark at both edges and lightest a little above the
    // middle, which makes the flat rectangle look round.
    QLinearGradient g(0, -w / 2, 0, w / 2);
    g.setColorAt(0.0, look.colour.darker(120));
    g.setColorAt(0.35, look.colour.lighter(112));
    g.setColorAt(1.0, look.colour.darker(135));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.8));
    p.drawPath(tube);
    // The joints are drawn below, heavier than the surface's marks would draw them.
    Look between = look;
    // The mark is cleared on a copy because look itself is read again below, for the joints and
    // the cut end. If segments, cracks or bands are set as well, surfaceMarks now spaces them by
    // the tube's width instead of falling back to the three lines of joints.
    between.description.set(Mark::Joints, false);
    surfaceMarks(p, tube, between, line, v);
    if (look.has(Mark::Joints)) {
        p.setPen(roundPen(look.colour.darker(170), line * 1.2));
        // The factors are shares of the half length, spaced evenly but not centred, so the joints
        // leave a longer stretch at the left than at the right.
        for (const double k : {-0.45, 0.05, 0.55}) {
            p.drawLine(QPointF(k * l, -w / 2), QPointF(k * l, w / 2));
        }
    }
    // A thinner tube gets no end face. The face is a narrow ellipse, as a round end looks from the
    // side, and its rx reaches the 2.5 that drawMarkedFace wants for inner detail only when the
    // tube is about 11.4 wide; below that it shows just rind and flesh.
    if (w > 3) {
        drawMarkedFace(p, QPointF(l, 0), w * 0.22, w / 2, look, line * 0.7, v);
    }
}

void stemPiece(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    cylinder(p, size, look, line, v, 0.16);
}

void pithPiece(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    cylinder(p, size, look, line, v, 0.22);
}

void jointedStem(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // The stem is drawn 1.4 times the size, so its half length is 0.7 of the size, the value used
    // for l below. The two must change together or the nodes will drift off the stem.
    cylinder(p, size * 1.4, look, line, v, 0.045);
    const double l = size * 0.7;
    p.setPen(roundPen(look.hasSecond() ? look.second : look.colour.darker(180), line * 1.3));
    for (int i = 1; i < 6; ++i) {
        // Five nodes at the sixths of the length, none at an end. Each reaches 0.04 of the size to
        // either side, while the stem's half width is 0.0315, so a node stands out a little beyond
        // the edge.
        const double x = -l + 2 * l * i / 6.0;
        p.drawLine(QPointF(x, -size * 0.04), QPointF(x, size * 0.04));
    }
}

void heartwood(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * v.between(0.22, 0.35);
    QPainterPath block(QPointF(-l, -w / 2));
    block.lineTo(l * 0.9, -w / 2 + v.between(-1, 1));
    block.lineTo(l, w * 0.1);
    block.lineTo(l * 0.85, w / 2);
    block.lineTo(-l * 0.95, w / 2);
    block.closeSubpath();
    // The fill, grain and marks are drawn apart instead of through body, so that the grain lies
    // under the surface marks and under the final outline.
    fillShaded(p, block, look.colour, line);
    p.save();
    p.setClipPath(block);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 170), line * 0.45));
    for (int i = 0; i < 6; ++i) {
        const double y = -w / 2 + w * (i + 0.5) / 6;
        QPainterPath grain(QPointF(-l, y));
        grain.cubicTo(-l * 0.3, y + v.between(-2, 2), l * 0.3, y + v.between(-2, 2), l, y);
        p.drawPath(grain);
    }
    p.restore();
    surfaceMarks(p, block, look, line, v);
}

void shaving(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath curl(QPointF(-l, 0));
    const int turns = 2 + v.below(2);
    for (int i = 0; i < turns; ++i) {
        // Each turn begins and ends on the axis and swings once above and once below it, so the
        // turns join up and the number of them may change freely.
        const double x0 = -l + size * i / turns;
        curl.cubicTo(x0 + size / turns * 0.2, -size * 0.25, x0 + size / turns * 0.8, size * 0.25, x0 + size / turns, 0);
    }
    p.setBrush(Qt::NoBrush);
    // A stroke has no outline of its own, so the same path is drawn twice: first in ink, wider by
    // line, then in colour. The ink left showing is half of line on each side. The order matters,
    // as the ink would otherwise hide the colour.
    p.setPen(roundPen(Ink, size * 0.075 + line));
    p.drawPath(curl);
    p.setPen(roundPen(look.colour, size * 0.075));
    p.drawPath(curl);
}

void hookedStem(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    cylinder(p, size, look, line, v, 0.09);
    const double w = size * 0.09;
    p.setBrush(Qt::NoBrush);
    for (const double side : {-1.0, 1.0}) {
        // The side factor mirrors y alone, so the two hooks leave the stem at the same place, one
        // from each edge, and curve the same way along it.
        QPainterPath hook(QPointF(0, side * w / 2));
        hook.cubicTo(size * 0.02, side * size * 0.3, size * 0.25, side * size * 0.35, size * 0.22, side * size * 0.16);
        p.setPen(roundPen(Ink, w * 0.55 + line));
        p.drawPath(hook);
        p.setPen(roundPen(look.colour, w * 0.55));
        p.drawPath(hook);
    }
}

void thorn(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const auto spine = [&](const QPointF &from, double heading, double length, double width) {
        QPainterPath path(from);
        path.lineTo(from + polar(length, heading));
        // The width falls from the base to the tip but stops at 0.4, so that the tip keeps a
        // little body and doesn't shrink to a line of no width.
        const QPainterPath shape = taper(
            path, [width](double t) { return std::max(0.4, width * (1.0 - t)); }, 8);
        fillShaded(p, shape, look.colour, line);
    };
    spine(QPointF(-size / 2, 0), 0, size, size * 0.12);
    for (int i = 0; i < 3; ++i) {
        // The side spines sit at 0.25, 0.45 and 0.65 of the main one and lean to alternate sides.
        // They shorten towards the tip: the factor 1 - t / 2 gives lengths of about 0.31, 0.28 and
        // 0.24 of the size.
        const double t = 0.25 + 0.2 * i;
        spine(QPointF(-size / 2 + size * t, 0), (i % 2 ? 40 : -40) + v.between(-8, 8), size * 0.35 * (1.0 - t * 0.5),
              size * 0.07);
    }
}

void barkQuill(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * 0.2;
    QPainterPath tube;
    tube.addRoundedRect(QRectF(-l, -w / 2, size, w), 1.5, 1.5);
    QLinearGradient g(0, -w / 2, 0, w / 2);
    g.setColorAt(0.0, look.colour.darker(115));
    g.setColorAt(0.4, look.colour.lighter(110));
    g.setColorAt(1.0, look.colour.darker(140));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.8));
    p.drawPath(tube);
    // The marks come before the open end is drawn, because they are clipped to the whole tube and
    // would otherwise run across the mouth.
    surfaceMarks(p, tube, look, line, v);
    // The open end shows the bark rolled on itself, its inner face inside.
    p.setBrush(look.second);
    p.setPen(inkPen(line * 0.7));
    p.drawEllipse(QPointF(l, 0), w * 0.22, w / 2);
    p.setBrush(look.second.darker(150));
    // The hollow reaches 0.3 w from its centre and is moved down by 0.05 w, so it stays within the
    // mouth's half height of 0.5 w and leaves a rim that is a little thicker at the top.
    p.drawEllipse(QPointF(l, w * 0.05), w * 0.12, w * 0.3);
}

LeafStyle pieceLeafStyle(const Look &look, LeafShape shape, double line)
{
    LeafStyle style;
    style.shape = shape;
    style.colour = look.colour;
    // Crumpled is the one mark that reaches the leaves drawn with this style, since their drawers
    // don't call surfaceMarks. Other marks on such a leaf change nothing.
    style.toothed = look.has(Mark::Crumpled);
    style.line = line;
    return style;
}

void leafPiece(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const LeafShape shape = v.chance(0.5) ? LeafShape::Ovate : LeafShape::Elliptic;
    // The leaf starts at -size / 2 and runs for size along x, which centres it on the origin, the
    // point scatter turns the piece around.
    drawLeaf(p, QPointF(-size / 2, 0), 0, size, size * 0.5, pieceLeafStyle(look, shape, line));
}

void longLeaf(QPainter &p, double size, const Look &look, double line, Variation &)
{
    drawLeaf(p, QPointF(-size / 2, 0), 0, size, size * 0.22, pieceLeafStyle(look, LeafShape::Lanceolate, line));
}

void fanLeaf(QPainter &p, double size, const Look &look, double line, Variation &)
{
    const double l = size / 2;
    QPainterPath fan(QPointF(-l, 0));
    fan.lineTo(QPointF(-l, 0) + polar(size * 0.75, -40));
    // arcTo counts its angles counter-clockwise while polar is given the opposite sign for the
    // same corner, hence 40 here after -40 above. The arc ends at 2 degrees, just short of the
    // middle.
    fan.arcTo(QRectF(-l - size * 0.75, -size * 0.75, size * 1.5, size * 1.5), 40, -38);
    // The outline dips to 0.62 of the size on the axis and comes out again to 0.75 at the other
    // side, which cuts the notch between the two halves. The second arc then mirrors the first.
    fan.lineTo(QPointF(-l, 0) + polar(size * 0.62, 0));
    fan.lineTo(QPointF(-l, 0) + polar(size * 0.75, 2));
    fan.arcTo(QRectF(-l - size * 0.75, -size * 0.75, size * 1.5, size * 1.5), -2, -38);
    fan.closeSubpath();
    fillShaded(p, fan, look.colour, line);
    p.setPen(roundPen(withAlpha(look.colour.darker(140), 160), line * 0.4));
    for (int i = 0; i <= 12; ++i) {
        // Thirteen veins spread from the leaf's base, from -38 to 38 degrees in steps of about
        // 6.3. They stop 2 degrees inside the straight sides and at 0.72 of the size, short of the
        // rim at 0.75.
        p.drawLine(QPointF(-l, 0), QPointF(-l, 0) + polar(size * 0.72, -38 + 76.0 * i / 12));
    }
    p.setPen(roundPen(look.colour.darker(140), line));
    p.drawLine(QPointF(-l, 0), QPointF(-l - size * 0.2, 0));
}

void scaleSpray(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const auto branch = [&](const QPointF &from, double heading, double length) {
        // The number of scales follows the branch's length, with at least three, and the step is
        // then worked out from that number, so the scales fill the branch exactly with no gap at
        // its tip.
        const int scales = std::max(3, static_cast<int>(length / (size * 0.05)));
        const double step = length / scales;
        for (int i = 0; i < scales; ++i) {
            const QPointF at = from + polar(step * i, heading);
            p.save();
            p.translate(at);
            p.rotate(heading);
            // A scale reaches from 0.35 of a step behind its place to 1.15 steps ahead of it, so
            // it overlaps the next by half a step. As they are painted from base to tip, each
            // covers the end of the one before.
            fillShaded(p, ellipsePath(step * 0.75, step * 0.55, QPointF(step * 0.4, 0)), look.colour, line * 0.6);
            p.restore();
        }
    };
    // The main axis goes first, so the side sprays lie over it.
    branch(QPointF(-l, 0), 0, size);
    for (int i = 1; i < 5; ++i) {
        const double x = -l + size * i / 5.0;
        // Side branches change sides with i and get shorter towards the tip, from about 0.28 of
        // the size for the first to 0.17 for the fourth.
        branch(QPointF(x, 0), (i % 2 ? -1 : 1) * v.between(35, 50), size * 0.32 * (1.0 - i * 0.12));
    }
}

void compoundLeaf(QPainter &p, double size, const Look &look, double line, Variation &)
{
    const double l = size / 2;
    p.setPen(roundPen(look.colour.darker(140), line * 1.1));
    p.drawLine(QPointF(-l, 0), QPointF(l * 0.55, 0));
    const LeafStyle style = pieceLeafStyle(look, LeafShape::Ovate, line);
    // Each value is a place on the stalk, as a share of the half length, where two leaflets leave
    // at 60 degrees to either side. The end leaflet is drawn last, over them.
    for (const double x : {-0.1, 0.25}) {
        drawLeaf(p, QPointF(x * l, 0), -60, size * 0.4, size * 0.2, style);
        drawLeaf(p, QPointF(x * l, 0), 60, size * 0.4, size * 0.2, style);
    }
    drawLeaf(p, QPointF(l * 0.5, 0), 0, size * 0.45, size * 0.22, style);
}

void lobedLeaf(QPainter &p, double size, const Look &look, double line, Variation &)
{
    const LeafStyle style = pieceLeafStyle(look, LeafShape::Lanceolate, line);
    const QPointF base(-size * 0.3, 0);
    // The lobed leaf is put together from five narrow leaves that share one base. The side lobes
    // go first, so that the larger middle one covers the place where they meet.
    for (const double heading : {-70.0, -35.0, 35.0, 70.0}) {
        drawLeaf(p, base, heading, size * 0.5, size * 0.2, style);
    }
    drawLeaf(p, base, 0, size * 0.8, size * 0.3, style);
}

void openFlower(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    drawRadialFlower(p, QPointF(0, 0), size / 2, look.colour, line, v);
}

void flowerHead(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // The second colour of a head is its centre: the disc florets, or the tip of a button-like head.
    drawCompositeFlower(p, QPointF(0, 0), size / 2, look.colour, look.hasSecond() ? look.second : QColor(200, 150, 60),
                        line, v);
}

void floret(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath tube(QPointF(-l, 0));
    tube.lineTo(QPointF(l * 0.2, 0));
    // The tube widens from the base to the mouth: the width function grows from 0.04 to 0.09 of
    // the size.
    const QPainterPath shape = taper(
        tube, [size](double t) { return size * (0.04 + 0.05 * t); }, 8);
    fillShaded(p, shape, look.colour, line * 0.7);
    p.setPen(roundPen(look.colour, size * 0.04));
    for (int i = 0; i < 5; ++i) {
        // Five lobes open from -30 to 30 degrees in steps of 15. The jitter of 3 degrees is well
        // below half a step, so the lobes keep their order and don't cross.
        p.drawLine(QPointF(l * 0.2, 0), QPointF(l * 0.2, 0) + polar(size * 0.3, -30 + 15 * i + v.between(-3, 3)));
    }
}

void bud(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    drawBud(p, QPointF(-size / 2, 0), 0, size, look.colour, line, look.second);
    // surfaceMarks needs a path to clip to, so an outline of about the bud's shape is laid over
    // the figure that drawBud has just painted. If the bud's proportions change, this outline has
    // to follow.
    QPainterPath outline(QPointF(-size / 2, 0));
    outline.cubicTo(size * -0.3, -size * 0.42, size * 0.3, -size * 0.3, size / 2, 0);
    outline.cubicTo(size * 0.3, size * 0.3, size * -0.3, size * 0.42, -size / 2, 0);
    p.save();
    // At this opacity the bud's own drawing still shows through the marks. The save and restore
    // keep the setting from reaching whatever is drawn next.
    p.setOpacity(0.8);
    surfaceMarks(p, outline, look, line * 0.7, v);
    p.restore();
}

void threads(QPainter &p, double size, const QColor &colour, double line, int count, bool anthers, Variation &v)
{
    const double l = size / 2;
    for (int i = 0; i < count; ++i) {
        // The threads are numbered around their middle one: three threads get -0.08, 0 and 0.08 of
        // the size, five reach 0.16. They share one base, and the factor 2.2 below spreads the
        // outermost of five to about 0.35 of the size at the tips.
        const double spread = (i - (count - 1) / 2.0) * size * 0.08;
        QPainterPath thread(QPointF(-l, 0));
        const QPointF end(l, spread * 2.2 + v.between(-1, 1));
        thread.cubicTo(QPointF(-l * 0.2, spread * 0.3), QPointF(l * 0.4, end.y() * 0.8), end);
        p.setBrush(Qt::NoBrush); // a thread is a stroke; the last tip's fill would close its curve
        // Ink below and colour above, as in shaving, gives the thread its outline. Doing both for
        // one thread before the next starts keeps an inked edge where threads cross.
        p.setPen(roundPen(Ink, size * 0.05 + line * 0.7));
        p.drawPath(thread);
        p.setPen(roundPen(colour, size * 0.05));
        p.drawPath(thread);
        if (anthers) {
            p.setPen(inkPen(line * 0.5));
            p.setBrush(colour.lighter(125));
            // An anther lies along the thread, longer than it is high; the stigma's mouth below is
            // higher than it is long.
            p.drawEllipse(end, size * 0.06, size * 0.035);
        } else {
            // A stigma widens to a frilled mouth.
            p.setPen(inkPen(line * 0.5));
            p.setBrush(colour);
            p.drawEllipse(end, size * 0.045, size * 0.075);
        }
    }
}

void stigma(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    threads(p, size, look.colour, line, 3, false, v);
}

void stamen(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    threads(p, size, look.colour, line, 5, true, v);
}

void berry(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPainterPath outline =
        look.has(Mark::Wrinkles) ? blob(QPointF(0, 0), r, r * 0.85, 0.35, v) : ellipsePath(r, r * 0.9);
    body(p, outline, look, line, v);
    p.setPen(Qt::NoPen);
    // The highlight is put on whatever the marks say, on top of the finished body; a glossy berry
    // also has the one from surfaceMarks.
    p.setBrush(QColor(255, 250, 235, 140));
    p.drawEllipse(QPointF(-r * 0.35, -r * 0.38), r * 0.2, r * 0.12);
    if (look.has(Mark::Stalk)) {
        p.setPen(roundPen(look.colour.darker(170), line * 1.2));
        p.drawLine(QPointF(r * 0.9, -r * 0.1), QPointF(r * 1.4, -r * 0.35));
    }
}

void fruitSlice(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    slicePiece(p, size, look, line, v, v.between(0.8, 0.95));
}

void smallFruit(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath fruit(QPointF(-l, 0));
    fruit.cubicTo(-l * 0.5, -l * 0.62, l * 0.5, -l * 0.5, l, 0);
    fruit.cubicTo(l * 0.5, l * 0.5, -l * 0.5, l * 0.62, -l, 0);
    fillShaded(p, fruit, look.colour, line);
    p.setPen(roundPen(withAlpha(look.colour.darker(160), 200), line * 0.6));
    p.setBrush(Qt::NoBrush);
    // The ribs meet at both ends, and the middle one stays straight. A curve of this kind passes
    // halfway to its control point, so k of 0.3 bows the rib by about 0.2 l.
    for (const double k : {-0.3, 0.0, 0.3}) {
        QPainterPath rib(QPointF(-l * 0.9, 0));
        rib.quadTo(0, k * l * 1.3, l * 0.9, 0);
        p.drawPath(rib);
    }
    // Called apart from the fill so that marks such as powder lie over the ribs, and the outline
    // is drawn over their ends.
    surfaceMarks(p, fruit, look, line, v);
}

QPainterPath seedOutline(double size, bool kernel)
{
    const double l = size / 2;
    QPainterPath seed;
    if (kernel) {
        seed.moveTo(-l, 0);
        // A kernel is blunt on the left and pointed on the right: the first control point stands
        // straight above the left end, which makes that end round, while the curves run into the
        // right end at a slant.
        seed.cubicTo(-l, -l * 0.62, l * 0.3, -l * 0.6, l, 0);
        seed.cubicTo(l * 0.3, l * 0.6, -l, l * 0.62, -l, 0);
    } else {
        seed.addEllipse(QPointF(0, 0), l, l * 0.66);
    }
    return seed;
}

void seedPiece(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    body(p, seedOutline(size, false), look, line, v);
}

void kernelPiece(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const QPainterPath kernel = seedOutline(size, true);
    body(p, kernel, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 170), line * 0.45));
    for (const double k : {-0.2, 0.0, 0.2}) {
        // The veins start apart at the blunt end, 0.1 of the size from the axis on either side,
        // and run together just before the point.
        QPainterPath vein(QPointF(-size * 0.45, k * size * 0.5));
        vein.quadTo(QPointF(0, k * size * 0.8), QPointF(size * 0.42, 0));
        p.drawPath(vein);
    }
}

void wingedSeed(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath wing;
    wing.addEllipse(QPointF(0, 0), l, l * 0.62);
    // The wing is partly see-through, and without a second colour it takes a lighter tone of the
    // seed's own.
    p.setBrush(withAlpha(look.hasSecond() ? look.second : look.colour.lighter(130), 190));
    p.setPen(inkPen(line * 0.6));
    p.drawPath(wing);
    p.setPen(roundPen(withAlpha(look.colour.darker(130), 120), line * 0.35));
    for (int i = 0; i < 16; ++i) {
        p.drawLine(QPointF(0, 0), polar(l * 0.95, 360.0 * i / 16));
    }
    // The marks go on the seed alone, since just its outline is passed to body. It comes last, so
    // it hides the hub where the rays meet.
    body(p, ellipsePath(l * 0.3, l * 0.22), look, line, v);
}

void buttonSeed(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    body(p, ellipsePath(r, r * 0.92), look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.lighter(140), 200), line * 0.4));
    for (int i = 0; i < 36; ++i) {
        // Each line ends 12 degrees further round than it starts, which turns plain spokes into a
        // swirl. The outer end at 0.9 r stays inside the disc, whose shorter half axis is 0.92 r.
        p.drawLine(polar(r * 0.15, i * 10.0), polar(r * 0.9, i * 10.0 + 12));
    }
    p.setPen(inkPen(line * 0.6));
    p.setBrush(look.colour.darker(130));
    p.drawEllipse(QPointF(0, 0), r * 0.1, r * 0.1);
}

void nut(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath shell(QPointF(-l, 0));
    shell.cubicTo(-l * 0.7, -l * 0.85, l * 0.6, -l * 0.75, l, 0);
    shell.cubicTo(l * 0.6, l * 0.75, -l * 0.7, l * 0.85, -l, 0);
    fillShaded(p, shell, look.colour, line);
    // Star has no drawing in surfaceMarks, so on a nut it is shown as the same long ribs that
    // Ridges gives.
    if (look.has(Mark::Ridges) || look.has(Mark::Star)) {
        p.setPen(roundPen(withAlpha(look.colour.darker(160), 210), line * 0.7));
        p.setBrush(Qt::NoBrush);
        for (const double k : {-0.55, -0.2, 0.2, 0.55}) {
            QPainterPath rib(QPointF(-l, 0));
            rib.quadTo(0, k * l * 1.4, l, 0);
            p.drawPath(rib);
        }
    }
    Look rest = look;
    // The ribs above already stand for the ridges. With the mark still set, surfaceMarks would
    // draw its own set of lengthwise lines over them.
    rest.description.set(Mark::Ridges, false);
    surfaceMarks(p, shell, rest, line, v);
}

void capsule(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    if (look.has(Mark::Split)) {
        // Two valves gaping from the tip, the seam inside paler.
        for (const double side : {-1.0, 1.0}) {
            QPainterPath valve(QPointF(-l, 0));
            // Both valves hang together at the left end and part towards the tip, where side puts
            // them 0.45 l above and below the axis, a gape of 0.9 l. Each goes through body by
            // itself, so each has its own marks and outline.
            valve.cubicTo(-l * 0.2, side * l * 0.8, l * 0.6, side * l * 0.7, l, side * l * 0.45);
            valve.quadTo(l * 0.2, side * l * 0.1, -l, 0);
            body(p, valve, look, line, v);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(look.second);
        p.drawEllipse(QPointF(l * 0.2, 0), l * 0.35, l * 0.12);
        return;
    }
    QPainterPath pod(QPointF(-l, 0));
    pod.cubicTo(-l * 0.6, -l * 0.7, l * 0.5, -l * 0.6, l, -l * 0.05);
    pod.cubicTo(l * 0.5, l * 0.6, -l * 0.6, l * 0.7, -l, 0);
    body(p, pod, look, line, v);
    p.setPen(roundPen(look.colour.darker(160), line * 0.7));
    // The seam rises slightly to the right because the closed pod's tip lies at -0.05 l, a little
    // above the axis.
    p.drawLine(QPointF(-l * 0.9, 0), QPointF(l * 0.95, -l * 0.04));
}

void husk(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // An empty shell broken open: the outside, its rim, and the hollow within.
    const double l = size / 2;
    QPainterPath shell(QPointF(-l, -l * 0.1));
    shell.cubicTo(-l * 0.9, l * 0.8, l * 0.9, l * 0.8, l, -l * 0.1);
    shell.cubicTo(l * 0.5, -l * 0.25, -l * 0.5, -l * 0.25, -l, -l * 0.1);
    body(p, shell, look, line, v);
    // The hollow follows the shell's upper edge but stops 0.15 l short of each end, so a rim of
    // the outside stays in view around it. It is drawn after body to cover the marks there.
    QPainterPath hollow(QPointF(-l * 0.85, -l * 0.08));
    hollow.cubicTo(-l * 0.5, l * 0.3, l * 0.5, l * 0.3, l * 0.85, -l * 0.08);
    hollow.cubicTo(l * 0.5, -l * 0.2, -l * 0.5, -l * 0.2, -l * 0.85, -l * 0.08);
    p.setPen(inkPen(line * 0.6));
    p.setBrush(look.second.darker(115));
    p.drawPath(hollow);
}

void peel(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // A thin, torn piece of rind bowed into a shallow trough. Most pieces lie inside up, the pale inner
    // face within a rim of the coloured outside, so that they read as rind and not as nuts.
    const double l = size / 2;
    const QPainterPath piece = blob(QPointF(0, 0), l, l * v.between(0.45, 0.6), 0.9, v);
    body(p, piece, look, line, v);
    // About three pieces in ten stop here and show just the coloured outside.
    if (v.chance(0.3)) {
        return;
    }
    QTransform inset;
    // Transform calls apply to a point in reverse order: it is scaled first and then moved up by
    // the full 0.06 l. Scaling the piece's own outline keeps the inner face parallel to its torn
    // edge, and the shift leaves the rim thicker below than above. With a half height of 0.5 l
    // that is about 0.23 l against 0.11 l.
    inset.translate(0, -l * 0.06);
    inset.scale(0.82, 0.66);
    const QPainterPath inside = inset.map(piece);
    p.setPen(inkPen(line * 0.5, 170));
    p.setBrush(look.second);
    p.drawPath(inside);
    // The fibres that cling to the inner face.
    const QRectF b = inside.boundingRect();
    p.save();
    p.setClipPath(inside);
    p.setPen(roundPen(withAlpha(look.second.darker(125), 150), line * 0.4));
    for (int i = 0; i < 3; ++i) {
        const double y = b.top() + b.height() * v.between(0.25, 0.75);
        p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y + v.between(-2, 2)));
    }
    p.restore();
}

void fibreNetwork(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * 0.22;
    QPainterPath spindle(QPointF(-l, 0));
    // The curves reach three quarters of the way to their control points, so the spindle is about
    // 0.75 w high on each side of the axis.
    spindle.cubicTo(-l * 0.5, -w, l * 0.5, -w, l, 0);
    spindle.cubicTo(l * 0.5, w, -l * 0.5, w, -l, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(look.colour.darker(115), 90));
    p.drawPath(spindle);
    p.save();
    p.setClipPath(spindle);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 22; ++i) {
        // Each fibre starts above the spindle and ends below it at random places, and the clip
        // cuts the tangle to shape. Inking and colouring one fibre before the next makes later
        // ones pass over earlier ones, which gives the look of a net.
        QPainterPath fibre(QPointF(v.between(-l, l), -w));
        fibre.cubicTo(v.between(-l, l), v.between(-w, w), v.between(-l, l), v.between(-w, w), v.between(-l, l), w);
        p.setPen(roundPen(Ink, line * 1.1 + size * 0.012));
        p.drawPath(fibre);
        p.setPen(roundPen(look.colour, size * 0.012 + line * 0.4));
        p.drawPath(fibre);
    }
    p.restore();
    p.setPen(inkPen(line * 0.6, 150));
    p.setBrush(Qt::NoBrush);
    // Stroked after the clip is gone, since the clip would cut away the outer half of this line.
    p.drawPath(spindle);
}

void lantern(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // The papery calyx hangs from its stalk: broad shoulders, ribs running down to a pointed tip.
    const double l = size / 2;
    QPainterPath bladder(QPointF(0, -l * 0.8));
    bladder.cubicTo(l * 0.95, -l * 0.95, l * 0.8, l * 0.45, 0, l);
    bladder.cubicTo(-l * 0.8, l * 0.45, -l * 0.95, -l * 0.95, 0, -l * 0.8);
    body(p, bladder, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 200), line * 0.6));
    p.setBrush(Qt::NoBrush);
    for (const double k : {-0.5, -0.25, 0.0, 0.25, 0.5}) {
        QPainterPath rib(QPointF(0, -l * 0.8));
        // The ribs share the stalk end and the tip and differ in their bow. The outermost control
        // point is at 0.75 l, so the rib itself passes about 0.375 l from the middle.
        rib.quadTo(k * l * 1.5, 0, 0, l);
        p.drawPath(rib);
    }
    p.setPen(roundPen(look.colour.darker(170), line * 1.1));
    p.drawLine(QPointF(0, -l * 0.8), QPointF(l * 0.08, -l * 1.05));
}

void calyx(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPainterPath lobes;
    for (int i = 0; i < 4; ++i) {
        const double a = 90.0 * i + 45;
        QPainterPath lobe(QPointF(0, 0));
        lobe.cubicTo(polar(r * 0.7, a - 35), polar(r * 1.05, a - 12), polar(r, a));
        lobe.cubicTo(polar(r * 1.05, a + 12), polar(r * 0.7, a + 35), QPointF(0, 0));
        // The lobes are merged into one path so that no outline is drawn where they overlap at the
        // centre, and so that the marks treat the calyx as one surface.
        lobes = lobes.united(lobe);
    }
    body(p, lobes, look, line, v);
    p.setPen(inkPen(line * 0.7));
    p.setBrush(look.colour.darker(120));
    p.drawEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
    p.setBrush(look.colour.darker(150));
    p.drawEllipse(QPointF(0, 0), r * 0.1, r * 0.1);
}

void burr(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    // Spines all over, each bent into a hook at its tip when the marks say hooks: the hooks are what
    // tell a burr, so they are drawn large enough to see at the plate's size.
    const double l = size / 2;
    const QPainterPath fruit = ellipsePath(l * 0.8, l * 0.45);
    const bool hooked = look.has(Mark::Hooks);
    const QPen pen = roundPen(look.colour.darker(150), line * 0.9);
    const auto spine = [&](const QPointF &at, const QPointF &out, double length) {
        // This is the outward direction turned by a quarter, always to the same side, so the hooks
        // around the fruit bend the same way round.
        const QPointF side(-out.y(), out.x());
        const QPointF tip = at + out * length;
        QPainterPath path(at);
        path.lineTo(tip);
        if (hooked) {
            // For a spine 10 long, the hook swings out 3 beyond the tip and comes back level with
            // it, 4 to the side.
            path.quadTo(tip + out * length * 0.3 + side * length * 0.25, tip + side * length * 0.4);
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    const int around = 24;
    for (int i = 0; i < around; ++i) {
        const QPointF at = fruit.pointAtPercent((i + 0.5) / around);
        // The fruit is centred on the origin, so a point on its outline is also its own outward
        // direction; dividing by its length makes a unit vector, as spine expects. These spines
        // are drawn before the body, which covers their feet.
        spine(at, at / std::max(0.1, std::hypot(at.x(), at.y())), l * 0.25);
    }
    Look rest = look;
    rest.description.set(Mark::Spines, false); // drawn above, as the burr's own
    body(p, fruit, rest, line, v);
    // The spines that stand towards the eye, short in view.
    for (int i = 0; i < 14; ++i) {
        const QPointF at(v.between(-l * 0.6, l * 0.6), v.between(-l * 0.3, l * 0.3));
        // The box that the points are drawn from fits the ellipse so closely that just its extreme
        // corners lie outside, and few of the 14 tries are lost.
        if (fruit.contains(at)) {
            // A random angle in radians, 6.283 being a full turn. Seen from the front these spines
            // may lean any way, and at 0.09 l they are about a third as long as those on the rim.
            const double turn = v.between(0, 6.283);
            spine(at, QPointF(std::cos(turn), std::sin(turn)), l * 0.09);
        }
    }
}

void pod(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * 0.13;
    QPainterPath spine(QPointF(-l, 0));
    spine.quadTo(0, -size * 0.12, l, 0);
    const QPainterPath shape =
        taper(spine, [w](double t) { return w * (0.55 + 0.45 * std::sin(pi * std::min(0.95, t + 0.05))); });
    body(p, shape, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 200), line * 0.6));
    for (int i = 1; i < 7; ++i) {
        // Six seeds at the sevenths of the bowed centre line, so they follow the pod's curve. They
        // are outlines only, because body leaves no brush set.
        p.drawEllipse(spine.pointAtPercent(i / 7.0), w * 0.28, w * 0.2);
    }
}

void starAnise(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    const int carpels = 8;
    for (int i = 0; i < carpels; ++i) {
        p.save();
        // Each carpel is drawn along x in its own turned frame, 45 degrees from the next. The
        // jitter of 4 degrees is small enough to keep them in order.
        p.rotate(360.0 * i / carpels + v.between(-4, 4));
        QPainterPath boat(QPointF(r * 0.12, 0));
        boat.cubicTo(r * 0.35, -r * 0.3, r * 0.85, -r * 0.22, r, -r * 0.05);
        boat.cubicTo(r * 0.85, r * 0.2, r * 0.35, r * 0.26, r * 0.12, 0);
        body(p, boat, look, line, v);
        // Split along the top, a glossy seed inside.
        p.setPen(inkPen(line * 0.5));
        p.setBrush(look.second);
        p.drawEllipse(QPointF(r * 0.6, -r * 0.03), r * 0.15, r * 0.06);
        p.restore();
    }
    p.setPen(inkPen(line * 0.6));
    p.setBrush(look.colour.darker(130));
    // The carpels start 0.12 r from the centre, and this small disc fills the gap they leave.
    p.drawEllipse(QPointF(0, 0), r * 0.1, r * 0.1);
}

void fruitSpike(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    const double w = size * 0.3;
    QPainterPath spike;
    spike.addRoundedRect(QRectF(-l, -w / 2, size, w), w * 0.45, w * 0.45);
    fillShaded(p, spike, look.colour, line);
    p.save();
    p.setClipPath(spike);
    // Nine rows at eighths of the length put a bract on each end of the spike as well; the clip
    // trims what hangs over.
    const double step = size / 8;
    for (int row = 0; row < 9; ++row) {
        for (int k = -1; k <= 1; ++k) {
            // The two outer rows are moved by half a step against the middle one, as overlapping
            // scales lie. For k = -1 the remainder is -1, which still counts as true, so both
            // outer rows move.
            const QPointF c(-l + step * row + (k % 2 ? step / 2 : 0), k * w * 0.33);
            QPainterPath bract(c + QPointF(-step * 0.5, 0));
            bract.quadTo(c + QPointF(step * 0.2, -w * 0.28), c + QPointF(step * 0.55, 0));
            bract.quadTo(c + QPointF(step * 0.2, w * 0.28), c + QPointF(-step * 0.5, 0));
            p.setBrush(row % 2 ? look.colour : look.colour.darker(110));
            p.setPen(inkPen(line * 0.45, 170));
            p.drawPath(bract);
        }
    }
    p.restore();
    // The marks and the outline come after the clip is lifted, and so lie over the bracts.
    surfaceMarks(p, spike, look, line, v);
    p.setPen(roundPen(look.colour.darker(160), line * 1.2));
    p.drawLine(QPointF(-l, 0), QPointF(-l - size * 0.15, 0));
}

void grain(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath grainShape(QPointF(-l, 0));
    grainShape.cubicTo(-l * 0.5, -l * 0.42, l * 0.5, -l * 0.38, l, 0);
    grainShape.cubicTo(l * 0.5, l * 0.38, -l * 0.5, l * 0.42, -l, 0);
    body(p, grainShape, look, line, v);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 170), line * 0.5));
    p.drawLine(QPointF(-l * 0.9, 0), QPointF(l * 0.9, 0));
    if (look.has(Mark::Rootlets)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(look.second, line * 0.9));
        for (int i = 0; i < 3; ++i) {
            QPainterPath root(QPointF(-l, 0));
            // The three rootlets leave the left end together; i - 1 gives -1, 0 and 1, so they fan
            // out to about half of l above and below the axis at 1.6 l.
            root.quadTo(QPointF(-l * 1.3, (i - 1) * l * 0.3), QPointF(-l * 1.6, (i - 1) * l * 0.5 + v.between(-1, 1)));
            p.drawPath(root);
        }
    }
}

void porousLump(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const QPainterPath outline = blob(QPointF(0, 0), size * 0.5, size * 0.38, 0.5, v);
    body(p, outline, look, line, v);
    // These pores are part of the figure and appear without any mark. Their number follows the
    // size and not the area: a lump of size 40 gets 80 tries.
    dots(p, outline, withAlpha(look.colour.darker(170), 200), std::max(0.7, size * 0.03), static_cast<int>(size * 2),
         v);
}

void fossil(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath bone(QPointF(-l, -l * 0.12));
    bone.cubicTo(-l * 0.9, -l * 0.4, -l * 0.6, -l * 0.35, -l * 0.45, -l * 0.16);
    bone.lineTo(l * 0.45, -l * 0.14);
    bone.cubicTo(l * 0.6, -l * 0.38, l * 0.95, -l * 0.35, l, -l * 0.08);
    bone.cubicTo(l * 0.95, l * 0.3, l * 0.6, l * 0.32, l * 0.45, l * 0.14);
    bone.lineTo(-l * 0.45, l * 0.16);
    bone.cubicTo(-l * 0.6, l * 0.35, -l * 0.95, l * 0.3, -l, -l * 0.12);
    Look cracked = look;
    // Cracks are switched on in a copy, so a fossil shows them even when its description doesn't
    // ask for them.
    cracked.description.set(Mark::Cracks);
    body(p, bone, cracked, line, v);
}

void flake(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double r = size / 2;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // The corners stand 60 degrees apart and move by at most 8, so they can't change places
        // and the plate's edges don't cross.
        hexagon << polar(r * v.between(0.8, 1.0), 60.0 * i + v.between(-8, 8));
    }
    QPainterPath plate;
    plate.addPolygon(hexagon);
    // addPolygon leaves the path open, and without this the outline would lack its last side.
    plate.closeSubpath();
    p.setPen(inkPen(line * 0.5, 150));
    p.setBrush(withAlpha(look.colour.darker(115), 200));
    // The same plate, darker and moved a little to the lower right, goes under the main one to
    // show a second layer.
    p.drawPath(plate.translated(r * 0.06, r * 0.08));
    Look sheen = look;
    sheen.description.set(Mark::Pearly);
    body(p, plate, sheen, line, v);
}

void processedLump(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const QPainterPath outline = blob(QPointF(0, 0), size * 0.5, size * 0.36, 0.45, v);
    Look glossy = look;
    // Gloss is set on a copy whatever the description says, as flake does with its sheen and bean
    // with its wrinkles.
    glossy.description.set(Mark::Glossy);
    body(p, outline, glossy, line, v);
}

void bean(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    Look wrinkled = look;
    wrinkled.description.set(Mark::Wrinkles);
    body(p, ellipsePath(l, l * 0.7), wrinkled, line, v);
    if (look.hasSecond()) {
        // Flecks of the ferment's coat.
        dots(p, ellipsePath(l, l * 0.7), withAlpha(look.second, 200), std::max(0.6, size * 0.04), 10, v);
    }
}

void lumpOf(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    body(p, blob(QPointF(0, 0), size * 0.5, size * 0.4, 0.4, v), look, line, v);
}

// How many pieces a figure shows when the description leaves it to the renderer, and how big.
struct PieceKind
{
    PieceDrawer draw;
    // Used only when the description gives no count above zero.
    int count;
    bool upright;
};

PieceKind pieceKind(Figure figure)
{
    // Figures that drawPieces paints whole don't get this far. Any figure without a case,
    // including one added later, ends in the default as four plain lumps, and because of that
    // default the compiler won't point out the missing case. Drawers from the other headers stand
    // beside the local ones, as they share the PieceDrawer signature.
    switch (figure) {
    case Figure::RootSlices:
        return {rootSlice, 5, false};
    case Figure::StemSlices:
        return {stemSlice, 5, false};
    case Figure::Tuber:
        return {tuber, 4, false};
    case Figure::Bulb:
        return {bulb, 4, false};
    case Figure::BulbScales:
        return {bulbScale, 6, false};
    case Figure::Stem:
        return {stemPiece, 4, false};
    case Figure::JointedStem:
        return {jointedStem, 6, false};
    case Figure::Heartwood:
        return {heartwood, 4, false};
    case Figure::Pith:
        return {pithPiece, 4, false};
    case Figure::Shavings:
        return {shaving, 6, false};
    case Figure::Hooks:
        return {hookedStem, 3, false};
    case Figure::Thorns:
        return {thorn, 3, false};
    case Figure::BarkQuill:
        return {barkQuill, 3, false};
    case Figure::Leaf:
        return {leafPiece, 3, false};
    case Figure::LeafLong:
        return {longLeaf, 4, false};
    case Figure::LeafFan:
        return {fanLeaf, 3, false};
    case Figure::LeafScale:
        return {scaleSpray, 3, false};
    case Figure::LeafCompound:
        return {compoundLeaf, 2, false};
    case Figure::LeafLobed:
        return {lobedLeaf, 2, false};
    case Figure::Flower:
        return {openFlower, 3, true};
    case Figure::FlowerHead:
        return {flowerHead, 4, true};
    case Figure::Florets:
        return {floret, 9, false};
    case Figure::Bud:
        return {bud, 6, false};
    case Figure::Stigma:
        return {stigma, 6, false};
    case Figure::Stamen:
        return {stamen, 5, false};
    case Figure::RoseBud:
        return {drawRoseBud, 5, false};
    case Figure::PeaFlower:
        return {drawPeaFlower, 6, false};
    case Figure::Trumpet:
        return {drawTrumpet, 3, false};
    case Figure::Pompom:
        return {drawPompom, 3, false};
    case Figure::ClubBud:
        return {drawClubBud, 5, false};
    case Figure::Clove:
        return {drawClove, 6, false};
    case Figure::Crest:
        return {drawCrest, 2, true};
    case Figure::LotusPod:
        return {drawLotusPod, 2, true};
    case Figure::WoollyHead:
        return {drawWoollyHead, 1, true};
    case Figure::Silk:
        return {drawSilk, 2, false};
    case Figure::Berry:
        return {berry, 7, true};
    case Figure::FruitSlices:
        return {fruitSlice, 4, false};
    case Figure::SmallFruits:
        return {smallFruit, 10, false};
    case Figure::Seed:
        return {seedPiece, 10, false};
    case Figure::SeedKernel:
        return {kernelPiece, 7, false};
    case Figure::SeedWinged:
        return {wingedSeed, 4, false};
    case Figure::SeedButton:
        return {buttonSeed, 5, true};
    case Figure::Nut:
        return {nut, 5, false};
    case Figure::Capsule:
        return {capsule, 4, false};
    case Figure::Husk:
        return {husk, 4, false};
    case Figure::Peel:
        return {peel, 5, false};
    case Figure::FibreNetwork:
        return {fibreNetwork, 2, false};
    case Figure::Lantern:
        return {lantern, 3, true};
    case Figure::Calyx:
        return {calyx, 5, false};
    case Figure::Burr:
        return {burr, 5, false};
    case Figure::Pod:
        return {pod, 3, false};
    case Figure::StarAnise:
        return {starAnise, 3, true};
    case Figure::FruitSpike:
        return {fruitSpike, 4, false};
    case Figure::Grain:
        return {grain, 10, false};
    case Figure::PorousLump:
        return {porousLump, 3, false};
    case Figure::Fossil:
        return {fossil, 3, false};
    case Figure::MineralFlakes:
        return {flake, 6, false};
    case Figure::ProcessedLumps:
        return {processedLump, 4, false};
    case Figure::FermentedBeans:
        return {bean, 9, false};
    // Reached for matte lumps alone: drawPieces sends glossy and translucent ones to
    // drawMineralFigure.
    case Figure::MineralLump:
        return {lumpOf, 3, false};
    default:
        return {lumpOf, 4, false};
    }
}

void drawFineRoots(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const QPointF head(r.center().x(), r.top() + r.height() * 0.15);
    const int roots = 18 + v.below(10);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < roots; ++i) {
        // Runs from -0.5 to just under 0.5, left to right. The roots start within 0.15 of the
        // box's width and end within 0.9 of it, so they fan out downwards.
        const double spread = (i - roots / 2.0) / roots;
        QPainterPath root(head + QPointF(spread * r.width() * 0.15, 0));
        const QPointF end(head.x() + spread * r.width() * 0.9 + v.between(-4, 4),
                          r.bottom() - v.between(0, r.height() * 0.2));
        root.cubicTo(head + QPointF(spread * r.width() * 0.4, r.height() * 0.3),
                     end + QPointF(v.between(-8, 8), -r.height() * 0.3), end);
        p.setPen(roundPen(Ink, line * 1.6 + 0.6));
        p.drawPath(root);
        p.setPen(roundPen(look.colour, line * 1.6));
        p.drawPath(root);
    }
    // The crown comes last, to cover the place where the roots start.
    const QPainterPath crown = blob(head, r.width() * 0.14, r.height() * 0.07, 0.4, v);
    body(p, crown, look, line, v);
}

} // namespace

double Look::scale() const
{
    // A size that is neither small nor large counts as 1.0. scatter limits this factor again,
    // while drawRootFigure receives it as it is.
    switch (description.size) {
    case PieceSize::Small:
        return 0.6;
    case PieceSize::Large:
        return 1.35;
    default:
        return 1.0;
    }
}

Tones Look::tones() const
{
    return {colour, second};
}

namespace {

void scatter(QPainter &p, const QRectF &r, int count, const Look &look, PieceDrawer piece, Variation &v, bool upright)
{
    const double line = lineFor(r);
    // Sunflower spacing keeps the heap even; the aspect squash lets it fill wide or tall boxes.
    const double aspect = std::sqrt(r.width() / r.height());
    std::vector<QPointF> spots;
    // Starting the extents at 0.5 keeps the divisions below away from zero when the spots lie
    // close to an axis.
    double extentX = 0.5;
    double extentY = 0.5;
    for (int i = 0; i < count; ++i) {
        // The square root gives each spot the same share of area, and the turn of 137.508 degrees,
        // the golden angle, keeps them from lining up in spokes. The aspect then stretches one
        // axis as much as it shrinks the other: a box of 400 by 100 doubles x and halves y.
        const QPointF at = polar(std::sqrt(i + 0.5), i * 137.508);
        spots.emplace_back(at.x() * aspect, at.y() / aspect);
        extentX = std::max(extentX, std::abs(spots.back().x()));
        extentY = std::max(extentY, std::abs(spots.back().y()));
    }
    // The side of the square that each piece would get if the box were shared out evenly, so count
    // must be above zero. Five pieces in a box of 200 by 100 get about 63 each, which makes a size
    // of 60 before scaling.
    const double room = std::sqrt(r.width() * r.height() / count);
    // The second limit keeps a piece within 0.8 of the box's shorter side, and it is the one that
    // decides for a lone piece. Such a piece may not be scaled above 1.0, as it would then outgrow
    // the box; pieces in a heap may go up to 1.35.
    const double size = std::min(room * 0.95, std::min(r.width(), r.height()) * 0.8) *
                        std::clamp(look.scale(), 0.5, count == 1 ? 1.0 : 1.35);
    // How far the outermost spot may go while leaving about half a piece of margin. If the pieces
    // are larger than the box allows, the limit of zero stacks them at the centre instead of
    // turning the layout inside out.
    const double scaleX = std::max(0.0, (r.width() / 2 - size * 0.5) / extentX);
    const double scaleY = std::max(0.0, (r.height() / 2 - size * 0.45) / extentY);
    // The last limit, 0.62 of a piece, holds a few pieces together as a heap in a roomy box;
    // without it they would drift out to the edges.
    const double spread = std::min({scaleX, scaleY, size * 0.62});
    // Painting from top to bottom lets the lower pieces overlap the upper ones, as the nearer
    // pieces of a heap would.
    std::sort(spots.begin(), spots.end(), [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    for (const QPointF &spot : spots) {
        const QPointF c = r.center() + spot * spread + QPointF(v.between(-1, 1), v.between(-1, 1));
        // Drawn before the painter is turned, so the shadow falls downwards whatever the piece's
        // angle. It also falls on the pieces already painted behind it.
        dropShadow(p, c + QPointF(size * 0.06, size * 0.22), size * 0.5, size * 0.18);
        // Drawers change pen and brush freely and count on this save and restore to keep that from
        // reaching the next piece.
        p.save();
        p.translate(c);
        // An upright piece tilts by at most 10 degrees. The others turn by up to 40, and about
        // three in ten get a further quarter turn so that the heap doesn't all point one way.
        p.rotate(upright ? v.between(-10, 10) : v.between(-40, 40) + (v.chance(0.3) ? 90 : 0));
        piece(p, size * v.between(0.85, 1.08), look, line, v);
        p.restore();
    }
}

} // namespace

bool showsCutFace(const Look &look)
{
    // Hollow and oil dots don't count here although drawMarkedFace draws them: alone they don't
    // call for a cut face.
    return look.has(Mark::CutFace) || look.has(Mark::Rings) || look.has(Mark::Radial) || look.has(Mark::Star) ||
           look.has(Mark::Pith);
}

namespace {

void drawMarkedFace(QPainter &p, const QPointF &centre, double rx, double ry, const Look &look, double line,
                    Variation &v)
{
    // On a face the look's main colour is the rind and its second colour the flesh.
    const QColor rind = look.colour;
    const QColor flesh = look.second;
    p.setPen(inkPen(line * 0.8));
    p.setBrush(rind.darker(108));
    p.drawEllipse(centre, rx, ry);
    // The flesh covers 0.88 of the radius and leaves the rest as rind: an rx of 20 keeps a rim of
    // 2.4.
    const double k = 0.88;
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0.0, flesh.lighter(108));
    g.setColorAt(1.0, flesh.darker(106));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, rx * k, ry * k);
    // A face this narrow, such as the end of a thin stem, has no room for inner marks, which would
    // run together into a blot.
    if (rx < 2.5) {
        return;
    }
    const QColor lineColour = mix(rind, flesh, 0.3).darker(115);
    p.setBrush(Qt::NoBrush);
    if (look.has(Mark::Rings)) {
        for (int i = 1; i <= 3; ++i) {
            p.setPen(roundPen(withAlpha(lineColour, 200), line * 0.6));
            // The three rings lie at about 0.23, 0.47 and 0.70 of the radius, clear of the rind at
            // 0.88.
            p.drawEllipse(centre, rx * 0.82 * i / 3.5, ry * 0.82 * i / 3.5);
        }
    } else {
        // The cambium ring every cut root and stem shows.
        p.setPen(roundPen(withAlpha(lineColour, 150), line * 0.5));
        p.drawEllipse(centre, rx * 0.6, ry * 0.6);
    }
    if (look.has(Mark::Radial)) {
        p.setPen(roundPen(withAlpha(lineColour, 170), line * 0.45));
        // A larger radius of 20 gives 24 rays; small faces keep at least 12 and large ones stop at
        // 32.
        const int rays = std::clamp(static_cast<int>(std::max(rx, ry) * 1.2), 12, 32);
        for (int i = 0; i < rays; ++i) {
            const double a = 360.0 * i / rays;
            // The points are taken on a circle of radius 1 and then stretched by rx and ry, so the
            // rays end on an ellipse like the face's own. A plain polar offset would overshoot the
            // shorter axis.
            p.drawLine(centre + QPointF(polar(0.15, a).x() * rx, polar(0.15, a).y() * ry),
                       centre + QPointF(polar(0.85, a).x() * rx, polar(0.85, a).y() * ry));
        }
    }
    if (look.has(Mark::Star)) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(lineColour.darker(120), 210));
        for (int i = 0; i < 10; ++i) {
            // Ten dots, 36 degrees apart, halfway out from the centre; the minimum radius of 0.6
            // keeps them visible on a small face.
            const QPointF at = polar(0.5, 36.0 * i + 18);
            p.drawEllipse(centre + QPointF(at.x() * rx, at.y() * ry), std::max(0.6, rx * 0.06),
                          std::max(0.6, ry * 0.06));
        }
    }
    if (look.has(Mark::OilDots)) {
        // Oil cells are scattered specks on the face, not a dark crust over it.
        dots(p, ellipsePath(rx * 0.85, ry * 0.85, centre), withAlpha(mix(rind, flesh, 0.4).darker(125), 200),
             std::max(0.5, rx * 0.035), static_cast<int>(rx * ry / 12), v);
    }
    // Drawn last, because its radius of 0.22 covers the inner ends of the rays, which start at
    // 0.15. When both marks are set, the dark hollow wins over the pale pith.
    if (look.has(Mark::Pith) || look.has(Mark::Hollow)) {
        p.setPen(inkPen(line * 0.5, 150));
        p.setBrush(look.has(Mark::Hollow) ? QColor(60, 44, 30) : flesh.lighter(115));
        p.drawEllipse(centre, rx * 0.22, ry * 0.22);
    }
}

} // namespace

void drawCutFaceDetail(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    // The height counts 1.3 times because the face is lower than it is wide. A box of 200 by 100
    // gives an rx of 54.6 and an ry of about 41, which leaves room below for the edge and the
    // shadow.
    const double rx = std::min(r.width(), r.height() * 1.3) * 0.42;
    const double ry = rx * 0.75;
    dropShadow(p, r.center() + QPointF(rx * 0.1, ry * 0.9), rx, ry * 0.3);
    p.save();
    // sliceEdge draws around the origin and needs the painter moved, while drawMarkedFace takes
    // the centre itself; leaving the move in place for both would shift the face twice.
    p.translate(r.center());
    sliceEdge(p, rx, ry, look.colour, line);
    p.restore();
    drawMarkedFace(p, r.center(), rx, ry, look, line, v);
}

void drawPieces(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    // Cases that return paint one figure over the whole box. Those that break go on to the heap at
    // the end of the method.
    switch (look.description.figure) {
    case Figure::Root: {
        // Several roots stand side by side, overlapping a little, each in its own narrow column.
        const int count = std::max(1, look.description.count);
        // Each column starts 0.7 of a column after the last, so neighbours overlap by 0.3. For
        // three roots the column is the width divided by 2.4, and the third ends at 1.4 + 1,
        // exactly on the right edge.
        const double column = r.width() / (count * 0.7 + 0.3);
        // Every second root starts lower by this much, and each root's box is shortened by the
        // same amount, so the lowered ones still end inside r. A single root keeps the full
        // height.
        const double stagger = count > 1 ? r.height() * 0.08 : 0.0;
        for (int i = 0; i < count; ++i) {
            const QRectF one(r.left() + i * column * 0.7, r.top() + stagger * (i % 2), column, r.height() - stagger);
            drawRootFigure(p, one, look.tones(), look.has(Mark::Crown), look.scale(), v);
        }
        return;
    }
    case Figure::Rhizome:
        drawRhizomeFigure(p, r, look.tones(), v);
        return;
    case Figure::FineRoots:
        drawFineRoots(p, r, look, v);
        return;
    case Figure::Bark:
        drawBarkFigure(p, r, look.tones(), v);
        return;
    case Figure::Pollen:
    case Figure::Powder:
        drawPowder(p, r, look.colour, lineFor(r), v);
        return;
    case Figure::MineralLump:
        // Earthy lumps (clays, baked earth) are soft and matte: loose rounded pieces, no facets to catch the light.
        if (!look.has(Mark::Glossy) && !look.has(Mark::Translucent)) {
            break;
        }
        [[fallthrough]];
    case Figure::Charcoal:
    case Figure::Crystal:
        // The flag is true for charcoal and for shiny lumps, and false for crystals alone.
        drawMineralFigure(p, r, look.colour, look.description.figure != Figure::Crystal, v);
        return;
    default:
        break;
    }
    const PieceKind kind = pieceKind(look.description.figure);
    // A count in the description beats the figure's default.
    scatter(p, r, look.description.count > 0 ? look.description.count : kind.count, look, kind.draw, v, kind.upright);
}

void scatterPieces(QPainter &p, const QRectF &r, int count, const Look &look, PieceDrawer piece, Variation &v,
                   bool upright)
{
    // The count given by the caller is a default too: a positive count in the description replaces
    // it.
    scatter(p, r, look.description.count > 0 ? look.description.count : count, look, piece, v, upright);
}

void markedBody(QPainter &p, const QPainterPath &outline, const Look &look, double line, Variation &v)
{
    // body is local to this file, and this gives the drawers outside it the same fill, marks and
    // outline.
    body(p, outline, look, line, v);
}

} // namespace qorvanel::tools::plates
