// A plate's figure as its description asks for it: the colours and marks of the drug, and the loose
// pieces most drugs are sold as (slices, seeds, buds, peel, husks, lumps), laid out on the page.
#pragma once

#include "PlateCanvas.h"
#include "PlateDescription.h"

namespace qorvanel::tools::plates {

struct Look
{
    PlateDescription description;
    QColor colour; // the main colour, shaded for this herb
    QColor second; // the described second colour, or one a little paler than the main one
    QColor flower;

    [[nodiscard]] bool has(Mark mark) const { return description.has(mark); }
    [[nodiscard]] bool hasSecond() const { return description.second.has_value(); }
    // Relative size of each piece: small, medium or large.
    [[nodiscard]] double scale() const;
    [[nodiscard]] Tones tones() const;
};

// A piece drawn around the origin, about `size` across, its long axis along x.
using PieceDrawer = void (*)(QPainter &, double size, const Look &, double line, Variation &);

// A loose heap of pieces filling `r`: the description's count, or `count` when it gives none.
void scatterPieces(QPainter &p, const QRectF &r, int count, const Look &look, PieceDrawer piece, Variation &v,
                   bool upright = false);

// An outline shaded as lit from the upper left and marked as the description says.
void markedBody(QPainter &p, const QPainterPath &outline, const Look &look, double line, Variation &v);

// True when the marks describe a cut face worth a detail of its own.
bool showsCutFace(const Look &look);

// One large slice showing the cut face: the detail beside a root, a stem, a fruit or a nut.
void drawCutFaceDetail(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// Plant drugs as sold (roots, slices, leaves, flowers, fruits, seeds and the like), minerals and made
// drugs: every figure that is not a whole herb, an alga, a fungus or an animal.
void drawPieces(QPainter &p, const QRectF &r, const Look &look, Variation &v);

// A whole herb as its habit grows: upright, square-stemmed, a vine, creeping, leafless, floating,
// grass-like, a rosette, a fern or a moss.
void drawWholeHerb(QPainter &p, const QRectF &r, const Look &look, Variation &v);

} // namespace qorvanel::tools::plates
