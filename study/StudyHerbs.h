// The herbs as study reads them: every field a comparison or a card shows, taken from the reading
// room's library (the enciphered fields deciphered, every stored text made plain).
#pragma once

#include "HerbLibrary.h"

#include <QList>
#include <QString>

namespace qorvanel::study {

struct StudyHerb
{
    qint64 number = 0; // 编号
    QString image;     // 图像
    QString name;      // 中药名
    QString pinyin;
    QString aliases;
    QString category;   // 中药分类: "解表药·发散风寒药"
    QString appearance; // 性状
    QString natureFlavour;
    QString meridians;
    QString functions;
    QString usage;
    QString cautions;

    // The chapter, the part of 中药分类 before "·": "解表药".
    [[nodiscard]] QString chapter() const;
};

[[nodiscard]] StudyHerb studyHerb(const reader::Herb &herb);
// Every herb of the library, in the catalogue's order.
[[nodiscard]] QList<StudyHerb> studyHerbs(const reader::HerbLibrary &library);

// The herbs of that 中药名, in the order given; names the catalogue lacks are left out.
[[nodiscard]] QList<StudyHerb> herbsNamed(const QList<StudyHerb> &all, const QStringList &names);

} // namespace qorvanel::study
