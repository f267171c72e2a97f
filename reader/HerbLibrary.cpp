/*
 * Loads the herbs from the catalogue and prepares what browsing and searching need. Reading fills
 * only the number, image and fields of each herb; the constructor then derives chapter, section,
 * facets and folded text, and builds the lookups and the chapter tree in one pass. The lookups
 * hold positions in the herb list, so that list must keep its order afterwards.
 */
#include "HerbLibrary.h"

#include "Facets.h"
#include "Statement.h"

#include <algorithm>

namespace qorvanel::reader {

// The labels stand in the order of the Field enumerators, which index them.
QString fieldLabel(Field field)
{
    static const std::array<QString, FieldCount> labels{
        QStringLiteral("中药名"),   QStringLiteral("拼音"), QStringLiteral("拉丁语"), QStringLiteral("别名"),
        QStringLiteral("中药分类"), QStringLiteral("药部"), QStringLiteral("性状"),   QStringLiteral("性味"),
        QStringLiteral("归经"),     QStringLiteral("功能"), QStringLiteral("用法"),   QStringLiteral("禁忌")};
    return labels[static_cast<int>(field)];
}

HerbLibrary::HerbLibrary(QList<Herb> herbs)
    : m_herbs(std::move(herbs))
{
    QHash<QString, quint64> facetsByText;
    for (int i = 0; i < m_herbs.size(); ++i) {
        Herb &herb = m_herbs[i];
        const QString &category = herb[Field::Category];
        const qsizetype dot = category.indexOf(u'·');
        // Only the first dot divides: "补虚药·补气药" gives chapter 补虚药 and section 补气药. Without a dot
        // the whole category is the chapter.
        herb.chapter = dot < 0 ? category : category.left(dot);
        herb.section = dot < 0 ? QString() : category.mid(dot + 1);
        // Herbs of the same texts have the same facets, and reading 禁忌 is the costly part.
        const QString facetTexts =
            herb[Field::NatureFlavour] + QChar(1) + herb[Field::Meridians] + QChar(1) + herb[Field::Cautions];
        // The U+0001 between the texts keeps different triples from running together into one key.
        auto facets = facetsByText.constFind(facetTexts);
        if (facets == facetsByText.cend()) {
            facets = facetsByText.insert(facetTexts, herbFacets(herb));
        }
        herb.facets = *facets;
        herb.folded.clear();
        for (int f = 0; f < FieldCount; ++f) {
            // Offsets count in the folded text. With a name of two characters and a pinyin of
            // eight, the starts are 0, 3 and 12, each field being followed by its separator.
            herb.starts[f] = herb.folded.size();
            herb.folded += herb.fields[f].toCaseFolded();
            herb.folded += QChar(1);
        }
        // The extra last entry lets every field, the last included, end at starts[f + 1] - 1.
        herb.starts[FieldCount] = herb.folded.size();

        m_byNumber.insert(herb.number, i);
        // The first herb of a name is kept, whereas a repeated number above would leave the last
        // one.
        if (!m_byName.contains(herb.name())) {
            m_byName.insert(herb.name(), i);
        }
        // Such a herb is already in both lookups, so it can be found, but it appears in no
        // chapter.
        if (herb.chapter.isEmpty()) {
            continue;
        }
        auto known = std::find_if(m_chapters.begin(), m_chapters.end(),
                                  [&](const Chapter &c) { return c.name == herb.chapter; });
        if (known == m_chapters.end()) {
            m_chapters << Chapter{herb.chapter, 0, {}};
            // Appending may move the list's storage, so the iterator is taken afresh.
            known = m_chapters.end() - 1;
        }
        Chapter &chapter = *known;
        // Herbs without a section count here too, so a chapter's count can exceed the sum of its
        // sections.
        ++chapter.count;
        if (!herb.section.isEmpty()) {
            auto section = std::find_if(chapter.sections.begin(), chapter.sections.end(),
                                        [&](const Section &s) { return s.name == herb.section; });
            if (section == chapter.sections.end()) {
                chapter.sections << Section{herb.section, 0};
                section = chapter.sections.end() - 1;
            }
            ++section->count;
        }
    }
}

// Null for an unknown number; otherwise a pointer into the library's own list, valid only while
// that list lives unchanged.
const Herb *HerbLibrary::herb(qint64 number) const
{
    const int index = indexOf(number);
    return index < 0 ? nullptr : &m_herbs[index];
}

HerbLibrary HerbLibrary::read(catalogue::CatalogueConnection &connection)
{
    // In the page's field order; Deciphered() is the connection's, so the text is the main window's.
    QSqlQuery query = catalogue::execute(
        connection.database(),
        QStringLiteral("SELECT 编号, 图像, 中药名, 拼音, 拉丁语, 别名, 中药分类, 药部, 性状, 性味, 归经, "
                       "Deciphered(功能), Deciphered(用法), Deciphered(禁忌) FROM db ORDER BY 编号"));
    QList<Herb> herbs;
    while (query.next()) {
        Herb herb;
        herb.number = query.value(0).toLongLong();
        herb.image = query.value(1).toString();
        for (int f = 0; f < FieldCount; ++f) {
            // Columns 0 and 1 are number and image, so field f is column 2 + f; the SELECT has to
            // list its columns in the order of Field.
            herb.fields[f] = catalogue::plainText(query.value(2 + f).toString()).trimmed();
        }
        herbs << std::move(herb);
    }
    return HerbLibrary(std::move(herbs));
}

} // namespace qorvanel::reader
