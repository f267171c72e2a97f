// The window's banner and icon: jars of herbs on the catalogue's paper tones.
#include "Foliage.h"
#include "PlateRenderer.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>

namespace qorvanel::tools {

using namespace plates;

namespace {

// The jars' herbs, in the tones of dried drugs.
constexpr std::array LeafGreens = {QColor(112, 136, 84), QColor(128, 134, 76), QColor(92, 122, 98),
                                   QColor(146, 148, 86), QColor(84, 110, 72),  QColor(118, 128, 96)};
// The Slices case in drawJar picks from this array with a literal v.below(3), so that number has
// to change together with the count of tones here.
constexpr std::array RootTones = {QColor(196, 156, 98), QColor(214, 188, 142), QColor(158, 92, 62)};
constexpr QColor BerryRed(190, 60, 50);

enum class JarHerb { Slices, Berries, Leaves };

// A small dried berry seen through the glass, lit from the upper left.
void drawBerry(QPainter &p, const QPointF &c, double radius, const QColor &colour, double line)
{
    // The gradient's centre sits up and to the left of the berry's: for a radius of 3 it is 1.05
    // left and 1.2 up, and the colour runs out to 4.5. The lower right edge is therefore the
    // darkest.
    QRadialGradient g(c - QPointF(radius * 0.35, radius * 0.4), radius * 1.5);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.45, colour);
    g.setColorAt(1.0, colour.darker(165));
    p.setBrush(g);
    p.setPen(inkPen(line * 0.85));
    p.drawEllipse(c, radius * 0.74, radius * 1.05);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 235, 150));
    p.drawEllipse(c - QPointF(radius * 0.38, radius * 0.42), radius * 0.2, radius * 0.13);
}

// Closed path running from the neck's top left corner down the left wall, along the base and up
// the right. Callers reuse the one path as fill, clip and stroke, so contents and outline match
// exactly. The body must be taller than neckHeight plus 1.6 times round, or the straight walls
// would run backwards: the icon's 34 by 33 body has round 6.12 and needs about 14.8.
QPainterPath jarOutline(const QRectF &body, double neckWidth, double neckHeight)
{
    const double neckLeft = body.center().x() - neckWidth / 2;
    const double neckRight = body.center().x() + neckWidth / 2;
    const double shoulder = body.top() + neckHeight;
    const double round = body.width() * 0.18;
    QPainterPath jar(QPointF(neckLeft, body.top()));
    jar.lineTo(neckLeft, shoulder);
    // The first control point is level with the neck's foot and the second lies on the wall, so
    // the shoulder leaves the neck horizontally and meets the wall vertically without a kink. The
    // right shoulder mirrors this with its control points in reverse order; change both together.
    jar.cubicTo(QPointF(body.left(), shoulder), QPointF(body.left(), shoulder + round * 0.4),
                QPointF(body.left(), shoulder + round));
    jar.lineTo(body.left(), body.bottom() - round * 0.6);
    jar.quadTo(body.left(), body.bottom(), body.left() + round * 0.6, body.bottom());
    jar.lineTo(body.right() - round * 0.6, body.bottom());
    jar.quadTo(body.right(), body.bottom(), body.right(), body.bottom() - round * 0.6);
    jar.lineTo(body.right(), shoulder + round);
    jar.cubicTo(QPointF(body.right(), shoulder + round * 0.4), QPointF(body.right(), shoulder),
                QPointF(neckRight, shoulder));
    jar.lineTo(neckRight, body.top());
    jar.closeSubpath();
    return jar;
}

// Paints from back to front: shadow, pale glass, herbs, tinted glass, rim, lid, label. fill is the
// share of the height below the neck that the herbs take up, from 0 to 1. The herbs draw from v,
// so changing how many draws one jar makes also changes the jars painted after it.
void drawJar(QPainter &p, const QRectF &body, JarHerb herb, double fill, const QString &label, bool lid, Variation &v)
{
    const double neckWidth = body.width() * 0.62;
    const double neckHeight = body.height() * 0.13;
    const QPainterPath glass = jarOutline(body, neckWidth, neckHeight);
    const double line = 1.1;
    dropShadow(p, QPointF(body.center().x() + 3, body.bottom()), body.width() * 0.62, 3.5);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 230, 226, 95));
    p.drawPath(glass);

    // Herbs are scattered right up to the edges of the heap and would spill over the walls, so
    // they are clipped to the glass. The matching restore must come before the outline and rim,
    // which reach outside the path and would be cut.
    p.save();
    p.setClipPath(glass);
    // For the 58-high jar filled to 0.62, the neck takes 7.54, leaving 50.46; the herbs take 31.3
    // of that, so with its base at 88 the level is at about 56.7.
    const double level = body.bottom() - (body.height() - neckHeight) * fill;
    const QRectF heap(body.left(), level, body.width(), body.bottom() - level);
    switch (herb) {
    case JarHerb::Slices:
        for (int i = 0; i < 26; ++i) {
            const QPointF at(v.between(heap.left(), heap.right()), v.between(heap.top() + 2, heap.bottom()));
            const double rx = v.between(3.5, 5.5);
            drawCutFace(p, at, rx, rx * 0.55, RootTones[static_cast<std::size_t>(v.below(3))], QColor(236, 222, 186),
                        0.6, v);
        }
        break;
    case JarHerb::Berries:
        for (int i = 0; i < 40; ++i) {
            // Centres start two units below the level, yet a berry of radius 3.2 is 3.36 tall
            // above its centre, so the top layer pokes out by up to 1.36 and the surface looks
            // uneven.
            const QPointF at(v.between(heap.left(), heap.right()), v.between(heap.top() + 2, heap.bottom()));
            drawBerry(p, at, v.between(2.4, 3.2), BerryRed, 0.5);
        }
        break;
    case JarHerb::Leaves: {
        LeafStyle style;
        style.line = 0.6;
        for (int i = 0; i < 18; ++i) {
            style.colour = v.pick(LeafGreens);
            style.shape = v.chance(0.5) ? LeafShape::Ovate : LeafShape::Lanceolate;
            const QPointF at(v.between(heap.left() - 4, heap.right()), v.between(heap.top(), heap.bottom()));
            const double length = v.between(10, 15);
            // The angle lies within 60 degrees of the horizontal, turned half round on an even
            // chance, so leaves point left or right and none stands near upright.
            drawLeaf(p, at, v.between(-60, 60) + (v.chance(0.5) ? 180 : 0), length, length * 0.45, style);
        }
        break;
    }
    }
    p.restore();

    // The same path is painted a second time, now over the herbs, with low alpha so they show
    // through as if behind the glass. The gradient is in painter coordinates, hence its ends come
    // from body.
    QLinearGradient tint(body.left(), 0, body.right(), 0);
    tint.setColorAt(0.0, QColor(120, 150, 150, 70));
    tint.setColorAt(0.3, QColor(255, 255, 255, 20));
    tint.setColorAt(1.0, QColor(90, 120, 120, 80));
    p.setBrush(tint);
    p.setPen(roundPen(QColor(62, 84, 84, 220), line));
    p.drawPath(glass);
    p.setPen(roundPen(QColor(255, 255, 255, 170), 2.0));
    p.drawLine(QPointF(body.left() + body.width() * 0.16, body.top() + neckHeight + body.height() * 0.14),
               QPointF(body.left() + body.width() * 0.16, body.bottom() - body.height() * 0.12));
    p.setPen(roundPen(QColor(255, 255, 255, 110), 1.0));
    p.drawLine(QPointF(body.left() + body.width() * 0.26, body.top() + neckHeight + body.height() * 0.2),
               QPointF(body.left() + body.width() * 0.26, body.top() + neckHeight + body.height() * 0.36));

    const QRectF rim(body.center().x() - neckWidth / 2 - 2, body.top() - 2, neckWidth + 4, 4);
    p.setBrush(QColor(196, 214, 210, 200));
    p.setPen(roundPen(QColor(62, 84, 84, 220), line));
    p.drawRoundedRect(rim, 1.5, 1.5);
    if (lid) {
        // The cap rests on the rim, and its knob tops out 13.2 units above the body's top. A
        // lidded jar needs that much room: the tallest one in the banner starts at 18 and so
        // reaches up to 4.8.
        const QRectF cap(rim.left() - 1, rim.top() - 7, rim.width() + 2, 7);
        QLinearGradient wood(cap.left(), 0, cap.right(), 0);
        wood.setColorAt(0.0, QColor(120, 78, 46));
        wood.setColorAt(0.4, QColor(176, 124, 78));
        wood.setColorAt(1.0, QColor(100, 64, 38));
        p.setBrush(wood);
        p.setPen(inkPen(line));
        p.drawRoundedRect(cap, 2, 2);
        p.drawEllipse(QPointF(cap.center().x(), cap.top() - 2), 3.2, 2.2);
    }

    const QRectF tag(body.center().x() - body.width() * 0.28, body.top() + neckHeight + body.height() * 0.18,
                     body.width() * 0.56, body.height() * 0.3);
    p.setBrush(QColor(240, 228, 196, 235));
    p.setPen(inkPen(0.8, 200));
    p.drawRect(tag);
    p.setPen(QPen(withAlpha(Vermilion, 160), 0.6));
    p.drawRect(tag.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(CaptionInk);
    // The cast drops the fraction: a tag 17.4 high gives 10.788, hence size 10.
    p.setFont(songFont(static_cast<int>(tag.height() * 0.62)));
    p.drawText(tag, Qt::AlignCenter, label);
}

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size has uninitialised pixels, so it must be cleared before anything
    // translucent is blended onto it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage renderBanner()
{
    QImage image = transparentImage(QSize(619, 97));
    // The seed is a fixed string and this one generator serves all three jars in turn, so
    // reordering the drawJar calls rearranges their herbs.
    Variation v(fnv1a("banner"));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // A parchment wash that fades out to the right, so the banner sits on any window colour.
    QPainterPath band;
    band.addRoundedRect(QRectF(2, 4, 615, 89), 12, 12);
    QLinearGradient wash(0, 0, 619, 0);
    wash.setColorAt(0.0, QColor(240, 230, 204, 225));
    wash.setColorAt(0.6, QColor(240, 230, 204, 190));
    wash.setColorAt(1.0, QColor(240, 230, 204, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawPath(band);

    LeafStyle sprig;
    sprig.colour = LeafGreens[0];
    sprig.shape = LeafShape::Lanceolate;
    sprig.line = 0.8;
    // The sprig starts at the middle of the third jar's neck, six units below its top edge. It is
    // painted before that jar so that glass and rim cover its foot, and the jar has no lid because
    // the stem comes out there.
    QPainterPath stem(QPointF(143, 46));
    stem.cubicTo(QPointF(142, 34), QPointF(148, 22), QPointF(154, 12));
    drawStem(p, stem, 1.4, LeafGreens[4], 0.8);
    for (int i = 0; i < 4; ++i) {
        // Leaves sit at 0.25, 0.45, 0.65 and 0.85 of the stem, on alternate sides, shrinking from
        // 15 to 10.5 towards the tip.
        const double t = 0.25 + 0.2 * i;
        drawLeaf(p, stem.pointAtPercent(t), headingAt(stem, t) + (i % 2 ? 50 : -55), 15 - i * 1.5, 6, sprig);
    }
    drawLeaf(p, stem.pointAtPercent(1.0), headingAt(stem, 0.99), 11, 4.5, sprig);
    drawJar(p, QRectF(18, 30, 40, 58), JarHerb::Slices, 0.62, QStringLiteral("参"), true, v);
    drawJar(p, QRectF(68, 18, 48, 70), JarHerb::Berries, 0.55, QStringLiteral("杞"), true, v);
    drawJar(p, QRectF(124, 40, 38, 48), JarHerb::Leaves, 0.7, QStringLiteral("荷"), false, v);

    QFont title = serifFont(50, false);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(title);
    // A pale copy one unit right and down goes first, giving the dark letters a lit lower edge.
    p.setPen(QColor(255, 250, 236, 160));
    p.drawText(QPointF(187, 57), QStringLiteral("Qorvanel"));
    p.setPen(CaptionInk);
    p.drawText(QPointF(186, 56), QStringLiteral("Qorvanel"));
    // Measured after the letter spacing is set, so the spacing is included. The rule, diamond,
    // subtitle and seal are all placed from this width; the seal ends at 220 plus the width, so a
    // title wider than 399 would push it off the image.
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("Qorvanel"));
    p.setPen(QPen(withAlpha(Vermilion, 190), 1.0));
    p.drawLine(QPointF(188, 66), QPointF(186 + titleWidth, 66));
    p.setBrush(withAlpha(Vermilion, 200));
    p.setPen(Qt::NoPen);
    QPolygonF diamond;
    const QPointF mid(187 + titleWidth / 2, 66);
    diamond << mid + QPointF(-4, 0) << mid + QPointF(0, -3) << mid + QPointF(4, 0) << mid + QPointF(0, 3);
    p.drawPolygon(diamond);
    QFont subtitle = songFont(18);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    p.setFont(subtitle);
    p.setPen(QColor(128, 52, 38));
    p.drawText(QRectF(186, 69, titleWidth + 4, 24), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("中草药图鉴"));

    drawSeal(p, QRectF(194 + titleWidth, 26, 26, 26), QStringLiteral("草"));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// size is the side in pixels and must be above zero, since it is also a divisor for the line
// width.
QImage renderIcon(int size)
{
    QImage image = transparentImage(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 48-unit grid; strokes stay at least a pixel wide at 32.
    p.scale(size / 48.0, size / 48.0);
    // In grid units: at 48 pixels 1.1 is raised to 2, while at 16 it becomes 3.3, which the scale
    // brings back to 1.1 pixels.
    const double line = std::max(2.0, 48.0 / size * 1.1);
    const QColor outline(44, 52, 52);

    const QRectF body(7, 13, 34, 33);
    const QPainterPath glass = jarOutline(body, 20, 5);
    QLinearGradient tint(body.left(), 0, body.right(), 0);
    tint.setColorAt(0.0, QColor(184, 212, 208));
    tint.setColorAt(0.35, QColor(238, 247, 244));
    tint.setColorAt(1.0, QColor(160, 192, 188));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(glass);
    p.save();
    p.setClipPath(glass);
    p.setBrush(QColor(190, 132, 72));
    // The rectangle ends at 47, one unit below the jar's base, and leaves the rounded corners to
    // the clip.
    p.drawRect(QRectF(body.left(), 31, body.width(), 16));
    p.setBrush(QColor(150, 96, 52));
    for (const QPointF &at : {QPointF(12, 36), QPointF(23, 41), QPointF(34, 35.5), QPointF(31, 43)}) {
        p.drawEllipse(at, 4, 2.2);
    }
    p.restore();
    // restore brings back the glass gradient as brush, which would paint over the contents when
    // the outline is stroked.
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(outline, line));
    p.drawPath(glass);
    p.setPen(roundPen(QColor(255, 255, 255, 220), line * 0.9));
    p.drawLine(QPointF(11.5, 24), QPointF(11.5, 34));

    QLinearGradient cork(0, 4, 0, 13);
    cork.setColorAt(0.0, QColor(196, 146, 92));
    cork.setColorAt(1.0, QColor(136, 90, 50));
    p.setBrush(cork);
    p.setPen(roundPen(outline, line));
    // The cork's lower edge meets the body's top at 13 and overlaps the neck by 1.5 on either
    // side, hiding the outline's top edge.
    p.drawRoundedRect(QRectF(12.5, 4, 23, 9), 2.5, 2.5);

    p.save();
    // Moving before rotating makes the leaf turn about its base. Its tip, 31 along the local axis,
    // lands near (34.1, 17.6), in front of the jar. The green gradient turns with it, leaving the
    // upper left half darker.
    p.translate(15, 42);
    p.rotate(-52);
    QPainterPath leaf(QPointF(0, 0));
    leaf.cubicTo(QPointF(5, -11), QPointF(20, -12), QPointF(31, 0));
    leaf.cubicTo(QPointF(20, 12), QPointF(5, 11), QPointF(0, 0));
    QLinearGradient green(0, -9, 0, 9);
    green.setColorAt(0.0, QColor(66, 118, 54));
    green.setColorAt(1.0, QColor(124, 170, 84));
    p.setBrush(green);
    p.setPen(roundPen(QColor(32, 60, 28), line));
    p.drawPath(leaf);
    p.setPen(roundPen(QColor(214, 236, 172), line * 0.7));
    // Starting at -3 carries the midrib past the base as a short stalk.
    p.drawLine(QPointF(-3, 0), QPointF(24, 0));
    p.restore();
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace qorvanel::tools
