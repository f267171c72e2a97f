// The herbs as study reads them from the catalogue connection: every field a comparison or a card
// shows, the enciphered ones deciphered and every stored text made plain.
#pragma once

#include "Catalogue.h"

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

// Every herb of the catalogue in its order. Throws std::runtime_error when it cannot be read.
[[nodiscard]] QList<StudyHerb> readStudyHerbs(catalogue::CatalogueConnection &connection);

// The herbs of that 中药名, in the order given; names the catalogue lacks are left out.
[[nodiscard]] QList<StudyHerb> herbsNamed(const QList<StudyHerb> &all, const QStringList &names);

} // namespace qorvanel::study
