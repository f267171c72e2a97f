// Animals and what is taken from them: antlers and horns, shells of tortoises, snakes, insects.
#pragma once

#include "PlateCanvas.h"

#include <optional>

namespace qorvanel::tools::plates {

// Velvet antler as sold: a sawn base, a thick beam and blunt, rounded tines, all in fine hair.
void drawAntler(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);
void drawHorn(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);
void drawCarapace(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A dried snake coiled flat, tail outside and head in the middle, with the back's markings.
void drawSnake(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// An insect seen from above: head, thorax, banded abdomen, six legs, and wings when it has them.
// bands: the colour of the cross bands on a beetle's wing cases, when it has them.
void drawInsect(QPainter &p, const QRectF &r, const QColor &colour, const std::optional<QColor> &bands, double line,
                bool winged, Variation &v);

// Claws forward, eight legs, the segmented tail curled up to the sting.
void drawScorpion(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A long flat body of many segments, a pair of legs to each, the head's dark red plate in front.
void drawCentipede(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// An annulated body: a long, winding earthworm with its girdle, or a short, broad leech.
void drawWorm(QPainter &p, const QRectF &r, const QColor &colour, double line, bool leech, Variation &v);

// A stiff, chalk-white silkworm curled as it died, or the spindle of a pupa.
void drawLarva(QPainter &p, const QRectF &r, const QColor &colour, double line, bool pupa, Variation &v);

// A gecko pressed flat on bamboo slips, or a toad's skin without the tail.
void drawLizard(QPainter &p, const QRectF &r, const QColor &colour, double line, bool tail, Variation &v);

// A long, straight, ringed body with a tubular snout.
void drawPipefish(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A mantis egg case: a layered, ridged lump.
void drawEggCase(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

void drawSeahorse(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// The musk pod, hairy round its opening, and a little heap of the grains taken out of it.
void drawMusk(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// Stones, pellets, cakes and dried organs: rounded lumps, one of them broken to show its layers.
void drawAnimalLumps(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A paper nest of hexagonal cells on a short stalk.
void drawComb(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
