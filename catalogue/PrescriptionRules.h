// The rules for combining herbs that the prescription check applies: the eighteen antagonisms
// (十八反) and the nineteen counteractions (十九畏) as the classics state them, with their group
// names, and the milder cautions that the catalogue states on one herb.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::catalogue {

// What a finding of the check is about, in the order the check reports them.
enum class FindingKind {
    Antagonism,         // 十八反
    Counteraction,      // 十九畏
    CombinationCaution, // a caution the catalogue states that is neither of the above
    PregnancyForbidden,
    PregnancyCaution,
    Toxic,
    Duplicate,
};

[[nodiscard]] QString findingKindName(FindingKind kind);

// Two herbs, or groups of herbs, that should not be used together. For a milder caution, `one`
// is the herb whose 禁忌 states it.
struct PairRule
{
    FindingKind kind; // Antagonism, Counteraction or CombinationCaution
    QString one;
    QString other;

    // "乌头反半夏", "人参畏五灵脂"; empty for a milder caution, which the catalogue words itself.
    [[nodiscard]] QString classicalWording() const;
};

[[nodiscard]] const QList<PairRule> &pairRules();

// The herbs a name of the rules stands for: a group's kinds (乌头: 川乌, 制川乌, 草乌, 制草乌, 附子),
// or the herb itself.
[[nodiscard]] QStringList herbsOf(const QString &name);

// The rules that pair two herbs, named as the catalogue names them, in either order.
[[nodiscard]] QList<PairRule> rulesFor(const QString &herb, const QString &otherHerb);

} // namespace qorvanel::catalogue
