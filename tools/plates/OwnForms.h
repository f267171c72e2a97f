// Drugs whose outline is what identifies them, each drawn in a figure of its own rather than in a
// near relative's: roots and rhizomes by their habit of growth, seeds, fruits and minerals by their
// shape, animal drugs by their anatomy.
#pragma once

#include "Pieces.h"

namespace qorvanel::tools::plates {

// Spindle tubers, fist-like and egg-like lumps, finger branches, claw clusters, conical mother roots,
// beaded roots, knobbly rhizomes.
void drawRootForm(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// Scaly fleshy stems, a scallion's base, curled peel.
void drawStemForm(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// Seeds and fruits of a telling shape, minerals that are soft or fibrous, foil, broken dried juice,
// kelp and the curled fist of a resurrection plant.
void drawPieceForm(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// Fossil teeth, a placenta, a dried genital rod, a mole cricket, a shield bug, a toad's skin, a
// ringed snake, a flat wingless insect, silkworm frass and a cicada nymph overgrown by its fungus.
void drawAnimalForm(QPainter &p, const QRectF &r, const Look &look, Variation &v);

} // namespace qorvanel::tools::plates
