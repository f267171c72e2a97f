#include "PrescriptionRules.h"

#include <QHash>

namespace qorvanel::catalogue {

QString findingKindName(FindingKind kind)
{
    switch (kind) {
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
    case FindingKind::Toxic:
        return QStringLiteral("毒性");
    case FindingKind::Duplicate:
        return QStringLiteral("重复");
    }
    return {};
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
    add(FindingKind::CombinationCaution, QStringLiteral("没药"), {QStringLiteral("乳香")});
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

QList<PairRule> rulesFor(const QString &herb, const QString &otherHerb)
{
    QList<PairRule> found;
    for (const PairRule &rule : pairRules()) {
        const QStringList one = herbsOf(rule.one);
        const QStringList other = herbsOf(rule.other);
        if ((one.contains(herb) && other.contains(otherHerb)) || (one.contains(otherHerb) && other.contains(herb))) {
            found.append(rule);
        }
    }
    return found;
}

} // namespace qorvanel::catalogue
