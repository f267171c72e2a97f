// What is made rather than gathered: resins run out of a wound in the bark, and their tears.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

void drawResinFigure(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);
void drawTears(QPainter &p, const QRectF &r, const Tones &tones, Variation &v);

} // namespace qorvanel::tools::plates
