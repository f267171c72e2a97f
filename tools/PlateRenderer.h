// The catalogue's pictures, drawn rather than photographed: one plate per herb whose motif shows what
// the drug is, plus the window's banner and icon. Every picture is a pure function of its inputs, so a
// rebuild reproduces the packaged pictures pixel for pixel. The figures live in plates/.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace qorvanel::tools {

enum class Motif {
    // Plants, by the part the drug is made of.
    Root,
    Rhizome,
    Leaf,
    Flower,
    Fruit,
    Seed,
    Bark,
    Stem,
    WholePlant,
    Alga,
    Sprout,
    Resin,
    // Fungi.
    Bracket,
    Sclerotium,
    Puffball,
    Mushroom,
    Cordyceps,
    // Animals and what is taken from them.
    Antler,
    Horn,
    Carapace,
    Scales,
    Snake,
    WingedInsect,
    WinglessInsect,
    Larva,
    Pupa,
    Scorpion,
    Centipede,
    Worm,
    Leech,
    Lizard,
    Toad,
    Seahorse,
    Musk,
    AnimalLumps,
    Nest,
    // Minerals, shells and pearls.
    Mineral,
    Shell,
    Pearl,
    Cuttlebone,
    // Drugs that are made: crystals, charcoal, glue and ferment cakes, powders, liquids.
    Crystal,
    Charcoal,
    Block,
    Powder,
    Syrup,
};

// The columns of a catalogue row that a plate depends on: 图像, 中药名, 拼音, 药部.
struct HerbPlate
{
    int imageNumber = 0;
    QString name;
    QString pinyin;
    QString sourcePart;
};

// The motif a 药部 text such as "五加科植物人参的干燥根和根茎。" calls for; WholePlant when nothing is
// recognised.
Motif motifFor(const QString &sourcePart);

// The herb's motif: by its name for the few drugs whose text cannot tell, else by its 药部.
Motif motifFor(const HerbPlate &plate);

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
