// Herbs side by side: the fields compared and, within each, the words that set one herb apart from
// the others. A "word" is a phrase between the catalogue's punctuation (辛、微苦，温。 has three).
#pragma once

#include "StudyHerbs.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// Throws std::runtime_error with a sentence for the user unless there are two to four herbs.
void checkComparable(qsizetype herbCount);

} // namespace qorvanel::study
