// A study list's text on any bytes, read and matched against a small fixture catalogue: no entry
// is lost (each is a herb of the list or reported unknown), the herbs are catalogue names, and the
// list written out again reads back the same.
#include "CatalogueWriter.h"
#include "HerbSource.h"
#include "ListText.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <exception>

using namespace qorvanel;

namespace {

// Goes both to the connection and to writeCatalogue, so a change here reaches the two together.
constexpr char Key[] = "Q";

// Members are initialised in the order they are declared: path is built from folder, so folder has
// to stay first.
struct Fixture
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("catalogue.db"));
    catalogue::CatalogueConnection connection{QStringLiteral("fuzz"), QByteArray(Key)};
};

// Null until LLVMFuzzerInitialize has run; the target dereferences it without a check.
Fixture *fixture = nullptr;
// Has to list the same names that LLVMFuzzerInitialize writes. The aliases are left out on purpose
// of the check: a herb reported under 龙沙 instead of 麻黄 fails.
const QSet<QString> Names{QStringLiteral("麻黄"), QStringLiteral("桂枝"), QStringLiteral("人参")};

tools::HerbRecord herb(const QString &name, const QString &pinyin, const QString &aliases)
{
    tools::HerbRecord record;
    record.fields[tools::Name] = name;
    record.fields[tools::Pinyin] = pinyin;
    record.fields[tools::Latin] = QStringLiteral("Herba");
    record.fields[tools::Aliases] = aliases;
    record.fields[tools::Category] = QStringLiteral("解表药");
    record.fields[tools::Functions] = QStringLiteral("发汗散寒。");
    return record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // QCoreApplication keeps a reference to argc, so it is given the caller's own variable, which
    // has to outlive it.
    new QCoreApplication(*argc, *argv);
    fixture = new Fixture;
    tools::writeCatalogue({herb(QStringLiteral("麻黄"), QStringLiteral("má huáng"), QStringLiteral("龙沙、卑相")),
                           herb(QStringLiteral("桂枝"), QStringLiteral("guì zhī"), QStringLiteral("柳桂")),
                           herb(QStringLiteral("人参"), QStringLiteral("rén shēn"), QStringLiteral("棒槌、人衔"))},
                          fixture->path, Key);
    fixture->connection.setDatabasePath(fixture->path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const study::ParsedListText parsed = study::parseListText(text);
    for (const QString &entry : parsed.entries) {
        if (entry.isEmpty() || entry != entry.trimmed() || entry.startsWith(u'#') || entry.contains(u'\n')) {
            qFatal("a line read wrongly: %s", qPrintable(entry));
        }
    }
    // The entries must come back exactly, but a carriage return inside the name is expected back
    // as a blank: "a\rb" reads again as "a b".
    const study::ParsedListText again = study::parseListText(study::listText(parsed.name, parsed.entries));
    if (again.entries != parsed.entries || again.name != QString(parsed.name).replace(u'\r', u' ')) {
        qFatal("the list does not read back as it was written");
    }
    try {
        // Each entry is resolved once more by itself below, so the cap holds one input to at most
        // 41 calls of resolveNames.
        const QStringList entries = parsed.entries.mid(0, 40);
        const study::ResolvedNames resolved = study::resolveNames(fixture->connection, entries);
        for (const QString &herb : resolved.herbs) {
            if (!Names.contains(herb)) {
                qFatal("not a herb of the catalogue: %s", qPrintable(herb));
            }
        }
        for (const QString &entry : entries) {
            const study::ResolvedNames alone = study::resolveNames(fixture->connection, {entry});
            // An entry that names a herb by itself must have that herb in the joint result, and
            // one that names none must be among the unknown. Testing for the herb and not counting
            // lets several entries share one herb.
            const bool kept =
                alone.herbs.isEmpty() ? resolved.unknown.contains(entry) : resolved.herbs.contains(alone.herbs.first());
            // By itself an entry gives exactly one answer, a herb or an unknown; none or two is a
            // failure too.
            if (!kept || alone.herbs.size() + alone.unknown.size() != 1) {
                qFatal("an entry was dropped: %s", qPrintable(entry));
            }
        }
    } catch (const std::exception &error) {
        // An exception counts as a failure of the target, whatever the input, and its message is
        // printed.
        qFatal("the import failed: %s", error.what());
    }
    return 0;
}
