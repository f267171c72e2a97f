#include "PrescriptionCheck.h"

#include "Catalogue.h"
#include "Statement.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace qorvanel::catalogue {

const QString NoFindingText = QStringLiteral("未发现十八反、十九畏、妊娠禁忌、毒性药材或重复药材。");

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

QStringList aliasList(const QString &aliases)
{
    static const QRegularExpression separators(QStringLiteral("[、，,；;\\s]+"));
    return aliases.split(separators, Qt::SkipEmptyParts);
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
    QString sentence;
};

// Whether 禁忌 forbids the herb in pregnancy or asks for care, read from the word that follows
// "孕妇" in its sentence: 禁用, 禁服, 忌用, 忌服 (or 忌 with a way of taking it) forbid; 慎用, 慎服
// ask for care. A forbidding sentence outweighs a cautious one.
std::optional<PregnancyStatement> pregnancyStatement(const QString &cautions)
{
    static const QRegularExpression verdicts(QStringLiteral("[禁忌慎]"));
    std::optional<PregnancyStatement> found;
    for (const QString &sentence : cautionSentences(cautions)) {
        const qsizetype at = sentence.indexOf(QStringLiteral("孕妇"));
        if (at < 0) {
            continue;
        }
        const qsizetype verdict = sentence.indexOf(verdicts, at);
        if (verdict < 0) {
            continue;
        }
        const FindingKind kind =
            sentence[verdict] == u'慎' ? FindingKind::PregnancyCaution : FindingKind::PregnancyForbidden;
        if (!found || (kind == FindingKind::PregnancyForbidden && found->kind != kind)) {
            found = PregnancyStatement{kind, sentence};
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

// The sentences of 用法 that give a dose; all of 用法 when none does (a herb for outward use only).
QString doseText(const QString &usage)
{
    static const QRegularExpression ends(QStringLiteral("[。\n]"));
    static const QRegularExpression dose(QStringLiteral("[0-9]\\s*(g|克)"));
    QStringList withDose;
    for (const QString &sentence : sentences(usage, ends)) {
        if (sentence.contains(dose)) {
            withDose << sentence;
        }
    }
    return withDose.isEmpty() ? usage.trimmed() : withDose.join(u'。');
}

class Checker
{
public:
    explicit Checker(const QList<PrescribedHerb> &herbs)
        : m_herbs(herbs)
    {}

    QList<Finding> run()
    {
        pairs();
        singles();
        duplicates();
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding &a, const Finding &b) { return a.kind < b.kind; });
        return m_findings;
    }

private:
    void pairs()
    {
        QSet<QString> seen;
        for (qsizetype i = 0; i < m_herbs.size(); ++i) {
            for (qsizetype j = i + 1; j < m_herbs.size(); ++j) {
                if (m_herbs[i].number == m_herbs[j].number) {
                    continue; // a repeat, reported as such
                }
                for (const PairRule &rule : rulesFor(m_herbs[i].name, m_herbs[j].name)) {
                    const bool inOrder = herbsOf(rule.one).contains(m_herbs[i].name);
                    const PrescribedHerb &one = inOrder ? m_herbs[i] : m_herbs[j];
                    const PrescribedHerb &other = inOrder ? m_herbs[j] : m_herbs[i];
                    const QString key = rule.one + u'|' + rule.other + u'|' + one.name + u'|' + other.name;
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        m_findings << pairFinding(rule, one, other);
                    }
                }
            }
        }
    }

    static Finding pairFinding(const PairRule &rule, const PrescribedHerb &one, const PrescribedHerb &other)
    {
        Finding finding{rule.kind, {one.name, other.name}, rule.classicalWording(), {}};
        finding.quotes << Quote{one.name, QStringLiteral("禁忌"),
                                sentenceNaming(one.cautions, {other.name, rule.other})};
        // A milder caution is the first herb's own word; the other herb need not repeat it.
        if (rule.kind != FindingKind::CombinationCaution) {
            finding.quotes << Quote{other.name, QStringLiteral("禁忌"),
                                    sentenceNaming(other.cautions, {one.name, rule.one})};
        }
        return finding;
    }

    void singles()
    {
        QSet<qint64> seen;
        for (const PrescribedHerb &herb : m_herbs) {
            if (seen.contains(herb.number)) {
                continue;
            }
            seen.insert(herb.number);
            if (const auto pregnancy = pregnancyStatement(herb.cautions)) {
                m_findings << Finding{
                    pregnancy->kind, {herb.name}, {}, {{{}, QStringLiteral("禁忌"), pregnancy->sentence}}};
            }
            if (const QString toxicity = toxicityClause(herb.natureFlavour); !toxicity.isEmpty()) {
                m_findings << Finding{
                    FindingKind::Toxic,
                    {herb.name},
                    {},
                    {{{}, QStringLiteral("性味"), toxicity}, {{}, QStringLiteral("用法"), doseText(herb.usage)}}};
            }
        }
    }

    void duplicates()
    {
        QList<qint64> reported;
        for (qsizetype i = 0; i < m_herbs.size(); ++i) {
            const PrescribedHerb &herb = m_herbs[i];
            const auto times = std::count_if(m_herbs.cbegin(), m_herbs.cend(),
                                             [&](const PrescribedHerb &each) { return each.number == herb.number; });
            if (times > 1 && !reported.contains(herb.number)) {
                reported << herb.number;
                m_findings << Finding{FindingKind::Duplicate, {herb.name}, QStringLiteral("加入了%1次").arg(times), {}};
            }
        }
        // Two entries of the catalogue for one herb: one named among the other's 别名.
        for (qsizetype i = 0; i < m_herbs.size(); ++i) {
            for (qsizetype j = i + 1; j < m_herbs.size(); ++j) {
                const PrescribedHerb &a = m_herbs[i];
                const PrescribedHerb &b = m_herbs[j];
                if (a.number == b.number || reportedTogether(a, b)) {
                    continue;
                }
                QList<Quote> quotes;
                for (auto [named, naming] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                    if (aliasList(naming->aliases).contains(named->name)) {
                        quotes << Quote{naming->name, QStringLiteral("别名"), naming->aliases};
                    }
                }
                if (!quotes.isEmpty()) {
                    m_findings << Finding{FindingKind::Duplicate, {a.name, b.name}, {}, quotes};
                }
            }
        }
    }

    bool reportedTogether(const PrescribedHerb &a, const PrescribedHerb &b) const
    {
        return std::any_of(m_findings.cbegin(), m_findings.cend(), [&](const Finding &finding) {
            return finding.kind == FindingKind::Duplicate && finding.herbs.size() == 2 &&
                   finding.herbs.contains(a.name) && finding.herbs.contains(b.name);
        });
    }

    const QList<PrescribedHerb> &m_herbs;
    QList<Finding> m_findings;
};

} // namespace

QList<PrescribedHerb> readPrescribedHerbs(CatalogueConnection &connection, const QList<qint64> &numbers)
{
    const QSqlDatabase db = connection.database();
    QList<PrescribedHerb> herbs;
    for (const qint64 number : numbers) {
        // Deciphered() is the search's own decipherment, run here on the interface thread.
        QSqlQuery query = execute(db,
                                  QStringLiteral("SELECT 中药名, 拼音, 别名, 性味, Deciphered(用法), Deciphered(禁忌) "
                                                 "FROM db WHERE 编号 = ?"),
                                  {number});
        if (query.next()) {
            herbs << PrescribedHerb{number,
                                    query.value(0).toString(),
                                    query.value(1).toString(),
                                    query.value(2).toString(),
                                    query.value(3).toString(),
                                    plainText(query.value(4).toString()),
                                    plainText(query.value(5).toString())};
        }
    }
    return herbs;
}

QList<Finding> checkPrescription(const QList<PrescribedHerb> &herbs)
{
    return Checker(herbs).run();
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

QString prescriptionReport(const QList<PrescribedHerb> &herbs, const QList<Finding> &findings)
{
    QStringList names;
    for (const PrescribedHerb &herb : herbs) {
        names << herb.name;
    }
    QStringList lines{QStringLiteral("配伍检查（%1味）：").arg(herbs.size()) + names.join(u'、')};
    for (const Finding &finding : findings) {
        lines << findingKindName(finding.kind) + u'：' + findingText(finding);
    }
    if (findings.isEmpty()) {
        lines << NoFindingText;
    }
    return lines.join(u'\n');
}

QList<HerbChoice> herbChoices(CatalogueConnection &connection, const QString &typed, int limit)
{
    const QString keyword = typed.trimmed();
    if (keyword.isEmpty() || !canBePattern(keyword, connection)) {
        return {};
    }
    const QString pattern = likePattern(keyword);
    // The search's own matching: LIKE on the names, PinyinMatches() and LatinMatches(). The likeliest
    // herb comes first: the name itself, one of its 别名 as a whole, a name that begins so, then
    // pinyin; among equals the shorter name, as the typed text says more of it.
    QSqlQuery query =
        execute(connection.database(),
                QStringLiteral("SELECT 编号, 中药名, 拼音, 别名 FROM db WHERE 中药名 LIKE ? OR 别名 LIKE ? "
                               "OR PinyinMatches(拼音, ?) OR LatinMatches(拉丁语, ?) "
                               "ORDER BY 中药名 = ? DESC, instr('、' || 别名 || '、', '、' || ? || '、') > 0 DESC, "
                               "中药名 LIKE ? DESC, PinyinMatches(拼音, ?) DESC, length(中药名), 编号 LIMIT ?"),
                {pattern, pattern, keyword, keyword, keyword, keyword, QString(keyword + u'%'), keyword, limit});
    QList<HerbChoice> choices;
    while (query.next()) {
        choices << HerbChoice{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toString()};
    }
    return choices;
}

} // namespace qorvanel::catalogue
