// Plants by the part the drug is made of: one figure per part, each filling the box it is given.
// Roots and wood, leaves and flowers, fruits and seeds live in a file each.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// A dried root, its stem base (芦头) on top when `crown`.
// thickness scales the root's girth against the panel: above 1 for stout roots, below for slender ones.
void drawRootFigure(QPainter &p, const QRectF &r, const Tones &tones, bool crown, double thickness, Variation &v);
void drawRhizomeFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);
void drawBarkFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);
// Thin feeder roots off a body, tending downwards.
void drawRootlets(QPainter &p, const QPainterPath &spine, const std::function<double(double)> &width, double from,
                  double to, int count, double reach, double line, Variation &v);

// Seaweed: ribbons and branched fronds with their bladders, rising from one holdfast.
void drawAlgaFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);

enum class FruitKind { Round, Oval, Ridged, Cluster };

void drawOneFruit(QPainter &p, FruitKind kind, const QPointF &c, double radius, const QColor &colour, double line,
                  const QColor &sepal, Variation &v);
} // namespace qorvanel::tools::plates
