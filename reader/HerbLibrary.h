// Every herb of the catalogue as the reading room reads it: all fields, the enciphered ones
// deciphered, the catalogue's marks made plain, with its chapter, section and facets. Loaded once
// when the reading room opens; the reading room owns it.
#pragma once

#include "Catalogue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace qorvanel::reader {

// The fields a page shows and the search reads, in the page's order.
enum class Field {
    Name,
    Pinyin,
    Latin,
    Aliases,
    Category,
    Part,
    Appearance,
    NatureFlavour,
    Meridians,
    Functions,
    Usage,
    Cautions,
};
constexpr int FieldCount = 12;
[[nodiscard]] QString fieldLabel(Field field);

struct Herb
{
    qint64 number = 0; // 编号
    QString image;     // 图像, which names the plate files
    std::array<QString, FieldCount> fields;
    QString chapter; // 中药分类 before its "·"
    QString section; // after it; empty for a chapter without sections
    quint64 facets = 0;
    // Every field case-folded, each followed by U+0001 (a blank can never be in a search word),
    // and where each field starts in it: the search scans one text per herb.
    QString folded;
    std::array<qsizetype, FieldCount + 1> starts{};

    [[nodiscard]] const QString &operator[](Field field) const { return fields[static_cast<int>(field)]; }
    [[nodiscard]] const QString &name() const { return (*this)[Field::Name]; }
};

struct Section
{
    QString name;
    int count = 0;
};
struct Chapter
{
    QString name;
    int count = 0;
    QList<Section> sections; // in the catalogue's order; empty for a chapter without sections
};

class HerbLibrary
{
public:
    HerbLibrary() = default;
    explicit HerbLibrary(QList<Herb> herbs);

    // Reads the whole catalogue in 编号 order. Throws std::runtime_error when it cannot be read.
    static HerbLibrary read(catalogue::CatalogueConnection &connection);

    [[nodiscard]] const QList<Herb> &herbs() const { return m_herbs; }
    [[nodiscard]] const QList<Chapter> &chapters() const { return m_chapters; }
    // The herb's index in herbs(), or -1.
    [[nodiscard]] int indexOf(qint64 number) const { return m_byNumber.value(number, -1); }
    [[nodiscard]] int indexOfName(const QString &name) const { return m_byName.value(name, -1); }
    [[nodiscard]] const Herb *herb(qint64 number) const;

private:
    QList<Herb> m_herbs;
    QList<Chapter> m_chapters;
    QHash<qint64, int> m_byNumber;
    QHash<QString, int> m_byName; // the first herb of each 中药名
};

} // namespace qorvanel::reader
