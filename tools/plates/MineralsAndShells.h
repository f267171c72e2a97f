// Minerals, and the shells and stones of animals that are used as minerals are: lumps and crystals
// tinted by what the source text names, fan-ribbed valves.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

void drawMineralFigure(QPainter &p, const QRectF &r, const QColor &colour, bool massive, Variation &v);

// An ear-shaped shell with its row of holes and spiral growth lines.
void drawAbalone(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A long, irregular valve built of rough layers.
void drawOyster(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A flat, rounded valve with a straight hinge and a nacreous sheen.
void drawPearlOyster(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// Two cowries: one showing its spotted back, one its toothed mouth.
void drawCowrie(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A smooth clam valve with concentric growth lines, or a ribbed ark shell.
void drawClam(QPainter &p, const QRectF &r, const QColor &colour, double line, bool ribbed, Variation &v);

// A few round pearls with their sheen.
void drawPearls(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// The cuttlefish's inner shell: a long white oval, its growth lines crowded towards one end.
void drawCuttlebone(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// Shield-shaped horny scales lying overlapped, striated from the base.
void drawScales(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
