// Herbs side by side: the fields compared and, within each, the words that set one herb apart from
// the others. A "word" is a phrase between the catalogue's punctuation (辛、微苦，温。 has three).
#pragma once

#include "StudyHerbs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qorvanel::study {

enum class ComparedField { Appearance, NatureFlavour, Meridians, Functions, Usage, Cautions };
inline constexpr ComparedField ComparedFields[] = {ComparedField::Appearance, ComparedField::NatureFlavour,
                                                   ComparedField::Meridians,  ComparedField::Functions,
                                                   ComparedField::Usage,      ComparedField::Cautions};
// 性状, 性味, 归经, 功能, 用法, 禁忌.
[[nodiscard]] QString fieldLabel(ComparedField field);
[[nodiscard]] QString fieldText(const StudyHerb &herb, ComparedField field);

// A run of a text, marked when it is a word not every other text shares. The runs of a text put
// together give it back unchanged.
struct Segment
{
    QString text;
    bool differs = false;
};
using MarkedText = QList<Segment>;

// The texts of one field, marked against each other. In 归经 a meridian counts as the same word
// with or without 归 and 经 around it ("归肺" and "肺"). Repeats within a text do not matter.
[[nodiscard]] QList<MarkedText> markDifferences(const QStringList &texts, ComparedField field);

// The comparison as an HTML table for the page and for printing: a column a herb, its plate first
// when `plateSource` gives the herb's image a source (an empty one leaves the plate out), then a
// row a field with the differing words in <span class="differs">. Catalogue text is escaped.
[[nodiscard]] QString comparisonHtml(const QList<StudyHerb> &herbs,
                                     const std::function<QString(const StudyHerb &)> &plateSource);

// Throws std::runtime_error with a sentence for the user unless there are two to four herbs.
void checkComparable(qsizetype herbCount);

} // namespace qorvanel::study
