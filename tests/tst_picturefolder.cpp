// Where the pictures may go, by who runs the program and who owns its folder.
#include "PictureFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestPictureFolder : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

namespace {

enum class User { Owner, Other, Root };

} // namespace

void TestPictureFolder::choice_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("besideProgram");

    const auto owner = static_cast<int>(User::Owner);
    QTest::newRow("program folder owned by its user") << owner << 0755 << true << true;
    QTest::newRow("owned, private") << owner << 0700 << true << true;
    QTest::newRow("program folder of another user") << static_cast<int>(User::Other) << 0777 << true << false;
    QTest::newRow("root, any folder") << static_cast<int>(User::Root) << 0755 << true << false;
    QTest::newRow("owned but unwritable") << owner << 0555 << true << false;
    QTest::newRow("program folder gone") << owner << 0755 << false << false;
    // Anyone who may write the folder may rename the user's entries to the names the program uses.
    QTest::newRow("group-writable team folder") << owner << 0775 << true << false;
    QTest::newRow("writable by everyone") << owner << 0777 << true << false;
    QTest::newRow("writable by others only") << owner << 0757 << true << false;
    QTest::newRow("sticky and writable by everyone") << owner << 01777 << true << true;
    QTest::newRow("sticky team folder") << owner << 01775 << true << true;
}

void TestPictureFolder::choice()
{
    QFETCH(int, user);
    QFETCH(int, mode);
    QFETCH(bool, exists);
    QFETCH(bool, besideProgram);

    const QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("bin")) + u'/';
    const QString data = root.filePath(QStringLiteral("data")) + u'/';
    const QByteArray path = QFile::encodeName(program);
    // The folder belongs to a user other than root; run as root, the test gives it to nobody.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (exists) {
        QVERIFY(::mkdir(path.constData(), 0700) == 0);
        QVERIFY(::chown(path.constData(), owner, static_cast<gid_t>(-1)) == 0);
        QVERIFY(::chmod(path.constData(), static_cast<mode_t>(mode)) == 0);
    }
    const uid_t running = user == static_cast<int>(User::Owner)   ? owner
                          : user == static_cast<int>(User::Other) ? owner + 1
                                                                  : 0;

    const QStringList expected = besideProgram ? QStringList{program, data} : QStringList{data};
    QCOMPARE(qorvanel::app::pictureFolderChoices(program, data, running), expected);
    ::chmod(path.constData(), 0700); // so that the folder can be removed
}

QTEST_GUILESS_MAIN(TestPictureFolder)
#include "tst_picturefolder.moc"
