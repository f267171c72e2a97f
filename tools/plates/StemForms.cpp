// Stems and stem parts whose form is the mark: a thick scaly fleshy stem, a scallion's base, thin
// curled peel.
#include "OwnForms.h"

#include <algorithm>
#include <cmath>

namespace qorvanel::tools::plates {

namespace {

// 肉苁蓉, 锁阳: a thick fleshy stem, 肉苁蓉's under overlapping fleshy scales, 锁阳's furrowed with a
// few triangular scales left.
void scalyStem(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath spine(QPointF(-l, 0));
    spine.cubicTo(-l * 0.3, size * v.between(-0.06, 0.06), l * 0.3, size * v.between(-0.06, 0.06), l, 0);
    const double w = size * v.between(0.36, 0.42);
    const auto width = [w](double t) { return w * (0.85 + 0.15 * std::sin(pi * t)); };
    const QPainterPath outline = taper(spine, width, 32);
    markedBody(p, outline, look, line, v);
    const bool furrowed = look.has(Mark::Furrow);
    p.save();
    p.setClipPath(outline);
    const int rows = furrowed ? 3 : 6;
    const int across = furrowed ? 2 : 3;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < across; ++col) {
            const double t = furrowed ? v.between(0.1, 0.9) : 0.08 + 0.88 * (row + 0.5 * (col % 2)) / rows;
            const double off = across == 1 ? 0.0 : col / (across - 1.0) - 0.5;
            const QPointF at = spine.pointAtPercent(t) + normalAt(spine, t) * width(t) * off * 0.85;
            const double s = w * (furrowed ? 0.14 : 0.3);
            p.save();
            p.translate(at);
            p.rotate(headingAt(spine, t));
            // Each scale points to the stem's tip: a rounded tongue, or the small dark triangle 锁阳 keeps.
            QPainterPath scale(QPointF(-s, -s * 0.7));
            if (furrowed) {
                scale.lineTo(s, 0);
            } else {
                scale.quadTo(QPointF(s * 1.1, -s * 0.8), QPointF(s * 0.9, 0));
                scale.quadTo(QPointF(s * 1.1, s * 0.8), QPointF(-s, s * 0.7));
            }
            scale.lineTo(-s, s * 0.7);
            scale.closeSubpath();
            QLinearGradient g(-s, 0, s, 0);
            g.setColorAt(0, look.colour.darker(135));
            g.setColorAt(1, look.colour.lighter(118));
            p.setPen(inkPen(line * 0.6, 220));
            p.setBrush(furrowed ? QBrush(QColor(56, 40, 30)) : QBrush(g));
            p.drawPath(scale);
            if (!furrowed) {
                // The scale's broken tip, paler where it snapped.
                p.setPen(roundPen(look.second.lighter(112), line * 0.8));
                p.drawLine(QPointF(s * 0.85, -s * 0.3), QPointF(s * 0.85, s * 0.3));
            }
            p.restore();
        }
    }
    if (furrowed) {
        p.setPen(roundPen(withAlpha(look.colour.darker(170), 200), line * 0.8));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 4; ++i) {
            const double off = -0.3 + 0.2 * i;
            p.drawLine(spine.pointAtPercent(0.03) + QPointF(0, width(0) * off * 1.5),
                       spine.pointAtPercent(0.97) + QPointF(0, width(1) * off * 1.5 + v.between(-1, 1)));
        }
    }
    p.restore();
    p.setPen(inkPen(line * 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

// 葱白: a white cylinder in papery sheaths, the base plate below with its tuft of roots.
void scallionBase(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double h = size / 2;
    const double w = size * v.between(0.14, 0.18);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 9; ++i) {
        QPainterPath root(QPointF(v.between(-w * 0.6, w * 0.6), h * 0.72));
        root.quadTo(QPointF(v.between(-w * 1.5, w * 1.5), h * 0.85), QPointF(v.between(-w * 2, w * 2), h));
        p.setPen(roundPen(Ink, line * 0.9));
        p.drawPath(root);
        p.setPen(roundPen(look.second.darker(110), line * 0.5));
        p.drawPath(root);
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(-w, -h, 2 * w, h * 1.7), w * 0.5, w * 0.3);
    markedBody(p, outline, look, line, v);
    p.save();
    p.setClipPath(outline);
    p.setPen(roundPen(withAlpha(QColor(160, 150, 120), 150), line * 0.45));
    for (int i = 0; i < 4; ++i) {
        const double x = -w + 2 * w * (i + 0.5) / 4;
        p.drawLine(QPointF(x, -h), QPointF(x + v.between(-1, 1), h * 0.7));
    }
    p.restore();
    p.setPen(inkPen(line * 0.7));
    p.setBrush(look.colour.darker(118));
    p.drawRoundedRect(QRectF(-w * 1.05, h * 0.62, 2.1 * w, h * 0.12), 1, 1);
}

// 生姜皮: thin shavings, each curled over at one edge to show its paler inside.
void peelCurl(QPainter &p, double size, const Look &look, double line, Variation &v)
{
    const double l = size / 2;
    QPainterPath outline(QPointF(-l, -size * 0.2));
    for (int i = 1; i <= 6; ++i) {
        outline.lineTo(-l + size * i / 6.0, -size * 0.2 + v.between(-0.06, 0.06) * size);
    }
    outline.quadTo(QPointF(l + size * 0.05, size * 0.05), QPointF(l * 0.8, size * 0.24));
    for (int i = 5; i >= 0; --i) {
        outline.lineTo(-l + size * i / 6.0 * 0.95, size * 0.22 + v.between(-0.07, 0.05) * size);
    }
    outline.closeSubpath();
    markedBody(p, outline, look, line, v);
    // One edge rolled over: the paler inner face shows as a tube along it.
    QPainterPath roll(QPointF(-l * 0.85, size * 0.18));
    roll.quadTo(QPointF(0, size * 0.3), QPointF(l * 0.75, size * 0.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(Ink, size * 0.14 + line));
    p.drawPath(roll);
    p.setPen(roundPen(look.second, size * 0.14));
    p.drawPath(roll);
    p.setPen(roundPen(look.second.lighter(112), size * 0.04));
    p.drawPath(roll.translated(0, -size * 0.03));
}

} // namespace

void drawStemForm(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    switch (look.description.figure) {
    case Figure::ScallionBase:
        scatterPieces(p, r, 3, look, scallionBase, v, true);
        return;
    case Figure::PeelCurls:
        scatterPieces(p, r, 4, look, peelCurl, v);
        return;
    default:
        scatterPieces(p, r, 2, look, scalyStem, v);
        return;
    }
}

} // namespace qorvanel::tools::plates
