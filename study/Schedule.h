// When a herb comes back in the self-test: Leitner boxes. A herb answered wrongly goes to box 1
// and is due again the same day; one answered rightly moves up a box and is due after that box's
// interval (box 2: 1 day, 3: 3 days, 4: 7 days, 5: 30 days; box 5 is the last). A herb in box 4 or 5
// counts as known, one with any answer below that as learning, one never answered as new.
#pragma once

#include "StudyStore.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace qorvanel::study {

// Today's date; tests and the command line set their own.
using Clock = std::function<QDate()>;
[[nodiscard]] Clock systemClock();

inline constexpr int LastBox = 5;
// Days until a herb in the box is due again.
[[nodiscard]] int boxInterval(int box);

// The herb's progress after an answer given on `today`; `before` is empty for a new herb.
[[nodiscard]] HerbProgress scheduled(const QString &herb, const std::optional<HerbProgress> &before, bool right,
                                     QDate today);

enum class Standing { New, Learning, Known };
[[nodiscard]] Standing standing(const std::optional<HerbProgress> &progress);

struct ProgressSummary
{
    int known = 0;
    int learning = 0;
    int fresh = 0; // never answered
    int due = 0;   // answered before and due today or earlier
};
[[nodiscard]] ProgressSummary summarise(const QStringList &herbs, const QHash<QString, HerbProgress> &progress,
                                        QDate today);
// "已掌握 3 · 学习中 5 · 未学 12 · 今日待复习 2".
[[nodiscard]] QString summaryText(const ProgressSummary &summary);

} // namespace qorvanel::study
