#include "ListText.h"

#include "HerbMatch.h"
#include "PrescriptionCheck.h"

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

bool namesAlias(const QString &aliases, const QString &entry)
{
    static const QRegularExpression separators(QStringLiteral("[、，,；;\\s]+"));
    return aliases.split(separators, Qt::SkipEmptyParts).contains(entry);
}

// The herb the entry names as a whole, through the search's own choices; empty when none does,
// so that a part of a name ("参") is not taken for a herb.
QString herbNamed(catalogue::CatalogueConnection &connection, const QString &entry)
{
    const QString folded = catalogue::foldPinyin(entry).letters;
    const bool latin = catalogue::isLatinKeyword(entry);
    for (const catalogue::HerbChoice &choice : catalogue::herbChoices(connection, entry, 20)) {
        if (choice.name == entry || namesAlias(choice.aliases, entry) ||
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
    QSet<QString> seen;
    for (const QString &entry : entries) {
        const QString herb = herbNamed(connection, entry);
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
