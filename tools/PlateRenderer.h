// The catalogue's pictures, drawn rather than photographed: one plate per herb showing the drug as its
// description says, plus the window's banner and icon. Every picture is a pure function of its inputs, so a
// rebuild reproduces the packaged pictures pixel for pixel. The figures live in plates/.
#pragma once

#include "PlateDescription.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace qorvanel::tools {

// What a plate depends on: the catalogue's 图像, 中药名 and 拼音, and the herb's plate description.
struct HerbPlate
{
    int imageNumber = 0;
    QString name;
    QString pinyin;
    PlateDescription description;
};

// 104..220 wide and 71..550 high, fixed by the name and the image number.
QSize plateSize(const HerbPlate &plate);

// Where the name and its pinyin are written on the plate.
QRectF captionRect(const HerbPlate &plate);

// The plate at plateSize() times `scale` pixels, with that device pixel ratio: the same drawing, at
// `scale` times the detail.
QImage renderPlate(const HerbPlate &plate, int scale = 1);

// 619 x 97, transparent around the drawing.
QImage renderBanner();

// A square window icon with a transparent background.
QImage renderIcon(int size);

} // namespace qorvanel::tools
