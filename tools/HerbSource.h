// Reader of the catalogue's source text (data/herbs/*.txt): one block of "key: value" lines per
// herb, in the table's column order, blocks separated by a blank line. Every rule the packaged
// catalogue relies on is checked here, so a bad source stops the build instead of shipping.
#pragma once

#include "PlateDescription.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qorvanel::tools {

// The source's columns: the table's columns without 编号 and 图像, which the builder assigns.
enum SourceColumn {
    Name,
    Pinyin,
    Latin,
    Aliases,
    Category,
    SourcePart,
    Appearance,
    NatureFlavour,
    Meridians,
    Functions,
    Usage,
    Cautions,
    SourceColumnCount
};

const std::array<QString, SourceColumnCount> &sourceColumnNames();

// 功能, 用法 and 禁忌: memo columns of any length, stored enciphered.
constexpr bool isEnciphered(int column)
{
    return column == Functions || column == Usage || column == Cautions;
}

// The categories of the standard textbook; a record's category is one of them, optionally
// followed by "·" and a subcategory.
const QStringList &herbCategories();

struct HerbRecord
{
    QString file;
    int line = 0; // the record's first line
    std::array<std::optional<QString>, SourceColumnCount> fields;
    // The "图版:" line that follows "性状:", so that a plate is written and read beside the text it draws.
    std::optional<PlateDescription> plate;

    [[nodiscard]] QString field(SourceColumn column) const { return fields[column].value_or(QString()); }
};

// Names the file, the line and the herb, so the message alone finds the fault.
class SourceError : public std::runtime_error
{
public:
    SourceError(const QString &file, int line, const QString &herb, const QString &message);
};

// All records of the files, in file order. Throws SourceError at the first fault.
std::vector<HerbRecord> readHerbSources(const QStringList &files);

} // namespace qorvanel::tools
