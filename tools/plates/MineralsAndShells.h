// Minerals, and the shells and stones of animals that are used as minerals are: lumps and crystals
// tinted by what the source text names, fan-ribbed valves.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// The colour the drug has: by its name where the text names only an ore or a process, else by the text.
QColor mineralTone(const QString &name, const QString &sourcePart, Variation &v);
void drawMineralFigure(QPainter &p, const QRectF &r, const QColor &colour, bool massive, Variation &v);

// A fan-ribbed valve: ribs from the hinge ending in a scalloped margin, growth lines across them.
void drawShell(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A few round pearls with their sheen.
void drawPearls(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// The cuttlefish's inner shell: a long white oval, its growth lines crowded towards one end.
void drawCuttlebone(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// Shield-shaped horny scales lying overlapped, striated from the base.
void drawScales(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
