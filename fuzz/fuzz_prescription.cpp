// A prescription as pasted, and a herb's 用法 and 禁忌 as the catalogue or an edit may word them,
// read and checked. Input: the pasted text, a zero byte, 用法, a zero byte, 禁忌 (UTF-8; missing
// parts are empty). Every herb read keeps a name of Chinese characters and a dose that is a number;
// every range runs low to high; the range a dose is checked against is one of them, in grams and
// not for outward use; and the check of those herbs, each given that 用法 and 禁忌, words every
// finding.
#include "PrescriptionCheck.h"
#include "PrescriptionDose.h"

#include <QByteArrayView>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qorvanel::catalogue;

namespace {

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

bool isHan(QChar c)
{
    return (c >= u'\u3400' && c <= u'\u4DBF') || (c >= u'\u4E00' && c <= u'\u9FFF') ||
           (c >= u'\uF900' && c <= u'\uFAFF');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> found;
        const QByteArrayView input(data, qsizetype(size));
        qsizetype from = 0;
        for (int part = 0; part < 2; ++part) {
            const qsizetype zero = input.indexOf('\0', from);
            if (zero < 0) {
                break;
            }
            found << input.sliced(from, zero - from);
            from = zero + 1;
        }
        found << input.sliced(std::min(from, input.size()));
        return found;
    }();
    const QString pasted = QString::fromUtf8(parts.value(0));
    const QString usage = QString::fromUtf8(parts.value(1));
    const QString cautions = QString::fromUtf8(parts.value(2));

    const QList<WrittenHerb> written = parseWrittenPrescription(pasted);
    for (const WrittenHerb &herb : written) {
        require(!herb.written.isEmpty(), "a herb without a name");
        require(std::all_of(herb.written.cbegin(), herb.written.cend(), isHan), "a name of other characters");
        require(!herb.grams || (std::isfinite(*herb.grams) && *herb.grams >= 0), "a dose that is no amount");
    }
    const QList<DoseRange> ranges = usageRanges(usage);
    for (const DoseRange &range : ranges) {
        require(range.low <= range.high, "a range from high to low");
        require(!range.unit.isEmpty(), "a range without a unit");
    }
    if (const auto applicable = applicableRange(ranges, written.isEmpty() ? QString() : written.first().written,
                                                written.isEmpty() ? std::nullopt : written.first().route)) {
        require(applicable->inGrams() && applicable->route != DoseRoute::Outward, "a range no dose can be checked by");
    }

    QList<PrescribedHerb> herbs;
    qint64 number = 0;
    for (const WrittenHerb &herb : written) {
        herbs << PrescribedHerb{++number % 7, herb.written,    {},        {}, cautions, usage, cautions, herb.written,
                                herb.grams,   number % 2 == 0, herb.route};
    }
    for (const bool pregnant : {false, true}) {
        const QList<Finding> findings = checkPrescription(herbs, pregnant);
        for (const Finding &finding : findings) {
            require(!finding.herbs.isEmpty(), "a finding about no herb");
            require(!findingText(finding).isEmpty() && !finding.shownHeading().isEmpty(), "a finding not worded");
        }
        require(!prescriptionReport(herbs, findings).isEmpty(), "no report");
    }
    return 0;
}
