// Roots, rhizomes and bark, whole.
#include "PlantFigures.h"

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// Thin feeder roots off a body, tending downwards.
void drawRootlets(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width, double from,
                  double to, int count, double reach, double line, Variation &v)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double t = v.between(from, to);
        const double side = v.sign();
        // The width is the full width, so the edge lies at 0.5 and 0.45 starts the rootlet just
        // inside the body, leaving no gap at the join.
        const QPointF start = spine.pointAtPercent(t) + normalAt(spine, t) * side * width(t) * 0.45;
        const double length = reach * v.between(0.4, 1.0);
        const double drop = v.between(0.5, 1.3);
        // Adds a downward pull to the sideways normal. With a level normal, a drop of 0.5 points
        // about 27 degrees below level and 1.3 about 52. The sum is then scaled to unit length, so
        // the drop changes only the angle and not the reach.
        const QPointF direction = normalAt(spine, t) * side + QPointF(0, drop);
        const double norm = std::hypot(direction.x(), direction.y());
        const QPointF end = start + direction / norm * length;
        const QPointF bend = (start + end) / 2 + QPointF(v.between(-0.2, 0.2) * length, v.between(-0.1, 0.15) * length);
        QPainterPath rootlet(start);
        rootlet.quadTo(bend, end);
        p.setPen(inkPen(line * v.between(0.45, 0.75), 170));
        p.drawPath(rootlet);
        // The length test comes first, so a short rootlet uses no draw for its hair. The later
        // random choices therefore depend on the figure's size as well as the seed.
        if (length > 8 && v.chance(0.5)) {
            const QPointF mid = rootlet.pointAtPercent(0.55);
            QPainterPath hair(mid);
            hair.quadTo(mid + QPointF(side * length * 0.15, length * 0.12),
                        mid + QPointF(side * length * 0.3, length * 0.3));
            p.setPen(inkPen(line * 0.4, 140));
            p.drawPath(hair);
        }
    }
}

} // namespace

// Works in layers: neck, forks with their rootlets, main root, wrinkles, main rootlets, then the
// outline once more. The spine and its width function are shared by the body, forks, wrinkles and
// rootlets, so changing either moves them all together.
void drawRootFigure(QPainter &p, const QRectF &r, const Tones &tones, bool crown, double thickness, Variation &v)
{
    const double line = lineFor(r);
    const double crownY = r.top() + r.height() * (crown ? 0.12 : 0.04);
    const double cx = r.center().x() + r.width() * v.between(-0.06, 0.06);
    if (crown) {
        // The stem base with its scars, as on 人参 and 党参.
        QPainterPath head(QPointF(cx, crownY));
        head.lineTo(QPointF(cx + r.width() * 0.02, r.top() + r.height() * 0.01));
        // The neck path runs upwards from the crown, so its width falls from w to 0.7 w at the
        // top. The bands use 0.5 w, which is narrower than the neck at any point.
        const double w = std::min(r.width() * 0.1, r.height() * 0.06);
        const QPainterPath neck = taper(
            head, [w](double t) { return w * (1.0 - 0.3 * t); }, 8);
        p.setBrush(acrossGradient(neck.boundingRect(), tones.body.darker(110)));
        p.setPen(inkPen(line));
        p.drawPath(neck);
        drawBands(
            p, head, [w](double) { return w * 0.5; }, 5);
    }

    const double length = r.bottom() - r.height() * 0.03 - crownY;
    // The second limit keeps a wide, low box from giving a root fatter than 30 percent of its
    // length.
    const double w0 = std::min(r.width() * 0.22 * thickness, length * 0.3);
    const double sway = r.width() * v.between(-0.14, 0.14);
    QPainterPath spine(QPointF(cx, crownY));
    spine.cubicTo(cx + sway, crownY + length * 0.35, cx - sway * 0.6, crownY + length * 0.7, cx + sway * 0.4,
                  crownY + length);
    // Sets how early the root thins. Halfway down, an exponent of 0.9 leaves about 54 percent of
    // the width and 1.8 about 29 percent.
    const double exponent = v.between(0.9, 1.8);
    // The shoulder widens from 0.75 to full over the first 6 percent of the spine, so at t = 0.03
    // the factor is 0.875. The floor of 0.8 keeps the tip from shrinking to nothing, where the
    // power reaches zero.
    const auto mainWidth = [w0, exponent](double t) {
        const double shoulder = t < 0.06 ? 0.75 + 0.25 * t / 0.06 : 1.0;
        return std::max(0.8, w0 * shoulder * std::pow(1.0 - t, exponent));
    };
    const QColor body = tones.body;

    // Forks first, so that the main root covers their joins.
    const int forks = 1 + v.below(3);
    // Only the first side is random; the forks then alternate, so two or three of them never all
    // leave on one side.
    double side = v.sign();
    for (int i = 0; i < forks; ++i) {
        const double t = v.between(0.28, 0.62);
        const QPointF start = spine.pointAtPercent(t);
        const double reachX = side * r.width() * v.between(0.16, 0.3);
        // Holds the tip inside the box. std::clamp needs its low bound not above its high one, so
        // the box must be at least 8 wide.
        const QPointF end(std::clamp(start.x() + reachX, r.left() + 4, r.right() - 4),
                          std::min(r.bottom() - 2, start.y() + length * v.between(0.28, 0.5)));
        QPainterPath fork(start);
        // The control point is 80 percent of the way out but only 25 percent down, so a fork
        // leaves sideways and then bends downwards.
        fork.quadTo(QPointF(start.x() + reachX * 0.8, start.y() + (end.y() - start.y()) * 0.25), end);
        // Tied to the main width at the joint, so a fork is always thinner than the root it
        // leaves, except where the minimum widths take over.
        const double forkW = mainWidth(t) * v.between(0.45, 0.65);
        const auto forkWidth = [forkW](double s) { return std::max(0.7, forkW * (1.0 - 0.9 * s)); };
        const QPainterPath forkBody = taper(fork, forkWidth);
        p.setBrush(acrossGradient(forkBody.boundingRect(), body));
        p.setPen(inkPen(line * 0.9));
        p.drawPath(forkBody);
        // Starts at 0.3 along the fork, because the part nearer the joint is largely hidden by the
        // main root.
        drawRootlets(p, fork, forkWidth, 0.3, 1.0, 3 + v.below(4), length * 0.18, line, v);
        side = -side;
    }

    const QPainterPath root = taper(spine, mainWidth, 36);
    p.setBrush(acrossGradient(root.boundingRect(), body));
    p.setPen(inkPen(line));
    p.drawPath(root);

    // The clip keeps wrinkles from spilling over the edge, and the save lets it be dropped before
    // the rootlets, which lie outside the root.
    p.save();
    p.setClipPath(root);
    // About one wrinkle for every 7 units of length: a root 186 long gets 26.
    const int wrinkles = std::clamp(static_cast<int>(length / 7), 4, 30);
    for (int i = 0; i < wrinkles; ++i) {
        // Each wrinkle stays in its own slot, shifted by up to 0.8 of it, so they keep their order
        // without looking ruled. The last stays below t = 0.89, clear of the thin tip.
        const double t = 0.04 + 0.85 * (i + v.between(0, 0.8)) / wrinkles;
        const QPointF at = spine.pointAtPercent(t);
        const QPointF n = normalAt(spine, t);
        const double half = mainWidth(t) / 2;
        QPainterPath wrinkle(at + n * half * v.between(-1.0, -0.2));
        wrinkle.quadTo(at + n * half * 0.1 + QPointF(0, half * 0.25), at + n * half * v.between(0.2, 1.0));
        p.setPen(inkPen(line * 0.55, t < 0.12 ? 170 : 95));
        p.drawPath(wrinkle);
    }
    p.restore();
    drawRootlets(p, spine, mainWidth, 0.2, 0.97, 8 + v.below(10), length * 0.2, line, v);
    // Strokes the edge again, since rootlets begin inside it and wrinkles run over its inner half.
    // The brush must be empty here or the fill would hide the wrinkles.
    p.setPen(inkPen(line));
    p.setBrush(Qt::NoBrush);
    p.drawPath(root);
}

// Lays out a row of overlapping ellipses first and keeps their centres and radii in two parallel
// lists. The rootlets, body, rings, scars and cut face all read those lists by the same index.
void drawRhizomeFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.15;
    const double baseY = r.top() + r.height() * (tall ? 0.66 : 0.56);
    const int segments = 3 + v.below(3);
    // The wider margin on this side leaves room for the first knob's overhang and the cut face.
    const double left = r.left() + r.width() * 0.12;
    const double right = r.right() - r.width() * 0.05;
    const double step = (right - left) / segments;
    // The tightest of three limits wins. A 200 by 100 box with four segments has a step of 41.5,
    // so the limits are 22, 43.6 and 40, and the thickness is 22.
    const double thickness = std::min({r.height() * 0.22, step * 1.05, r.width() * 0.2});
    std::vector<QPointF> centres;
    std::vector<QSizeF> sizes;
    for (int i = 0; i < segments; ++i) {
        const double x = left + step * (i + 0.5);
        // Even knobs sit above the base line and odd ones below, which gives the body its zigzag.
        centres.emplace_back(x, baseY + thickness * 0.18 * ((i % 2) ? 1 : -1) * v.between(0.3, 1.0));
        // These are radii, not full sizes. Two neighbours add up to at least 1.24 steps across
        // while their centres are one step apart, so the knobs overlap and the union below is one
        // piece.
        sizes.emplace_back(step * v.between(0.62, 0.78), thickness * v.between(0.4, 0.55) * (i == 0 ? 1.0 : 0.95));
    }

    // Feeder roots first, so that the body covers their joins.
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int count = 2 + v.below(4);
        for (int k = 0; k < count; ++k) {
            // At 0.6 of the horizontal radius the ellipse still reaches down 0.8 of its height, so
            // a start at 0.7 is inside the knob and gets covered.
            const QPointF start =
                centres[i] + QPointF(v.between(-0.6, 0.6) * sizes[i].width(), sizes[i].height() * 0.7);
            // A share of the room left below, so a rootlet ends above the bottom of the box
            // whatever the knob's height.
            const double reach = (r.bottom() - start.y()) * v.between(0.5, 0.95);
            QPainterPath rootlet(start);
            rootlet.cubicTo(start + QPointF(v.between(-0.3, 0.3) * reach, reach * 0.3),
                            start + QPointF(v.between(-0.4, 0.4) * reach, reach * 0.7),
                            start + QPointF(v.between(-0.35, 0.35) * reach, reach));
            p.setPen(inkPen(line * v.between(0.45, 0.7), 160));
            p.setBrush(Qt::NoBrush);
            p.drawPath(rootlet);
        }
    }

    QPainterPath body;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        QPainterPath knob;
        knob.addEllipse(centres[i], sizes[i].width(), sizes[i].height());
        // Uniting the knobs removes the inner outlines, so the body is filled and stroked as a
        // single shape.
        body = body.united(knob);
    }
    const QRectF bounds = body.boundingRect();
    p.setBrush(acrossGradient(bounds, tones.body, false));
    p.setPen(inkPen(line));
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const int rings = 2 + v.below(2);
        for (int k = 0; k < rings; ++k) {
            // Rings start from offsets of -0.5, -0.05 and 0.4 of the radius, each shifted by at
            // most 0.1, so they cannot cross over. They run 1.2 radii up and down on purpose, and
            // the clip trims them to the body.
            const double x = centres[i].x() + sizes[i].width() * (-0.5 + k * 0.45 + v.between(-0.1, 0.1));
            QPainterPath ring(QPointF(x, centres[i].y() - sizes[i].height() * 1.2));
            ring.quadTo(QPointF(x + sizes[i].width() * 0.22, centres[i].y()),
                        QPointF(x, centres[i].y() + sizes[i].height() * 1.2));
            p.setPen(inkPen(line * 0.6, 120));
            p.drawPath(ring);
        }
    }
    p.restore();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (v.chance(0.6)) {
            const QPointF scar =
                centres[i] + QPointF(sizes[i].width() * v.between(-0.3, 0.3), -sizes[i].height() * 0.55);
            const double radius = std::max(1.2, sizes[i].height() * 0.22);
            p.setPen(inkPen(line * 0.6, 170));
            p.setBrush(tones.body.lighter(115));
            p.drawEllipse(scar, radius, radius * 0.6);
        }
    }

    // A cut end tells a rhizome from a root at a glance.
    const QPointF face = centres.front() - QPointF(sizes.front().width() * 0.82, 0);
    // Comes last so that it lies over the first knob's end and its outline.
    drawCutFace(p, face, sizes.front().height() * 0.42, sizes.front().height() * 0.92, tones.body, tones.inner, line,
                v);
}

// Finds the longest quill that fits, then moves the origin to the box centre and turns the axes.
// From there everything is drawn along a level quill, with x along its length and y across it.
void drawBarkFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v)
{
    const double line = lineFor(r);
    const bool tall = r.height() > r.width() * 1.2;
    // Negative angles turn anticlockwise, so the right end is raised: nearly upright in a tall
    // box, a gentle slope otherwise.
    const double heading = tall ? -90 + v.between(-10, 10) : v.between(-28, -12);
    const double a = heading * pi / 180.0;
    // Longest quill whose rotated box still fits.
    const double thicknessRatio = v.between(0.2, 0.28);
    const bool withChip = v.chance(0.7);
    // The chip hangs below the quill, so the pair runs from -t to 2.2 t. That is 3.2 t, or 1.6
    // times the thickness.
    const double span = thicknessRatio * (withChip ? 1.6 : 1.0);
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    // A turned bar of length L is L * (c + span * s) wide and L * (s + span * c) high; both are
    // solved for L and the smaller is kept. Upright in a 100 by 200 box with a span of 0.24, that
    // is min(383, 180) = 180.
    const double length = std::min((r.width() * 0.92) / (c + span * s), (r.height() * 0.9) / (s + span * c));
    const double thickness = length * thicknessRatio;

    p.save();
    p.translate(r.center());
    p.rotate(heading);
    const double half = length / 2;
    const double t = thickness / 2;
    // The middle of -t to 2.2 t is 0.6 t, so this shift centres quill and chip together. It
    // follows the rotation and therefore moves across the quill, not straight up the page. Change
    // it together with the 1.6 above.
    p.translate(0, withChip ? -t * 0.6 : 0.0);

    // A flat chip behind the quill shows the inner face.
    if (withChip) {
        QPainterPath chip;
        // The chip's upper edge lies at 0.7 t to 0.9 t, inside the quill, which is painted later
        // and hides it.
        chip.moveTo(-half * 0.7, t * 0.7);
        chip.lineTo(half * 0.55, t * 0.9);
        chip.lineTo(half * 0.5, t * 2.2);
        chip.lineTo(-half * 0.75, t * 2.0);
        chip.closeSubpath();
        p.setBrush(tones.inner);
        p.setPen(inkPen(line * 0.8));
        p.drawPath(chip);
        p.setPen(roundPen(withAlpha(tones.inner.darker(130), 150), line * 0.45));
        for (int i = 1; i < 6; ++i) {
            const double y = t * (0.8 + 1.3 * i / 6.0);
            p.drawLine(QPointF(-half * 0.72, y + t * 0.1), QPointF(half * 0.52, y + t * 0.15));
        }
    }

    QPainterPath body;
    const int samples = 16;
    body.moveTo(-half, -t);
    for (int i = 1; i <= samples; ++i) {
        // Uneven by at most 6 percent of the half thickness, small enough that the end shapes,
        // drawn to plus and minus t, still meet the edges.
        body.lineTo(-half + length * i / samples, -t + v.between(-0.06, 0.06) * t);
    }
    body.lineTo(half, t);
    // Runs back from right to left, so both edges form one loop.
    for (int i = samples - 1; i >= 0; --i) {
        body.lineTo(-half + length * i / samples, t + v.between(-0.06, 0.06) * t);
    }
    body.closeSubpath();
    QLinearGradient g(0, -t, 0, t);
    g.setColorAt(0.0, tones.body.darker(130));
    g.setColorAt(0.35, tones.body.lighter(118));
    g.setColorAt(1.0, tones.body.darker(145));
    p.setBrush(g);
    p.setPen(inkPen(line));
    p.drawPath(body);

    // A second save inside the first: its restore drops the clip but keeps the rotation, which the
    // rolled ends still need.
    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    const int fissures = std::clamp(static_cast<int>(thickness / 3), 3, 8);
    for (int i = 0; i < fissures; ++i) {
        const double y = -t + thickness * (i + 0.5) / fissures;
        QPainterPath fissure(QPointF(-half + v.between(0, 0.3) * length, y));
        const int wiggles = 4 + v.below(4);
        for (int k = 1; k <= wiggles; ++k) {
            // The points always advance to the right despite the jitter. In the closest case,
            // seven wiggles, the sixth reaches at most 0.9 of the length and the seventh at least
            // 0.95.
            fissure.lineTo(-half + length * (0.3 + 0.7 * k / wiggles) * v.between(0.95, 1.0),
                           y + v.between(-0.12, 0.12) * t);
        }
        p.setPen(inkPen(line * 0.6, 130));
        p.drawPath(fissure);
    }
    p.setPen(roundPen(withAlpha(tones.body.lighter(150), 200), line * 0.9));
    const int lenticels = static_cast<int>(length / 6);
    for (int i = 0; i < lenticels; ++i) {
        const QPointF at(v.between(-half, half), v.between(-t * 0.8, t * 0.8));
        // Short marks across the grain, at least 1.2 long so they remain visible on a thin quill.
        p.drawLine(at, at + QPointF(0, std::max(1.2, t * 0.14)));
    }
    p.restore();

    // Rolled ends: the inner face shows where the bark curls over itself.
    const QPointF end(half, 0);
    // These shapes reach past the ends of the body, so they must come after the clip is gone.
    p.setBrush(tones.inner.darker(105));
    p.setPen(inkPen(line * 0.9));
    p.drawEllipse(end, t * 0.32, t);
    p.setBrush(tones.inner.darker(150));
    p.drawEllipse(end + QPointF(t * 0.04, t * 0.1), t * 0.2, t * 0.66);
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(line * 0.6, 190));
    QPainterPath curl(end + QPointF(0, -t * 0.5));
    curl.cubicTo(end + QPointF(t * 0.25, -t * 0.2), end + QPointF(t * 0.2, t * 0.5), end + QPointF(-t * 0.05, t * 0.6));
    p.drawPath(curl);
    QPainterPath lip(QPointF(-half, -t));
    lip.cubicTo(QPointF(-half - t * 0.35, -t * 0.4), QPointF(-half - t * 0.3, t * 0.5), QPointF(-half, t));
    p.setBrush(tones.inner.darker(115));
    p.setPen(inkPen(line * 0.8));
    // The path is left open: the fill closes it by itself, while the pen follows only the curve
    // and draws no line across the bark.
    p.drawPath(lip);
    p.restore();
}

} // namespace qorvanel::tools::plates
