// The prescription check: what a prescription (herbs by identity, each as written and with its
// dose) has against it, each finding with the catalogue's own words, the most dangerous first.
// Used by the check window.
#pragma once

#include "PrescriptionCatalogue.h"
#include "PrescriptionRules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::catalogue {

// Catalogue text a finding rests on; an empty text means the field does not state it.
struct Quote
{
    QString herb;  // empty when the finding is about this one herb alone
    QString field; // 禁忌, 性味, 用法 or 别名
    QString text;
};

struct Finding
{
    FindingKind kind;
    QStringList herbs;
    QString note; // the classical rule ("乌头反半夏"), a dose against its range, how a herb is repeated
    QList<Quote> quotes;
    QString heading; // as the catalogue words it ("妊娠忌服"); empty for the kind's own name

    [[nodiscard]] QString shownHeading() const { return heading.isEmpty() ? findingKindName(kind) : heading; }
};

// Every finding of the prescription, ordered by kind and, within a kind, by the list's order.
// Pregnancy findings come first for a pregnant patient, and last, as a muted group, otherwise.
// Costs about the length of the list.
[[nodiscard]] QList<Finding> checkPrescription(const QList<PrescribedHerb> &herbs, bool pregnant = false);

// A finding without its heading: "附子、半夏（乌头反半夏）。附子【禁忌】“…”；半夏【禁忌】“…”".
[[nodiscard]] QString findingText(const Finding &finding);

extern const QString NoFindingText;

// "附子 30g", or the name alone without a dose; an edited herb says so.
[[nodiscard]] QString prescribedText(const PrescribedHerb &herb);

// The whole check as plain text: a heading that lists the herbs with their doses, then one finding
// a line, each led by its heading (or NoFindingText).
[[nodiscard]] QString prescriptionReport(const QList<PrescribedHerb> &herbs, const QList<Finding> &findings);

} // namespace qorvanel::catalogue
