// What is made rather than gathered: resins run out of a wound in the bark and their tears, glue and
// ferment cakes, powders, syrups and juices.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// Tears and lumps of resin, translucent where the light comes through.
void drawTears(QPainter &p, const QRectF &r, const QColor &colour, Variation &v);

// Rectangular cakes with a glossy top, stacked loosely.
void drawBlocks(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A little cone of powder on a paper, with the grains that fell from it.
void drawPowder(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A shallow bowl of liquid seen from a little above, the light on its surface.
void drawSyrup(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
