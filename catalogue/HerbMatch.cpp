#include "HerbMatch.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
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

// The toned vowels as the catalogue writes them, precomposed: a large catalogue has tens of
// thousands of pinyin texts to fold, and Unicode decomposition of each would cost more than a search.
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

// Lower case without a call into Qt for ASCII, which nearly every pinyin letter is.
QChar lower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c.unicode() < 0x80 ? c : c.toLower();
}

void foldInto(QStringView pinyin, QString &letters, QList<qsizetype> &syllableStarts, QString &initials)
{
    bool syllableStart = true;
    forEachToneFree(pinyin, [&](QChar c) {
        if (separatesSyllables(c)) {
            syllableStart = true;
            return;
        }
        QChar letter = lower(c);
        if (letter == u'v') {
            letter = u'u'; // v is how ü is typed; no pinyin syllable has a v of its own
        }
        if (syllableStart) {
            syllableStarts.push_back(letters.size());
            initials.push_back(letter);
            syllableStart = false;
        }
        letters.push_back(letter);
    });
}

// Text in UTF-8 decoded into UTF-16 in a buffer on the stack: a catalogue's pinyin is read as SQLite
// holds it, and only its fold is kept, so no string of its own is needed on the way.
class Utf16Text
{
public:
    explicit Utf16Text(QByteArrayView utf8)
    {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        m_text.resize(decoder.requiredSpace(utf8.size()));
        m_text.resize(decoder.appendToBuffer(m_text.data(), utf8) - m_text.data());
    }

    [[nodiscard]] QStringView view() const { return {m_text.constData(), m_text.size()}; }

private:
    QVarLengthArray<QChar, 256> m_text;
};

} // namespace

FoldedPinyin foldPinyin(QStringView pinyin)
{
    FoldedPinyin folded;
    // Folding never lengthens the text.
    folded.letters.reserve(pinyin.size());
    folded.initials.reserve(pinyin.size());
    folded.syllableStarts.reserve(pinyin.size());
    foldInto(pinyin, folded.letters, folded.syllableStarts, folded.initials);
    return folded;
}

FoldedPinyin foldPinyin(QByteArrayView pinyin)
{
    return foldPinyin(Utf16Text(pinyin).view());
}

HerbKeyword::HerbKeyword(QString keyword)
    : m_keyword(std::move(keyword))
{
    // One letter would match hundreds of herbs; such a keyword keeps to the four columns of old.
    const QString text = decomposed(m_keyword);
    m_latin = isLatinKeyword(text) && std::count_if(text.cbegin(), text.cend(), isAsciiLetter) >= 2;
    if (m_latin) {
        if (std::all_of(m_keyword.cbegin(), m_keyword.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
            m_asciiFolded = m_keyword.toLower();
        }
        m_folded = foldPinyin(text).letters;
        if (!std::all_of(m_folded.cbegin(), m_folded.cend(), isAsciiLetter)) {
            m_folded.clear(); // digits, "%", "_" and the like never occur in pinyin
        }
    }
}

bool HerbKeyword::matchesPinyin(QStringView pinyin) const
{
    return !m_folded.isEmpty() && matchesPinyin(foldPinyin(pinyin));
}

bool HerbKeyword::matchesPinyin(const FoldedPinyin &pinyin) const
{
    if (m_folded.isEmpty()) {
        return false;
    }
    if (QStringView(pinyin.initials).startsWith(m_folded)) {
        return true;
    }
    const QStringView letters(pinyin.letters);
    return std::any_of(pinyin.syllableStarts.cbegin(), pinyin.syllableStarts.cend(),
                       [&](qsizetype start) { return letters.mid(start).startsWith(m_folded); });
}

bool HerbKeyword::matchesLatin(QStringView latinName) const
{
    if (!m_latin) {
        return false;
    }
    if (m_asciiFolded.isEmpty()) {
        return latinName.contains(m_keyword, Qt::CaseInsensitive);
    }
    // An ASCII keyword, folded once: each character of the name is folded as Qt folds it, without
    // Qt's general search that folds both texts at every step.
    const auto folded = [](QChar c) { return c.unicode() < 0x80 ? lower(c) : QChar(c.toCaseFolded()); };
    const qsizetype length = m_asciiFolded.size();
    for (qsizetype at = 0; at + length <= latinName.size(); ++at) {
        qsizetype i = 0;
        while (i < length && folded(latinName[at + i]) == m_asciiFolded[i]) {
            ++i;
        }
        if (i == length) {
            return true;
        }
    }
    return false;
}

bool HerbKeyword::matchesLatin(QByteArrayView latinName) const
{
    if (!m_latin) {
        return false;
    }
    // An all-ASCII name against an ASCII keyword needs no decoding: every letter folds as in ASCII.
    if (m_asciiFolded.isEmpty() ||
        !std::all_of(latinName.cbegin(), latinName.cend(), [](char c) { return static_cast<uchar>(c) < 0x80; })) {
        return matchesLatin(QStringView(QString::fromUtf8(latinName)));
    }
    const qsizetype length = m_asciiFolded.size();
    for (qsizetype at = 0; at + length <= latinName.size(); ++at) {
        qsizetype i = 0;
        while (i < length && lower(QLatin1Char(latinName[at + i])) == m_asciiFolded[i]) {
            ++i;
        }
        if (i == length) {
            return true;
        }
    }
    return false;
}

} // namespace qorvanel::catalogue
