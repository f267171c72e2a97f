/*
 * Parses the built-in text into titled groups of herb names, one group a line, skipping blank
 * lines and those starting with "#".
 */
#include "ConfusableGroups.h"

namespace qorvanel::study {

QList<ConfusableGroup> confusableGroups()
{
    QList<ConfusableGroup> groups;
    for (const QString &line : QString::fromUtf8(ConfusableText).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        // Only the first "：" divides; later ones stay in the names. A line without one gives a
        // title and no herbs.
        groups << ConfusableGroup{trimmed.section(u'：', 0, 0).trimmed(),
                                  trimmed.section(u'：', 1).split(u'、', Qt::SkipEmptyParts)};
    }
    return groups;
}

} // namespace qorvanel::study
