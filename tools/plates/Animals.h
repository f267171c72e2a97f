// Animals and what is taken from them: antlers and horns, shells of tortoises, snakes, insects.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// Velvet antler as sold: a sawn base, a thick beam and blunt, rounded tines, all in fine hair.
void drawAntler(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);
void drawHorn(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);
void drawCarapace(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A dried snake coiled flat, tail outside and head in the middle, with the back's markings.
void drawSnake(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// An insect seen from above: head, thorax, banded abdomen, six legs, and wings when it has them.
void drawInsect(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
