#include "PrescriptionRules.h"

#include <QHash>

namespace qorvanel::catalogue {

QString findingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::ToxicOverdose:
        return QStringLiteral("毒药超量");
    case FindingKind::Antagonism:
        return QStringLiteral("十八反");
    case FindingKind::Counteraction:
        return QStringLiteral("十九畏");
    case FindingKind::CombinationCaution:
        return QStringLiteral("配伍注意");
    case FindingKind::PregnancyForbidden:
        return QStringLiteral("妊娠禁用");
    case FindingKind::PregnancyCaution:
        return QStringLiteral("妊娠慎用");
    case FindingKind::SevereToxic:
        return QStringLiteral("有大毒");
    case FindingKind::Toxic:
        return QStringLiteral("有毒");
    case FindingKind::MildToxic:
        return QStringLiteral("有小毒");
    case FindingKind::WarnedToxicity:
        return QStringLiteral("禁忌载毒性");
    case FindingKind::Overdose:
        return QStringLiteral("超量");
    case FindingKind::Underdose:
        return QStringLiteral("用量偏小");
    case FindingKind::DoseNote:
        return QStringLiteral("用量提示");
    case FindingKind::DoseUnchecked:
        return QStringLiteral("剂量未核");
    case FindingKind::Duplicate:
        return QStringLiteral("重复");
    }
    return {};
}

bool isPregnancyKind(FindingKind kind)
{
    return kind == FindingKind::PregnancyForbidden || kind == FindingKind::PregnancyCaution;
}

bool PairRule::statedOnBoth() const
{
    return kind == FindingKind::Antagonism || kind == FindingKind::Counteraction;
}

QString PairRule::classicalWording() const
{
    switch (kind) {
    case FindingKind::Antagonism:
        return one + u'反' + other;
    case FindingKind::Counteraction:
        return one + u'畏' + other;
    default:
        return {};
    }
}

namespace {

// The groups the classics name, with the kinds sold today; members the catalogue lacks are kept,
// so that a herb added to it later is covered at once.
const QHash<QString, QStringList> &groups()
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("大戟"), {QStringLiteral("京大戟"), QStringLiteral("红大戟")}},
        {QStringLiteral("乌头"),
         {QStringLiteral("川乌"), QStringLiteral("制川乌"), QStringLiteral("草乌"), QStringLiteral("制草乌"),
          QStringLiteral("附子")}},
        {QStringLiteral("川乌"), {QStringLiteral("川乌"), QStringLiteral("制川乌")}},
        {QStringLiteral("草乌"), {QStringLiteral("草乌"), QStringLiteral("制草乌")}},
        {QStringLiteral("贝母"),
         {QStringLiteral("川贝母"), QStringLiteral("浙贝母"), QStringLiteral("平贝母"), QStringLiteral("伊贝母"),
          QStringLiteral("湖北贝母")}},
        {QStringLiteral("瓜蒌"),
         {QStringLiteral("瓜蒌"), QStringLiteral("瓜蒌子"), QStringLiteral("瓜蒌皮"), QStringLiteral("天花粉")}},
        {QStringLiteral("诸参"),
         {QStringLiteral("人参"), QStringLiteral("人参叶"), QStringLiteral("西洋参"), QStringLiteral("党参"),
          QStringLiteral("丹参"), QStringLiteral("玄参"), QStringLiteral("苦参"), QStringLiteral("南沙参"),
          QStringLiteral("北沙参")}},
        // Not a name of the rules, but the word the verse's 诸参 is read with on a prescription.
        {QStringLiteral("沙参"), {QStringLiteral("北沙参"), QStringLiteral("南沙参")}},
        {QStringLiteral("芍药"), {QStringLiteral("赤芍"), QStringLiteral("白芍")}},
        {QStringLiteral("朴硝"), {QStringLiteral("朴硝"), QStringLiteral("芒硝"), QStringLiteral("玄明粉")}},
        {QStringLiteral("牙硝"), {QStringLiteral("牙硝"), QStringLiteral("芒硝"), QStringLiteral("玄明粉")}},
        {QStringLiteral("砒霜"), {QStringLiteral("砒石"), QStringLiteral("砒霜")}},
        {QStringLiteral("巴豆"), {QStringLiteral("巴豆"), QStringLiteral("巴豆霜")}},
        {QStringLiteral("牵牛"), {QStringLiteral("牵牛子")}},
        {QStringLiteral("丁香"), {QStringLiteral("丁香"), QStringLiteral("母丁香")}},
        {QStringLiteral("官桂"), {QStringLiteral("官桂"), QStringLiteral("肉桂")}},
    };
    return table;
}

QList<PairRule> makeRules()
{
    QList<PairRule> rules;
    const auto add = [&rules](FindingKind kind, const QString &one, const QStringList &others) {
        for (const QString &other : others) {
            rules.append({kind, one, other});
        }
    };
    // 甘草反甘遂、大戟、海藻、芫花；乌头反贝母、瓜蒌、半夏、白蔹、白及；藜芦反诸参、细辛、芍药。
    add(FindingKind::Antagonism, QStringLiteral("甘草"),
        {QStringLiteral("甘遂"), QStringLiteral("大戟"), QStringLiteral("海藻"), QStringLiteral("芫花")});
    add(FindingKind::Antagonism, QStringLiteral("乌头"),
        {QStringLiteral("贝母"), QStringLiteral("瓜蒌"), QStringLiteral("半夏"), QStringLiteral("白蔹"),
         QStringLiteral("白及")});
    add(FindingKind::Antagonism, QStringLiteral("藜芦"),
        {QStringLiteral("诸参"), QStringLiteral("细辛"), QStringLiteral("芍药")});
    // 硫黄畏朴硝，水银畏砒霜，狼毒畏密陀僧，巴豆畏牵牛，丁香畏郁金，川乌、草乌畏犀角，牙硝畏三棱，
    // 官桂畏赤石脂，人参畏五灵脂。
    add(FindingKind::Counteraction, QStringLiteral("硫黄"), {QStringLiteral("朴硝")});
    add(FindingKind::Counteraction, QStringLiteral("水银"), {QStringLiteral("砒霜")});
    add(FindingKind::Counteraction, QStringLiteral("狼毒"), {QStringLiteral("密陀僧")});
    add(FindingKind::Counteraction, QStringLiteral("巴豆"), {QStringLiteral("牵牛")});
    add(FindingKind::Counteraction, QStringLiteral("丁香"), {QStringLiteral("郁金")});
    add(FindingKind::Counteraction, QStringLiteral("川乌"), {QStringLiteral("犀角")});
    add(FindingKind::Counteraction, QStringLiteral("草乌"), {QStringLiteral("犀角")});
    add(FindingKind::Counteraction, QStringLiteral("牙硝"), {QStringLiteral("三棱")});
    add(FindingKind::Counteraction, QStringLiteral("官桂"), {QStringLiteral("赤石脂")});
    add(FindingKind::Counteraction, QStringLiteral("人参"), {QStringLiteral("五灵脂")});
    // Stated by the catalogue on the first herb only.
    add(FindingKind::CombinationCaution, QStringLiteral("莱菔子"), {QStringLiteral("人参")});
    add(FindingKind::DoseNote, QStringLiteral("没药"), {QStringLiteral("乳香")});
    return rules;
}

} // namespace

const QList<PairRule> &pairRules()
{
    static const QList<PairRule> rules = makeRules();
    return rules;
}

QStringList herbsOf(const QString &name)
{
    return groups().value(name, {name});
}

QStringList groupMembers(const QString &name)
{
    const QStringList members = groups().value(name);
    return members == QStringList{name} ? QStringList() : members;
}

const QList<RuleSide> &ruleSides(const QString &herb)
{
    static const QHash<QString, QList<RuleSide>> index = [] {
        QHash<QString, QList<RuleSide>> sides;
        const QList<PairRule> &rules = pairRules();
        for (qsizetype i = 0; i < rules.size(); ++i) {
            for (const QString &name : herbsOf(rules[i].one)) {
                sides[name].append({i, true});
            }
            for (const QString &name : herbsOf(rules[i].other)) {
                sides[name].append({i, false});
            }
        }
        return sides;
    }();
    static const QList<RuleSide> none;
    const auto found = index.constFind(herb);
    return found == index.cend() ? none : *found;
}

QList<PairRule> rulesFor(const QString &herb, const QString &otherHerb)
{
    QList<PairRule> found;
    for (const RuleSide &side : ruleSides(herb)) {
        for (const RuleSide &otherSide : ruleSides(otherHerb)) {
            if (side.rule == otherSide.rule && side.first != otherSide.first) {
                found.append(pairRules()[side.rule]);
            }
        }
    }
    return found;
}

} // namespace qorvanel::catalogue
