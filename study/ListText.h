// A study list as a text file, for export and import: UTF-8, a first line "# <list name>", then
// one 中药名 a line. Reading skips blank lines and lines starting with "#" (the first one names the
// list), and names are matched to the catalogue as the search matches them.
#pragma once

#include "Catalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qorvanel::study {

[[nodiscard]] QByteArray listText(const QString &listName, const QStringList &herbs);

struct ParsedListText
{
    QString name;        // from the first "#" line, empty without one
    QStringList entries; // the names as written, trimmed, in order
};
// Any bytes are read: a byte-order mark and CR line ends are allowed; invalid UTF-8 stays in the
// entry as U+FFFD, so it is reported as an unknown name rather than lost.
[[nodiscard]] ParsedListText parseListText(const QByteArray &text);

struct ResolvedNames
{
    QStringList herbs;   // 中药名 of the entries found, in order, each once
    QStringList unknown; // entries that name no herb, as written
};
// Each entry as its 中药名, one of its 别名 as a whole, or its whole pinyin (tones, blanks and
// capitals as the search allows). Throws std::runtime_error when the catalogue cannot be read.
[[nodiscard]] ResolvedNames resolveNames(catalogue::CatalogueConnection &connection, const QStringList &entries);

// "未找到以下药名，未导入：甲、乙" for the unknown entries, empty when there are none.
[[nodiscard]] QString unknownNamesMessage(const QStringList &unknown);

} // namespace qorvanel::study
