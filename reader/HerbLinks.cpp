/*
 * Finds herb names in running text and lists the herbs that the pair rules set against a given
 * one. The linker groups names by first character when it is built, longest first, and then scans
 * a text once from left to right, so its links never overlap. Both parts give herbs as positions
 * in the library's list, which hold only for the library they came from.
 */
#include "HerbLinks.h"

#include "PrescriptionRules.h"

#include <algorithm>

namespace qorvanel::reader {

namespace {

// Ordinary words of the catalogue's prose that hold a herb's name: 预防风寒 is not 防风.
const QStringList &ordinaryWords()
{
    static const QStringList words{QStringLiteral("预防"), QStringLiteral("应当"), QStringLiteral("相当")};
    return words;
}

} // namespace

NameLinker::NameLinker(const HerbLibrary &library)
{
    const QList<Herb> &herbs = library.herbs();
    for (int i = 0; i < herbs.size(); ++i) {
        // One-character names are left out, and of several herbs with the same name only the first
        // is linked.
        if (herbs[i].name().size() >= 2 && library.indexOfName(herbs[i].name()) == i) {
            m_byFirst[herbs[i].name()[0]] << Name{herbs[i].name(), i};
        }
    }
    for (const QString &word : ordinaryWords()) {
        // The index -1 marks a word that is matched and stepped over but never linked.
        m_byFirst[word[0]] << Name{word, -1};
    }
    for (QList<Name> &names : m_byFirst) {
        // The scan takes the first name that fits, so a longer name has to come before a shorter
        // one that begins it.
        std::stable_sort(names.begin(), names.end(),
                         [](const Name &a, const Name &b) { return a.text.size() > b.text.size(); });
    }
}

QList<NameLink> NameLinker::links(QStringView text, int self) const
{
    QList<NameLink> found;
    qsizetype at = 0;
    while (at < text.size()) {
        const auto names = m_byFirst.constFind(text[at]);
        const Name *match = nullptr;
        if (names != m_byFirst.cend()) {
            for (const Name &name : *names) {
                if (text.mid(at).startsWith(name.text)) {
                    match = &name;
                    break;
                }
            }
        }
        if (match == nullptr) {
            ++at;
            continue;
        }
        // A name before 科 is a plant family in 药部 (百合科植物, 水龙骨科), not the herb.
        const qsizetype end = at + match->text.size();
        const bool family = end < text.size() && text[end] == u'科';
        // In 预防风寒 the word 预防 is taken at 0 and the scan goes on at 风, so 防风 is never tried.
        if (match->herb >= 0 && match->herb != self && !family) {
            found << NameLink{at, match->text.size(), match->herb};
        }
        // The whole name is stepped over even when no link was made, so no other name can begin
        // inside it.
        at += match->text.size();
    }
    return found;
}

// herb must be a valid position in library.herbs(); it is used without a check.
QList<Partner> incompatiblePartners(const HerbLibrary &library, int herb)
{
    const QString &name = library.herbs()[herb].name();
    QList<Partner> partners;
    const auto add = [&](const QString &group, const catalogue::PairRule &rule) {
        for (const QString &partner : catalogue::herbsOf(group)) {
            const int index = library.indexOfName(partner);
            const bool known =
                std::any_of(partners.cbegin(), partners.cend(), [&](const Partner &p) { return p.herb == index; });
            // Names absent from the library, the herb itself and partners already listed are
            // skipped, so the first rule that brings a partner supplies its wording.
            if (index >= 0 && index != herb && !known) {
                partners << Partner{index, rule.classicalWording(), rule.kind == catalogue::FindingKind::Antagonism};
            }
        }
    };
    for (const catalogue::PairRule &rule : catalogue::pairRules()) {
        if (rule.kind != catalogue::FindingKind::Antagonism && rule.kind != catalogue::FindingKind::Counteraction) {
            continue;
        }
        // A rule works in both directions: whichever side holds the name, the herbs of the
        // opposite side are added.
        if (catalogue::herbsOf(rule.one).contains(name)) {
            add(rule.other, rule);
        } else if (catalogue::herbsOf(rule.other).contains(name)) {
            add(rule.one, rule);
        }
    }
    return partners;
}

} // namespace qorvanel::reader
