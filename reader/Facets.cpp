/*
 * Turns a herb's free text into a set of bits, one for each value of five groups, and turns such a
 * set back into words. The table of groups is built once and fixes every bit's place; lookups by
 * name, the wording of a set and the reading of a herb all go through it. Reading splits the
 * nature and meridian texts into clauses and looks each up, while pregnancy is taken from the
 * findings of the prescription check. Text that matches no value adds no bit.
 */
#include "Facets.h"

#include "HerbLibrary.h"
#include "PrescriptionCheck.h"

#include <QRegularExpression>

namespace qorvanel::reader {

namespace {

// Bits are handed out in list order: the groups have 5, 7, 12, 3 and 2 values, so they start at
// bits 0, 5, 12, 24 and 27, and 29 bits are used. All groups together must fit the 64 bits of a
// quint64. Inserting a value moves the bits after it.
QList<FacetGroup> makeGroups()
{
    QList<FacetGroup> groups{
        {QStringLiteral("四气"), QStringLiteral("寒 凉 平 温 热").split(u' '), 0, true},
        {QStringLiteral("五味"), QStringLiteral("辛 甘 酸 苦 咸 淡 涩").split(u' '), 0, false},
        {QStringLiteral("归经"), QStringLiteral("肺 大肠 胃 脾 心 小肠 膀胱 肾 心包 三焦 胆 肝").split(u' '), 0, false},
        {QStringLiteral("毒性"), QStringLiteral("大毒 有毒 小毒").split(u' '), 0, true},
        {QStringLiteral("妊娠"), QStringLiteral("禁用 慎用").split(u' '), 0, true},
    };
    int bit = 0;
    for (FacetGroup &group : groups) {
        group.firstBit = bit;
        bit += int(group.values.size());
    }
    return groups;
}

// Only a whole value matches; anything else gives 0, which callers can OR in without effect. 苦 is
// value 3 of the group starting at bit 5, hence bit 8.
quint64 bitOf(int group, const QString &value)
{
    const FacetGroup &g = facetGroups()[group];
    const qsizetype at = g.values.indexOf(value);
    return at < 0 ? 0 : quint64(1) << (g.firstBit + at);
}

// Indexes into facetGroups(), so the order must be that of the list in makeGroups.
enum GroupIndex { Nature, Flavour, Meridian, Toxicity, Pregnancy };

} // namespace

const QList<FacetGroup> &facetGroups()
{
    static const QList<FacetGroup> groups = makeGroups();
    return groups;
}

quint64 facetBit(const QString &group, const QString &value)
{
    const QList<FacetGroup> &groups = facetGroups();
    for (int g = 0; g < groups.size(); ++g) {
        if (groups[g].name == group) {
            return bitOf(g, value);
        }
    }
    return 0;
}

QString facetsText(quint64 facets)
{
    QStringList parts;
    for (const FacetGroup &group : facetGroups()) {
        for (int v = 0; v < group.values.size(); ++v) {
            if (facets & (quint64(1) << (group.firstBit + v))) {
                // A meridian is written with 归 before it, since 肝 alone would not say what it
                // refers to. Nature comes before flavour: "寒 + 苦 + 归肝".
                parts << (group.name == QStringLiteral("归经") ? u'归' + group.values[v] : group.values[v]);
            }
        }
    }
    return parts.join(QStringLiteral(" + "));
}

quint64 herbFacets(const Herb &herb)
{
    static const QRegularExpression clauses(QStringLiteral("[、，。；,;\\s]+"));
    quint64 facets = 0;
    // 性味 names each flavour and the nature as a clause of its own: "辛、微苦，温。", "苦，大寒".
    for (QString clause : herb[Field::NatureFlavour].split(clauses, Qt::SkipEmptyParts)) {
        // 有毒 is itself a value, while 有小毒 and 有大毒 lose their 有 to become 小毒 and 大毒.
        if (clause.startsWith(u'有') && clause.endsWith(u'毒')) {
            facets |= bitOf(Toxicity, clause == QStringLiteral("有毒") ? clause : clause.mid(1));
            continue;
        }
        if (clause.size() == 2 && (clause.startsWith(u'微') || clause.startsWith(u'大'))) {
            clause = clause.mid(1); // 微寒 and 大寒 are 寒, 微苦 is 苦
        }
        // No value stands in both groups, so a clause sets at most one bit here.
        facets |= bitOf(Nature, clause) | bitOf(Flavour, clause);
    }
    static const QRegularExpression meridianMarks(QStringLiteral("^归|经$"));
    // "归脾、肺、心经。" splits into 归脾, 肺 and 心经, which become 脾, 肺 and 心.
    for (QString clause : herb[Field::Meridians].split(clauses, Qt::SkipEmptyParts)) {
        clause.remove(meridianMarks);
        facets |= bitOf(Meridian, clause);
    }
    // The prescription check already knows how 禁忌 words pregnancy; one herb alone is asked.
    catalogue::PrescribedHerb alone;
    alone.number = herb.number;
    alone.name = herb.name();
    alone.cautions = herb[Field::Cautions];
    // Findings of other kinds are passed over.
    for (const catalogue::Finding &finding : catalogue::checkPrescription({alone})) {
        if (finding.kind == catalogue::FindingKind::PregnancyForbidden) {
            facets |= bitOf(Pregnancy, QStringLiteral("禁用"));
        } else if (finding.kind == catalogue::FindingKind::PregnancyCaution) {
            facets |= bitOf(Pregnancy, QStringLiteral("慎用"));
        }
    }
    return facets;
}

} // namespace qorvanel::reader
