// The rules for combining herbs that the prescription check applies: the eighteen antagonisms
// (十八反) and the nineteen counteractions (十九畏) as the classics state them, with their group
// names, and the milder cautions that the catalogue states on one herb.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::catalogue {

// What a finding of the check is about, in the order the check reports them, most dangerous first.
enum class FindingKind {
    ToxicOverdose,      // a toxic herb's dose above its range
    Antagonism,         // 十八反
    Counteraction,      // 十九畏
    CombinationCaution, // a caution the catalogue states that is neither of the above
    SevereToxic,        // 性味: 有大毒
    Toxic,              // 性味: 有毒
    MildToxic,          // 性味: 有小毒
    WarnedToxicity,     // 禁忌 warns of poisoning or organ damage
    Overdose,
    PregnancyForbidden,
    PregnancyCaution,
    Underdose,
    DoseNote,      // a combination that asks for smaller doses
    DoseUnchecked, // a dose given where 用法 states no range in grams
    Duplicate,
};

[[nodiscard]] bool isPregnancyKind(FindingKind kind);

[[nodiscard]] QString findingKindName(FindingKind kind);

// Two herbs, or groups of herbs, that should not be used together. For a milder caution, `one`
// is the herb whose 禁忌 states it.
struct PairRule
{
    FindingKind kind; // Antagonism, Counteraction, CombinationCaution or DoseNote
    QString one;
    QString other;

    // "乌头反半夏", "人参畏五灵脂"; empty for a milder caution, which the catalogue words itself.
    [[nodiscard]] QString classicalWording() const;
    // A milder caution or a dose note is stated on the first herb only.
    [[nodiscard]] bool statedOnBoth() const;
};

[[nodiscard]] const QList<PairRule> &pairRules();

// The herbs a name of the rules stands for: a group's kinds (乌头: 川乌, 制川乌, 草乌, 制草乌, 附子),
// or the herb itself.
[[nodiscard]] QStringList herbsOf(const QString &name);

// The kinds a name of the rules stands for when it is a group of other herbs (乌头, 贝母, 沙参);
// empty for the name of a single herb.
[[nodiscard]] QStringList groupMembers(const QString &name);

// The rules that pair two herbs, named as the catalogue names them, in either order.
[[nodiscard]] QList<PairRule> rulesFor(const QString &herb, const QString &otherHerb);

// Where a herb, named as the catalogue names it, stands in the rules: each rule, and whether on
// its first side. Looked up once per herb, so that a check costs the length of its list.
struct RuleSide
{
    qsizetype rule; // index into pairRules()
    bool first;
};
[[nodiscard]] const QList<RuleSide> &ruleSides(const QString &herb);

} // namespace qorvanel::catalogue
