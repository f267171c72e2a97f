// The reading room's search and links on any keyword (UTF-8), over a fixture library: every word
// must hold in every herb listed, each match must point at its word inside its field, and a link
// must name a herb exactly where it stands in the text.
#include "HerbLinks.h"
#include "HerbSearch.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qorvanel::reader;

namespace {

// Built on the first call and kept for the whole run, so that each input costs only its own search
// and the linker below can be kept as well.
const HerbLibrary &fixture()
{
    static const HerbLibrary library = [] {
        const auto herb = [](qint64 number, QStringList texts) {
            Herb made;
            made.number = number;
            // Differs from the number, so that a mix-up of the two would show.
            made.image = QString::number(number + 1);
            // A shorter list leaves the remaining fields empty: herb 2 gives eight texts, so
            // Meridians, Functions, Usage and Cautions stay blank.
            for (int f = 0; f < FieldCount && f < texts.size(); ++f) {
                made.fields[f] = texts[f];
            }
            return made;
        };
        // The texts overlap deliberately in what they hold: 人参 is a name, an alias and part of a
        // caution, and "Ginseng" stands in two fields. The signs %, _, quotes and backslash are
        // there as plain text that a keyword may contain.
        return HerbLibrary({
            herb(1, {QStringLiteral("人参"), QStringLiteral("rén shēn"), QStringLiteral("Ginseng Radix"),
                     QStringLiteral("棒槌、Ginseng"), QStringLiteral("补虚药·补气药"), QStringLiteral("根"),
                     QStringLiteral("纺锤形%_"), QStringLiteral("甘、微苦，微温。"), QStringLiteral("归脾、肺、心经。"),
                     QStringLiteral("大补元气"), QStringLiteral("3～9g"), QStringLiteral("不宜与藜芦同用。")}),
            herb(2, {QStringLiteral("西洋参"),
                     QStringLiteral("xī yáng shēn"),
                     QStringLiteral("Panacis Quinquefolii"),
                     {},
                     QStringLiteral("补虚药·补气药"),
                     {},
                     QStringLiteral("\"'\\"),
                     QStringLiteral("苦，寒；有毒。")}),
            herb(3, {QStringLiteral("藜芦"),
                     QStringLiteral("lí lú"),
                     {},
                     QStringLiteral("人参、西洋参"),
                     QStringLiteral("涌吐药"),
                     {},
                     {},
                     {},
                     QStringLiteral("归肝、心包经。"),
                     {},
                     {},
                     QStringLiteral("孕妇忌用。不宜与人参同用。")}),
        });
    }();
    return library;
}

[[noreturn]] void fault(const char *what, const QString &keyword)
{
    std::fprintf(stderr, "%s for keyword \"%s\"\n", what, keyword.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so any input gives a keyword.
    const QString keyword = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const HerbLibrary &library = fixture();
    const QStringList words = keywordWords(keyword);
    for (const ListEntry &entry : runQuery(library, {keyword, {}, {}, 0})) {
        // matches runs parallel to words, entry.matches[w] belonging to words[w]; the sizes are
        // compared first because the loop below indexes both.
        if (entry.matches.size() != words.size()) {
            fault("a word without its match", keyword);
        }
        const Herb &herb = library.herbs()[entry.herb];
        for (int w = 0; w < words.size(); ++w) {
            const Match &match = entry.matches[w];
            const QString &text = herb[match.field];
            // The bounds are tested before mid() is used, since mid() cuts an outlying range short
            // without complaint. A match may end exactly at the end of the text.
            if (match.start < 0 || match.length < 0 || match.start + match.length > text.size()) {
                fault("a match outside its field", keyword);
            }
            // Both sides are folded, so the word "GINSENG" may point at "Ginseng". A match of
            // length zero points at no text and is not compared.
            if (match.length > 0 && text.mid(match.start, match.length).toCaseFolded() != words[w].toCaseFolded()) {
                fault("a match that is not its word", keyword);
            }
        }
    }
    static const NameLinker linker(library);
    // Here the keyword serves as the prose to be linked: "人参" should give a link at 0 of length 2.
    // The comparison is exact, without case folding.
    for (const NameLink &link : linker.links(keyword)) {
        if (link.start < 0 || link.start + link.length > keyword.size() ||
            keyword.mid(link.start, link.length) != library.herbs()[link.herb].name()) {
            fault("a link that is not its herb's name", keyword);
        }
    }
    return 0;
}
