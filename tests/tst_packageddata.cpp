// The packaged data as the build made it from data/: the catalogue's invariants, its enciphered
// columns, and the picture archive.
#include "AnsiText.h"
#include "BuildSettings.h"
#include "CatalogueWriter.h"
#include "HerbSource.h"
#include "OpenSslDes.h"
#include "PackagedDataPaths.h"
#include "Unit_DESCrypt.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

using namespace qorvanel;
using tools::HerbRecord;

namespace {

QStringList herbSources()
{
    return QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';');
}

} // namespace

class TestPackagedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void packagedFigures();
    void tableShape();
    void rowInvariants();
    void encipheredColumnsDecipherToSource();
    void encipheredColumnsAgreeWithOpenSsl();
    void sameSourceSameBytes();
    void archiveEntries();
    void archiveAcceptedBy7Zip();
    void pictureSizes();

private:
    std::vector<HerbRecord> m_sources;
    QSqlDatabase m_db;
};

void TestPackagedData::initTestCase()
{
    m_sources = tools::readHerbSources(herbSources());
    QVERIFY(!m_sources.empty());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_db.setDatabaseName(QStringLiteral(QORVANEL_CATALOGUE_DB));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY2(m_db.open(), qPrintable(m_db.lastError().text()));
}

void TestPackagedData::cleanupTestCase()
{
    m_db.close();
}

void TestPackagedData::packagedFigures()
{
    // The catalogue as shipped: 574 herbs, pictures pic2.jpg to pic575.jpg.
    QCOMPARE(m_sources.size(), std::size_t(574));
    QSqlQuery figures(QStringLiteral("SELECT count(*), min(编号), max(编号), min(CAST(图像 AS INTEGER)), "
                                     "max(CAST(图像 AS INTEGER)), count(DISTINCT 图像) FROM db"),
                      m_db);
    QVERIFY(figures.next());
    const QList<int> expected = {574, 1, 574, 2, 575, 574};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(figures.value(i).toInt(), expected[i]);
    }
    QSqlQuery categories(
        QStringLiteral("SELECT count(DISTINCT substr(中药分类 || '·', 1, instr(中药分类 || '·', '·') - 1)) "
                       "FROM db"),
        m_db);
    QVERIFY(categories.next());
    QCOMPARE(categories.value(0).toInt(), 21);
}

void TestPackagedData::tableShape()
{
    const QStringList expected = {QStringLiteral("编号"),     QStringLiteral("图像"), QStringLiteral("中药名"),
                                  QStringLiteral("中药分类"), QStringLiteral("拼音"), QStringLiteral("拉丁语"),
                                  QStringLiteral("别名"),     QStringLiteral("药部"), QStringLiteral("性状"),
                                  QStringLiteral("性味"),     QStringLiteral("归经"), QStringLiteral("功能"),
                                  QStringLiteral("用法"),     QStringLiteral("禁忌")};
    QSqlQuery columns(QStringLiteral("SELECT name, type, pk FROM pragma_table_info('db') ORDER BY cid"), m_db);
    QStringList names;
    while (columns.next()) {
        names << columns.value(0).toString();
        QCOMPARE(columns.value(1).toString(), names.size() == 1 ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
        QCOMPARE(columns.value(2).toInt(), names.size() == 1 ? 1 : 0);
    }
    QCOMPARE(names, expected);

    QSqlQuery index(QStringLiteral("SELECT il.\"unique\", ii.name FROM pragma_index_list('db') il, "
                                   "pragma_index_info(il.name) ii WHERE il.name = 'id'"),
                    m_db);
    QVERIFY(index.next());
    QCOMPARE(index.value(0).toInt(), 0);
    QCOMPARE(index.value(1).toString(), QStringLiteral("图像"));
    QVERIFY(!index.next());
}

void TestPackagedData::rowInvariants()
{
    QSqlQuery rows(QStringLiteral("SELECT 编号, 图像, 中药名, 拼音, 用法, 中药分类 FROM db ORDER BY 编号"), m_db);
    int expectedNumber = 0;
    QSet<QString> images;
    while (rows.next()) {
        ++expectedNumber;
        QCOMPARE(rows.value(0).toInt(), expectedNumber);
        QCOMPARE(rows.value(1).toString(), QString::number(expectedNumber + 1));
        images.insert(rows.value(1).toString());
        for (int column = 1; column <= 4; ++column) {
            QVERIFY2(!rows.value(column).isNull(), qPrintable(rows.value(2).toString()));
        }
        const QString category = rows.value(5).toString().section(QChar(0x00B7), 0, 0);
        QVERIFY2(tools::herbCategories().contains(category), qPrintable(rows.value(5).toString()));
    }
    QCOMPARE(expectedNumber, static_cast<int>(m_sources.size()));
    QCOMPARE(images.size(), expectedNumber);
}

void TestPackagedData::encipheredColumnsDecipherToSource()
{
    QSqlQuery rows(QStringLiteral("SELECT 中药名, 功能, 用法, 禁忌, 中药分类, 拼音, 别名, 药部, 性味, 归经 FROM db "
                                  "ORDER BY 编号"),
                   m_db);
    const std::array plain = {tools::Category,   tools::Pinyin,        tools::Aliases,
                              tools::SourcePart, tools::NatureFlavour, tools::Meridians};
    for (const HerbRecord &source : m_sources) {
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), source.field(tools::Name));
        const std::array enciphered = {tools::Functions, tools::Usage, tools::Cautions};
        for (std::size_t i = 0; i < enciphered.size(); ++i) {
            const QVariant stored = rows.value(static_cast<int>(i) + 1);
            const QString expected = source.field(enciphered[i]);
            QCOMPARE(stored.isNull(), expected.isEmpty());
            const QByteArray ansi = cipher::toAnsi(stored.toString()).value();
            QCOMPARE(cipher::fromAnsi(cipher::DecipherHexText(ansi, settings::DecipherKey)), expected);
        }
        for (std::size_t i = 0; i < plain.size(); ++i) {
            QCOMPARE(rows.value(static_cast<int>(i) + 4).toString(), source.field(plain[i]));
        }
    }
}

void TestPackagedData::encipheredColumnsAgreeWithOpenSsl()
{
    QSqlQuery rows(QStringLiteral("SELECT 功能, 用法 FROM db WHERE 功能 IS NOT NULL ORDER BY 编号 LIMIT 25"), m_db);
    int checked = 0;
    while (rows.next()) {
        const QByteArray stored = rows.value(0).toString().toLatin1();
        QCOMPARE(stored, stored.toUpper());
        QByteArray plain =
            testsupport::openSslDesEcb(cipher::FoldKeyText(settings::DecipherKey), QByteArray::fromHex(stored), false);
        QVERIFY(plain.endsWith('\0') || plain.size() % 8 == 0);
        plain = testsupport::cutAtFirstZero(plain);
        const QByteArray ours = cipher::DecipherHexText(stored, settings::DecipherKey);
        QCOMPARE(ours, plain);
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestPackagedData::sameSourceSameBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString again = dir.filePath(QStringLiteral("again.sqlite"));
    tools::writeCatalogue(m_sources, again, settings::DecipherKey);
    QCOMPARE(testsupport::readFile(again), testsupport::readFile(QStringLiteral(QORVANEL_CATALOGUE_DB)));
}

void TestPackagedData::archiveEntries()
{
    const QByteArray bytes = testsupport::readFile(QStringLiteral(QORVANEL_PICTURE_ARCHIVE));
    QVERIFY(bytes.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6)));

    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_7zip(reader.get());
    QCOMPARE(archive_read_open_memory(reader.get(), bytes.constData(), static_cast<size_t>(bytes.size())), ARCHIVE_OK);
    QStringList names;
    archive_entry *entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        names << QString::fromUtf8(archive_entry_pathname(entry));
        QCOMPARE(archive_entry_filetype(entry), static_cast<mode_t>(AE_IFREG));
    }
    QStringList expected;
    for (std::size_t n = 2; n <= m_sources.size() + 1; ++n) {
        expected << QStringLiteral("Images/pic%1.jpg").arg(n) << QStringLiteral("Images/pic%1@2x.jpg").arg(n);
    }
    QCOMPARE(names, expected);
    QCOMPARE(names.size(), 2 * 574);
}

void TestPackagedData::archiveAcceptedBy7Zip()
{
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    QVERIFY2(!sevenZip.isEmpty(), "7-Zip (Debian's 7zip package) is needed for this check");
    QProcess test;
    test.start(sevenZip, {QStringLiteral("t"), QStringLiteral(QORVANEL_PICTURE_ARCHIVE)});
    QVERIFY(test.waitForFinished(120000));
    QCOMPARE(test.exitCode(), 0);
    QVERIFY(test.readAllStandardOutput().contains("Everything is Ok"));

    QProcess list;
    list.start(sevenZip, {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral(QORVANEL_PICTURE_ARCHIVE)});
    QVERIFY(list.waitForFinished(120000));
    const QByteArray listing = list.readAllStandardOutput();
    QVERIFY(listing.contains("Solid = +"));
    QVERIFY(listing.contains("Blocks = 1"));
    QVERIFY(listing.contains("Method = LZMA2"));
}

void TestPackagedData::pictureSizes()
{
    int taller = 0;
    for (std::size_t n = 2; n <= m_sources.size() + 1; ++n) {
        QImageReader reader(QStringLiteral(QORVANEL_PICTURE_FOLDER "/pic%1.jpg").arg(n));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QSize size = reader.size();
        QVERIFY2(size.width() >= 104 && size.width() <= 220, qPrintable(reader.fileName()));
        QVERIFY2(size.height() >= 71 && size.height() <= 550, qPrintable(reader.fileName()));
        taller += size.height() > 205 ? 1 : 0;
        // Beside it, the same plate drawn at exactly twice the size.
        QImageReader large(QStringLiteral(QORVANEL_PICTURE_FOLDER "/pic%1@2x.jpg").arg(n));
        QCOMPARE(large.format(), QByteArray("jpeg"));
        QCOMPARE(large.size(), size * 2);
    }
    const double share = double(taller) / double(m_sources.size());
    QVERIFY2(share > 0.25 && share < 0.55, qPrintable(QString::number(share)));
}

QTEST_GUILESS_MAIN(TestPackagedData)
#include "tst_packageddata.moc"
