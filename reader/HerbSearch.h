// The reading room's lists: the herbs a scope (a chapter or section), facets and a keyword admit,
// ranked. The keyword is read as words separated by blanks, every one of which must match some
// field; each word matches literally, and a word in Latin letters also matches pinyin as the main
// window's search does.
#pragma once

#include "HerbLibrary.h"

#include <QList>
#include <QString>

namespace qorvanel::reader {

// How well a word matched a herb: lower is better.
enum class Rank {
    ExactName,
    NameStart, // or the whole pinyin
    NameInside,
    PinyinOrLatin,
    Alias,
    Functions,
    OtherField,
};

struct Match
{
    Field field = Field::Name;
    qsizetype start = 0; // in the field's text; length 0 marks the whole field (a pinyin match)
    qsizetype length = 0;
};

struct ListEntry
{
    int herb = 0;         // index into the library's herbs
    int score = 0;        // the sum of every word's rank
    QList<Match> matches; // one per word, in the words' order; empty without a keyword
};

struct ListQuery
{
    QString keyword;
    QString chapter; // empty for the whole catalogue
    QString section; // empty for the whole chapter
    quint64 facets = 0;
    // A study list of the user's: its name, its id in the study store and its herbs (编号) in the
    // list's order, which the list is then restricted to. Empty for a list of the catalogue.
    QString studyList = {};
    qint64 studyListId = 0;
    QList<qint64> herbs = {};

    bool operator==(const ListQuery &) const = default;
};

// The words of a keyword: split at blanks of any kind, empty ones dropped.
[[nodiscard]] QStringList keywordWords(const QString &keyword);

// Best first; herbs that score the same keep the catalogue's order. Without a keyword every herb
// of the scope and facets, in the catalogue's order.
[[nodiscard]] QList<ListEntry> runQuery(const HerbLibrary &library, const ListQuery &query);

} // namespace qorvanel::reader
