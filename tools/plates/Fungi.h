// Fungi as the drug is sold: a lacquered bracket on its stalk, sclerotia, puffballs, a cluster of
// gilled caps, and the caterpillar fungus with its host.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {

// A kidney-shaped, glossy cap with growth zones and a paler margin, its stalk set to one side.
void drawBracket(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A wrinkled lump with a cut face showing the white flesh, and cubes cut from it.
void drawSclerotium(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A ball with a papery, cracking skin and spore dust beside it.
void drawPuffball(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// A tuft of honey-coloured caps with gills and a ring on each stalk.
void drawMushroom(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

// The host larva lying curled, ringed and with its prolegs, and the slender fruiting body rising from its
// head.
void drawCordyceps(QPainter &p, const QRectF &r, const QColor &colour, double line, Variation &v);

} // namespace qorvanel::tools::plates
