// The properties a list can be narrowed by (四气, 五味, 归经, 毒性, 妊娠), read from a herb's 性味,
// 归经 and 禁忌. Each value is one bit; a herb has a value when its text states it, and a list
// narrowed by several values keeps the herbs that have them all.
#pragma once

#include <QList>
#include <QString>

namespace qorvanel::reader {

struct Herb;

struct FacetGroup
{
    QString name;          // "四气"
    QStringList values;    // "寒", "凉" …
    int firstBit = 0;      // the bit of values[0]
    bool exclusive = true; // a herb has at most one value of the group
};
[[nodiscard]] const QList<FacetGroup> &facetGroups();
[[nodiscard]] quint64 facetBit(const QString &group, const QString &value); // 0 when unknown
// "苦 + 寒 + 归肝" style, in the groups' order; empty for no facets.
[[nodiscard]] QString facetsText(quint64 facets);

// The facets a herb's texts state.
[[nodiscard]] quint64 herbFacets(const Herb &herb);

[[nodiscard]] inline bool hasFacets(quint64 herbFacets, quint64 wanted)
{
    return (herbFacets & wanted) == wanted;
}

} // namespace qorvanel::reader
