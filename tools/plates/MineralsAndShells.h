// Minerals, and the shells and stones of animals that are used as minerals are: lumps and crystals
// tinted by what the source text names, fan-ribbed valves.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

QColor mineralTone(const QString &sourcePart, Variation &v);
void drawMineralFigure(QPainter &p, const QRectF &r, const QColor &colour, bool massive, Variation &v);

// A fan-ribbed valve: ribs from the hinge ending in a scalloped margin, growth lines across them.
void drawShell(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
