// The pinyin and Latin-name matching checked against a plain reading of its rules: the whole text
// decomposed at once, cut into syllables at blanks, apostrophes and hyphens, and every match
// found by trying each syllable in turn. Input: the keyword, a zero byte, the pinyin, a zero byte,
// the Latin name (UTF-8; missing parts are empty).
#include "HerbMatch.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qorvanel::catalogue;

namespace {

bool isToneOrDiaeresis(char32_t c)
{
    return c == 0x304 || c == 0x301 || c == 0x30C || c == 0x300 || c == 0x308;
}

bool breaksSyllable(char32_t c)
{
    return QChar::isSpace(c) || c == u'\'' || c == u'-' || c == 0x2019;
}

// The text's syllables: decomposed, marks of tone and ü dropped, lower case, v read as u.
QList<QString> syllables(const QString &text)
{
    QList<QString> found{QString()};
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (isToneOrDiaeresis(c)) {
            continue;
        }
        if (breaksSyllable(c)) {
            if (!found.last().isEmpty()) {
                found << QString();
            }
            continue;
        }
        char32_t lower = QChar::toLower(c);
        if (lower == u'v') {
            lower = u'u';
        }
        found.last() += QString::fromUcs4(&lower, 1);
    }
    if (found.last().isEmpty()) {
        found.removeLast();
    }
    return found;
}

bool isLatin(const QString &keyword)
{
    int letters = 0;
    for (const char32_t c : keyword.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (c >= 0x80 && !isToneOrDiaeresis(c) && c != 0x2019) {
            return false;
        }
        letters += (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ? 1 : 0;
    }
    return letters >= 2;
}

bool pinyinReference(const QString &keyword, const QString &pinyin)
{
    if (!isLatin(keyword)) {
        return false;
    }
    const QString typed = syllables(keyword).join(QString());
    for (const QChar c : typed) {
        if (c < u'a' || c > u'z') {
            return false;
        }
    }
    const QList<QString> parts = syllables(pinyin);
    QString initials;
    for (const QString &part : parts) {
        initials += part.front();
    }
    if (initials.startsWith(typed)) {
        return true;
    }
    for (qsizetype from = 0; from < parts.size(); ++from) {
        if (parts.mid(from).join(QString()).startsWith(typed)) {
            return true;
        }
    }
    return false;
}

bool latinReference(const QString &keyword, const QString &latinName)
{
    if (!isLatin(keyword)) {
        return false;
    }
    const auto folded = [](const QString &text) {
        QList<uint> points = text.toUcs4();
        for (uint &c : points) {
            c = QChar::toCaseFolded(c);
        }
        return points;
    };
    const QList<uint> needle = folded(keyword);
    const QList<uint> haystack = folded(latinName);
    for (qsizetype at = 0; at + needle.size() <= haystack.size(); ++at) {
        if (haystack.mid(at, needle.size()) == needle) {
            return true;
        }
    }
    return false;
}

void differ(const char *what, const QString &keyword, const QString &text, bool got)
{
    std::fprintf(stderr, "%s of \"%s\" in \"%s\": %d, the rules say %d\n", what, keyword.toUtf8().constData(),
                 text.toUtf8().constData(), got, !got);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)).split('\0');
    const QString keyword = QString::fromUtf8(parts.value(0));
    const QString pinyin = QString::fromUtf8(parts.value(1));
    const QString latinName = QString::fromUtf8(parts.value(2));

    const HerbKeyword prepared(keyword);
    if (prepared.isLatin() != isLatin(keyword)) {
        differ("Latin letters", keyword, keyword, prepared.isLatin());
    }
    if (const bool got = prepared.matchesPinyin(pinyin); got != pinyinReference(keyword, pinyin)) {
        differ("pinyin", keyword, pinyin, got);
    }
    // As the search reads it: the pinyin's UTF-8 bytes, as SQLite holds them, folded once.
    if (const bool got = prepared.matchesPinyin(foldPinyin(QByteArrayView(pinyin.toUtf8())));
        got != pinyinReference(keyword, pinyin)) {
        differ("pinyin as UTF-8", keyword, pinyin, got);
    }
    if (const bool got = prepared.matchesLatin(latinName); got != latinReference(keyword, latinName)) {
        differ("Latin name", keyword, latinName, got);
    }
    // As the search reads it: the name's UTF-8 bytes, as SQLite holds them.
    const QByteArray latinUtf8 = latinName.toUtf8();
    if (const bool got = prepared.matchesLatin(QByteArrayView(latinUtf8)); got != latinReference(keyword, latinName)) {
        differ("Latin name as UTF-8", keyword, latinName, got);
    }
    return 0;
}
