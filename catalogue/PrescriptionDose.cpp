#include "PrescriptionDose.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace qorvanel::catalogue {

QString doseRouteName(DoseRoute route)
{
    switch (route) {
    case DoseRoute::Unstated:
        return QStringLiteral("内服");
    case DoseRoute::Decoction:
        return QStringLiteral("煎服");
    case DoseRoute::Pills:
        return QStringLiteral("入丸散");
    case DoseRoute::Powder:
        return QStringLiteral("研末冲服");
    case DoseRoute::Outward:
        return QStringLiteral("外用");
    }
    return {};
}

QString gramsText(double grams)
{
    return QString::number(grams, 'g', 6) + u'g';
}

QString DoseRange::text() const
{
    return QString::number(low, 'g', 6) + u'～' + QString::number(high, 'g', 6) + unit;
}

namespace {

// Words that name a way of taking a dose. A text that says a herb is not decocted ("不入煎剂")
// names no decoction, so those phrases are blanked before the words are looked for.
const QRegularExpression &negatedRoutes()
{
    static const QRegularExpression pattern(QStringLiteral("不[宜可]?入(煎剂|汤剂)|不宜煎服|不宜久煎"));
    return pattern;
}

// The way of taking named last in a stretch of text, or Unstated.
DoseRoute lastRoute(QString text)
{
    static const std::array<std::pair<QRegularExpression, DoseRoute>, 4> words = {{
        {QRegularExpression(QStringLiteral("外用")), DoseRoute::Outward},
        {QRegularExpression(QStringLiteral("煎服|煎汤|入煎|水煎|煎剂")), DoseRoute::Decoction},
        {QRegularExpression(QStringLiteral("丸|散剂|入散")), DoseRoute::Pills},
        {QRegularExpression(QStringLiteral("冲服|吞服|研末|研粉|末服|粉服")), DoseRoute::Powder},
    }};
    text.replace(negatedRoutes(), QStringLiteral("＿"));
    DoseRoute found = DoseRoute::Unstated;
    qsizetype at = -1;
    for (const auto &[pattern, route] : words) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(text);
        while (it.hasNext()) {
            const qsizetype start = it.next().capturedStart();
            if (start > at) {
                at = start;
                found = route;
            }
        }
    }
    return found;
}

// The form named right before a number: "制何首乌6～12g", "根3～10g"; the words for when and how
// much ("每次", "内服") are not a form.
QString partBefore(const QString &lead)
{
    static const QRegularExpression tail(
        QStringLiteral("([\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}]+)$"));
    static const QRegularExpression notAForm(
        QStringLiteral("每次|每日|一次|一日|内服|约|煎服|冲服|吞服|研末|研粉|服|用量|量为|成人"));
    const QRegularExpressionMatch match = tail.match(lead);
    if (!match.hasMatch()) {
        return {};
    }
    QString part = match.captured(1);
    part.remove(notAForm);
    // Longer words before a dose say when it applies ("挽救虚脱可用"), not what it is of.
    return part.size() <= 4 && !part.contains(u'用') && part != u'或' ? part : QString();
}

} // namespace

QList<DoseRange> usageRanges(const QString &usage)
{
    static const QRegularExpression ends(QStringLiteral("[。；\n]"));
    static const QRegularExpression range(
        QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*[～~〜\\-—至]\\s*(\\d+(?:\\.\\d+)?)\\s*(g|克|枚|滴|粒|ml|毫升)"));
    // A dose by body weight or by a child's age says nothing of a prescription for an adult.
    static const QRegularExpression notForAdults(QStringLiteral("千克|公斤|体重|小儿|儿童|每岁"));
    QList<DoseRange> ranges;
    for (const QString &sentence : usage.split(ends, Qt::SkipEmptyParts)) {
        QList<QRegularExpressionMatch> matches;
        for (QRegularExpressionMatchIterator it = range.globalMatch(sentence); it.hasNext();) {
            matches << it.next();
        }
        DoseRoute previous = DoseRoute::Unstated;
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const QRegularExpressionMatch &match = matches[i];
            const qsizetype leadStart = i == 0 ? 0 : matches[i - 1].capturedEnd();
            const QString lead = sentence.mid(leadStart, match.capturedStart() - leadStart);
            if (lead.contains(notForAdults)) {
                continue;
            }
            DoseRoute route = lastRoute(lead);
            // The way named after the last dose of a sentence is its own ("3～5g，多入丸散用"); after
            // any other it belongs to the next dose.
            if (route == DoseRoute::Unstated && i + 1 == matches.size()) {
                route = lastRoute(sentence.mid(match.capturedEnd()));
            }
            if (route == DoseRoute::Unstated && i > 0) {
                route = previous; // "煎服，叶15～30g，花6～10g"
            }
            previous = route;
            QString unit = match.captured(3);
            if (unit == u'克') {
                unit = QStringLiteral("g");
            }
            // A range written high to low ("9～3g") is still the same range.
            const double first = match.captured(1).toDouble();
            const double second = match.captured(2).toDouble();
            const double low = std::min(first, second);
            const double high = std::max(first, second);
            ranges << DoseRange{route, low, high, unit, partBefore(lead), sentence.trimmed()};
        }
    }
    return ranges;
}

std::optional<DoseRange> applicableRange(const QList<DoseRange> &ranges, const QString &written,
                                         std::optional<DoseRoute> route)
{
    QList<DoseRange> usable;
    for (const DoseRange &range : ranges) {
        if (range.inGrams() && range.route != DoseRoute::Outward) {
            usable << range;
        }
    }
    if (usable.isEmpty()) {
        return std::nullopt;
    }
    for (const DoseRange &range : usable) {
        if (!written.isEmpty() && range.part == written) {
            return range;
        }
    }
    QList<DoseRoute> order{DoseRoute::Decoction, DoseRoute::Unstated};
    if (route) {
        order.prepend(*route);
    }
    for (const DoseRoute each : std::as_const(order)) {
        for (const DoseRange &range : usable) {
            if (range.route == each) {
                return range;
            }
        }
    }
    return usable.first();
}

namespace {

// The words a prescription writes after a dose for how the herb is taken or decocted.
std::optional<DoseRoute> writtenRoute(const QString &word)
{
    static const QHash<QString, DoseRoute> words = {
        {QStringLiteral("冲服"), DoseRoute::Powder},    {QStringLiteral("研末冲服"), DoseRoute::Powder},
        {QStringLiteral("吞服"), DoseRoute::Powder},    {QStringLiteral("研末"), DoseRoute::Powder},
        {QStringLiteral("研粉"), DoseRoute::Powder},    {QStringLiteral("入丸散"), DoseRoute::Pills},
        {QStringLiteral("丸散"), DoseRoute::Pills},     {QStringLiteral("外用"), DoseRoute::Outward},
        {QStringLiteral("煎服"), DoseRoute::Decoction}, {QStringLiteral("先煎"), DoseRoute::Decoction},
        {QStringLiteral("后下"), DoseRoute::Decoction}, {QStringLiteral("包煎"), DoseRoute::Decoction},
        {QStringLiteral("另煎"), DoseRoute::Decoction}, {QStringLiteral("久煎"), DoseRoute::Decoction},
        {QStringLiteral("烊化"), DoseRoute::Decoction},
    };
    const auto found = words.constFind(word);
    return found == words.cend() ? std::nullopt : std::optional<DoseRoute>(*found);
}

} // namespace

QList<WrittenHerb> parseWrittenPrescription(const QString &text)
{
    // Full-width digits and letters, as a Chinese input method types them, read as ASCII.
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression entry(QStringLiteral(
        "([\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}]+)\\s*(?:(\\d+(?:\\.\\d+)?)\\s*(?:g|G|克)?)?"));
    QList<WrittenHerb> herbs;
    qsizetype sharedFrom = 0; // the herbs since the last dose, which a "各" dose applies to
    for (QRegularExpressionMatchIterator it = entry.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString name = match.captured(1);
        const bool each = name.endsWith(u'各');
        if (each) {
            name.chop(1);
        }
        std::optional<double> grams;
        if (match.capturedLength(2) > 0) {
            grams = match.captured(2).toDouble();
        }
        if (const auto route = writtenRoute(name); route && !herbs.isEmpty() && !grams) {
            herbs.last().route = route;
            continue;
        }
        if (!name.isEmpty()) {
            herbs << WrittenHerb{name, grams, std::nullopt};
        }
        if (grams) {
            if (each) {
                for (qsizetype i = sharedFrom; i < herbs.size(); ++i) {
                    herbs[i].grams = grams;
                }
            }
            sharedFrom = herbs.size();
        }
    }
    return herbs;
}

} // namespace qorvanel::catalogue
