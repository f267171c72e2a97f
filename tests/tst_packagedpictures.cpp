// The packaged pictures checked at start against the sizes carried beside the archive: a complete
// folder is accepted without libarchive, a damaged picture is restored with it, and the sizes are
// those the archive holds. Linked without libarchive, so that whether it was loaded shows.
#include "Deployment.h"
#include "OpenSslDes.h"
#include "PackagedDataPaths.h"
#include "PackagedPictures.h"
#include "res.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using namespace qorvanel;
using testsupport::packagedPictures;

namespace {

const QString Images = QStringLiteral("Images");

bool libArchiveLoaded()
{
    void *library = ::dlopen("libarchive.so.13", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        ::dlclose(library);
    }
    return library != nullptr;
}

} // namespace

class TestPackagedPictures : public QObject
{
    Q_OBJECT

private slots:
    void completeFolderNeedsNoArchive();
    void damagedPictureIsRestored_data();
    void damagedPictureIsRestored();
    void sizesAreThoseOfTheArchive();

private:
    QTemporaryDir m_dir;
};

void TestPackagedPictures::completeFolderNeedsNoArchive()
{
    // The pictures the archive was packed from, as a finished first start leaves them.
    const QString target = m_dir.path() + u'/';
    QVERIFY(QDir().mkpath(target + Images));
    const QStringList pictures = packagedPictures();
    for (const QString &file : pictures) {
        QVERIFY2(QFile::copy(QStringLiteral(QORVANEL_PICTURE_FOLDER "/") + file, target + Images + u'/' + file),
                 qPrintable(file));
    }
    QVERIFY(!libArchiveLoaded());
    QVERIFY(app::DeployFolderArchive(Images, target, pictures));
    QVERIFY(!libArchiveLoaded());
}

void TestPackagedPictures::damagedPictureIsRestored_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("cutShort"); // else the same size, its JPEG markers kept, random inside
    QTest::newRow("cut short, as a full disk leaves a file") << QStringLiteral("pic575@2x.jpg") << true;
    QTest::newRow("random inside, JPEG at both ends") << QStringLiteral("pic3.jpg") << false;
}

void TestPackagedPictures::damagedPictureIsRestored()
{
    QFETCH(QString, picture);
    QFETCH(bool, cutShort);
    const QString target = m_dir.path() + u'/';
    const QString damaged = target + Images + u'/' + picture;
    const QByteArray whole = testsupport::readFile(damaged);
    QVERIFY(whole.size() > 4);
    QByteArray bytes = whole;
    if (cutShort) {
        bytes.truncate(whole.size() / 2);
    } else {
        for (qsizetype i = 2; i < bytes.size() - 2; ++i) {
            bytes[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
        }
    }
    QVERIFY(testsupport::writeFile(damaged, bytes));

    QVERIFY(app::DeployFolderArchive(Images, target, packagedPictures()));
    QVERIFY(libArchiveLoaded());
    QCOMPARE(testsupport::readFile(damaged), whole);
}

void TestPackagedPictures::sizesAreThoseOfTheArchive()
{
    const app::FileSizes carried = app::fileSizesFromText(app::resourceBytes(Images, app::FileSizesType.toString()));
    QCOMPARE(carried, app::archiveFileChecks(app::resourceBytes(Images, QStringLiteral("exe")), Images));
    QStringList listed = carried.keys();
    listed.sort();
    QStringList expected = packagedPictures();
    expected.sort();
    QCOMPARE(listed, expected);
}

QTEST_GUILESS_MAIN(TestPackagedPictures)
#include "tst_packagedpictures.moc"
