/*
 * Computes a herb's next box and due date after an answer, and counts a list's standings. Nothing
 * here touches the store: callers pass in the progress and today's date, and save the result
 * themselves.
 */
#include "Schedule.h"

#include <algorithm>

namespace qorvanel::study {

Clock systemClock()
{
    return [] { return QDate::currentDate(); };
}

int boxInterval(int box)
{
    // Boxes out of range are pulled in first: 0 counts as box 1, and 9 as box 5, which is the
    // default case.
    switch (std::clamp(box, 1, LastBox)) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 7;
    default:
        return 30;
    }
}

HerbProgress scheduled(const QString &herb, const std::optional<HerbProgress> &before, bool right, QDate today)
{
    // A new herb starts in box 1, so a first right answer puts it in box 2, due tomorrow.
    HerbProgress after = before.value_or(HerbProgress{herb, 1, today, 0, 0});
    after.herb = herb;
    if (right) {
        after.box = std::min(after.box + 1, LastBox);
        ++after.right;
    } else {
        after.box = 1;
        ++after.wrong;
    }
    // This has to follow the box change, since the interval is that of the new box: right in box 3
    // means box 4 and 7 days.
    after.due = today.addDays(boxInterval(after.box));
    return after;
}

Standing standing(const std::optional<HerbProgress> &progress)
{
    if (!progress) {
        return Standing::New;
    }
    return progress->box >= 4 ? Standing::Known : Standing::Learning;
}

ProgressSummary summarise(const QStringList &herbs, const QHash<QString, HerbProgress> &progress, QDate today)
{
    ProgressSummary summary;
    for (const QString &herb : herbs) {
        const auto found = progress.constFind(herb);
        const std::optional<HerbProgress> known =
            found == progress.cend() ? std::nullopt : std::optional<HerbProgress>(*found);
        switch (standing(known)) {
        case Standing::New:
            ++summary.fresh;
            break;
        case Standing::Learning:
            ++summary.learning;
            break;
        case Standing::Known:
            ++summary.known;
            break;
        }
        // Counted on top of the standing: known, learning and fresh add up to the number of herbs,
        // while due overlaps the first two.
        if (known && known->due <= today) {
            ++summary.due;
        }
    }
    return summary;
}

QString summaryText(const ProgressSummary &summary)
{
    return QStringLiteral("已掌握 %1 · 学习中 %2 · 未学 %3 · 今日待复习 %4")
        .arg(summary.known)
        .arg(summary.learning)
        .arg(summary.fresh)
        .arg(summary.due);
}

} // namespace qorvanel::study
