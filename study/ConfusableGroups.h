// The ready comparisons: groups of herbs that students confuse, carried in the program from
// data/confusable.txt ("title：名、名" a line).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::study {

struct ConfusableGroup
{
    QString title;
    QStringList herbs; // 中药名
};

[[nodiscard]] QList<ConfusableGroup> confusableGroups();

// The text itself, generated from the data file.
extern const char ConfusableText[];

} // namespace qorvanel::study
