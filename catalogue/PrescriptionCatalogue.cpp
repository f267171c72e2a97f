/*
 * Reads every herb row once into memory and answers from that copy which herb a written or typed
 * name means, what its texts say, and which rows have since been edited. The constructor fills the
 * entries by 编号, the name and alias lookups and the catalogue order, and everything else works
 * from these. Writing a name out in full is resolved by writtenHerb, which choices uses to lift
 * the herb meant above looser matches and enteredHerb tries before falling back on the first
 * suggestion. Usage and cautions stay enciphered until herb is first called for that number, so
 * the connection must outlive the catalogue.
 */
#include "PrescriptionCatalogue.h"

#include "HerbMatch.h"
#include "PrescriptionRules.h"
#include "Statement.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
#include <limits>
#include <tuple>

namespace qorvanel::catalogue {

namespace {

// The herbs a practitioner writes most, most used first: among suggestions that match equally,
// these come before rare ones ("bz" is 白术 before 白芷). A judgement of use, kept as data.
const QStringList &wellKnownHerbs()
{
    // Adjacent literals are joined before the split, so each piece but the last ends in a space;
    // without it 生姜 and 枳壳 would fuse into one name. Each name must equal a 中药名 exactly to have an
    // effect, since commonness looks up the whole name.
    static const QStringList herbs =
        QStringLiteral(
            "甘草 当归 白芍 茯苓 白术 黄芪 人参 川芎 熟地黄 陈皮 半夏 柴胡 黄芩 党参 生地黄 桂枝 麦冬 丹参 大枣 生姜 "
            "枳壳 桔梗 防风 黄连 山药 香附 赤芍 连翘 金银花 牡丹皮 知母 薄荷 木香 泽泻 厚朴 五味子 苦杏仁 酸枣仁 "
            "延胡索 红花 桃仁 牛膝 麻黄 枸杞子 山茱萸 白芷 葛根 黄柏 栀子 石膏 大黄 附子 干姜 细辛 羌活 独活 杜仲 "
            "续断 砂仁 苍术 薏苡仁 车前子 菊花 天麻 钩藤 龙骨 牡蛎 远志 石菖蒲 郁金 玄参 天花粉 川贝母 浙贝母 瓜蒌 "
            "紫苏叶 荆芥 升麻 蒲公英 板蓝根 鸡内金 山楂 麦芽 阿胶 何首乌 女贞子 益母草 三七 乳香 没药 吴茱萸 肉桂 "
            "小茴香 乌药 枳实 竹茹 款冬花 紫菀 百合 北沙参 南沙参 玉竹 黄精 鳖甲 龟甲 菟丝子 淫羊藿 巴戟天 补骨脂 "
            "肉苁蓉 威灵仙 秦艽 防己 木瓜 桑寄生 地龙 全蝎 蜈蚣 僵蚕 蝉蜕 牛蒡子 淡竹叶 芦根 白茅根 茵陈 滑石 通草 "
            "猪苓 藿香 佩兰 白扁豆 莲子 芡实 山萸肉 乌梅 诃子 肉豆蔻 白豆蔻 草豆蔻 高良姜 丁香 花椒 川楝子 青皮 佛手")
            .split(u' ');
    return herbs;
}

// A lower number means more used: 白术 gets 4 and 白芷 gets 45. A name outside the list gets the
// largest int and so sorts after all listed ones.
int commonness(const QString &name)
{
    static const QHash<QString, int> rank = [] {
        QHash<QString, int> ranks;
        const QStringList &herbs = wellKnownHerbs();
        for (qsizetype i = 0; i < herbs.size(); ++i) {
            ranks.insert(herbs[i], int(i));
        }
        return ranks;
    }();
    return rank.value(name, std::numeric_limits<int>::max());
}

// How prescriptions write processed and prepared forms: a way of processing before the name
// (制川乌, 炙甘草, 麸炒白术), or a charred or defatted form after it (地榆炭, 千金子霜). Longer
// prefixes first, so that 蜜炙 is not read as 蜜 and a name beginning 炙.
const QStringList &formPrefixes()
{
    static const QStringList prefixes = QStringLiteral("麸炒 土炒 蜜炙 酒炙 醋炙 盐炙 姜炙 酒炒 醋炒 盐炒 炒焦 法制 制 "
                                                       "炙 生 炒 焦 煅 酒 醋 盐 姜 法 清 蜜 熟 炮 煨 "
                                                       "净 淡 鲜")
                                            .split(u' ');
    return prefixes;
}

const QStringList &formSuffixes()
{
    static const QStringList suffixes{QStringLiteral("炭"), QStringLiteral("霜")};
    return suffixes;
}

// Joins the fields from column `from` onwards with the unit separator U+001F, so that text moved
// from one field to the next still changes the result. NULL and empty text read alike.
QString rowText(const QSqlQuery &query, int from)
{
    QStringList fields;
    const int count = query.record().count();
    for (int i = from; i < count; ++i) {
        fields << query.value(i).toString();
    }
    return fields.join(QChar(0x1f));
}

} // namespace

// A run of separators counts as one and empty parts are dropped, so "双花、 银花；" gives 双花 and 银花, and
// an empty field gives an empty list.
QStringList aliasNames(const QString &aliases)
{
    static const QRegularExpression separators(QStringLiteral("[、，,；;\\s]+"));
    return aliases.split(separators, Qt::SkipEmptyParts);
}

// Turns a failed read into a null catalogue with the error's text, so the caller must test the
// pointer before using it.
PrescriptionHerbs readPrescriptionHerbs(CatalogueConnection &connection)
{
    try {
        return {std::make_unique<const PrescriptionCatalogue>(connection), {}};
    } catch (const std::exception &error) {
        return {nullptr, QString::fromUtf8(error.what())};
    }
}

PrescriptionCatalogue::PrescriptionCatalogue(CatalogueConnection &connection)
    : m_connection(connection)
{
    // Eight named columns come before the *, so the whole row starts at column 8 here and at
    // column 1 in editedHerbs. Adding a named column means moving both the value indexes and the 8
    // passed to rowText, or every herb would look edited.
    QSqlQuery query =
        execute(connection.database(),
                QStringLiteral("SELECT 编号, 中药名, 拼音, 别名, 性味, 用法, 禁忌, 拉丁语, * FROM db"), {});
    while (query.next()) {
        const qint64 number = query.value(0).toLongLong();
        Entry entry{PrescribedHerb{number,
                                   query.value(1).toString(),
                                   query.value(2).toString(),
                                   query.value(3).toString(),
                                   query.value(4).toString(),
                                   {},
                                   {},
                                   {},
                                   {},
                                   false,
                                   std::nullopt},
                    query.value(7).toString(), rowText(query, 8), query.value(5).toString(), query.value(6).toString()};
        // The lookups are filled before the entry is moved into m_herbs below, since its name and
        // aliases are gone after that. If two rows share a 中药名, the later one takes the name.
        m_byName.insert(entry.herb.name, number);
        for (const QString &alias : aliasNames(entry.herb.aliases)) {
            m_byAlias[alias].append(number);
        }
        m_order << number;
        m_herbs.insert(number, std::move(entry));
    }
}

std::optional<PrescribedHerb> PrescriptionCatalogue::herb(qint64 number) const
{
    // m_herbs is mutable so that this const method can store the deciphered texts in the entry;
    // later calls return them without a query.
    const auto found = m_herbs.find(number);
    if (found == m_herbs.end()) {
        return std::nullopt;
    }
    if (!found->deciphered) {
        // Deciphered() is the search's own decipherment, of the texts as they were read.
        QSqlQuery query = execute(m_connection.database(), QStringLiteral("SELECT Deciphered(?), Deciphered(?)"),
                                  {found->storedUsage, found->storedCautions});
        if (query.next()) {
            found->herb.usage = plainText(query.value(0).toString());
            found->herb.cautions = plainText(query.value(1).toString());
        }
        // Set only once the query has succeeded: if it throws, the stored texts are still there
        // and the next call tries again.
        found->deciphered = true;
        found->storedUsage.clear();
        found->storedCautions.clear();
    }
    return found->herb;
}

// Compares rows as stored, without deciphering anything. A row added since the catalogue was read
// is not in m_herbs and is passed over, and a deleted row never comes up in the query, so neither
// is reported.
QSet<qint64> PrescriptionCatalogue::editedHerbs(CatalogueConnection &connection) const
{
    QSqlQuery query = execute(connection.database(), QStringLiteral("SELECT 编号, * FROM db"), {});
    QSet<qint64> edited;
    while (query.next()) {
        const qint64 number = query.value(0).toLongLong();
        const auto found = m_herbs.constFind(number);
        if (found != m_herbs.cend() && found->row != rowText(query, 1)) {
            edited.insert(number);
        }
    }
    return edited;
}

std::optional<qint64> PrescriptionCatalogue::uniqueNamed(const QString &name) const
{
    // A 中药名 goes before any 别名, so a herb's own name is not lost to another herb that lists it as
    // an alias.
    if (const auto found = m_byName.constFind(name); found != m_byName.cend()) {
        return *found;
    }
    // A 别名 two herbs share names neither for certain.
    if (const auto found = m_byAlias.constFind(name); found != m_byAlias.cend() && found->size() == 1) {
        return found->first();
    }
    return std::nullopt;
}

std::optional<HerbChoice> PrescriptionCatalogue::writtenHerb(const QString &written) const
{
    const QString name = written.trimmed();
    // The lookup needs no check for a missing entry, because the numbers in m_byName and m_byAlias
    // all come from rows the constructor put in m_herbs.
    const auto choice = [this](qint64 number, ChoiceMatch match, const QString &form) {
        const PrescribedHerb &herb = m_herbs.constFind(number)->herb;
        return HerbChoice{number, herb.name, herb.pinyin, herb.aliases, match, form};
    };
    if (const auto found = m_byName.constFind(name); found != m_byName.cend()) {
        return choice(*found, ChoiceMatch::Name, {});
    }
    // Names were ruled out just above, so a hit here can only be an alias that belongs to one
    // herb.
    if (const auto number = uniqueNamed(name)) {
        return choice(*number, ChoiceMatch::WholeAlias, name);
    }
    for (const QString &prefix : formPrefixes()) {
        // At least two characters must remain after the prefix, so 生姜 is not split into 生 and 姜. A
        // prefix whose remainder names no herb is passed over and the next one tried.
        if (name.size() > prefix.size() + 1 && name.startsWith(prefix)) {
            if (const auto number = uniqueNamed(name.mid(prefix.size()))) {
                return choice(*number, ChoiceMatch::WrittenForm, name);
            }
        }
    }
    // Reached only when no prefix fits. One prefix or one suffix is taken off, not both: 地榆炭 is
    // looked up as 地榆.
    for (const QString &suffix : formSuffixes()) {
        if (name.size() > suffix.size() + 1 && name.endsWith(suffix)) {
            if (const auto number = uniqueNamed(name.chopped(suffix.size()))) {
                return choice(*number, ChoiceMatch::WrittenForm, name);
            }
        }
    }
    return std::nullopt;
}

std::optional<HerbChoice> PrescriptionCatalogue::enteredHerb(const QString &typed) const
{
    if (auto found = writtenHerb(typed)) {
        return found;
    }
    // The limit of 1 is applied after sorting, so this is the best of all matches.
    const QList<HerbChoice> first = choices(typed, 1);
    if (first.isEmpty() || !first.first().takenByEnter()) {
        return std::nullopt;
    }
    return first.first();
}

QList<HerbChoice> PrescriptionCatalogue::choices(const QString &typed, int limit) const
{
    const QString keyword = typed.trimmed();
    if (keyword.isEmpty()) {
        return {};
    }
    const HerbKeyword latin(keyword);
    // Two letters are an initials' prefix ("rs"); as a piece of a Latin name they match half the
    // catalogue.
    const bool latinName = std::count_if(keyword.cbegin(), keyword.cend(),
                                         [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }) >= 3;
    const std::optional<HerbChoice> form = writtenHerb(keyword);
    const QStringList members = groupMembers(keyword);
    // rank decides the place in the list, while choice.match keeps how the herb really matched,
    // for choiceText and takenByEnter.
    struct Ranked
    {
        HerbChoice choice;
        ChoiceMatch rank;
        int commonness;
        qsizetype order;
    };
    QList<Ranked> ranked;
    for (qsizetype order = 0; order < m_order.size(); ++order) {
        const Entry &entry = *m_herbs.constFind(m_order[order]);
        const PrescribedHerb &herb = entry.herb;
        // The first test that fits decides, so each herb appears at most once, under its strongest
        // match.
        std::optional<ChoiceMatch> match;
        QString written;
        if (herb.name == keyword) {
            match = ChoiceMatch::Name;
        } else if (form && form->match != ChoiceMatch::Name && form->number == herb.number) {
            // What the word names for certain ranks before names that merely hold it: 银花 is 金银花,
            // not 山银花.
            match = form->match;
            written = form->written;
        } else if (herb.name.startsWith(keyword)) {
            match = ChoiceMatch::NamePrefix;
        } else if (herb.name.contains(keyword)) {
            match = ChoiceMatch::NameContains;
        } else if (members.contains(herb.name)) {
            match = ChoiceMatch::GroupMember;
        } else if (latin.matchesPinyin(herb.pinyin)) {
            match = ChoiceMatch::Pinyin;
        } else if (latinName && latin.matchesLatin(entry.latinName)) {
            match = ChoiceMatch::Latin;
        } else if (aliasNames(herb.aliases).contains(keyword)) {
            // An alias of one herb only was already caught through form, so this branch serves an
            // alias that several herbs share.
            match = ChoiceMatch::WholeAlias;
            written = keyword;
        } else if (herb.aliases.contains(keyword)) {
            match = ChoiceMatch::AliasContains;
        }
        if (match) {
            // The herb the word stands for ranks as WrittenForm even when it matched as
            // WholeAlias: 银花 puts 金银花 ahead of names that only contain 银花, yet the choice still
            // says it came by alias.
            const bool named = form && form->number == herb.number && *match != ChoiceMatch::Name;
            ranked << Ranked{{herb.number, herb.name, herb.pinyin, herb.aliases, *match, written},
                             named ? ChoiceMatch::WrittenForm : *match,
                             commonness(herb.name),
                             order};
        }
    }
    // order differs for every entry, so ties are always settled and the same text gives the same
    // list each time.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return std::tuple(a.rank, a.commonness, a.choice.name.size(), a.order) <
               std::tuple(b.rank, b.commonness, b.choice.name.size(), b.order);
    });
    QList<HerbChoice> choices;
    // A limit of zero or less gives an empty list.
    for (qsizetype i = 0; i < ranked.size() && i < limit; ++i) {
        choices << ranked[i].choice;
    }
    return choices;
}

QString choiceText(const HerbChoice &choice)
{
    QString text = choice.name + QStringLiteral("　") + choice.pinyin;
    // Only a processed form is shown with an arrow, as in "炙甘草 → 甘草" followed by the pinyin; a
    // match by alias is marked in the brackets instead.
    if (choice.match == ChoiceMatch::WrittenForm) {
        text = choice.written + QStringLiteral(" → ") + text;
    }
    if (!choice.aliases.isEmpty()) {
        const bool byAlias = choice.match == ChoiceMatch::WholeAlias || choice.match == ChoiceMatch::AliasContains;
        text += (byAlias ? QStringLiteral("（别名：") : QStringLiteral("（")) + choice.aliases + QStringLiteral("）");
    }
    return text;
}

} // namespace qorvanel::catalogue
