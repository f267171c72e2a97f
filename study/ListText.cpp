#include "ListText.h"

#include "HerbMatch.h"
#include "PrescriptionCatalogue.h"

#include <QRegularExpression>
#include <QSet>

namespace qorvanel::study {

QByteArray listText(const QString &listName, const QStringList &herbs)
{
    // A line break in the name would end the heading early and become an entry when read back.
    QString name = listName;
    name.replace(u'\r', u' ').replace(u'\n', u' ');
    QString text = QStringLiteral("# ") + name + u'\n';
    for (const QString &herb : herbs) {
        text += herb + u'\n';
    }
    return text.toUtf8();
}

ParsedListText parseListText(const QByteArray &text)
{
    ParsedListText parsed;
    QString whole = QString::fromUtf8(text);
    if (whole.startsWith(QChar(0xFEFF))) {
        whole.remove(0, 1);
    }
    bool named = false;
    for (QStringView line : QStringView(whole).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (trimmed.isEmpty()) {
            continue;
        }
        if (trimmed.startsWith(u'#')) {
            if (!named && parsed.entries.isEmpty()) {
                parsed.name = trimmed.mid(1).trimmed();
                named = true;
            }
            continue;
        }
        parsed.entries << trimmed;
    }
    return parsed;
}

namespace {

// The herb the entry names as a whole: a 中药名, an 别名 of one herb or a processed form (法半夏),
// else a suggestion whose 别名 or pinyin is the entry; empty when none is, so that a part of a name
// ("参") is not taken for a herb.
QString herbNamed(const catalogue::PrescriptionCatalogue &herbs, const QString &entry)
{
    if (const std::optional<catalogue::HerbChoice> written = herbs.writtenHerb(entry)) {
        return written->name;
    }
    const QString folded = catalogue::foldPinyin(entry).letters;
    const bool latin = catalogue::isLatinKeyword(entry);
    for (const catalogue::HerbChoice &choice : herbs.choices(entry, 20)) {
        if (catalogue::aliasNames(choice.aliases).contains(entry) ||
            (latin && catalogue::foldPinyin(choice.pinyin).letters == folded)) {
            return choice.name;
        }
    }
    return {};
}

} // namespace

ResolvedNames resolveNames(catalogue::CatalogueConnection &connection, const QStringList &entries)
{
    ResolvedNames resolved;
    const catalogue::PrescriptionCatalogue herbs(connection);
    QSet<QString> seen;
    for (const QString &entry : entries) {
        const QString herb = herbNamed(herbs, entry);
        if (herb.isEmpty()) {
            resolved.unknown << entry;
        } else if (!seen.contains(herb)) {
            seen.insert(herb);
            resolved.herbs << herb;
        }
    }
    return resolved;
}

QString unknownNamesMessage(const QStringList &unknown)
{
    if (unknown.isEmpty()) {
        return {};
    }
    return QStringLiteral("未找到以下%1个药名，未导入：%2").arg(unknown.size()).arg(unknown.join(u'、'));
}

} // namespace qorvanel::study
