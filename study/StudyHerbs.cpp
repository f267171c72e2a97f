#include "StudyHerbs.h"

#include "Statement.h"

#include <QHash>

namespace qorvanel::study {

QString StudyHerb::chapter() const
{
    return category.section(u'·', 0, 0);
}

QList<StudyHerb> readStudyHerbs(catalogue::CatalogueConnection &connection)
{
    using catalogue::plainText;
    QSqlQuery query = catalogue::execute(
        connection.database(),
        QStringLiteral("SELECT 编号, 图像, 中药名, 拼音, 别名, 中药分类, 性状, 性味, 归经, Deciphered(功能), "
                       "Deciphered(用法), Deciphered(禁忌) FROM db ORDER BY 编号"));
    QList<StudyHerb> herbs;
    while (query.next()) {
        const auto text = [&](int column) { return plainText(query.value(column).toString()); };
        const QString image = query.value(1).toString();
        herbs << StudyHerb{query.value(0).toLongLong(),
                           image,
                           text(2),
                           text(3),
                           text(4),
                           text(5),
                           text(6),
                           text(7),
                           text(8),
                           text(9),
                           text(10),
                           text(11)};
    }
    return herbs;
}

QList<StudyHerb> herbsNamed(const QList<StudyHerb> &all, const QStringList &names)
{
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < all.size(); ++i) {
        byName.insert(all[i].name, i);
    }
    QList<StudyHerb> found;
    for (const QString &name : names) {
        if (const auto at = byName.constFind(name); at != byName.cend()) {
            found << all[*at];
        }
    }
    return found;
}

} // namespace qorvanel::study
