#include "PrescriptionCheck.h"

#include "PrescriptionDose.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace qorvanel::catalogue {

const QString NoFindingText = QStringLiteral("未发现十八反、十九畏、妊娠禁忌、毒性药材、超量或重复药材。");

namespace {

// The check runs at every change of the list, so each pattern is compiled once.
QStringList sentences(const QString &text, const QRegularExpression &ends)
{
    QStringList found;
    for (const QString &part : text.split(ends, Qt::SkipEmptyParts)) {
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty()) {
            found << trimmed;
        }
    }
    return found;
}

QStringList cautionSentences(const QString &cautions)
{
    static const QRegularExpression ends(QStringLiteral("[。；\n]"));
    return sentences(cautions, ends);
}

// The sentence of a herb's 禁忌 that speaks of the other herb, by its name or by the rule's name
// for its group; empty when there is none.
QString sentenceNaming(const QString &cautions, const QStringList &names)
{
    for (const QString &sentence : cautionSentences(cautions)) {
        if (std::any_of(names.cbegin(), names.cend(), [&](const QString &name) { return sentence.contains(name); })) {
            return sentence;
        }
    }
    return {};
}

struct PregnancyStatement
{
    FindingKind kind;
    QString heading;
    QString sentence;
};

// Whether 禁忌 forbids the herb in pregnancy or asks for care, read from the word that follows
// "孕妇" in its sentence: 禁用, 禁服, 忌用, 忌服 forbid; 慎用, 慎服 ask for care; a word limited to
// one way of use ("忌灌肠用") is a caution named with that way. The heading keeps the text's own
// word. A forbidding sentence outweighs a cautious one.
std::optional<PregnancyStatement> pregnancyStatement(const QString &cautions)
{
    static const QRegularExpression verdict(
        QStringLiteral("([禁忌慎])([\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}]{0,4}?[用服])?"));
    std::optional<PregnancyStatement> found;
    for (const QString &sentence : cautionSentences(cautions)) {
        const qsizetype at = sentence.indexOf(QStringLiteral("孕妇"));
        if (at < 0) {
            continue;
        }
        const QRegularExpressionMatch match = verdict.match(sentence, at);
        if (!match.hasMatch()) {
            continue;
        }
        QString word = match.captured(0);
        if (word.size() == 1) {
            word += u'用';
        }
        const bool limited = word.size() > 2;
        const FindingKind kind =
            match.captured(1) == u'慎' || limited ? FindingKind::PregnancyCaution : FindingKind::PregnancyForbidden;
        if (!found || (kind == FindingKind::PregnancyForbidden && found->kind != kind)) {
            found = PregnancyStatement{kind, QStringLiteral("妊娠") + word, sentence};
        }
    }
    return found;
}

// "有大毒", "有毒" or "有小毒" as 性味 states it; empty when it states none.
QString toxicityClause(const QString &natureFlavour)
{
    static const QRegularExpression ends(QStringLiteral("[；。，]"));
    static const QRegularExpression toxic(QStringLiteral("^有[大小]?毒$"));
    for (const QString &clause : sentences(natureFlavour, ends)) {
        if (clause.contains(toxic)) {
            return clause;
        }
    }
    return {};
}

// The sentences of 禁忌 that warn of poisoning or of harm to an organ.
QString poisoningWarning(const QString &cautions, const QRegularExpression &words)
{
    QStringList found;
    for (const QString &sentence : cautionSentences(cautions)) {
        if (sentence.contains(words)) {
            found << sentence;
        }
    }
    return found.join(u'；');
}

// For a herb 性味 marks toxic: its sentences on amount, raw use and processing too.
const QRegularExpression &toxicHerbWarnings()
{
    static const QRegularExpression words(QStringLiteral("毒|过量|过大|不过钱|生用|生品|炮制|久服|多服"));
    return words;
}

// For any other herb: only what names poisoning or organ damage.
const QRegularExpression &poisoningWords()
{
    static const QRegularExpression words(
        QStringLiteral("中毒|毒性|有[大小]?毒|剧毒|毒副|马兜铃酸|[肝肾]脏?损|损害肾|[肝肾]毒|过量"));
    return words;
}

// The sentences of 用法 that give a dose or say how the raw or processed herb is used; all of 用法
// when none does (a herb for outward use only).
QString doseText(const QString &usage)
{
    static const QRegularExpression ends(QStringLiteral("[。\n]"));
    static const QRegularExpression dose(QStringLiteral("[0-9]\\s*(g|克)|生品|生用|炮制|不作内服|严格控制"));
    QStringList kept;
    for (const QString &sentence : sentences(usage, ends)) {
        if (sentence.contains(dose)) {
            kept << sentence;
        }
    }
    return kept.isEmpty() ? usage.trimmed() : kept.join(u'。');
}

FindingKind toxicKind(const QString &clause)
{
    if (clause.contains(u'大')) {
        return FindingKind::SevereToxic;
    }
    return clause.contains(u'小') ? FindingKind::MildToxic : FindingKind::Toxic;
}

class Checker
{
public:
    explicit Checker(const QList<PrescribedHerb> &herbs)
        : m_herbs(herbs)
    {
        for (qsizetype i = 0; i < m_herbs.size(); ++i) {
            if (!m_first.contains(m_herbs[i].number)) {
                m_first.insert(m_herbs[i].number, i);
                m_distinct << i;
                m_byName.insert(m_herbs[i].name, i);
            }
        }
    }

    QList<Finding> run(bool pregnant)
    {
        pairs();
        singles();
        doses();
        duplicates();
        std::stable_sort(m_findings.begin(), m_findings.end(), [pregnant](const Finding &a, const Finding &b) {
            const auto place = [pregnant](FindingKind kind) {
                if (isPregnancyKind(kind)) {
                    return pregnant ? -1 : 1;
                }
                return 0;
            };
            // One kind may be worded two ways (妊娠禁用, 妊娠忌用); each wording is one group, 禁 first.
            const auto key = [&place](const Finding &finding) {
                return std::tuple(place(finding.kind), finding.kind, finding.heading.contains(u'忌'), finding.heading);
            };
            return key(a) < key(b);
        });
        return m_findings;
    }

private:
    QString shown(const PrescribedHerb &herb) const
    {
        return herb.edited ? herb.shownName() + QStringLiteral("（已编辑）") : herb.shownName();
    }

    // Each rule's herbs on either side are gathered in one pass over the list; a herb's sentence
    // is quoted once, with every herb of the list it is paired with.
    void pairs()
    {
        const QList<PairRule> &rules = pairRules();
        QHash<qsizetype, std::pair<QList<qsizetype>, QList<qsizetype>>> sides; // by rule
        for (const qsizetype i : std::as_const(m_distinct)) {
            for (const RuleSide &side : ruleSides(m_herbs[i].name)) {
                auto &[first, second] = sides[side.rule];
                (side.first ? first : second).append(i);
            }
        }
        struct Partner
        {
            qsizetype place;
            QString wording;
            Quote quote;
        };
        struct Group
        {
            FindingKind kind;
            qsizetype one;
            QString sentence;
            QList<Partner> partners;
        };
        QList<Group> groups;
        QHash<QString, qsizetype> groupOf; // by kind, herb and its sentence
        for (qsizetype r = 0; r < rules.size(); ++r) {
            const auto found = sides.constFind(r);
            if (found == sides.cend()) {
                continue;
            }
            const PairRule &rule = rules[r];
            for (const qsizetype a : found->first) {
                for (const qsizetype b : found->second) {
                    const PrescribedHerb &one = m_herbs[a];
                    const PrescribedHerb &other = m_herbs[b];
                    const QString sentence = sentenceNaming(one.cautions, {other.name, rule.other});
                    const QString key =
                        QString::number(int(rule.kind)) + u'|' + QString::number(one.number) + u'|' + sentence;
                    auto at = groupOf.constFind(key);
                    if (at == groupOf.cend()) {
                        at = groupOf.insert(key, groups.size());
                        groups.append({rule.kind, a, sentence, {}});
                    }
                    Group &group = groups[*at];
                    if (std::any_of(group.partners.cbegin(), group.partners.cend(),
                                    [b](const Partner &partner) { return partner.place == b; })) {
                        continue;
                    }
                    // A milder caution is the first herb's own word; the other herb need not repeat it.
                    Quote quote;
                    if (rule.statedOnBoth()) {
                        quote = {shown(other), QStringLiteral("禁忌"),
                                 sentenceNaming(other.cautions, {one.name, rule.one})};
                    }
                    group.partners.append({b, rule.classicalWording(), quote});
                }
            }
        }
        for (Group &group : groups) {
            std::sort(group.partners.begin(), group.partners.end(),
                      [](const Partner &x, const Partner &y) { return x.place < y.place; });
            const PrescribedHerb &one = m_herbs[group.one];
            Finding finding{group.kind, {shown(one)}, {}, {{shown(one), QStringLiteral("禁忌"), group.sentence}}, {}};
            QStringList wordings;
            for (const Partner &partner : std::as_const(group.partners)) {
                finding.herbs << shown(m_herbs[partner.place]);
                if (!partner.wording.isEmpty() && !wordings.contains(partner.wording)) {
                    wordings << partner.wording;
                }
                if (!partner.quote.field.isEmpty()) {
                    finding.quotes << partner.quote;
                }
            }
            finding.note = wordings.join(u'、');
            m_findings << finding;
        }
    }

    void singles()
    {
        for (const qsizetype i : std::as_const(m_distinct)) {
            const PrescribedHerb &herb = m_herbs[i];
            if (const auto pregnancy = pregnancyStatement(herb.cautions)) {
                m_findings << Finding{pregnancy->kind,
                                      {shown(herb)},
                                      {},
                                      {{{}, QStringLiteral("禁忌"), pregnancy->sentence}},
                                      pregnancy->heading};
            }
            if (const QString toxicity = toxicityClause(herb.natureFlavour); !toxicity.isEmpty()) {
                m_toxic.insert(herb.number);
                Finding finding{
                    toxicKind(toxicity),
                    {shown(herb)},
                    {},
                    {{{}, QStringLiteral("性味"), toxicity}, {{}, QStringLiteral("用法"), doseText(herb.usage)}},
                    {}};
                if (const QString warning = poisoningWarning(herb.cautions, toxicHerbWarnings()); !warning.isEmpty()) {
                    finding.quotes << Quote{{}, QStringLiteral("禁忌"), warning};
                }
                m_findings << finding;
            } else if (const QString warning = poisoningWarning(herb.cautions, poisoningWords()); !warning.isEmpty()) {
                m_toxic.insert(herb.number);
                m_findings << Finding{
                    FindingKind::WarnedToxicity, {shown(herb)}, {}, {{{}, QStringLiteral("禁忌"), warning}}, {}};
            }
        }
    }

    void doses()
    {
        QStringList unchecked;
        for (const PrescribedHerb &herb : m_herbs) {
            // A dose for outward use is no dose taken.
            if (!herb.grams || herb.route == DoseRoute::Outward) {
                continue;
            }
            const QString dosed = shown(herb) + u' ' + gramsText(*herb.grams);
            const std::optional<DoseRange> range = applicableRange(usageRanges(herb.usage), herb.written, herb.route);
            if (!range) {
                unchecked << dosed;
                continue;
            }
            const QString against = range->part.isEmpty() ? doseRouteName(range->route) : range->part;
            // Ranges are written to one or two decimals; a dose equal to a bound is within it. Classical
            // formulas often sit a little under a textbook's range (四君子汤's 茯苓 9g): only a dose
            // well under it is worth a note.
            constexpr double Slack = 1e-9;
            constexpr double UnderdoseShare = 2.0 / 3.0;
            if (*herb.grams > range->high + Slack) {
                const FindingKind kind =
                    m_toxic.contains(herb.number) ? FindingKind::ToxicOverdose : FindingKind::Overdose;
                m_findings << Finding{kind,
                                      {dosed},
                                      QStringLiteral("超过%1 %2").arg(against, range->text()),
                                      {{{}, QStringLiteral("用法"), doseText(herb.usage)}},
                                      {}};
            } else if (*herb.grams < range->low * UnderdoseShare - Slack) {
                m_findings << Finding{
                    FindingKind::Underdose, {dosed}, QStringLiteral("少于%1 %2").arg(against, range->text()), {}, {}};
            }
        }
        if (!unchecked.isEmpty()) {
            m_findings << Finding{
                FindingKind::DoseUnchecked, unchecked, QStringLiteral("用法未载以克计的用量，剂量无法核对"), {}, {}};
        }
    }

    void duplicates()
    {
        QHash<qint64, int> times;
        for (const PrescribedHerb &herb : m_herbs) {
            ++times[herb.number];
        }
        for (const qsizetype i : std::as_const(m_distinct)) {
            if (const int count = times.value(m_herbs[i].number); count > 1) {
                // The repeat is of the herb, whichever way each entry writes it.
                m_findings << Finding{
                    FindingKind::Duplicate, {m_herbs[i].name}, QStringLiteral("加入了%1次").arg(count), {}, {}};
            }
        }
        // Two entries of the catalogue for one herb: one named among the other's 别名.
        QSet<std::pair<qint64, qint64>> reported;
        for (const qsizetype i : std::as_const(m_distinct)) {
            const PrescribedHerb &naming = m_herbs[i];
            for (const QString &alias : aliasNames(naming.aliases)) {
                const auto found = m_byName.constFind(alias);
                if (found == m_byName.cend() || *found == i) {
                    continue;
                }
                const qsizetype a = std::min(i, *found);
                const qsizetype b = std::max(i, *found);
                if (reported.contains({m_herbs[a].number, m_herbs[b].number})) {
                    continue;
                }
                reported.insert({m_herbs[a].number, m_herbs[b].number});
                Finding finding{FindingKind::Duplicate, {shown(m_herbs[a]), shown(m_herbs[b])}, {}, {}, {}};
                for (const qsizetype each : {a, b}) {
                    const qsizetype other = each == a ? b : a;
                    if (aliasNames(m_herbs[each].aliases).contains(m_herbs[other].name)) {
                        finding.quotes << Quote{shown(m_herbs[each]), QStringLiteral("别名"), m_herbs[each].aliases};
                    }
                }
                m_findings << finding;
            }
        }
    }

    const QList<PrescribedHerb> &m_herbs;
    QHash<qint64, qsizetype> m_first; // each herb's first place in the list
    QList<qsizetype> m_distinct;      // those places, in the list's order
    QHash<QString, qsizetype> m_byName;
    QSet<qint64> m_toxic;
    QList<Finding> m_findings;
};

} // namespace

QList<Finding> checkPrescription(const QList<PrescribedHerb> &herbs, bool pregnant)
{
    return Checker(herbs).run(pregnant);
}

QString findingText(const Finding &finding)
{
    QString text = finding.herbs.join(u'、');
    if (!finding.note.isEmpty()) {
        text += u'（' + finding.note + u'）';
    }
    QStringList quoted;
    for (const Quote &quote : finding.quotes) {
        const QString source = quote.herb + u'【' + quote.field + u'】';
        quoted << (quote.text.isEmpty() ? QString(source + QStringLiteral("未载此条"))
                                        : QString(source + u'“' + QString(quote.text).replace(u'\n', u' ') + u'”'));
    }
    if (!quoted.isEmpty()) {
        text += u'。' + quoted.join(u'；');
    }
    return text;
}

QString prescribedText(const PrescribedHerb &herb)
{
    QString text = herb.shownName();
    if (herb.grams) {
        text += u' ' + gramsText(*herb.grams);
    }
    if (herb.route) {
        text += u'（' + doseRouteName(*herb.route) + u'）';
    }
    return herb.edited ? text + QStringLiteral("（已编辑）") : text;
}

QString prescriptionReport(const QList<PrescribedHerb> &herbs, const QList<Finding> &findings)
{
    QStringList names;
    bool edited = false;
    for (const PrescribedHerb &herb : herbs) {
        names << prescribedText(herb);
        edited = edited || herb.edited;
    }
    QStringList lines{QStringLiteral("配伍检查（%1味）：").arg(herbs.size()) + names.join(u'、')};
    if (edited) {
        lines << QStringLiteral("标“已编辑”的药材在表格中改过，检查仍按目录原文。");
    }
    for (const Finding &finding : findings) {
        lines << finding.shownHeading() + u'：' + findingText(finding);
    }
    if (findings.isEmpty()) {
        lines << NoFindingText;
    }
    return lines.join(u'\n');
}

} // namespace qorvanel::catalogue
