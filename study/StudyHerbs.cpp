/*
 * Turns the reading room's herbs into plain study records, whole library or one at a time, and
 * looks records up by name for a saved list.
 */
#include "StudyHerbs.h"

#include <QHash>

namespace qorvanel::study {

QString StudyHerb::chapter() const
{
    return category.section(u'·', 0, 0);
}

StudyHerb studyHerb(const reader::Herb &herb)
{
    using reader::Field;
    // The values fill StudyHerb by position, so this order must match its members. Nearly all are
    // strings, so a swapped pair would still compile.
    return {herb.number,
            herb.image,
            herb.name(),
            herb[Field::Pinyin],
            herb[Field::Aliases],
            herb[Field::Category],
            herb[Field::Appearance],
            herb[Field::NatureFlavour],
            herb[Field::Meridians],
            herb[Field::Functions],
            herb[Field::Usage],
            herb[Field::Cautions]};
}

QList<StudyHerb> studyHerbs(const reader::HerbLibrary &library)
{
    QList<StudyHerb> herbs;
    herbs.reserve(library.herbs().size());
    for (const reader::Herb &herb : library.herbs()) {
        herbs << studyHerb(herb);
    }
    return herbs;
}

QList<StudyHerb> herbsNamed(const QList<StudyHerb> &all, const QStringList &names)
{
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // insert replaces an earlier entry, so of two herbs with one name the later is found.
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
