// The catalogue's pictures, drawn rather than photographed: one botanical plate per herb whose motif
// follows the medicinal part, plus the window's banner and icon. Every picture is a pure function of
// its inputs, so a rebuild reproduces the packaged pictures pixel for pixel.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace qorvanel::tools {

enum class Motif { Root, Rhizome, Leaf, Flower, Fruit, Seed, Bark, Stem, WholePlant, Mineral, Animal, Resin };

// The columns of a catalogue row that a plate depends on: 图像, 中药名, 拼音, 药部.
struct HerbPlate
{
    int imageNumber = 0;
    QString name;
    QString pinyin;
    QString sourcePart;
};

// The motif for a 药部 text such as "五加科植物人参的干燥根和根茎。"; WholePlant when nothing is recognised.
Motif motifFor(const QString &sourcePart);

// 104..220 wide and 71..550 high, fixed by the name and the image number.
QSize plateSize(const HerbPlate &plate);

QImage renderPlate(const HerbPlate &plate);

// 619 x 97, transparent around the drawing.
QImage renderBanner();

// A square window icon with a transparent background.
QImage renderIcon(int size);

} // namespace qorvanel::tools
