// The herbs as the prescription check knows them: every herb's names and texts read once, when
// the catalogue copy is opened, and looked up by 编号 from then on, so that text edited in the
// grid never changes what the check applies. Also what a written name stands for, and the herbs
// offered for a typed one.
#pragma once

#include "Catalogue.h"
#include "PrescriptionDose.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qorvanel::catalogue {

// One herb of a prescription. 用法 and 禁忌 are deciphered, with the catalogue's marks made plain
// text ("#" dropped, "<br>" a line break).
struct PrescribedHerb
{
    qint64 number = 0; // 编号
    QString name;      // 中药名
    QString pinyin;
    QString aliases;       // 别名
    QString natureFlavour; // 性味
    QString usage;         // 用法
    QString cautions;      // 禁忌
    QString written;       // the name as the prescription writes it, when it differs (法半夏)
    std::optional<double> grams;
    bool edited = false;            // a field of its row was changed in the grid in this run
    std::optional<DoseRoute> route; // the way of taking the prescription names

    // The name the list and the report show: as written.
    [[nodiscard]] QString shownName() const { return written.isEmpty() ? name : written; }
};

// How a suggestion matches what was typed, in the order suggestions are offered.
enum class ChoiceMatch {
    Name, // the 中药名 itself
    WrittenForm, // a processed form of a 中药名 or 别名 (法半夏, 炙甘草); a 别名 of one herb only sorts here too (银花)
    NamePrefix,
    NameContains,
    GroupMember, // a kind of a group the rules name (乌头: 川乌, 草乌, 附子)
    Pinyin,
    Latin,
    WholeAlias,
    AliasContains,
};

struct HerbChoice
{
    qint64 number = 0;
    QString name;
    QString pinyin;
    QString aliases;
    ChoiceMatch match = ChoiceMatch::Name;
    QString written; // the processed form or the 别名 typed, for WrittenForm and WholeAlias

    // Whether Enter alone may take it: never a herb that only an 别名 partly names.
    [[nodiscard]] bool takenByEnter() const { return match != ChoiceMatch::AliasContains; }
};

class PrescriptionCatalogue;

// The herbs as the check will apply them, or why they could not be read.
struct PrescriptionHerbs
{
    std::unique_ptr<const PrescriptionCatalogue> catalogue; // null when they could not be read
    QString error;
};

// Reads them now; what fails is kept in the result for the check to say when it is used.
[[nodiscard]] PrescriptionHerbs readPrescriptionHerbs(CatalogueConnection &connection);

class PrescriptionCatalogue
{
public:
    // Reads every herb; its enciphered texts, as read now, are deciphered when it is first
    // checked, so that reading costs a start little. Throws std::runtime_error when the catalogue
    // cannot be read.
    explicit PrescriptionCatalogue(CatalogueConnection &connection);

    [[nodiscard]] qsizetype size() const { return m_order.size(); }
    // Throws std::runtime_error when the herb's texts cannot be deciphered.
    [[nodiscard]] std::optional<PrescribedHerb> herb(qint64 number) const;
    [[nodiscard]] const QList<qint64> &numbers() const { return m_order; }

    // The herbs whose row the connection holds differently now. Throws std::runtime_error when
    // the catalogue cannot be read.
    [[nodiscard]] QSet<qint64> editedHerbs(CatalogueConnection &connection) const;

    // The one herb a written name stands for: its 中药名, a 别名 of one herb only, or a processed
    // form of either (制川乌, 炙甘草, 地榆炭), with the form kept as written.
    [[nodiscard]] std::optional<HerbChoice> writtenHerb(const QString &written) const;

    // The herb Enter takes for a typed name: the written herb, else the first suggestion, unless
    // that is only a partial 别名 (水银 is part of 轻粉's 别名 水银粉, not 轻粉).
    [[nodiscard]] std::optional<HerbChoice> enteredHerb(const QString &typed) const;

    // The herbs a typed text can mean, best first (ChoiceMatch's order; within one, well-known herbs
    // before rare ones, then shorter names, then the catalogue's order). At most `limit`.
    [[nodiscard]] QList<HerbChoice> choices(const QString &typed, int limit) const;

private:
    struct Entry
    {
        PrescribedHerb herb;
        QString latinName;
        QString row;         // every field as stored, to tell an edit
        QString storedUsage; // 用法 and 禁忌 enciphered, until first checked
        QString storedCautions;
        bool deciphered = false;
    };
    [[nodiscard]] std::optional<qint64> uniqueNamed(const QString &name) const;

    CatalogueConnection &m_connection;
    mutable QHash<qint64, Entry> m_herbs;
    QList<qint64> m_order;
    QHash<QString, qint64> m_byName;
    QHash<QString, QList<qint64>> m_byAlias;
};

// The names of a 别名 field, one by one.
[[nodiscard]] QStringList aliasNames(const QString &aliases);

// "人参 rén shēn" with the 别名 a suggestion matched or the form typed, for the suggestion list.
[[nodiscard]] QString choiceText(const HerbChoice &choice);

} // namespace qorvanel::catalogue
