// Dried flowers in their own forms. Colours: the description's main colour is the part a buyer looks
// at first (petals, crest, bracts, silk), its second the calyx, sepals or stem.
#include "Blossoms.h"

#include "Foliage.h"

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

void shadedPath(QPainter &p, const QPainterPath &path, const QColor &colour, double line, bool across = false)
{
    p.setBrush(acrossGradient(path.boundingRect(), colour, across));
    p.setPen(inkPen(line * 0.8));
    p.drawPath(path);
}

// Fine hairs standing off an outline, as on a downy calyx or bud.
void hairsAlong(QPainter &p, const QPainterPath &outline, const QColor &colour, double length, double line,
                Variation &v)
{
    const QPointF centre = outline.boundingRect().center();
    const int count = static_cast<int>(outline.length() / 1.8);
    p.setPen(roundPen(withAlpha(colour.lighter(135), 210), std::max(0.3, line * 0.4)));
    for (int i = 0; i < count; ++i) {
        const QPointF at = outline.pointAtPercent((i + 0.5) / count);
        const QPointF out = at - centre;
        const double norm = std::max(0.1, std::hypot(out.x(), out.y()));
        p.drawLine(at, at + out / norm * length * v.between(0.6, 1.2));
    }
}

// A narrow pointed sepal from `base` to `tip`, bowed to one side.
QPainterPath sepal(const QPointF &base, const QPointF &tip, double width)
{
    const QPointF along = tip - base;
    const QPointF across = QPointF(-along.y(), along.x()) / std::max(0.1, std::hypot(along.x(), along.y()));
    QPainterPath path(base + across * width);
    path.quadTo(base + along * 0.55 + across * width * 1.1, tip);
    path.quadTo(base + along * 0.5 - across * width * 0.6, base - across * width);
    path.closeSubpath();
    return path;
}

// A bell-shaped calyx from x0 (its base) to x1 (its mouth), with `teeth` points at the mouth.
QPainterPath bellCalyx(double x0, double x1, double baseHalf, double mouthHalf, int teeth)
{
    QPainterPath path(QPointF(x0, -baseHalf));
    path.cubicTo(QPointF(x0 + (x1 - x0) * 0.5, -baseHalf), QPointF(x1 - (x1 - x0) * 0.2, -mouthHalf),
                 QPointF(x1, -mouthHalf));
    for (int i = 0; i < teeth; ++i) {
        const double y0 = -mouthHalf + 2 * mouthHalf * i / teeth;
        const double y1 = -mouthHalf + 2 * mouthHalf * (i + 1) / teeth;
        path.lineTo(QPointF(x1 + (x1 - x0) * 0.18, (y0 + y1) / 2));
        path.lineTo(QPointF(x1, y1));
    }
    path.cubicTo(QPointF(x1 - (x1 - x0) * 0.2, mouthHalf), QPointF(x0 + (x1 - x0) * 0.5, baseHalf),
                 QPointF(x0, baseHalf));
    path.closeSubpath();
    return path;
}

} // namespace

void drawRoseBud(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    const QColor &green = look.second;
    p.setPen(roundPen(green.darker(130), std::max(0.8, s * 0.05)));
    p.drawLine(QPointF(-s * 0.5, v.between(-1, 1)), QPointF(-s * 0.32, 0));
    // The receptacle, a half globe grown into the calyx.
    QPainterPath cup;
    cup.addEllipse(QPointF(-s * 0.24, 0), s * 0.13, s * 0.17);
    shadedPath(p, cup, green, line);
    // The crumpled petals wrapped into a ball, overlapping like roof tiles.
    const QPointF ball(s * 0.08, 0);
    const double rx = s * 0.3;
    const double ry = s * 0.29;
    QPainterPath petals;
    petals.addEllipse(ball, rx, ry);
    shadedPath(p, petals, look.colour, line);
    p.setBrush(Qt::NoBrush);
    const int arcs = look.has(Mark::Crumpled) ? 7 : 5;
    for (int i = 0; i < arcs; ++i) {
        const double k = 0.35 + 0.6 * (i % 3) / 2.0 + v.between(-0.05, 0.05);
        const double start = v.between(0, 360);
        p.setPen(roundPen(withAlpha(look.colour.darker(150), 190), line * 0.6));
        p.drawArc(QRectF(ball.x() - rx * k, ball.y() - ry * k, 2 * rx * k, 2 * ry * k), static_cast<int>(start * 16),
                  static_cast<int>(v.between(80, 150) * 16));
    }
    // Lanceolate sepals (three of the five in sight) clasp the ball from the receptacle, their tips drawn out.
    for (const double side : {-1.0, 1.0, -0.35}) {
        const QPointF base(-s * 0.24, side * s * 0.08);
        const QPointF tip(s * v.between(0.18, 0.34), side * s * v.between(0.26, 0.34));
        const QPainterPath leaf = sepal(base, tip, s * 0.045);
        shadedPath(p, leaf, green, line * 0.8);
        if (look.has(Mark::Hairs)) {
            hairsAlong(p, leaf, green, s * 0.03, line, v);
        }
    }
}

void drawPeaFlower(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    const QColor &calyx = look.second;
    if (v.chance(0.4)) {
        // The unopened bud (槐米): an egg whose lower part is the ribbed calyx, the closed petals above.
        QPainterPath egg;
        egg.addEllipse(QPointF(s * 0.06, 0), s * 0.3, s * 0.2);
        shadedPath(p, egg, look.colour.lighter(112), line);
        const QPainterPath cup = bellCalyx(-s * 0.36, -s * 0.02, s * 0.07, s * 0.19, 5);
        shadedPath(p, cup, calyx, line);
        p.setPen(roundPen(withAlpha(calyx.darker(150), 200), line * 0.5));
        for (const double y : {-0.09, 0.0, 0.09}) {
            p.drawLine(QPointF(-s * 0.32, y * s * 0.5), QPointF(-s * 0.06, y * s * 1.6));
        }
        return;
    }
    // The open flower: a bell calyx with five shallow teeth, the banner turned back above, two wings
    // and the curved keel below, crumpled as they dry.
    const QPainterPath cup = bellCalyx(-s * 0.48, -s * 0.2, s * 0.06, s * 0.14, 5);
    // The banner stands up and back from the others, a round flag notched at its top.
    QPainterPath banner(QPointF(-s * 0.2, -s * 0.04));
    banner.cubicTo(QPointF(-s * 0.42, -s * 0.3), QPointF(-s * 0.3, -s * 0.62), QPointF(-s * 0.02, -s * 0.5));
    banner.cubicTo(QPointF(s * 0.26, -s * 0.58), QPointF(s * 0.3, -s * 0.22), QPointF(-s * 0.08, -s * 0.02));
    banner.closeSubpath();
    QPainterPath wing(QPointF(-s * 0.2, 0));
    wing.cubicTo(QPointF(0, -s * 0.12), QPointF(s * 0.34, -s * 0.08), QPointF(s * 0.42, s * 0.04));
    wing.cubicTo(QPointF(s * 0.3, s * 0.1), QPointF(0, s * 0.08), QPointF(-s * 0.2, 0));
    QPainterPath keel(QPointF(-s * 0.2, s * 0.04));
    keel.cubicTo(QPointF(0, s * 0.3), QPointF(s * 0.3, s * 0.28), QPointF(s * 0.36, s * 0.1));
    keel.cubicTo(QPointF(s * 0.2, s * 0.12), QPointF(0, s * 0.1), QPointF(-s * 0.2, s * 0.04));
    shadedPath(p, banner, look.colour, line, true);
    shadedPath(p, keel, look.colour.darker(106), line);
    shadedPath(p, wing, look.colour.lighter(108), line);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 180), line * 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(-s * 0.16, -s * 0.08), QPointF(-s * 0.04, -s * 0.44));
    shadedPath(p, cup, calyx, line);
}

void drawTrumpet(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    const double mouth = s * v.between(0.24, 0.3);
    const double wave = look.has(Mark::Crumpled) ? s * 0.03 : 0.0;
    // The corolla: a narrow tube from the calyx, flaring to a wide mouth.
    const double rim = s * 0.4;
    QPainterPath corolla(QPointF(-s * 0.3, -s * 0.05));
    corolla.cubicTo(QPointF(0, -s * 0.06 - wave), QPointF(s * 0.2, -mouth * 0.5), QPointF(rim, -mouth));
    corolla.lineTo(QPointF(rim, mouth));
    corolla.cubicTo(QPointF(s * 0.2, mouth * 0.5), QPointF(0, s * 0.06 + wave), QPointF(-s * 0.3, s * 0.05));
    corolla.closeSubpath();
    shadedPath(p, corolla, look.colour, line);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(withAlpha(look.colour.darker(140), 130), line * 0.45));
    for (const double k : {-0.5, 0.5}) {
        QPainterPath vein(QPointF(-s * 0.1, k * s * 0.03));
        vein.quadTo(QPointF(s * 0.2, k * mouth * 0.45 + v.between(-1, 1)), QPointF(rim, k * mouth * 1.2));
        p.drawPath(vein);
    }
    // The mouth seen a little from the side: five broad lobes round a paler throat.
    QPainterPath lobes;
    const double rx = mouth * 0.38;
    for (int i = 0; i <= 5 * 8; ++i) {
        const double a = 2 * pi * i / 40.0;
        const double scallop = 1.0 + 0.12 * std::abs(std::sin(a * 2.5));
        const QPointF at(rim + std::cos(a) * rx * scallop, std::sin(a) * mouth * scallop);
        if (i == 0) {
            lobes.moveTo(at);
        } else {
            lobes.lineTo(at);
        }
    }
    lobes.closeSubpath();
    p.setBrush(look.colour.lighter(112));
    p.setPen(inkPen(line * 0.8));
    p.drawPath(lobes);
    p.setBrush(look.colour.darker(125));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(rim - rx * 0.1, 0), rx * 0.35, mouth * 0.35);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 170), line * 0.45));
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * pi * (i + 0.5) / 5.0 + pi / 2;
        p.drawLine(QPointF(rim + std::cos(a) * rx * 0.4, std::sin(a) * mouth * 0.4),
                   QPointF(rim + std::cos(a) * rx * 0.95, std::sin(a) * mouth * 0.95));
    }
    // The calyx: a tube with five teeth, ribbed when its ridges are the mark.
    const QPainterPath calyx = bellCalyx(-s * 0.5, -s * 0.12, s * 0.07, s * 0.1, 5);
    shadedPath(p, calyx, look.second, line);
    if (look.has(Mark::Ridges)) {
        p.setPen(roundPen(withAlpha(look.second.darker(160), 220), line * 0.6));
        for (const double y : {-0.06, 0.0, 0.06}) {
            p.drawLine(QPointF(-s * 0.48, y * s * 0.9), QPointF(-s * 0.1, y * s * 1.6));
        }
    }
}

void drawPompom(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    if (v.chance(0.3)) {
        // Some heads are sold as unopened buds (合欢米), small clubs.
        drawClubBud(p, s * 0.7, look, line, v);
        return;
    }
    const QPointF heart(-s * 0.18, 0);
    p.setPen(roundPen(look.second.darker(120), std::max(0.8, s * 0.035)));
    p.drawLine(QPointF(-s * 0.5, v.between(-1, 1)), heart);
    // Many long stamens spread from the short florets like a shaving brush, crumpled into a loose ball.
    const int threads = 34;
    p.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        Variation again = v;
        for (int i = 0; i < threads; ++i) {
            const double heading = -80 + 160.0 * (i + again.between(0.1, 0.9)) / threads;
            const double length = s * again.between(0.42, 0.64);
            const QPointF end = heart + polar(length, heading);
            QPainterPath thread(heart);
            thread.quadTo(heart + polar(length * 0.55, heading + again.between(-25, 25)), end);
            p.setPen(pass == 0 ? roundPen(withAlpha(Ink, 150), line * 0.9 + 0.5)
                               : roundPen(look.colour.lighter(108), line * 0.9));
            p.drawPath(thread);
            if (pass == 1) {
                p.setPen(Qt::NoPen);
                p.setBrush(look.colour.darker(125));
                p.drawEllipse(end, s * 0.012 + 0.3, s * 0.012 + 0.3);
                p.setBrush(Qt::NoBrush);
            }
        }
        if (pass == 1) {
            v = again;
        }
    }
    // The tubular florets at the centre, calyx and corolla both tubes.
    for (int i = 0; i < 4; ++i) {
        const double heading = -45 + 30 * i;
        QPainterPath tube;
        tube.addEllipse(heart + polar(s * 0.06, heading), s * 0.06, s * 0.025);
        shadedPath(p, tube, look.second, line * 0.7);
    }
}

void drawClubBud(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    const double bow = s * v.between(-0.08, 0.08);
    QPainterPath spine(QPointF(-s * 0.5, 0));
    spine.quadTo(QPointF(0, bow), QPointF(s * 0.5, bow * 0.4));
    // Slender below and swollen towards the rounded top, about six times as long as it is thick; a bud
    // wrapped in scale bracts is as much again as thick.
    const bool scaly = look.has(Mark::Bracts);
    const double girth = scaly ? 2.0 : 1.0;
    const QPainterPath body = taper(
        spine,
        [s, girth](double t) {
            const double swell = s * girth * (0.05 + 0.15 * std::pow(t, 1.8));
            return t > 0.9 ? swell * std::sqrt(std::max(0.05, 1 - std::pow((t - 0.9) / 0.1, 2))) : swell;
        },
        24);
    shadedPath(p, body, look.colour, line, false);
    if (scaly) {
        // Fish-scale bracts overlapping up the bud, what lines them showing at their edges.
        p.save();
        p.setClipPath(body);
        p.setBrush(Qt::NoBrush);
        for (int row = 1; row < 7; ++row) {
            const double t = row / 7.0;
            const QPointF at = spine.pointAtPercent(t);
            const double half = s * girth * (0.05 + 0.15 * std::pow(t, 1.8)) / 2;
            for (const double offset : {-0.5, 0.5}) {
                const QPointF centre = at + QPointF(0, offset * half * (row % 2 ? 1.0 : 0.6));
                const QRectF scale(centre.x() - half * 0.9, centre.y() - half * 0.8, half * 1.6, half * 1.6);
                p.setPen(roundPen(withAlpha(look.second, 200), line * 0.8));
                p.drawArc(scale, -70 * 16, 140 * 16);
                p.setPen(roundPen(withAlpha(look.colour.darker(150), 200), line * 0.45));
                p.drawArc(scale.translated(-line * 0.6, 0), -70 * 16, 140 * 16);
            }
        }
        p.restore();
    }
    if (look.has(Mark::Hairs)) {
        hairsAlong(p, body, scaly ? look.second : look.colour, s * 0.025, line, v);
    }
    // The small calyx at the foot, its teeth pointing up the bud.
    const QPointF foot = spine.pointAtPercent(0.06);
    QPainterPath calyx;
    calyx.moveTo(foot + QPointF(-s * 0.03, -s * 0.035));
    for (int i = 0; i < 3; ++i) {
        calyx.lineTo(foot + QPointF(s * 0.07, -s * 0.035 + s * 0.035 * i));
        calyx.lineTo(foot + QPointF(s * 0.03, -s * 0.018 + s * 0.035 * i));
    }
    calyx.lineTo(foot + QPointF(-s * 0.03, s * 0.035));
    calyx.closeSubpath();
    shadedPath(p, calyx, look.second, line * 0.7);
}

void drawClove(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    // The calyx tube: a stout, slightly flattened nail shank, narrowing to its foot.
    QPainterPath shank(QPointF(-s * 0.5, -s * 0.045));
    shank.lineTo(QPointF(s * 0.14, -s * 0.085));
    shank.lineTo(QPointF(s * 0.14, s * 0.085));
    shank.lineTo(QPointF(-s * 0.5, s * 0.045));
    shank.quadTo(QPointF(-s * 0.53, 0), QPointF(-s * 0.5, -s * 0.045));
    shadedPath(p, shank, look.colour, line);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 160), line * 0.5));
    p.drawLine(QPointF(-s * 0.42, v.between(-0.5, 0.5)), QPointF(s * 0.1, 0));
    // Four triangular sepals spread crosswise round the head.
    for (const double side : {-1.0, 1.0}) {
        QPainterPath tooth(QPointF(s * 0.12, side * s * 0.06));
        tooth.lineTo(QPointF(s * 0.3, side * s * 0.2));
        tooth.lineTo(QPointF(s * 0.22, side * s * 0.03));
        tooth.closeSubpath();
        shadedPath(p, tooth, look.colour.darker(108), line * 0.8);
    }
    // The unopened petals: a ball clasped by the sepals, the nail's head.
    QPainterPath head;
    head.addEllipse(QPointF(s * 0.28, 0), s * 0.13, s * 0.13);
    shadedPath(p, head, look.second, line);
    p.setPen(roundPen(withAlpha(look.second.darker(150), 200), line * 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.18, -s * 0.1, s * 0.2, s * 0.2), 60 * 16, 160 * 16);
    for (const double side : {-1.0, 1.0}) {
        QPainterPath front(QPointF(s * 0.14, side * s * 0.02));
        front.lineTo(QPointF(s * 0.2, side * s * 0.12));
        front.lineTo(QPointF(s * 0.22, 0));
        front.closeSubpath();
        shadedPath(p, front, look.colour, line * 0.7);
    }
}

void drawCrest(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    // Flat and fleshy, the wide top edge folded in waves, narrowing down to a flattened stalk.
    const int folds = 5 + v.below(3);
    const double top = -s * 0.42;
    const double halfWidth = s * 0.48;
    QPainterPath crest(QPointF(-s * 0.06, s * 0.3));
    crest.cubicTo(QPointF(-s * 0.2, s * 0.1), QPointF(-halfWidth, s * 0.05), QPointF(-halfWidth, top + s * 0.12));
    for (int i = 0; i < folds; ++i) {
        const double x0 = -halfWidth + 2 * halfWidth * i / folds;
        const double x1 = -halfWidth + 2 * halfWidth * (i + 1) / folds;
        const double lift = top - s * 0.08 * std::sin(pi * (i + 0.5) / folds) + v.between(-1, 1) * s * 0.02;
        crest.quadTo(QPointF((x0 + x1) / 2, lift - s * 0.12), QPointF(x1, lift + s * 0.05));
    }
    crest.cubicTo(QPointF(halfWidth, s * 0.05), QPointF(s * 0.2, s * 0.1), QPointF(s * 0.06, s * 0.3));
    crest.closeSubpath();
    QPainterPath stalk(QPointF(-s * 0.06, s * 0.28));
    stalk.lineTo(QPointF(-s * 0.04, s * 0.5));
    stalk.lineTo(QPointF(s * 0.05, s * 0.5));
    stalk.lineTo(QPointF(s * 0.06, s * 0.28));
    stalk.closeSubpath();
    shadedPath(p, stalk, look.second.darker(110), line);
    shadedPath(p, crest, look.colour, line, true);
    p.save();
    p.setClipPath(crest);
    p.setBrush(Qt::NoBrush);
    // The folds run parallel to the top edge; below them the small florets crowd the lower half.
    for (int k = 1; k <= 3; ++k) {
        p.setPen(roundPen(withAlpha(look.colour.darker(150), 200), line * 0.6));
        p.drawPath(crest.translated(0, s * 0.07 * k).toReversed());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(look.second, 220));
    for (int i = 0; i < 40; ++i) {
        const QPointF at(v.between(-halfWidth, halfWidth) * 0.6, v.between(-s * 0.05, s * 0.25));
        p.drawEllipse(at, s * 0.018 + 0.3, s * 0.014 + 0.3);
    }
    p.restore();
    // The fine linear scales fringe the top edge.
    p.setPen(roundPen(withAlpha(look.colour.darker(130), 220), std::max(0.3, line * 0.45)));
    for (int i = 0; i < folds * 6; ++i) {
        const QPointF at = crest.pointAtPercent(0.3 + 0.4 * (i + 0.5) / (folds * 6));
        p.drawLine(at, at + QPointF(v.between(-1, 1), -s * 0.025));
    }
}

void drawLotusPod(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    // An inverted cone seen from a little above: the flat top with its round holes, the body tapering
    // down to the stalk's stump.
    const QPointF face(0, -s * 0.26);
    const double rx = s * 0.46;
    const double ry = s * 0.16;
    QPainterPath cone(face + QPointF(-rx, 0));
    cone.cubicTo(QPointF(-rx * 0.8, s * 0.05), QPointF(-s * 0.1, s * 0.3), QPointF(-s * 0.06, s * 0.38));
    cone.lineTo(QPointF(s * 0.06, s * 0.38));
    cone.cubicTo(QPointF(s * 0.1, s * 0.3), QPointF(rx * 0.8, s * 0.05), face + QPointF(rx, 0));
    cone.closeSubpath();
    shadedPath(p, cone, look.colour, line, true);
    p.save();
    p.setClipPath(cone);
    p.setPen(roundPen(withAlpha(look.colour.darker(150), 170), line * 0.5));
    for (int i = -4; i <= 4; ++i) {
        p.drawLine(QPointF(i * rx * 0.2, -s * 0.2), QPointF(i * s * 0.012, s * 0.38));
    }
    p.restore();
    p.setPen(roundPen(look.second.darker(120), std::max(1.0, s * 0.05)));
    p.drawLine(QPointF(0, s * 0.38), QPointF(v.between(-1, 1), s * 0.5));
    QPainterPath top;
    top.addEllipse(face, rx, ry);
    p.setBrush(look.colour.lighter(112));
    p.setPen(inkPen(line * 0.8));
    p.drawPath(top);
    // The seed holes: one in the middle and rings round it, foreshortened with the face.
    const double hole = s * 0.045;
    const auto drawHole = [&](double u, double w) {
        const QPointF at = face + QPointF(u * rx * 0.82, w * ry * 0.72);
        p.setBrush(look.second.darker(170));
        p.setPen(inkPen(line * 0.5, 200));
        p.drawEllipse(at, hole, hole * ry / rx * 2.2);
        p.setPen(roundPen(withAlpha(look.colour.lighter(140), 200), line * 0.4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at.x() - hole, at.y() - hole * 0.8, hole * 2, hole * 1.8), 200 * 16, 140 * 16);
    };
    drawHole(0, 0);
    for (const auto &[radius, holes] : {std::pair{0.45, 6}, std::pair{0.85, 11}}) {
        const double turn = v.between(0, 30);
        for (int i = 0; i < holes; ++i) {
            const QPointF at = polar(radius, turn + 360.0 * i / holes);
            drawHole(at.x(), at.y());
        }
    }
    if (look.has(Mark::Wrinkles)) {
        p.setPen(roundPen(withAlpha(look.colour.darker(160), 170), line * 0.5));
        p.drawArc(QRectF(-rx * 0.7, -s * 0.18, rx * 1.4, s * 0.3), 200 * 16, 140 * 16);
    }
}

void drawWoollyHead(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    const QColor &stemColour = look.second;
    // The ridged stem and a few crumpled, hairy, toothed leaves below the head.
    QPainterPath stem(QPointF(v.between(-1, 1), s * 0.5));
    stem.quadTo(QPointF(s * 0.03, s * 0.2), QPointF(0, -s * 0.05));
    drawStem(p, stem, std::max(1.2, s * 0.05), stemColour, line);
    LeafStyle style;
    style.colour = stemColour;
    style.toothed = true;
    style.line = line;
    for (int i = 0; i < 4; ++i) {
        const double t = 0.15 + 0.2 * i;
        const double side = i % 2 ? 1.0 : -1.0;
        drawLeaf(p, stem.pointAtPercent(t), -90 + side * v.between(45, 65), s * (0.36 - 0.05 * i), s * 0.11, style);
    }
    // The heads crowd into a ball wrapped in pale, membranous, half-clear bracts.
    const QPointF ball(0, -s * 0.22);
    const double radius = s * 0.26;
    QPainterPath wool;
    wool.addEllipse(ball, radius * 0.8, radius * 0.85);
    p.setBrush(QColor(236, 232, 222));
    p.setPen(inkPen(line * 0.6));
    p.drawPath(wool);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 250, 246, 200));
    for (int i = 0; i < 30; ++i) {
        p.drawEllipse(ball + polar(radius * 0.7 * std::sqrt(v.unit()), v.between(0, 360)), s * 0.02, s * 0.02);
    }
    // They rise from below the ball and close over it, so the whole reads as a pale globe.
    const QPointF foot = ball + QPointF(0, radius * 1.05);
    for (int k = -3; k <= 3; ++k) {
        const double reach = radius * (1.25 - 0.06 * std::abs(k));
        const QPointF tip = ball + QPointF(k * radius * 0.12, -radius * 1.12);
        QPainterPath bract(foot);
        bract.cubicTo(foot + QPointF(k * reach * 0.5 - reach * 0.35, -radius * 0.6),
                      tip + QPointF(k * reach * 0.22 - reach * 0.2, radius * 0.5), tip);
        bract.cubicTo(tip + QPointF(k * reach * 0.22 + reach * 0.2, radius * 0.5),
                      foot + QPointF(k * reach * 0.5 + reach * 0.35, -radius * 0.6), foot);
        p.setBrush(withAlpha(look.colour, 120 + 12 * (3 - std::abs(k))));
        p.setPen(inkPen(line * 0.6, 190));
        p.drawPath(bract);
    }
}

void drawSilk(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double s = size;
    // A loose, glossy tangle of long, fine styles, green where fresher and red-brown where older, a few
    // ends forked in two.
    const int threads = 26;
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < threads; ++i) {
        const double heading = v.between(-35, 35) + (v.chance(0.3) ? 180 : 0);
        const QPointF middle(v.between(-s * 0.12, s * 0.12), v.between(-s * 0.18, s * 0.18));
        const QPointF from = middle - polar(s * v.between(0.3, 0.45), heading);
        const QPointF to = middle + polar(s * v.between(0.3, 0.45), heading);
        QPainterPath thread(from);
        const double wave = s * v.between(0.06, 0.18);
        thread.cubicTo(middle - polar(s * 0.15, heading) + QPointF(0, -wave),
                       middle + polar(s * 0.15, heading) + QPointF(0, wave), to);
        const QColor tone = mix(look.colour, look.second, v.unit());
        p.setPen(roundPen(withAlpha(Ink, 120), line * 0.6 + 0.45));
        p.drawPath(thread);
        p.setPen(roundPen(tone, line * 0.6));
        p.drawPath(thread);
        if (look.has(Mark::Glossy) && i % 3 == 0) {
            p.setPen(roundPen(withAlpha(QColor(255, 252, 240), 150), line * 0.3));
            p.drawPath(thread);
        }
        if (i % 5 == 0) {
            p.setPen(roundPen(tone, line * 0.5));
            p.drawLine(to, to + QPointF(s * 0.05, -s * 0.03));
            p.drawLine(to, to + QPointF(s * 0.05, s * 0.03));
        }
    }
}

} // namespace qorvanel::tools::plates
