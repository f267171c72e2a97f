#include "PlateDescription.h"

#include <array>

namespace qorvanel::tools {

namespace {

struct NamedColour
{
    QStringView name;
    QColor colour;
};

// What each word means on a dried drug rather than in a paint box: 红 on a fruit skin is a dull red,
// 白 on a root is never paper-white.
const std::array<NamedColour, 69> &colourTable()
{
    static const std::array<NamedColour, 69> table = {{
        {u"白", QColor(246, 244, 238)},   {u"类白", QColor(236, 230, 212)}, {u"灰白", QColor(212, 208, 196)},
        {u"黄白", QColor(234, 218, 170)}, {u"乳白", QColor(240, 234, 212)}, {u"银白", QColor(214, 217, 220)},
        {u"淡黄", QColor(230, 210, 140)}, {u"黄", QColor(218, 176, 56)},    {u"鲜黄", QColor(242, 200, 30)},
        {u"金黄", QColor(224, 168, 36)},  {u"橙黄", QColor(230, 146, 46)},  {u"土黄", QColor(186, 148, 82)},
        {u"黄绿", QColor(158, 166, 78)},  {u"淡绿", QColor(168, 194, 138)}, {u"绿", QColor(86, 138, 66)},
        {u"灰绿", QColor(128, 144, 112)}, {u"深绿", QColor(54, 90, 50)},    {u"墨绿", QColor(38, 62, 42)},
        {u"青绿", QColor(58, 128, 98)},   {u"蓝绿", QColor(56, 118, 120)},  {u"黄棕", QColor(176, 130, 70)},
        {u"棕黄", QColor(192, 146, 78)},  {u"浅棕", QColor(184, 146, 108)}, {u"棕", QColor(138, 94, 58)},
        {u"红棕", QColor(150, 70, 46)},   {u"棕红", QColor(164, 68, 48)},   {u"棕褐", QColor(108, 72, 46)},
        {u"深棕", QColor(94, 60, 38)},    {u"黄褐", QColor(158, 118, 62)},  {u"褐", QColor(110, 78, 54)},
        {u"灰褐", QColor(118, 102, 88)},  {u"灰棕", QColor(140, 120, 98)},  {u"黑褐", QColor(62, 46, 36)},
        {u"棕黑", QColor(56, 40, 30)},    {u"橙红", QColor(222, 98, 42)},   {u"朱红", QColor(214, 58, 38)},
        {u"鲜红", QColor(210, 36, 38)},   {u"红", QColor(188, 44, 40)},     {u"暗红", QColor(126, 28, 32)},
        {u"紫红", QColor(138, 38, 72)},   {u"淡红", QColor(222, 150, 138)}, {u"粉红", QColor(232, 160, 172)},
        {u"赭红", QColor(148, 62, 42)},   {u"紫", QColor(108, 58, 118)},    {u"淡紫", QColor(170, 140, 190)},
        {u"紫黑", QColor(54, 30, 50)},    {u"蓝紫", QColor(88, 68, 150)},   {u"深蓝", QColor(34, 48, 108)},
        {u"蓝", QColor(48, 88, 168)},     {u"灰蓝", QColor(108, 126, 150)}, {u"灰", QColor(150, 150, 146)},
        {u"银灰", QColor(180, 182, 184)}, {u"灰黑", QColor(70, 70, 68)},    {u"黑", QColor(36, 34, 32)},
        {u"乌黑", QColor(22, 20, 22)},    {u"铜黄", QColor(188, 148, 68)},  {u"金", QColor(212, 172, 52)},
        {u"绿褐", QColor(98, 98, 58)},    {u"灰黄", QColor(190, 174, 128)}, {u"黄红", QColor(214, 110, 52)},
        {u"紫棕", QColor(112, 64, 60)},   {u"紫褐", QColor(94, 54, 58)},    {u"红褐", QColor(134, 62, 44)},
        {u"深黄", QColor(204, 150, 32)},  {u"深红", QColor(150, 26, 32)},   {u"青灰", QColor(118, 130, 132)},
    }};
    return table;
}

template <typename Enum> std::optional<Enum> lookUp(const QStringList &names, QStringView word)
{
    const qsizetype at = names.indexOf(word);
    return at < 0 ? std::nullopt : std::optional<Enum>(static_cast<Enum>(at));
}

[[noreturn]] void fail(const QString &message)
{
    throw DescriptionError(message.toStdString());
}

QColor colourOf(const QString &key, QStringView word)
{
    const std::optional<QColor> colour = namedColour(word);
    if (!colour) {
        fail(QStringLiteral("unknown colour \"%1\" in %2=").arg(word.toString(), key));
    }
    return *colour;
}

} // namespace

// In the order of the enumerations, so that a word's index is its value.
const QStringList &figureNames()
{
    static const QStringList names = {QStringLiteral("root"),
                                      QStringLiteral("root-slices"),
                                      QStringLiteral("rhizome"),
                                      QStringLiteral("tuber"),
                                      QStringLiteral("bulb"),
                                      QStringLiteral("bulb-scales"),
                                      QStringLiteral("fine-roots"),
                                      QStringLiteral("spindle-roots"),
                                      QStringLiteral("fist-lump"),
                                      QStringLiteral("ovoid-rhizome"),
                                      QStringLiteral("wrinkled-lump"),
                                      QStringLiteral("finger-rhizome"),
                                      QStringLiteral("scaly-strip"),
                                      QStringLiteral("claw-cluster"),
                                      QStringLiteral("petiole-club"),
                                      QStringLiteral("mother-root"),
                                      QStringLiteral("peeled-cylinder"),
                                      QStringLiteral("beaded-root"),
                                      QStringLiteral("knobbly-rhizome"),
                                      QStringLiteral("scallion-base"),
                                      QStringLiteral("stem"),
                                      QStringLiteral("stem-slices"),
                                      QStringLiteral("jointed-stem"),
                                      QStringLiteral("heartwood"),
                                      QStringLiteral("pith"),
                                      QStringLiteral("shavings"),
                                      QStringLiteral("hooks"),
                                      QStringLiteral("thorns"),
                                      QStringLiteral("bark"),
                                      QStringLiteral("bark-quill"),
                                      QStringLiteral("scaly-stem"),
                                      QStringLiteral("leaf"),
                                      QStringLiteral("leaf-long"),
                                      QStringLiteral("leaf-fan"),
                                      QStringLiteral("leaf-scale"),
                                      QStringLiteral("leaf-compound"),
                                      QStringLiteral("leaf-lobed"),
                                      QStringLiteral("flower"),
                                      QStringLiteral("flower-head"),
                                      QStringLiteral("florets"),
                                      QStringLiteral("bud"),
                                      QStringLiteral("stigma"),
                                      QStringLiteral("stamen"),
                                      QStringLiteral("pollen"),
                                      QStringLiteral("rose-bud"),
                                      QStringLiteral("pea-flower"),
                                      QStringLiteral("trumpet"),
                                      QStringLiteral("pompom"),
                                      QStringLiteral("club-bud"),
                                      QStringLiteral("clove"),
                                      QStringLiteral("crest"),
                                      QStringLiteral("lotus-pod"),
                                      QStringLiteral("woolly-head"),
                                      QStringLiteral("silk"),
                                      QStringLiteral("berry"),
                                      QStringLiteral("fruit-slices"),
                                      QStringLiteral("small-fruits"),
                                      QStringLiteral("seed"),
                                      QStringLiteral("seed-kernel"),
                                      QStringLiteral("seed-winged"),
                                      QStringLiteral("seed-button"),
                                      QStringLiteral("nut"),
                                      QStringLiteral("capsule"),
                                      QStringLiteral("husk"),
                                      QStringLiteral("peel"),
                                      QStringLiteral("peel-curls"),
                                      QStringLiteral("fibre-network"),
                                      QStringLiteral("lantern"),
                                      QStringLiteral("calyx"),
                                      QStringLiteral("burr"),
                                      QStringLiteral("pod"),
                                      QStringLiteral("star-anise"),
                                      QStringLiteral("fruit-spike"),
                                      QStringLiteral("grain"),
                                      QStringLiteral("rhomboid-seeds"),
                                      QStringLiteral("star-fruits"),
                                      QStringLiteral("netted-nut"),
                                      QStringLiteral("brain-kernel"),
                                      QStringLiteral("cupped-fruits"),
                                      QStringLiteral("round-capsule"),
                                      QStringLiteral("spindle-fruit"),
                                      QStringLiteral("beaked-achenes"),
                                      QStringLiteral("sprouted-grain"),
                                      QStringLiteral("hilum-seed"),
                                      QStringLiteral("whole-herb"),
                                      QStringLiteral("alga"),
                                      QStringLiteral("curled-clump"),
                                      QStringLiteral("kelp"),
                                      QStringLiteral("bracket"),
                                      QStringLiteral("sclerotium"),
                                      QStringLiteral("puffball"),
                                      QStringLiteral("mushroom"),
                                      QStringLiteral("cordyceps"),
                                      QStringLiteral("cicada-fungus"),
                                      QStringLiteral("antler"),
                                      QStringLiteral("horn"),
                                      QStringLiteral("carapace"),
                                      QStringLiteral("scales"),
                                      QStringLiteral("snake"),
                                      QStringLiteral("snake-slough"),
                                      QStringLiteral("winged-insect"),
                                      QStringLiteral("wingless-insect"),
                                      QStringLiteral("larva"),
                                      QStringLiteral("pupa"),
                                      QStringLiteral("scorpion"),
                                      QStringLiteral("centipede"),
                                      QStringLiteral("worm"),
                                      QStringLiteral("leech"),
                                      QStringLiteral("lizard"),
                                      QStringLiteral("toad"),
                                      QStringLiteral("seahorse"),
                                      QStringLiteral("pipefish"),
                                      QStringLiteral("musk"),
                                      QStringLiteral("animal-lumps"),
                                      QStringLiteral("nest"),
                                      QStringLiteral("egg-case"),
                                      QStringLiteral("cuttlebone"),
                                      QStringLiteral("pearl"),
                                      QStringLiteral("shell-abalone"),
                                      QStringLiteral("shell-oyster"),
                                      QStringLiteral("shell-pearl-oyster"),
                                      QStringLiteral("shell-cowrie"),
                                      QStringLiteral("shell-clam"),
                                      QStringLiteral("fossil-teeth"),
                                      QStringLiteral("placenta"),
                                      QStringLiteral("genital-rod"),
                                      QStringLiteral("mole-cricket"),
                                      QStringLiteral("shield-bug"),
                                      QStringLiteral("toad-skin"),
                                      QStringLiteral("ringed-snake"),
                                      QStringLiteral("flat-insect"),
                                      QStringLiteral("frass-pellets"),
                                      QStringLiteral("crystal"),
                                      QStringLiteral("mineral-lump"),
                                      QStringLiteral("porous-lump"),
                                      QStringLiteral("fossil"),
                                      QStringLiteral("mineral-flakes"),
                                      QStringLiteral("powder"),
                                      QStringLiteral("foil"),
                                      QStringLiteral("fibrous-slab"),
                                      QStringLiteral("waxy-slab"),
                                      QStringLiteral("charcoal"),
                                      QStringLiteral("block"),
                                      QStringLiteral("syrup"),
                                      QStringLiteral("resin"),
                                      QStringLiteral("angular-lumps"),
                                      QStringLiteral("processed-lumps"),
                                      QStringLiteral("fermented-beans")};
    return names;
}

const QStringList &markNames()
{
    static const QStringList names = {
        QStringLiteral("cut-face"), QStringLiteral("rings"),    QStringLiteral("radial"),
        QStringLiteral("star"),     QStringLiteral("pith"),     QStringLiteral("oil-dots"),
        QStringLiteral("hairs"),    QStringLiteral("spines"),   QStringLiteral("hooks"),
        QStringLiteral("joints"),   QStringLiteral("bracts"),   QStringLiteral("huaizhongbaoyue"),
        QStringLiteral("ridges"),   QStringLiteral("wrinkles"), QStringLiteral("glossy"),
        QStringLiteral("charred"),  QStringLiteral("twisted"),  QStringLiteral("curled"),
        QStringLiteral("crumpled"), QStringLiteral("spots"),    QStringLiteral("bands"),
        QStringLiteral("segments"), QStringLiteral("wings"),    QStringLiteral("translucent"),
        QStringLiteral("powdery"),  QStringLiteral("hollow"),   QStringLiteral("split"),
        QStringLiteral("crown"),    QStringLiteral("rootlets"), QStringLiteral("horny"),
        QStringLiteral("fibrous"),  QStringLiteral("warts"),    QStringLiteral("cracks"),
        QStringLiteral("layered"),  QStringLiteral("pearly"),   QStringLiteral("tail"),
        QStringLiteral("stalk"),    QStringLiteral("furrow")};
    return names;
}

const QStringList &habitNames()
{
    static const QStringList names = {
        QStringLiteral("upright"),  QStringLiteral("square-stem"), QStringLiteral("vine"),  QStringLiteral("creeping"),
        QStringLiteral("leafless"), QStringLiteral("floating"),    QStringLiteral("grass"), QStringLiteral("rosette"),
        QStringLiteral("fern"),     QStringLiteral("moss")};
    return names;
}

const QStringList &leafNames()
{
    static const QStringList names = {QStringLiteral("dissected"), QStringLiteral("cordate"),
                                      QStringLiteral("broad"),     QStringLiteral("needle"),
                                      QStringLiteral("linear"),    QStringLiteral("pedate"),
                                      QStringLiteral("pinnate"),   QStringLiteral("lanceolate")};
    return names;
}

const QStringList &bloomNames()
{
    static const QStringList names = {QStringLiteral("fringed"), QStringLiteral("heads"), QStringLiteral("thistle"),
                                      QStringLiteral("spike")};
    return names;
}

std::optional<QColor> namedColour(QStringView word)
{
    if (word.endsWith(u'色')) {
        word.chop(1);
    }
    for (const NamedColour &entry : colourTable()) {
        if (entry.name == word) {
            return entry.colour;
        }
    }
    return std::nullopt;
}

PlateDescription parsePlateDescription(QStringView text)
{
    static const QStringList keys = {QStringLiteral("figure"), QStringLiteral("colour"), QStringLiteral("second"),
                                     QStringLiteral("count"),  QStringLiteral("size"),   QStringLiteral("marks"),
                                     QStringLiteral("habit"),  QStringLiteral("leaf"),   QStringLiteral("flower"),
                                     QStringLiteral("bloom")};
    PlateDescription description;
    qsizetype nextKey = 0;
    bool hasFigure = false;
    bool hasColour = false;
    for (const QStringView token : text.split(u' ')) {
        const qsizetype equals = token.indexOf(u'=');
        if (equals <= 0 || equals == token.size() - 1) {
            fail(QStringLiteral("malformed \"%1\", expected key=value separated by single spaces")
                     .arg(token.toString()));
        }
        const QString key = token.left(equals).toString();
        const QStringView value = token.mid(equals + 1);
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            fail(QStringLiteral("unknown key \"%1\"").arg(key));
        }
        if (at < nextKey) {
            fail(QStringLiteral("\"%1=\" repeated or out of order; the order is %2").arg(key, keys.join(u' ')));
        }
        nextKey = at + 1;
        switch (at) {
        case 0: {
            const auto figure = lookUp<Figure>(figureNames(), value);
            if (!figure) {
                fail(QStringLiteral("unknown figure \"%1\"").arg(value.toString()));
            }
            description.figure = *figure;
            hasFigure = true;
            break;
        }
        case 1:
            description.colour = colourOf(key, value);
            hasColour = true;
            break;
        case 2:
            description.second = colourOf(key, value);
            break;
        case 3: {
            bool number = false;
            description.count = value.toInt(&number);
            if (!number || description.count < 1 || description.count > 12) {
                fail(QStringLiteral("count=%1 is not a number from 1 to 12").arg(value.toString()));
            }
            break;
        }
        case 4: {
            static const QStringList sizes = {QStringLiteral("small"), QStringLiteral("medium"),
                                              QStringLiteral("large")};
            const auto size = lookUp<PieceSize>(sizes, value);
            if (!size) {
                fail(QStringLiteral("unknown size \"%1\", expected small, medium or large").arg(value.toString()));
            }
            description.size = *size;
            break;
        }
        case 5:
            for (const QStringView word : value.split(u',')) {
                const auto mark = lookUp<Mark>(markNames(), word);
                if (!mark) {
                    fail(QStringLiteral("unknown mark \"%1\"").arg(word.toString()));
                }
                description.set(*mark);
            }
            break;
        case 6: {
            const auto habit = lookUp<Habit>(habitNames(), value);
            if (!habit) {
                fail(QStringLiteral("unknown habit \"%1\"").arg(value.toString()));
            }
            description.habit = habit;
            break;
        }
        case 7: {
            const auto leaf = lookUp<LeafForm>(leafNames(), value);
            if (!leaf) {
                fail(QStringLiteral("unknown leaf \"%1\"").arg(value.toString()));
            }
            description.leaf = leaf;
            break;
        }
        case 8:
            description.flower = colourOf(key, value);
            break;
        default: {
            const auto bloom = lookUp<Bloom>(bloomNames(), value);
            if (!bloom) {
                fail(QStringLiteral("unknown bloom \"%1\"").arg(value.toString()));
            }
            description.bloom = bloom;
            break;
        }
        }
    }
    if (!hasFigure || !hasColour) {
        fail(QStringLiteral("figure= and colour= are required, in that order"));
    }
    const bool herb = description.figure == Figure::WholeHerb || description.figure == Figure::Alga;
    if (description.habit && !herb) {
        fail(QStringLiteral("habit= belongs to whole-herb and alga only"));
    }
    if (description.flower && description.figure != Figure::WholeHerb) {
        fail(QStringLiteral("flower= belongs to whole-herb only"));
    }
    if ((description.leaf || description.bloom) && description.figure != Figure::WholeHerb) {
        fail(QStringLiteral("leaf= and bloom= belong to whole-herb only"));
    }
    return description;
}

} // namespace qorvanel::tools
