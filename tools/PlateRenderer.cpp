// How a plate is laid out and which figure draws its description: the dispatch over the families of
// figures in plates/. All variety comes from a hash of the record, never from a clock or a per-process
// seed, and it never chooses a colour: the description does.
#include "PlateRenderer.h"

#include "plates/Animals.h"
#include "plates/Fungi.h"
#include "plates/HerbForms.h"
#include "plates/MineralsAndShells.h"
#include "plates/OwnForms.h"
#include "plates/Pieces.h"
#include "plates/PlantFigures.h"
#include "plates/PlateCanvas.h"
#include "plates/ProcessedDrugs.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qorvanel::tools {

using namespace plates;

namespace {

std::uint64_t plateSeed(const HerbPlate &plate)
{
    QByteArray key = plate.name.toUtf8();
    key += '#';
    key += QByteArray::number(plate.imageNumber);
    return fnv1a(key);
}
constexpr std::uint64_t SizeSalt = 0x51A7E5A11ULL;
constexpr std::uint64_t DrawSalt = 0xD2A3F19C7ULL;

// The hash may vary a colour by a shade, so that two herbs of one colour are not flat copies.
QColor shaded(const QColor &colour, Variation &v)
{
    return mix(colour, v.chance(0.5) ? QColor(255, 255, 255) : QColor(0, 0, 0), v.between(0.0, 0.05));
}

Look lookFor(const PlateDescription &description, Variation &v)
{
    Look look;
    look.description = description;
    look.colour = shaded(description.colour, v);
    look.second = look.hasSecond() ? shaded(*description.second, v) : mix(look.colour, QColor(246, 236, 210), 0.45);
    look.flower = description.flower.value_or(look.colour);
    return look;
}

void drawFigure(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const double line = lineFor(r);
    const QColor &c = look.colour;
    switch (look.description.figure) {
    case Figure::WholeHerb:
        drawWholeHerb(p, r, look, v);
        return;
    case Figure::Alga:
        if (look.description.habit == Habit::Creeping) {
            drawForkedAlga(p, r, look, v);
            return;
        }
        drawAlgaFigure(p, r, look.colour, v);
        return;
    case Figure::Bracket:
        drawBracket(p, r, c, line, v);
        return;
    case Figure::Sclerotium:
        drawSclerotium(p, r, c, line, v);
        return;
    case Figure::Puffball:
        drawPuffball(p, r, c, line, v);
        return;
    case Figure::Mushroom:
        drawMushroom(p, r, c, line, v);
        return;
    case Figure::Cordyceps:
        drawCordyceps(p, r, c, line, v);
        return;
    case Figure::Antler:
        drawAntler(p, r, c, line, v);
        return;
    case Figure::Horn:
        drawHorn(p, r, c, line, v);
        return;
    case Figure::Carapace:
        drawCarapace(p, r, c, line, v);
        return;
    case Figure::Scales:
        drawScales(p, r, c, line, v);
        return;
    case Figure::Snake:
    case Figure::SnakeSlough:
        drawSnake(p, r, c, line, v);
        return;
    case Figure::WingedInsect:
    case Figure::WinglessInsect:
        drawInsect(p, r, c, look.has(Mark::Bands) ? std::optional<QColor>(look.second) : std::nullopt, line,
                   look.description.figure == Figure::WingedInsect, v);
        return;
    case Figure::Larva:
    case Figure::Pupa:
        drawLarva(p, r, c, line, look.description.figure == Figure::Pupa, v);
        return;
    case Figure::Scorpion:
        drawScorpion(p, r, c, line, v);
        return;
    case Figure::Centipede:
        drawCentipede(p, r, c, line, v);
        return;
    case Figure::Worm:
    case Figure::Leech:
        drawWorm(p, r, c, line, look.description.figure == Figure::Leech, v);
        return;
    case Figure::Lizard:
    case Figure::Toad:
        drawLizard(p, r, c, line, look.description.figure == Figure::Lizard, v);
        return;
    case Figure::Seahorse:
        drawSeahorse(p, r, c, line, v);
        return;
    case Figure::Pipefish:
        drawPipefish(p, r, c, line, v);
        return;
    case Figure::Musk:
        drawMusk(p, r, c, line, v);
        return;
    case Figure::AnimalLumps:
        drawAnimalLumps(p, r, c, line, v);
        return;
    case Figure::Nest:
        drawComb(p, r, c, line, v);
        return;
    case Figure::EggCase:
        drawEggCase(p, r, c, line, v);
        return;
    case Figure::Cuttlebone:
        drawCuttlebone(p, r, c, line, v);
        return;
    case Figure::Pearl:
        drawPearls(p, r, c, line, v);
        return;
    case Figure::ShellAbalone:
        drawAbalone(p, r, c, line, v);
        return;
    case Figure::ShellOyster:
        drawOyster(p, r, c, line, v);
        return;
    case Figure::ShellPearlOyster:
        drawPearlOyster(p, r, c, line, v);
        return;
    case Figure::ShellCowrie:
        drawCowrie(p, r, c, line, v);
        return;
    case Figure::ShellClam:
        drawClam(p, r, c, line, look.has(Mark::Ridges), v);
        return;
    case Figure::Block:
        drawBlocks(p, r, c, line, v);
        return;
    case Figure::Syrup:
        drawSyrup(p, r, c, line, v);
        return;
    case Figure::Resin:
        drawTears(p, r, c, v);
        return;
    case Figure::SpindleRoots:
    case Figure::FistLump:
    case Figure::OvoidRhizome:
    case Figure::WrinkledLump:
    case Figure::FingerRhizome:
    case Figure::ScalyStrip:
    case Figure::ClawCluster:
    case Figure::PetioleClub:
    case Figure::MotherRoot:
    case Figure::PeeledCylinder:
    case Figure::BeadedRoot:
    case Figure::KnobblyRhizome:
        drawRootForm(p, r, look, v);
        return;
    case Figure::ScallionBase:
    case Figure::ScalyStem:
    case Figure::PeelCurls:
        drawStemForm(p, r, look, v);
        return;
    case Figure::RhomboidSeeds:
    case Figure::StarFruits:
    case Figure::NettedNut:
    case Figure::BrainKernel:
    case Figure::CuppedFruits:
    case Figure::RoundCapsule:
    case Figure::SpindleFruit:
    case Figure::BeakedAchenes:
    case Figure::SproutedGrain:
    case Figure::HilumSeed:
    case Figure::CurledClump:
    case Figure::Kelp:
    case Figure::Foil:
    case Figure::FibrousSlab:
    case Figure::WaxySlab:
    case Figure::AngularLumps:
        drawPieceForm(p, r, look, v);
        return;
    case Figure::CicadaFungus:
    case Figure::FossilTeeth:
    case Figure::Placenta:
    case Figure::GenitalRod:
    case Figure::MoleCricket:
    case Figure::ShieldBug:
    case Figure::ToadSkin:
    case Figure::RingedSnake:
    case Figure::FlatInsect:
    case Figure::FrassPellets:
        drawAnimalForm(p, r, look, v);
        return;
    default:
        drawPieces(p, r, look, v);
        return;
    }
}

// A detail shows the same drug closer: its cut face when the marks describe one, else a single piece.
void drawDetail(QPainter &p, const QRectF &r, const Look &look, Variation &v)
{
    const Figure figure = look.description.figure;
    if (showsCutFace(look) && figure != Figure::WholeHerb && figure != Figure::Alga) {
        drawCutFaceDetail(p, r, look, v);
        return;
    }
    Look one = look;
    one.description.count = 1;
    drawFigure(p, r, one, v);
}

// Figures are recorded first and then fitted into their panel, so none is cut by the frame or runs
// into the caption, whatever its shape; replaying through the plate's painter keeps them vector.
void drawFitted(QPainter &p, const QRectF &panel, const Look &look, bool detail, Variation &v)
{
    QPicture picture;
    {
        QPainter recorder(&picture);
        recorder.setRenderHints(p.renderHints());
        if (detail) {
            drawDetail(recorder, panel, look, v);
        } else {
            drawFigure(recorder, panel, look, v);
        }
    }
    const QRectF drawn = QRectF(picture.boundingRect()).adjusted(-1.5, -1.5, 1.5, 1.5);
    if (drawn.isEmpty()) {
        return;
    }
    const double k = std::min({1.0, panel.width() / drawn.width(), panel.height() / drawn.height()});
    p.save();
    p.translate(panel.center());
    p.scale(k, k);
    p.translate(-drawn.center());
    picture.play(&p);
    p.restore();
}

// Splits the figure area of a plate the picture box shows whole: a narrow area keeps the main figure
// on the centre line with details above and below; wide areas go side by side.
std::vector<QRectF> panelsFor(const QRectF &area, double centreY)
{
    const double ratio = area.height() / area.width();
    const double gap = 4;
    if (ratio > 1.6) {
        const double main = std::max(area.height() * 0.5, std::min(190.0, area.height() * 0.75));
        double top = std::clamp(centreY - main / 2, area.top(), area.bottom() - main);
        double bottom = top + main;
        const double smallest = std::max(30.0, area.width() * 0.3);
        const bool above = top - gap - area.top() >= smallest;
        const bool below = area.bottom() - bottom - gap >= smallest;
        top = above ? top : area.top();
        bottom = below ? bottom : area.bottom();
        std::vector<QRectF> panels{QRectF(area.left(), top, area.width(), bottom - top)};
        if (above) {
            panels.emplace_back(area.left(), area.top(), area.width(), top - gap - area.top());
        }
        if (below) {
            panels.emplace_back(area.left(), bottom + gap, area.width(), area.bottom() - bottom - gap);
        }
        return panels;
    }
    if (ratio < 0.6) {
        const double main = area.width() * 0.58;
        return {QRectF(area.left(), area.top(), main, area.height()),
                QRectF(area.left() + main + gap, area.top(), area.width() - main - gap, area.height())};
    }
    return {area};
}

// A tall plate: the main figure in the shown band, details in the room above and below it when there
// is enough of it.
std::vector<QRectF> tallPanels(const Caption &caption)
{
    std::vector<QRectF> panels{caption.figure.adjusted(2, 2, -2, -2)};
    const double smallest = std::max(30.0, caption.figure.width() * 0.3);
    for (const QRectF &room : {caption.above, caption.below}) {
        if (room.height() >= smallest) {
            panels.push_back(room.adjusted(2, 2, -2, -2));
        }
    }
    return panels;
}

} // namespace

QSize plateSize(const HerbPlate &plate)
{
    Variation v(plateSeed(plate) ^ SizeSalt);
    const int width = 104 + v.below(117);
    // Two in five are taller than the picture box; the short ones lean towards filling it.
    const bool tall = v.chance(0.4);
    const int height = tall ? 206 + v.below(345) : 71 + static_cast<int>(134 * std::sqrt(v.unit()));
    return {width, height};
}

QRectF captionRect(const HerbPlate &plate)
{
    const Caption caption = layoutCaption(plate, plateSize(plate));
    return caption.nameBox.united(caption.pinyinBox);
}

QImage renderPlate(const HerbPlate &plate, int scale)
{
    const QSize size = plateSize(plate);
    QImage image(size * scale, QImage::Format_RGB32);
    // Every painter on the image then draws in plate pixels, so the larger plate is drawn, not enlarged.
    image.setDevicePixelRatio(scale);
    Variation v(plateSeed(plate) ^ DrawSalt);
    paintPaper(image, v);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    drawFrame(p, size);
    const Caption caption = layoutCaption(plate, size);
    const Look look = lookFor(plate.description, v);
    const std::vector<QRectF> panels = caption.above.isNull()
                                           ? panelsFor(caption.figure.adjusted(2, 2, -2, -2), size.height() / 2.0)
                                           : tallPanels(caption);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        drawFitted(p, panels[i], look, i > 0, v);
    }
    drawCaption(p, plate, caption);
    p.end();
    return image;
}

} // namespace qorvanel::tools
