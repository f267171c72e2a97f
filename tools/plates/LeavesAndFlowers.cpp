// Leaves, flowers, whole herbs and seaweeds.
#include "Foliage.h"
#include "HerbForms.h"
#include "Pieces.h"
#include "PlantFigures.h"

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// A stem from `base` to `top` with leaves along it: alternate, or in opposite pairs on a square stem.
void leafyStem(QPainter &p, const QPainterPath &stem, const LeafStyle &style, double stemWidth, double leafLength,
               int leaves, bool opposite, const QRectF &r, Variation &v)
{
    // The stem goes down first, so each leaf covers the point where it joins.
    drawStem(p, stem, stemWidth, style.colour.darker(118), style.line);
    double side = v.sign();
    for (int i = 0; i < leaves; ++i) {
        // Leaf joints keep to the stretch from 0.15 to 0.90 of the stem, leaving the foot bare and
        // the tip free for a flower. With four leaves t is about 0.24, 0.43, 0.62 and 0.81.
        const double t = 0.15 + 0.75 * (i + 0.5) / leaves;
        const double axis = headingAt(stem, t);
        // Leaves shorten towards the top: before the random factor, a leaf at t = 0.24 has about
        // 0.92 of leafLength and one at t = 0.81 about 0.72.
        const double length = leafLength * (1.0 - 0.35 * t) * v.between(0.85, 1.1);
        const double breadth = style.shape == LeafShape::Linear ? 0.14 : 0.42;
        drawFittedLeaf(p, stem.pointAtPercent(t), axis + side * v.between(40, 60), axis, length, breadth, style, r);
        // The partner takes its own random angle on the other side of the stem, so a pair shares a
        // joint and a length but is not an exact mirror image. A count of four leaves therefore
        // gives eight here.
        if (opposite) {
            drawFittedLeaf(p, stem.pointAtPercent(t), axis - side * v.between(40, 60), axis, length, breadth, style, r);
        }
        side = -side;
    }
}

// Flowers at the top of a stem, when the description gives their colour.
void flowersAt(QPainter &p, const QPointF &top, double radius, const Look &look, bool spike, Variation &v)
{
    // Callers need not test for a flower first: without one in the description nothing is drawn
    // and look.flower is not read.
    if (!look.description.flower) {
        return;
    }
    // A bloom form named by the description wins; the spike or the radial flower below is only the
    // fallback when drawBloom returns false.
    if (drawBloom(p, top, radius, look, v)) {
        return;
    }
    // In both fallbacks the line weight comes from a square four radii wide, so it follows the
    // size of the flower and not that of the whole plate.
    if (spike) {
        drawSpike(p, top - QPointF(0, radius * 2), radius * 2.4, radius * 0.9, look.flower,
                  lineFor(QRectF(0, 0, radius * 4, radius * 4)), v);
    } else {
        drawRadialFlower(p, top, radius, look.flower, lineFor(QRectF(0, 0, radius * 4, radius * 4)), v);
    }
}

// Gives an S-shaped curve that starts exactly at base and ends exactly at top. Since y grows
// downwards, the first control point lies 35% of the way up, pushed aside by sway, and the second
// 30% below the top, pushed the other way: for base y 100 and top y 0 they sit at y 65 and y 30. A
// sway of zero with top straight above base gives a straight stem.
QPainterPath rising(const QPointF &base, const QPointF &top, double sway)
{
    QPainterPath stem(base);
    stem.cubicTo(base + QPointF(sway, (top.y() - base.y()) * 0.35), top + QPointF(-sway, (base.y() - top.y()) * 0.3),
                 top);
    return stem;
}

} // namespace

// Works in three steps: the leaf form fills in a LeafStyle, the habit chooses the layout and draws
// with that style, and most habits then get roots at the base. Either part of the description may
// be absent, which leaves ovate leaves or an upright habit. Some habits replace the style's shape,
// so the order of the two switches matters.
void drawWholeHerb(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    LeafStyle style;
    style.colour = look.colour;
    style.line = line;
    style.shape = LeafShape::Ovate;
    // A crumpled leaf is left untoothed without asking v at all; other herbs are toothed four
    // times in ten. One choice serves the whole plant.
    style.toothed = look.has(Mark::Crumpled) ? false : v.chance(0.4);
    if (look.description.leaf) {
        switch (*look.description.leaf) {
        case LeafForm::Needle:
            // The needle herb is a complete figure with its own stems and roots, so it returns
            // here and the habit has no say.
            drawNeedleHerb(p, r, look, v);
            return;
        case LeafForm::Dissected:
            // The three cut forms set only the cut and leave the shape ovate; the other forms set
            // the shape and leave the cut at its default.
            style.cut = LeafStyle::Cut::Dissected;
            break;
        case LeafForm::Cordate:
            style.shape = LeafShape::Cordate;
            style.breadth = 1.6;
            break;
        case LeafForm::Broad:
            style.shape = LeafShape::Elliptic;
            style.breadth = 1.7;
            break;
        case LeafForm::Linear:
            style.shape = LeafShape::Linear;
            break;
        case LeafForm::Pedate:
            style.cut = LeafStyle::Cut::Pedate;
            break;
        case LeafForm::Pinnate:
            style.cut = LeafStyle::Cut::Pinnate;
            break;
        case LeafForm::Lanceolate:
            style.shape = LeafShape::Lanceolate;
            break;
        }
    }
    const Habit habit = look.description.habit.value_or(Habit::Upright);
    // The base stands 4% of the height above the lower edge. Stem tops are measured down from
    // r.top() in fractions of height, so a smaller fraction means a taller stem.
    const QPointF base(r.center().x(), r.bottom() - r.height() * 0.04);
    const double height = r.height() * 0.9;
    // The floor of one unit keeps stems visible in a very small rectangle.
    const double stemWidth = std::max(1.0, std::min(r.width(), r.height()) * 0.022);
    const double flowerRadius = std::min(r.width(), r.height()) * 0.08;
    switch (habit) {
    case Habit::Upright:
    case Habit::SquareStem: {
        const bool square = habit == Habit::SquareStem;
        const int stems = 2 + v.below(2);
        for (int i = 0; i < stems; ++i) {
            // Stems fan out from one shared base, centred whatever their number: three give
            // offsets of -0.28, 0 and 0.28 of the width, two give -0.14 and 0.14. Odd-numbered
            // stems end lower, at 0.17 of height and not 0.05, so neighbouring tops stand at
            // different levels.
            const QPointF top(base.x() + (i - (stems - 1) / 2.0) * r.width() * 0.28,
                              r.top() + height * (0.05 + 0.12 * (i % 2)));
            const QPainterPath stem = rising(base, top, r.width() * v.between(-0.06, 0.06));
            leafyStem(p, stem, style, stemWidth * (square ? 1.3 : 1.0), std::min(r.width() * 0.3, height * 0.22), 4,
                      square, r, v);
            if (square) {
                // Four angles show as a line along the stem.
                p.setPen(roundPen(withAlpha(look.colour.lighter(150), 200), line * 0.5));
                // QPainter fills even an open path with the current brush, so without this the
                // area between the curved stem and its chord could be painted.
                p.setBrush(Qt::NoBrush);
                p.drawPath(stem);
            }
            flowersAt(p, top, flowerRadius, look, square, v);
        }
        break;
    }
    case Habit::Vine: {
        QPainterPath stem(QPointF(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.1));
        const int loops = 3;
        for (int i = 0; i < loops; ++i) {
            // Each loop ends higher than the last, at about 0.37, 0.63 and 0.90 of the height
            // above the lower edge, while the end swings to 80%, 20% and 80% of the width.
            const double y = r.bottom() - r.height() * (0.1 + 0.8 * (i + 1) / loops);
            stem.cubicTo(QPointF(r.right(), y + r.height() * 0.25), QPointF(r.left(), y + r.height() * 0.1),
                         QPointF(r.center().x() + (i % 2 ? -1 : 1) * r.width() * 0.3, y));
        }
        // Vines get heart-shaped leaves whatever shape the description set; a cut chosen above
        // stays in the style.
        style.shape = LeafShape::Cordate;
        leafyStem(p, stem, style, stemWidth * 0.8, std::min(r.width(), r.height()) * 0.22, 7, false, r, v);
        flowersAt(p, stem.pointAtPercent(1.0), flowerRadius, look, false, v);
        break;
    }
    case Habit::Creeping: {
        QPainterPath runner(QPointF(r.left() + r.width() * 0.05, r.bottom() - r.height() * 0.2));
        runner.cubicTo(QPointF(r.left() + r.width() * 0.4, r.bottom() - r.height() * 0.1),
                       QPointF(r.left() + r.width() * 0.6, r.bottom() - r.height() * 0.3),
                       QPointF(r.right() - r.width() * 0.05, r.bottom() - r.height() * 0.18));
        drawStem(p, runner, stemWidth, look.colour.darker(118), line);
        // Nodes sit at 0.2, 0.4, 0.6 and 0.8 of the runner, clear of both ends. Each gets its
        // rootlet first and then one leaf within 35 degrees of upright, -90 being straight up.
        for (int i = 1; i < 5; ++i) {
            const QPointF node = runner.pointAtPercent(i / 5.0);
            p.setPen(inkPen(line * 0.5, 160));
            p.drawLine(node, node + QPointF(v.between(-3, 3), r.height() * 0.12));
            const double length = std::min(r.width() * 0.2, r.height() * 0.4);
            drawFittedLeaf(p, node, -90 + v.between(-35, 35), -90, length, 0.6, style, r);
        }
        flowersAt(p, runner.pointAtPercent(0.5) - QPointF(0, r.height() * 0.4), flowerRadius, look, false, v);
        break;
    }
    case Habit::Leafless: {
        const int stems = 5 + v.below(3);
        for (int i = 0; i < stems; ++i) {
            const QPointF top(base.x() + (i - (stems - 1) / 2.0) * r.width() * 0.14,
                              r.top() + height * v.between(0.02, 0.2));
            const QPainterPath stem = rising(base, top, r.width() * v.between(-0.04, 0.04));
            drawStem(p, stem, stemWidth, look.colour, line);
            // Joint marks use the second colour if there is one, else a much darker shade of the
            // stem, so they show either way.
            p.setPen(roundPen(look.hasSecond() ? look.second : look.colour.darker(170), line * 1.2));
            // Five joints divide the stem into six equal parts. Each mark is two stem widths long
            // and so stands out a little on both sides.
            for (int k = 1; k < 6; ++k) {
                const QPointF at = stem.pointAtPercent(k / 6.0);
                p.drawLine(at - QPointF(stemWidth, 0), at + QPointF(stemWidth, 0));
            }
        }
        break;
    }
    case Habit::Floating: {
        const int fronds = 7;
        for (int i = 0; i < fronds; ++i) {
            // Turning 137.5 degrees each time while the distance grows with the square root of i
            // spreads the fronds evenly without rows. The distance runs from about 0.09 to 0.33 of
            // the width; x and y come from separate radii, which makes the group an oval fitted to
            // the rectangle.
            const QPointF at = r.center() + QPointF(polar(std::sqrt(i + 0.5) * r.width() * 0.13, i * 137.5).x(),
                                                    polar(std::sqrt(i + 0.5) * r.height() * 0.1, i * 137.5).y());
            const double size = std::min(r.width(), r.height()) * 0.12;
            p.setPen(inkPen(line * 0.5, 150));
            // The rootlet is drawn before its frond, which hides the upper part: it hangs 1.4
            // sizes from the centre and the frond reaches down 0.8.
            p.drawLine(at, at + QPointF(v.between(-2, 2), size * 1.4));
            p.setBrush(look.colour);
            p.setPen(inkPen(line * 0.8));
            p.drawEllipse(at, size, size * 0.8);
            if (look.hasSecond()) {
                p.setBrush(look.second);
                p.drawEllipse(at + QPointF(size * 0.3, size * 0.2), size * 0.3, size * 0.25);
            }
        }
        break;
    }
    case Habit::Grass: {
        style.shape = LeafShape::Linear;
        const int blades = 9;
        for (int i = 0; i < blades; ++i) {
            // Nine blades lean from -36 to 36 degrees in steps of 9, plus up to 5 at random, so
            // none strays more than 41 degrees from upright.
            const double lean = (i - (blades - 1) / 2.0) * 9 + v.between(-5, 5);
            drawFittedLeaf(p, base, -90 + lean, -90 + lean, height * v.between(0.7, 1.0), 0.07, style, r);
        }
        // Grass draws its spike directly and does not go through flowersAt, so a bloom form in the
        // description has no effect here.
        if (look.description.flower) {
            const QPointF top(base.x() + r.width() * 0.05, r.top() + height * 0.1);
            drawStem(p, rising(base, top, 2), stemWidth * 0.7, look.colour.darker(118), line);
            drawSpike(p, top, height * 0.25, flowerRadius, look.flower, line, v);
        }
        break;
    }
    case Habit::Rosette: {
        // Dissected leaves spread wider and fewer, or their lobes would merge into one dark mass.
        const bool dissected = style.cut == LeafStyle::Cut::Dissected;
        const int leaves = dissected ? 6 : 9;
        // Six leaves at 30 degrees span 75 degrees either side of upright, nine at 22 span 88.
        // Change the count and the step together, or the rosette closes up or droops below the
        // ground.
        const double step = dissected ? 30 : 22;
        for (int i = 0; i < leaves; ++i) {
            const double heading = -90 + (i - (leaves - 1) / 2.0) * step + v.between(-6, 6);
            drawFittedLeaf(p, base, heading, heading, std::min(r.width() * 0.5, height * 0.6), 0.3, style, r);
        }
        if (look.description.flower) {
            const QPointF top(base.x(), r.top() + height * 0.08);
            drawStem(p, rising(base, top, 3), stemWidth * 0.8, look.colour.darker(118), line);
            flowersAt(p, top, flowerRadius, look, false, v);
        }
        break;
    }
    case Habit::Fern: {
        const int fronds = 3;
        for (int i = 0; i < fronds; ++i) {
            const QPointF top(base.x() + (i - 1) * r.width() * 0.3, r.top() + height * 0.05);
            // The sway is negative, zero and positive in turn, so the outer fronds mirror each
            // other and the middle one is straight.
            const QPainterPath rachis = rising(base, top, r.width() * 0.05 * (i - 1));
            drawStem(p, rachis, stemWidth * 0.8, look.colour.darker(130), line);
            const int pinnae = 10;
            for (int k = 1; k < pinnae; ++k) {
                // Nine pairs run from t = 0.28 to t = 0.90. The factor 1.05 - t shrinks the pinnae
                // from about 0.77 to 0.15 of full length, and the extra 0.05 would keep it above
                // zero even at the very tip.
                const double t = 0.2 + 0.78 * k / pinnae;
                const double length = std::min(r.width() * 0.2, height * 0.14) * (1.05 - t);
                for (const double s : {-1.0, 1.0}) {
                    drawLeaf(p, rachis.pointAtPercent(t), headingAt(rachis, t) + s * 70, length, length * 0.28, style);
                }
            }
        }
        break;
    }
    case Habit::Moss: {
        // Curled branchlets of tiny scale leaves, clenched like a fist when dry.
        const int tufts = 7;
        for (int i = 0; i < tufts; ++i) {
            // Seven branches span 78 degrees either side of upright. Each control point is turned
            // 30 degrees back from the tip's heading, so all curl the same way.
            const double heading = -90 + (i - (tufts - 1) / 2.0) * 26;
            QPainterPath branch(base);
            const QPointF tip = base + polar(height * 0.55, heading);
            branch.quadTo(base + polar(height * 0.45, heading - 30), tip);
            const QPainterPath shape = taper(
                branch, [r](double t) { return std::min(r.width(), r.height()) * 0.07 * (1.0 - 0.6 * t); }, 12);
            p.setBrush(acrossGradient(shape.boundingRect(), look.colour));
            p.setPen(inkPen(line * 0.7));
            p.drawPath(shape);
            p.setPen(roundPen(withAlpha(look.colour.darker(140), 170), line * 0.5));
            drawBands(
                p, branch, [r](double) { return std::min(r.width(), r.height()) * 0.03; }, 8);
        }
        break;
    }
    }
    // The cut base and a few roots, as the herb is pulled up whole.
    p.setPen(inkPen(line * 0.6, 170));
    p.setBrush(Qt::NoBrush);
    // Floating fronds and creeping runners have drawn their own rootlets, so they are left out.
    // The sideways spread is in fixed units, from -10 to 10 before the random shift, while the
    // depth follows the height.
    for (int i = 0; i < 5 && habit != Habit::Floating && habit != Habit::Creeping; ++i) {
        QPainterPath root(base);
        root.quadTo(base + QPointF((i - 2) * 3.0, r.height() * 0.02),
                    base + QPointF((i - 2) * 5.0 + v.between(-2, 2), r.height() * 0.05));
        p.drawPath(root);
    }
}

// Fronds rise from one holdfast near the lower edge, each a spine widened into a body. A single
// random choice makes the whole plant either broad ribbons or thin stalks with bladdered
// branchlets, so the two kinds do not mix in one figure.
void drawAlgaFigure(QPainter &p, const QRectF &r, const QColor &colour, Variation &v)
{
    const double line = lineFor(r);
    const QPointF holdfast(r.center().x(), r.bottom() - 3);
    const int fronds = 3 + v.below(3);
    const bool ribbons = v.chance(0.4);
    for (int i = 0; i < fronds; ++i) {
        // Maps the index to evenly spaced places between -0.42 and 0.42 of the width: four fronds
        // get factors of -0.75, -0.25, 0.25 and 0.75. The random shift is added afterwards.
        const double spreadX = r.width() * 0.42 * ((i + 0.5) / fronds * 2 - 1);
        const QPointF tip(holdfast.x() + spreadX + v.between(-4, 4), r.top() + r.height() * v.between(0.04, 0.2));
        QPainterPath spine(holdfast);
        const double sway = r.width() * 0.12;
        spine.cubicTo(holdfast + QPointF(spreadX * 0.3 + v.between(-sway, sway), -r.height() * 0.35),
                      tip + QPointF(v.between(-sway, sway), r.height() * 0.3), tip);
        const double width = ribbons ? std::max(3.0, r.width() * 0.1) : std::max(1.2, r.width() * 0.025);
        // The body has half its width at both ends and the full width halfway along, since the
        // sine is zero at t = 0 and t = 1 and one in the middle.
        const QPainterPath frond = taper(
            spine, [width](double t) { return width * (0.5 + 0.5 * std::sin(t * pi)); }, 36);
        // darker(100) leaves a colour unchanged, so the first frond keeps the given colour and
        // each later one is a step deeper, which tells overlapping fronds apart.
        p.setBrush(acrossGradient(frond.boundingRect(), colour.darker(100 + 8 * i)));
        p.setPen(inkPen(line * 0.8));
        p.drawPath(frond);
        if (ribbons) {
            p.setPen(roundPen(withAlpha(colour.lighter(140), 150), line * 0.6));
            p.drawPath(spine);
            continue;
        }
        // Side branchlets with small round bladders, as on gulfweed.
        for (int k = 1; k < 7; ++k) {
            const double t = k / 7.0;
            const QPointF from = spine.pointAtPercent(t);
            // Branchlets leave the spine at 50 degrees to alternate sides, measured from its local
            // heading so that they follow its bends.
            const QPointF to = from + polar(r.width() * 0.1, headingAt(spine, t) + (k % 2 ? 50 : -50));
            p.setPen(roundPen(colour, line));
            p.drawLine(from, to);
            p.setBrush(colour.lighter(125));
            p.setPen(inkPen(line * 0.5));
            // Drawn after its branchlet, the bladder covers the line's end. Its radius depends on
            // the line weight and not directly on the frond's width.
            p.drawEllipse(to, 1.6 + line, 1.6 + line);
        }
    }
    // The holdfast comes last to cover the point where all the fronds meet. Its centre is 3 units
    // above the lower edge and its half-height 2.5, so the disc itself stays just inside.
    p.setBrush(colour.darker(140));
    p.setPen(inkPen(line));
    p.drawEllipse(holdfast, r.width() * 0.06 + 1, 2.5);
}

} // namespace qorvanel::tools::plates
