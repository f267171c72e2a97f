// Writing the packaged data out: resources by type and name, and unpacking the picture archive,
// hostile archives included.
#include "Deployment.h"
#include "WindowFixture.h"
#include "res.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

using namespace qorvanel;

namespace {

struct Entry
{
    Entry(QByteArray entryPath, mode_t entryType = AE_IFREG, QByteArray entryContent = "jpeg bytes",
          QByteArray entryLink = {})
        : path(std::move(entryPath))
        , type(entryType)
        , content(std::move(entryContent))
        , linkTarget(std::move(entryLink))
    {}
    QByteArray path;
    mode_t type;
    QByteArray content;
    QByteArray linkTarget;
};

// A 7z archive made the way the packer makes one, with whatever entries a test wants.
QByteArray makeArchive(const QList<Entry> &entries)
{
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    archive_write_open_memory(writer, buffer.data(), static_cast<size_t>(buffer.size()), &used);
    for (const Entry &item : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.constData());
        archive_entry_set_filetype(entry, item.type);
        archive_entry_set_perm(entry, 0644);
        if (item.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, item.linkTarget.constData());
        }
        archive_entry_set_size(entry, item.type == AE_IFREG ? item.content.size() : 0);
        archive_write_header(writer, entry);
        if (item.type == AE_IFREG) {
            archive_write_data(writer, item.content.constData(), static_cast<size_t>(item.content.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.truncate(static_cast<qsizetype>(used));
    return buffer;
}

QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << root.relativeFilePath(it.next());
    }
    found.sort();
    return found;
}

} // namespace

class TestDeployment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void resourceLookup_data();
    void resourceLookup();
    void saveResourceFailures();
    void unpacksPlainArchive();
    void refusesHostileArchive_data();
    void refusesHostileArchive();
};

void TestDeployment::resourceLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::newRow("database as start-up asks for it") << QStringLiteral("_") << QStringLiteral("mdb");
    QTest::newRow("archive as start-up asks for it") << QStringLiteral("Images") << QStringLiteral("exe");
    QTest::newRow("stored spelling") << QStringLiteral("IMAGES") << QStringLiteral("EXE");
    QTest::newRow("style") << QStringLiteral("tabletlight") << QStringLiteral("vclstyle");
}

void TestDeployment::resourceLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("with blanks/copy"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("with blanks"))));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10 << 20, 'x')); // longer than the resource: replaced, not overwritten in part
    old.close();

    app::SaveResourceToFile(name, type, path);
    QCOMPARE(testsupport::readFile(path), app::resourceBytes(name, type).toByteArray());
    QVERIFY(!testsupport::readFile(path).isEmpty());
}

void TestDeployment::saveResourceFailures()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        app::SaveResourceToFile(QStringLiteral("nothing"), QStringLiteral("mdb"), dir.filePath(QStringLiteral("x"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             app::SaveResourceToFile(QStringLiteral("_"), QStringLiteral("mdb"),
                                                     dir.filePath(QStringLiteral("missing folder/x"))));
}

void TestDeployment::unpacksPlainArchive()
{
    QTemporaryDir dir;
    const QString target = dir.path() + u'/';
    const QByteArray archive = makeArchive({{"Images/", AE_IFDIR, {}, {}},
                                            {"Images/pic2.jpg", AE_IFREG, "two", {}},
                                            {"Images/pic3.jpg", AE_IFREG, "three", {}}});
    QVERIFY(app::unpackFolderArchive(archive, QStringLiteral("Images"), target));
    QCOMPARE(everythingUnder(dir.path()), (QStringList{QStringLiteral("Images"), QStringLiteral("Images/pic2.jpg"),
                                                       QStringLiteral("Images/pic3.jpg")}));
    QCOMPARE(testsupport::readFile(target + QStringLiteral("Images/pic3.jpg")), QByteArray("three"));
}

void TestDeployment::refusesHostileArchive_data()
{
    QTest::addColumn<QByteArray>("archive");

    const Entry good{"Images/pic2.jpg"};
    QTest::newRow("dot-dot inside") << makeArchive({good, {"Images/../evil.jpg"}});
    QTest::newRow("dot-dot on top") << makeArchive({good, {"../evil.jpg"}});
    QTest::newRow("absolute path") << makeArchive({good, {"/tmp/qorvanel-evil.jpg"}});
    QTest::newRow("symbolic link") << makeArchive({good, {"Images/pic3.jpg", AE_IFLNK, {}, "../../outside"}});
    QTest::newRow("nested folder") << makeArchive({good, {"Images/sub/pic3.jpg"}});
    QTest::newRow("another top folder") << makeArchive({good, {"Other/pic3.jpg"}});
    QTest::newRow("backslashes") << makeArchive({good, {"Images\\..\\..\\evil.jpg"}});
    QTest::newRow("not an archive") << QByteArray("MZ this is no 7z archive at all");
    const QByteArrayView packaged = app::resourceBytes(QStringLiteral("Images"), QStringLiteral("exe"));
    QTest::newRow("truncated packaged archive") << packaged.first(packaged.size() / 2).toByteArray();
    QTest::newRow("packaged archive without its end") << packaged.first(packaged.size() - 64).toByteArray();
}

void TestDeployment::refusesHostileArchive()
{
    QFETCH(QByteArray, archive);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("program")) + u'/';
    QVERIFY(QDir().mkpath(target));

    QVERIFY(!app::unpackFolderArchive(archive, QStringLiteral("Images"), target));
    QCOMPARE(everythingUnder(dir.path()), QStringList{QStringLiteral("program")});
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/qorvanel-evil.jpg")));
}

QTEST_MAIN(TestDeployment)
#include "tst_deployment.moc"
