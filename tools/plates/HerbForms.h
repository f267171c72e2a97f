// Whole herbs whose leaf or flower is the mark: pinnately dissected leaves, a club moss's needles, a
// pink's fringed flowers, tiny button heads, a thistle's heads, and the tiny forked red alga.
#pragma once

#include "Foliage.h"
#include "Pieces.h"

namespace qorvanel::tools::plates {

// A leaf cut along its midrib into narrow lobes, each lobe cut again on a long leaf.
void drawDissectedLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style);

// Five to seven leaflets spread from the end of one stalk, like a bird's foot.
void drawPedateLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style);

// Toothed leaflets in pairs along a stalk, large and small by turns, one at its end.
void drawPinnateLeaf(QPainter &p, const QPointF &base, double heading, double length, const LeafStyle &style);

// A creeping stem with fine roots below and upright stems forking in two, clothed in spiralled needles.
void drawNeedleHerb(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// Flowers at a stem's top as the description's bloom= says; false when it says nothing.
bool drawBloom(QPainter &p, const QPointF &top, double radius, const Look &look, Variation &v);

// A tiny alga creeping in tufts: flat narrow fronds forking in two again and again, pinched at the forks,
// with a midrib.
void drawForkedAlga(QPainter &p, const QRectF &r, const Look &look, Variation &v);

} // namespace qorvanel::tools::plates
