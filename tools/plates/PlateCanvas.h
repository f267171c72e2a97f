// What every plate shares: the seeded variation, the palette, drawing helpers, the paper, the frame
// and the caption. Figures take their colours and randomness from here, so a plate stays a pure
// function of its record.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <numbers>

namespace qorvanel::tools {
struct HerbPlate;
}

namespace qorvanel::tools::plates {

using std::numbers::pi;

std::uint64_t fnv1a(QByteArrayView bytes);

// splitmix64: a fixed sequence per seed, the same on every machine.
class Variation
{
public:
    explicit Variation(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
    bool chance(double probability) { return unit() < probability; }
    double sign() { return chance(0.5) ? 1.0 : -1.0; }

    template <typename T, std::size_t N> const T &pick(const std::array<T, N> &choices)
    {
        return choices[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t m_state;
};

inline constexpr QColor Ink(62, 45, 30);
inline constexpr QColor CaptionInk(44, 31, 21);
inline constexpr QColor PinyinInk(98, 76, 54);
inline constexpr QColor Vermilion(176, 52, 38);

// A body and what shows inside it where it is cut.
struct Tones
{
    QColor body;
    QColor inner;
};

QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor colour, int alpha);
QPen roundPen(const QColor &colour, double width);
QPen inkPen(double width, int alpha = 225);

// An ellipse about `centre`, the outline most bodies start from.
QPainterPath ellipsePath(double rx, double ry, const QPointF &centre = QPointF(0, 0));

// Marks on a body that must not spill over its outline: furrows, rings, veins.
void strokeIn(QPainter &p, const QPainterPath &clip, const QPainterPath &stroke, const QColor &colour, double width);

// Outlines thin out on small figures so they do not turn into blots.
double lineFor(const QRectF &r);

QPointF polar(double radius, double degrees);

// The unit normal of a path at t, in screen coordinates.
QPointF normalAt(const QPainterPath &path, double t);

// The painter rotation (degrees, clockwise) of a path's direction at t.
double headingAt(const QPainterPath &path, double t);

// A closed body around a spine whose width follows `width(t)`, t running 0..1 along the spine.
QPainterPath taper(const QPainterPath &spine, const std::function<double(double)> &width, int steps = 28);

QLinearGradient acrossGradient(const QRectF &bounds, const QColor &colour, bool horizontal = true);

// Lines straight across a tapered body at `count` even steps along its spine: segments, rings, annuli.
void drawBands(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width, int count);

// A soft contact shadow under objects lying on the page.
void dropShadow(QPainter &p, const QPointF &centre, double rx, double ry);

// A cut face: rind, wood rings, rays and pith, as on a decoction slice.
void drawCutFace(QPainter &p, const QPointF &centre, double rx, double ry, const QColor &rind, const QColor &flesh,
                 double line, Variation &v);

// A rounded, irregular outline around `centre`: a lump, a stone, a sclerotium. `roughness` 0..1.
QPainterPath blob(const QPointF &centre, double rx, double ry, double roughness, Variation &v);

// A lump shaded as lit from the upper left, with a soft shadow under it.
void drawLump(QPainter &p, const QPainterPath &outline, const QColor &colour, double line);

QFont songFont(int pixelSize);
QFont serifFont(int pixelSize, bool italic);

// The largest size from `largest` down to `smallest` at which `text` fits `width`, or 0.
int fittingSize(const QString &text, double width, int largest, int smallest, const std::function<QFont(int)> &font);

// Draws on the image in plate pixels: an image with a device pixel ratio of 2 gets the same paper
// at twice the detail, from the same draws.
void paintPaper(QImage &image, Variation &v);
void drawFrame(QPainter &p, const QSize &size);
void drawSeal(QPainter &p, const QRectF &box, const QString &name);

// The picture box shows a plate centred in this height; a taller plate is cut above and below.
inline constexpr int ShownHeight = 205;

struct Caption
{
    QRectF figure; // the main figure's area
    QRectF above;  // on a tall plate, the room outside the shown band above and below; empty otherwise
    QRectF below;
    QRectF nameBox;
    QRectF pinyinBox;
    int nameSize = 0;
    int pinyinSize = 0;
    QStringList pinyinLines;
    int columns = 0; // 1: the name written top to bottom in one column
    int rows = 0;    // above 1: the name across in this many lines, read left to right and top to bottom
};

Caption layoutCaption(const HerbPlate &plate, const QSize &size);
void drawCaption(QPainter &p, const HerbPlate &plate, const Caption &caption);

// Where each character of the name stands, in the order it is read.
QList<QRectF> nameCells(const Caption &caption, const QString &name);

} // namespace qorvanel::tools::plates
