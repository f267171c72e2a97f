// The prescription check: what a list of herbs, read from the catalogue connection as it stands,
// has against it (incompatible pairs, pregnancy, toxicity, the same herb twice), each finding with
// the catalogue's own words; and the herbs a typed name can stand for. Used by the check window.
#pragma once

#include "Catalogue.h"
#include "PrescriptionRules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::catalogue {

// One herb of a prescription, as the catalogue holds it now. 用法 and 禁忌 are deciphered, with
// the catalogue's marks made plain text ("#" dropped, "<br>" a line break).
struct PrescribedHerb
{
    qint64 number = 0; // 编号
    QString name;      // 中药名
    QString pinyin;
    QString aliases;       // 别名
    QString natureFlavour; // 性味
    QString usage;         // 用法
    QString cautions;      // 禁忌
};

// The herbs by 编号, in the order given, repeats included; a 编号 no longer in the catalogue is
// left out. Throws std::runtime_error when the catalogue cannot be read.
[[nodiscard]] QList<PrescribedHerb> readPrescribedHerbs(CatalogueConnection &connection, const QList<qint64> &numbers);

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
    QString note; // the classical rule ("乌头反半夏"), or how a herb is repeated
    QList<Quote> quotes;
};

// Every finding of the list, ordered by kind and, within a kind, by the list's order.
[[nodiscard]] QList<Finding> checkPrescription(const QList<PrescribedHerb> &herbs);

// A finding without its kind: "附子、半夏（乌头反半夏）。附子【禁忌】“…”；半夏【禁忌】“…”".
[[nodiscard]] QString findingText(const Finding &finding);

extern const QString NoFindingText;

// The whole check as plain text: a heading that lists the herbs, then one finding a line, each
// led by its kind (or NoFindingText).
[[nodiscard]] QString prescriptionReport(const QList<PrescribedHerb> &herbs, const QList<Finding> &findings);

struct HerbChoice
{
    qint64 number = 0;
    QString name;
    QString pinyin;
    QString aliases;
};

// The herbs a typed text can mean, as the search understands it, through 中药名, 别名, pinyin and
// the Latin name: the herb of that very name or 别名 first, then names that begin with it, then
// pinyin matches, then the rest; shorter names first, then the catalogue's order. At most `limit`. Throws std::runtime_error when the catalogue cannot be read.
[[nodiscard]] QList<HerbChoice> herbChoices(CatalogueConnection &connection, const QString &typed, int limit);

} // namespace qorvanel::catalogue
