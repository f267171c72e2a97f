#include "HerbSearch.h"

#include "Facets.h"
#include "HerbMatch.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>

namespace qorvanel::reader {

namespace {

// One word of the keyword, prepared once per query.
class Word
{
public:
    explicit Word(const QString &word)
        : m_word(word)
        , m_folded(word.toCaseFolded())
        , m_latin(word)
        , m_pinyinLetters(catalogue::foldPinyin(word).letters)
    {}

    [[nodiscard]] std::optional<std::pair<Rank, Match>> best(const Herb &herb) const
    {
        std::optional<std::pair<Rank, Match>> found;
        const auto offer = [&](Rank rank, Match match) {
            if (!found || rank < found->first) {
                found = {rank, match};
            }
        };
        const QString &name = herb.name();
        if (m_latin.isLatin()) {
            const QString &pinyin = herb[Field::Pinyin];
            if (m_latin.matchesPinyin(pinyin)) {
                const bool whole = catalogue::foldPinyin(pinyin).letters == m_pinyinLetters;
                offer(whole ? Rank::NameStart : Rank::PinyinOrLatin, {Field::Pinyin, 0, 0});
            }
        }
        // One scan of the herb's whole text decides whether any field holds the word literally.
        const QStringView text(herb.folded);
        qsizetype at = text.indexOf(m_folded);
        while (at >= 0) {
            const auto next = std::upper_bound(herb.starts.begin(), herb.starts.end(), at);
            const int field = int(next - herb.starts.begin()) - 1;
            const Match match{Field(field), at - herb.starts[field], m_folded.size()};
            offer(rankOf(Field(field), match, name), match);
            // Only a better field can improve on this one: go on from the next field.
            if (field + 1 >= FieldCount || found->first <= Rank::ExactName) {
                break;
            }
            at = text.indexOf(m_folded, herb.starts[field + 1]);
        }
        return found;
    }

private:
    [[nodiscard]] Rank rankOf(Field field, const Match &match, const QString &name) const
    {
        switch (field) {
        case Field::Name:
            if (match.start == 0) {
                return match.length == name.size() ? Rank::ExactName : Rank::NameStart;
            }
            return Rank::NameInside;
        case Field::Pinyin:
            return Rank::PinyinOrLatin;
        case Field::Latin:
            // "Ginseng Radix" is 人参's own name; "Notoginseng" only holds it.
            return match.start == 0 ? Rank::NameStart : Rank::PinyinOrLatin;
        case Field::Aliases:
            return Rank::Alias;
        case Field::Functions:
            return Rank::Functions;
        default:
            return Rank::OtherField;
        }
    }

    QString m_word;
    QString m_folded;
    catalogue::HerbKeyword m_latin;
    QString m_pinyinLetters;
};

} // namespace

QStringList keywordWords(const QString &keyword)
{
    // Control characters end a word too: the herb's text is scanned with one of them between fields.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{0}-\\x{1f}]+"),
                                           QRegularExpression::UseUnicodePropertiesOption); // 　 too
    return keyword.split(blanks, Qt::SkipEmptyParts);
}

QList<ListEntry> runQuery(const HerbLibrary &library, const ListQuery &query)
{
    std::vector<Word> words;
    for (const QString &word : keywordWords(query.keyword)) {
        words.emplace_back(word);
    }
    QList<ListEntry> entries;
    const QList<Herb> &herbs = library.herbs();
    // A study list is read in its own order; a herb the catalogue no longer holds is left out.
    QList<int> order;
    if (query.studyList.isEmpty()) {
        order.resize(herbs.size());
        std::iota(order.begin(), order.end(), 0);
    } else {
        for (const qint64 number : query.herbs) {
            if (const int index = library.indexOf(number); index >= 0) {
                order << index;
            }
        }
    }
    for (const int i : std::as_const(order)) {
        const Herb &herb = herbs[i];
        if ((!query.chapter.isEmpty() && herb.chapter != query.chapter) ||
            (!query.section.isEmpty() && herb.section != query.section) || !hasFacets(herb.facets, query.facets)) {
            continue;
        }
        ListEntry entry{i, 0, {}};
        bool all = true;
        for (const Word &word : words) {
            const auto best = word.best(herb);
            if (!best) {
                all = false;
                break;
            }
            entry.score += int(best->first);
            entry.matches << best->second;
        }
        if (all) {
            entries << std::move(entry);
        }
    }
    if (!words.empty()) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ListEntry &a, const ListEntry &b) { return a.score < b.score; });
    }
    return entries;
}

} // namespace qorvanel::reader
