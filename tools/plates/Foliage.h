// Leaves, flowers and stems: the parts of a plant that most plates draw somewhere, whatever the
// medicinal part is, and that the banner draws too.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

enum class LeafShape { Ovate, Lanceolate, Elliptic, Cordate, Linear };

struct LeafStyle
{
    LeafShape shape = LeafShape::Ovate;
    QColor colour;
    bool toothed = false;
    double line = 0.8;
    // Whole, cut into narrow lobes along its midrib, divided into leaflets from one point like a bird's
    // foot, or into pairs of leaflets along a stalk.
    enum class Cut { Whole, Dissected, Pedate, Pinnate } cut = Cut::Whole;
    double breadth = 1.0; // a leaf broader or narrower than the caller's proportion
};

void drawLeaf(QPainter &p, const QPointF &base, double heading, double length, double width, const LeafStyle &style);

// A leaf kept inside the figure's box; its width keeps to the proportion asked for.
void drawFittedLeaf(QPainter &p, const QPointF &base, double heading, double axis, double length, double breadth,
                    const LeafStyle &style, const QRectF &r);

void drawStem(QPainter &p, const QPainterPath &path, double width, const QColor &colour, double line);
void drawDisc(QPainter &p, const QPointF &centre, double radius, const QColor &colour, double line, Variation &v);
void drawRadialFlower(QPainter &p, const QPointF &centre, double radius, const QColor &colour, double line,
                      Variation &v);
void drawCompositeFlower(QPainter &p, const QPointF &centre, double radius, const QColor &colour, const QColor &disc,
                         double line, Variation &v);

// A spike of small florets, the tip at `top`, the base `length` below it.
void drawSpike(QPainter &p, const QPointF &top, double length, double width, const QColor &colour, double line,
               Variation &v);

void drawBud(QPainter &p, const QPointF &base, double heading, double length, const QColor &colour, double line,
             const QColor &sepal);
} // namespace qorvanel::tools::plates
