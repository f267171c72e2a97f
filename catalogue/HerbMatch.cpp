#include "HerbMatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qorvanel::catalogue {

namespace {

constexpr char16_t TypographicApostrophe = u'\u2019';

// The combining marks left by decomposing pinyin's vowels: macron, acute, caron, grave (the four
// tones) and the diaeresis of ü.
bool isPinyinMark(char16_t c)
{
    return c == u'\u0304' || c == u'\u0301' || c == u'\u030C' || c == u'\u0300' || c == u'\u0308';
}

bool separatesSyllables(QChar c)
{
    return c.isSpace() || c == u'\'' || c == u'-' || c == TypographicApostrophe;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString decomposed(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_D);
}

} // namespace

bool isLatinKeyword(QStringView keyword)
{
    const QString text = decomposed(keyword);
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 || isPinyinMark(c.unicode()) || c == TypographicApostrophe;
    });
}

namespace {

// The toned vowels as the catalogue writes them, precomposed: a search folds the pinyin of every
// row, and Unicode decomposition of each would cost more than the rest of the search.
constexpr std::u16string_view TonedVowels = u"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü";
constexpr std::u16string_view ToneFreeVowels = u"aaaaeeeeiiiioooouuuuuuuuu";
static_assert(TonedVowels.size() == ToneFreeVowels.size());

// Calls take with each character of text, its tone marks and the diaeresis of ü dropped.
template <typename Take> void forEachToneFree(QStringView text, Take take)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            take(c);
        } else if (const auto vowel = TonedVowels.find(c.unicode()); vowel != std::u16string_view::npos) {
            take(QChar(ToneFreeVowels[vowel]));
        } else {
            for (const QChar part : decomposed(QStringView(&c, 1))) {
                if (!isPinyinMark(part.unicode())) {
                    take(part);
                }
            }
        }
    }
}

} // namespace

FoldedPinyin foldPinyin(QStringView pinyin)
{
    FoldedPinyin folded;
    // Folding never lengthens the text: one allocation each, as it runs for every row of a search.
    folded.letters.reserve(pinyin.size());
    folded.initials.reserve(pinyin.size());
    folded.syllableStarts.reserve(pinyin.size());
    bool syllableStart = true;
    forEachToneFree(pinyin, [&](QChar c) {
        if (separatesSyllables(c)) {
            syllableStart = true;
            return;
        }
        QChar letter = c.toLower();
        if (letter == u'v') {
            letter = u'u'; // v is how ü is typed; no pinyin syllable has a v of its own
        }
        if (syllableStart) {
            folded.syllableStarts << folded.letters.size();
            folded.initials += letter;
            syllableStart = false;
        }
        folded.letters += letter;
    });
    return folded;
}

HerbKeyword::HerbKeyword(QString keyword)
    : m_keyword(std::move(keyword))
{
    // One letter would match hundreds of herbs; such a keyword keeps to the four columns of old.
    const QString text = decomposed(m_keyword);
    m_latin = isLatinKeyword(text) && std::count_if(text.cbegin(), text.cend(), isAsciiLetter) >= 2;
    if (m_latin) {
        m_folded = foldPinyin(text).letters;
        if (!std::all_of(m_folded.cbegin(), m_folded.cend(), isAsciiLetter)) {
            m_folded.clear(); // digits, "%", "_" and the like never occur in pinyin
        }
    }
}

bool HerbKeyword::matchesPinyin(QStringView pinyin) const
{
    if (m_folded.isEmpty()) {
        return false;
    }
    const FoldedPinyin folded = foldPinyin(pinyin);
    if (folded.initials.startsWith(m_folded)) {
        return true;
    }
    const QStringView letters(folded.letters);
    return std::any_of(folded.syllableStarts.cbegin(), folded.syllableStarts.cend(),
                       [&](qsizetype start) { return letters.mid(start).startsWith(m_folded); });
}

bool HerbKeyword::matchesLatin(QStringView latinName) const
{
    return m_latin && latinName.contains(m_keyword, Qt::CaseInsensitive);
}

namespace {

constexpr int KeywordArgument = 1;

QString textOf(sqlite3_value *value)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

// The keyword is one bound parameter, the same for every row, so SQLite keeps its prepared form
// for the whole statement: it is folded once per search, not once per row.
const HerbKeyword *preparedKeyword(sqlite3_context *context, sqlite3_value *keyword)
{
    if (const auto *prepared = static_cast<const HerbKeyword *>(sqlite3_get_auxdata(context, KeywordArgument))) {
        return prepared;
    }
    sqlite3_set_auxdata(context, KeywordArgument, new HerbKeyword(textOf(keyword)),
                        [](void *prepared) { delete static_cast<HerbKeyword *>(prepared); });
    // SQLite deletes it at once when it cannot keep it.
    return static_cast<const HerbKeyword *>(sqlite3_get_auxdata(context, KeywordArgument));
}

using Match = bool (HerbKeyword::*)(QStringView) const;

template <Match match> void matchFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[KeywordArgument]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // No exception may cross SQLite's C frames.
    try {
        const HerbKeyword *keyword = preparedKeyword(context, arguments[KeywordArgument]);
        if (keyword == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
        // A Chinese keyword is turned away before the row's text is even read.
        sqlite3_result_int(context, keyword->isLatin() && (keyword->*match)(textOf(arguments[0])) ? 1 : 0);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

void registerHerbMatching(sqlite3 *db)
{
    struct Function
    {
        const char *name;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    for (const Function &function : {Function{"PinyinMatches", &matchFunction<&HerbKeyword::matchesPinyin>},
                                     Function{"LatinMatches", &matchFunction<&HerbKeyword::matchesLatin>}}) {
        if (sqlite3_create_function_v2(db, function.name, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.call,
                                       nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("cannot register ") + function.name +
                                     "() on the catalogue connection");
        }
    }
}

} // namespace qorvanel::catalogue
