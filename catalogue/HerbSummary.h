// The texts that stand beside a herb's whole plate, two of which the listing does not carry.
#pragma once

#include "Catalogue.h"

#include <QString>

namespace qorvanel::catalogue {

struct HerbSummary
{
    QString name;       // 中药名
    QString pinyin;     // 拼音
    QString latinName;  // 拉丁语
    QString appearance; // 性状
};

// Read by 编号 from the connection, so that an edit made in the grid shows too; a null reads as
// empty text. Throws std::runtime_error when the herb is gone or the query fails.
[[nodiscard]] HerbSummary herbSummary(CatalogueConnection &connection, qint64 number);

} // namespace qorvanel::catalogue
