// Clicking a herb in the grid like a person: its picture beside its description.
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace qorvanel;
using testsupport::WindowFixture;

class TestDetailView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void clickShowsPictureAndText();
    void sameRowTwice();
    void movingWithoutClickChangesNothing();
    void clicksThatAreNoCellClicks();
    void pictureNotAFile_data();
    void pictureNotAFile();
    void descriptionAfterOtherHerbs_data();
    void descriptionAfterOtherHerbs();
    void keptPlatesAreBounded();

private:
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton) { m_fixture->clickRow(row, button); }
    [[nodiscard]] QString description() const { return m_fixture->control<QTextEdit>("RichEdit1")->toPlainText(); }
    [[nodiscard]] QImage picture() const { return m_fixture->control<QLabel>("Image2")->pixmap().toImage(); }
    // The rows, among the first forty, whose descriptions are the longest and the shortest.
    [[nodiscard]] std::pair<int, int> longestAndShortest();
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestDetailView::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
}

void TestDetailView::clickShowsPictureAndText()
{
    QVERIFY(description().isEmpty());
    QVERIFY(picture().isNull());
    const QString name = m_fixture->grid()->model()->index(3, 2).data().toString();
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 编号 = 4")).toString();

    clickRow(3);
    QCOMPARE(m_fixture->grid()->currentIndex().row(), 3);
    QVERIFY(m_fixture->messages.isEmpty());
    const QStringList lines = description().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("【药名】") + name);
    QCOMPARE(lines.last(), QStringLiteral("【推荐】Mendrava http://www.mendrava.example/"));
    QVERIFY(description().contains(QStringLiteral("【功用】")));
    // The functions line is readable Chinese, not hexadecimal text.
    const QString functions = lines.value(7).mid(4);
    QVERIFY2(!functions.isEmpty(), qPrintable(description()));
    QVERIFY(functions.front().script() == QChar::Script_Han);

    const QImage expected(m_fixture->window().pictureFolder() + QStringLiteral("/pic%1.jpg").arg(image));
    QVERIFY(!expected.isNull());
    QCOMPARE(picture().size(), expected.size());
}

void TestDetailView::sameRowTwice()
{
    clickRow(5);
    const QString first = description();
    const QImage firstPicture = picture();
    clickRow(5);
    QCOMPARE(description(), first);
    QCOMPARE(picture(), firstPicture);
}

void TestDetailView::movingWithoutClickChangesNothing()
{
    clickRow(2);
    const QString shown = description();
    const QImage shownPicture = picture();
    QTableView *grid = m_fixture->grid();

    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 4);
    testsupport::turnWheel(grid, QPoint(0, -120));
    QCOMPARE(grid->currentIndex().row(), 5);
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton);

    QCOMPARE(description(), shown);
    QCOMPARE(picture(), shownPicture);
}

void TestDetailView::clicksThatAreNoCellClicks()
{
    QTableView *grid = m_fixture->grid();
    clickRow(4, Qt::RightButton);
    QVERIFY(description().isEmpty());

    QHeaderView *titles = grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(titles->sectionViewportPosition(2) + 10, titles->height() / 2));
    QHeaderView *indicator = grid->verticalHeader();
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(indicator->width() / 2, indicator->sectionViewportPosition(1) + 3));
    QVERIFY(description().isEmpty());
    QVERIFY(picture().isNull());
}

void TestDetailView::pictureNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");  // what the message says lies there
    QTest::addColumn<bool>("restored"); // written afresh and shown at once
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("不存在") << true;
    QTest::newRow("named pipe") << QStringLiteral("fifo") << QStringLiteral("命名管道") << true;
    QTest::newRow("socket") << QStringLiteral("socket") << QStringLiteral("套接字") << true;
    QTest::newRow("link to another picture") << QStringLiteral("link") << QStringLiteral("链接") << true;
    QTest::newRow("random inside, JPEG at both ends") << QStringLiteral("random") << QString() << true;
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("文件夹") << false;
}

void TestDetailView::pictureNotAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QFETCH(bool, restored);
    clickRow(1);
    QVERIFY(!picture().isNull());
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 编号 = 3")).toString();
    const QString folder = m_fixture->window().pictureFolder();
    const QString path = folder + QStringLiteral("/pic%1.jpg").arg(image);
    QByteArray original;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        original = file.readAll();
    }
    QVERIFY(QFile::remove(path));
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo") {
        QVERIFY(::mkfifo(name.constData(), 0644) == 0);
    } else if (kind == u"socket") {
        QVERIFY(::mknod(name.constData(), S_IFSOCK | 0644, 0) == 0);
    } else if (kind == u"link") {
        QVERIFY(QFile::link(folder + QStringLiteral("/pic2.jpg"), path));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"random") {
        QByteArray damaged = original;
        for (qsizetype i = 2; i < damaged.size() - 2; ++i) {
            damaged[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    }
    // Should the click block on the pipe, this opens its other end once the event loop has
    // failed to answer, so that the test fails instead of hanging.
    std::atomic<bool> answered = false;
    std::atomic<bool> rescued = false;
    std::unique_ptr<QThread> rescue(QThread::create([&] {
        for (int i = 0; i < 100 && !answered; ++i) {
            QThread::msleep(50);
        }
        if (!answered && kind == u"fifo") {
            rescued = true;
            ::close(::open(name.constData(), O_WRONLY | O_NONBLOCK));
        }
    }));
    rescue->start();
    QTimer::singleShot(0, [&answered] { answered = true; });

    clickRow(2);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 4000);
    rescue->wait();
    QVERIFY(!rescued);
    QCOMPARE(description().section(u'\n', 0, 0),
             QStringLiteral("【药名】") + m_fixture->grid()->model()->index(2, 2).data().toString());
    QCOMPARE(m_fixture->messages.size(), 1);
    const QString &message = m_fixture->messages.first();
    QVERIFY2(message.contains(QStringLiteral("pic%1.jpg").arg(image)) && message.contains(told), qPrintable(message));
    QCOMPARE(message.contains(QStringLiteral("已重新写出")), restored);
    QCOMPARE(picture().isNull(), !restored);
    if (restored) {
        QFile file(path);
        QVERIFY(!QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
    }
}

std::pair<int, int> TestDetailView::longestAndShortest()
{
    int longest = 0;
    int shortest = 0;
    qsizetype most = 0;
    qsizetype least = std::numeric_limits<qsizetype>::max();
    for (int row = 0; row < 40; ++row) {
        clickRow(row);
        const qsizetype size = description().size();
        if (size > most) {
            most = size;
            longest = row;
        }
        if (size < least) {
            least = size;
            shortest = row;
        }
    }
    return {longest, shortest};
}

void TestDetailView::descriptionAfterOtherHerbs_data()
{
    QTest::addColumn<bool>("longerFirst");
    QTest::newRow("a shorter text after a longer one") << true;
    QTest::newRow("a longer text after a shorter one") << false;
}

// The description box shows a herb exactly as a fresh window does, whatever was shown before:
// no line, scroll range or layout is left over from a longer or shorter text.
void TestDetailView::descriptionAfterOtherHerbs()
{
    QFETCH(bool, longerFirst);
    const auto [longest, shortest] = longestAndShortest();
    QVERIFY(longest != shortest);
    const int shown = longerFirst ? shortest : longest;
    const int before = longerFirst ? longest : shortest;
    auto *box = m_fixture->control<QTextEdit>("RichEdit1");
    clickRow(before);
    clickRow(shown);
    const QImage after = box->grab().toImage();
    const int range = box->verticalScrollBar()->maximum();

    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    clickRow(shown);
    auto *fresh = m_fixture->control<QTextEdit>("RichEdit1");
    QCOMPARE(fresh->verticalScrollBar()->maximum(), range);
    QCOMPARE(after, fresh->grab().toImage());
}

// A plate is decoded once while it is kept, and a long session keeps only the last few: once
// enough other herbs were shown, the plate is read from its file again.
void TestDetailView::keptPlatesAreBounded()
{
    clickRow(1);
    const QImage first = picture();
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 编号 = 2")).toString();
    const QString folder = m_fixture->window().pictureFolder();
    const QString path = folder + QStringLiteral("/pic%1.jpg").arg(image);
    // Another valid plate under its name, of another size, so that a new decode shows.
    QImage other = first.scaled(first.width() / 2, first.height() / 2);
    QVERIFY(QFile::remove(path));
    QVERIFY(other.save(path, "JPEG"));

    clickRow(2);
    clickRow(1);
    QCOMPARE(picture().size(), first.size());
    for (int row = 3; row < 23; ++row) {
        clickRow(row);
    }
    clickRow(1);
    QVERIFY(m_fixture->messages.isEmpty());
    QCOMPARE(picture().size(), other.size());
}

QTEST_MAIN(TestDetailView)
#include "tst_detailview.moc"
