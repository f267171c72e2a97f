/*
 * Looks up one herb's row by number and returns its four texts, or throws when there is none.
 */
#include "HerbSummary.h"

#include "Statement.h"

#include <stdexcept>

namespace qorvanel::catalogue {

HerbSummary herbSummary(CatalogueConnection &connection, qint64 number)
{
    // Column order matters: the values are read by index and fill HerbSummary by position.
    QSqlQuery query = execute(connection.database(),
                              QStringLiteral("SELECT 中药名, 拼音, 拉丁语, 性状 FROM db WHERE 编号 = ?"), {number});
    if (!query.next()) {
        throw std::runtime_error(QStringLiteral("找不到编号为%1的中药").arg(number).toStdString());
    }
    return {query.value(0).toString(), query.value(1).toString(), query.value(2).toString(), query.value(3).toString()};
}

} // namespace qorvanel::catalogue
