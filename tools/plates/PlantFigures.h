// Whole roots, rhizomes and bark, and seaweed: figures that fill the box they are given. Cut and
// loose pieces are drawn in Pieces.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// A dried root, its stem base (芦头) on top when `crown`.
// thickness scales the root's girth against the panel: above 1 for stout roots, below for slender ones.
void drawRootFigure(QPainter &p, const QRectF &r, const Tones &tones, bool crown, double thickness, Variation &v);
void drawRhizomeFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);
void drawBarkFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);

// Seaweed: ribbons and branched fronds with their bladders, rising from one holdfast.
void drawAlgaFigure(QPainter &p, const QRectF &r, const QColor &colour, Variation &v);
} // namespace qorvanel::tools::plates
