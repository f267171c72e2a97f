#include "HerbDescription.h"

#include "BuildSettings.h"
#include "Catalogue.h"
#include "DecipherField.h"

#include <utility>

namespace qorvanel::ui {

QString describeHerb(const RecordFields &fields)
{
    static const std::array<QString, 10> labels = {
        QStringLiteral("【药名】"), QStringLiteral("【分类】"), QStringLiteral("【拼音】"), QStringLiteral("【别名】"),
        QStringLiteral("【药部】"), QStringLiteral("【性味】"), QStringLiteral("【归经】"), QStringLiteral("【功用】"),
        QStringLiteral("【用法】"), QStringLiteral("【禁忌】")};
    constexpr std::size_t FirstEnciphered = 7; // 功能, 用法 and 禁忌 close the record

    QString text;
    for (std::size_t line = 0; line < labels.size(); ++line) {
        const QString &field = fields[line + 1];
        text += labels[line] + (line >= FirstEnciphered ? cipher::decipherField(field, settings::DecipherKey) : field) +
                u'\n';
    }
    text += QStringLiteral("【推荐】Mendrava ") + QString::fromLatin1(settings::HomePageUrl) + u'/';
    return catalogue::plainText(std::move(text));
}

} // namespace qorvanel::ui
