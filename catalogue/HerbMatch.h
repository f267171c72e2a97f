// Matching a keyword typed in Latin letters against a herb's pinyin and its Latin name: the rules,
// which the main window's search applies in memory (HerbNames.h).
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace qorvanel::catalogue {

// Whether a keyword is written in Latin letters: after canonical decomposition it holds nothing but
// ASCII, the marks of pinyin's four tones and of ü, and the typographic apostrophe. Only such a
// keyword is matched against pinyin and Latin names; any Chinese character (or other script) keeps
// a search to the columns it has always searched.
[[nodiscard]] bool isLatinKeyword(QStringView keyword);

// Pinyin folded for comparison: tone marks dropped, ü and v both made u, lower case. Spaces,
// apostrophes and hyphens only separate syllables and are dropped; any other character is kept as
// it is, so it can match nothing but itself.
struct FoldedPinyin
{
    QString letters;                 // "rén shēn" -> "renshen"
    QList<qsizetype> syllableStarts; // offsets into letters: {0, 3}
    QString initials;                // "rs"
};
[[nodiscard]] FoldedPinyin foldPinyin(QStringView pinyin);
// The same on the pinyin as UTF-8, as SQLite holds it.
[[nodiscard]] FoldedPinyin foldPinyin(QByteArrayView pinyin);

// One keyword, prepared once per search.
class HerbKeyword
{
public:
    explicit HerbKeyword(QString keyword);

    // False for a keyword that can match neither (Chinese, or fewer than two letters).
    [[nodiscard]] bool isLatin() const { return m_latin; }

    // True when the folded keyword, of two letters or more, spells the pinyin from the start of any
    // of its syllables ("renshen", "shen", "rensh" for rén shēn), or is a prefix of its syllables'
    // initials ("rs"; "dg" for dāng guī and dì gǔ pí).
    [[nodiscard]] bool matchesPinyin(QStringView pinyin) const;
    [[nodiscard]] bool matchesPinyin(const FoldedPinyin &pinyin) const;
    // True when the keyword, with two letters or more, occurs in the Latin name ignoring case.
    // "%" and "_" are plain characters here.
    [[nodiscard]] bool matchesLatin(QStringView latinName) const;
    // The same on the name as UTF-8, as SQLite holds it.
    [[nodiscard]] bool matchesLatin(QByteArrayView latinName) const;

private:
    QString m_keyword;
    QString m_folded;      // empty when the keyword cannot match a pinyin
    QString m_asciiFolded; // the keyword in lower case when it is all ASCII, else empty
    bool m_latin;          // whether the keyword can match a Latin name at all
};

} // namespace qorvanel::catalogue
