// Doses: the ranges a herb's 用法 states, and the herbs and doses of a prescription as a person
// types or pastes it ("人参9g 白术9g", one herb a line, "细辛3克", "甘草 6").
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qorvanel::catalogue {

// How a dose of 用法 is taken, as the text says it.
enum class DoseRoute {
    Unstated,  // a dose with no way of taking it named
    Decoction, // 煎服, 煎汤, 入煎剂
    Pills,     // 入丸散, 入丸剂, 散剂
    Powder,    // 研末冲服, 冲服, 吞服, 研粉
    Outward,   // 外用
};

[[nodiscard]] QString doseRouteName(DoseRoute route);

struct DoseRange
{
    DoseRoute route = DoseRoute::Unstated;
    double low = 0;
    double high = 0;
    QString unit;   // g, 枚, 滴, 粒 …; only g can be checked against a dose in grams
    QString part;   // the form the dose is for when the text names one before it: 根, 制何首乌, 千金子霜
    QString clause; // the words of 用法 it stands in, for quoting

    [[nodiscard]] bool inGrams() const { return unit == u'g'; }
    // "3～9g", "0.3～0.6g", "2～3枚"
    [[nodiscard]] QString text() const;
};

// Every range 用法 gives, in its order; per-kilogram and children's doses are left out, as a
// prescription's dose cannot be compared with them.
[[nodiscard]] QList<DoseRange> usageRanges(const QString &usage);

// The range a dose in grams is checked against: for the written form when the text gives one for
// it (制何首乌), then for the way the prescription says it is taken, otherwise a decoction's,
// otherwise one taken by mouth, never an outward one. None when the text gives no range in grams.
[[nodiscard]] std::optional<DoseRange> applicableRange(const QList<DoseRange> &ranges, const QString &written,
                                                       std::optional<DoseRoute> route = std::nullopt);

// One herb of a typed or pasted prescription: the name as written, the dose after it in grams, and
// the way of taking it when the prescription names one ("三七 3g 冲服").
struct WrittenHerb
{
    QString written;
    std::optional<double> grams;
    std::optional<DoseRoute> route;
};

// Splits a prescription into herbs. A dose is a number after the name, with g, 克 or nothing; a
// way of taking after it (冲服, 入丸散, 外用, 先煎 …) belongs to that herb; other text between herbs
// (commas, "各", line breaks) only separates them. Anything that is not a name in Chinese
// characters is left out.
[[nodiscard]] QList<WrittenHerb> parseWrittenPrescription(const QString &text);

// "9g", "1.5g": a dose as the report and the list show it.
[[nodiscard]] QString gramsText(double grams);

} // namespace qorvanel::catalogue
