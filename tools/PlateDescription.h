// What a herb's plate shows, written beside its 性状 in the source as a "图版:" line, e.g.
//   图版: figure=peel colour=橙红 second=黄白 marks=curled,oil-dots
// in a closed vocabulary of figures, colours, marks and habits that the renderer draws.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace qorvanel::tools {

enum class Figure {
    // Underground parts.
    Root,
    RootSlices,
    Rhizome,
    Tuber,
    Bulb,
    BulbScales,
    FineRoots,
    SpindleRoots,
    FistLump,
    OvoidRhizome,
    WrinkledLump,
    FingerRhizome,
    ScalyStrip,
    ClawCluster,
    PetioleClub,
    MotherRoot,
    PeeledCylinder,
    BeadedRoot,
    KnobblyRhizome,
    ScallionBase,
    // Stems, wood and bark.
    Stem,
    StemSlices,
    JointedStem,
    Heartwood,
    Pith,
    Shavings,
    Hooks,
    Thorns,
    Bark,
    BarkQuill,
    ScalyStem,
    // Leaves.
    Leaf,
    LeafLong,
    LeafFan,
    LeafScale,
    LeafCompound,
    LeafLobed,
    // Flowers.
    Flower,
    FlowerHead,
    Florets,
    Bud,
    Stigma,
    Stamen,
    Pollen,
    RoseBud,
    PeaFlower,
    Trumpet,
    Pompom,
    ClubBud,
    Clove,
    Crest,
    LotusPod,
    WoollyHead,
    Silk,
    // Fruits and seeds.
    Berry,
    FruitSlices,
    SmallFruits,
    Seed,
    SeedKernel,
    SeedWinged,
    SeedButton,
    Nut,
    Capsule,
    Husk,
    Peel,
    PeelCurls,
    FibreNetwork,
    Lantern,
    Calyx,
    Burr,
    Pod,
    StarAnise,
    FruitSpike,
    Grain,
    RhomboidSeeds,
    StarFruits,
    NettedNut,
    BrainKernel,
    CuppedFruits,
    RoundCapsule,
    SpindleFruit,
    BeakedAchenes,
    SproutedGrain,
    HilumSeed,
    // Whole herbs and algae.
    WholeHerb,
    Alga,
    CurledClump,
    Kelp,
    // Fungi.
    Bracket,
    Sclerotium,
    Puffball,
    Mushroom,
    Cordyceps,
    CicadaFungus,
    // Animals.
    Antler,
    Horn,
    Carapace,
    Scales,
    Snake,
    SnakeSlough,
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
    Pipefish,
    Musk,
    AnimalLumps,
    Nest,
    EggCase,
    Cuttlebone,
    Pearl,
    ShellAbalone,
    ShellOyster,
    ShellPearlOyster,
    ShellCowrie,
    ShellClam,
    FossilTeeth,
    Placenta,
    GenitalRod,
    MoleCricket,
    ShieldBug,
    ToadSkin,
    RingedSnake,
    FlatInsect,
    FrassPellets,
    // Minerals.
    Crystal,
    MineralLump,
    PorousLump,
    Fossil,
    MineralFlakes,
    Powder,
    Foil,
    FibrousSlab,
    WaxySlab,
    // Made and processed.
    Charcoal,
    Block,
    Syrup,
    Resin,
    AngularLumps,
    ProcessedLumps,
    FermentedBeans,
};

enum class Habit { Upright, SquareStem, Vine, Creeping, Leafless, Floating, Grass, Rosette, Fern, Moss };

// A whole herb's leaf when it is the mark: the renderer's own mixed leaves otherwise.
enum class LeafForm { Dissected, Cordate, Broad, Needle, Linear, Pedate, Pinnate, Lanceolate };

// A whole herb's flowers when their form is the mark: fringed petals on a calyx tube, tiny button heads,
// a thistle's head of florets on a bell of bracts, or a spike of small flowers.
enum class Bloom { Fringed, Heads, Thistle, Spike };

enum class Mark {
    CutFace,
    Rings,
    Radial,
    Star,
    Pith,
    OilDots,
    Hairs,
    Spines,
    Hooks,
    Joints,
    Bracts,
    Huaizhongbaoyue,
    Ridges,
    Wrinkles,
    Glossy,
    Charred,
    Twisted,
    Curled,
    Crumpled,
    Spots,
    Bands,
    Segments,
    Wings,
    Translucent,
    Powdery,
    Hollow,
    Split,
    Crown,
    Rootlets,
    Horny,
    Fibrous,
    Warts,
    Cracks,
    Layered,
    Pearly,
    Tail,
    Stalk,
    Furrow,
};

enum class PieceSize { Small, Medium, Large };

struct PlateDescription
{
    Figure figure = Figure::WholeHerb;
    QColor colour;
    std::optional<QColor> second;
    int count = 0; // 0: the figure's own default
    PieceSize size = PieceSize::Medium;
    std::uint64_t marks = 0;
    std::optional<Habit> habit;
    std::optional<LeafForm> leaf;
    std::optional<QColor> flower;
    std::optional<Bloom> bloom;

    [[nodiscard]] bool has(Mark mark) const { return (marks >> static_cast<int>(mark)) & 1U; }
    void set(Mark mark, bool on = true)
    {
        const std::uint64_t bit = std::uint64_t(1) << static_cast<int>(mark);
        marks = on ? marks | bit : marks & ~bit;
    }
};

class DescriptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the text after "图版:". Throws DescriptionError naming the first word it does not know.
PlateDescription parsePlateDescription(QStringView text);

// The vocabulary's words, in the order written above; for messages and for the source's checks.
const QStringList &figureNames();
const QStringList &markNames();
const QStringList &habitNames();
const QStringList &leafNames();
const QStringList &bloomNames();

// The colour a word of 性状 means on a crude drug ("黄白" or "黄白色"), or nothing for a word not in the
// vocabulary.
std::optional<QColor> namedColour(QStringView word);

} // namespace qorvanel::tools
