// Flowers as they are sold dried, each in the form that tells it from its neighbours on the shelf: rose
// buds, pea flowers, trumpets, pompoms of stamens, slender club-shaped buds, cloves, a cockscomb's
// crest, a lotus receptacle, a snow lotus head and corn silk. Each piece is drawn around the origin,
// about `size` across, its long axis along x (upright pieces grow towards -y).
#pragma once

#include "Pieces.h"

namespace qorvanel::tools::plates {

void drawRoseBud(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawPeaFlower(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawTrumpet(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawPompom(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawClubBud(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawClove(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawCrest(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawLotusPod(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawWoollyHead(QPainter &p, double size, const Look &look, double line, Variation &v);
void drawSilk(QPainter &p, double size, const Look &look, double line, Variation &v);

} // namespace qorvanel::tools::plates
