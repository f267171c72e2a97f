// Clicking a herb in the grid like a person: its picture beside its description.
#include "WindowFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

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
    void missingPicture();

private:
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton) { m_fixture->clickRow(row, button); }
    [[nodiscard]] QString description() const { return m_fixture->control<QTextEdit>("RichEdit1")->toPlainText(); }
    [[nodiscard]] QImage picture() const { return m_fixture->control<QLabel>("Image2")->pixmap().toImage(); }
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

void TestDetailView::missingPicture()
{
    clickRow(1);
    QVERIFY(!picture().isNull());
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 编号 = 3")).toString();
    QVERIFY(QFile::remove(m_fixture->window().pictureFolder() + QStringLiteral("/pic%1.jpg").arg(image)));

    clickRow(2);
    QVERIFY(picture().isNull());
    QCOMPARE(description().section(u'\n', 0, 0),
             QStringLiteral("【药名】") + m_fixture->grid()->model()->index(2, 2).data().toString());
    QCOMPARE(m_fixture->messages.size(), 1);
    QVERIFY(m_fixture->messages.first().contains(QStringLiteral("pic%1.jpg").arg(image)));
}

QTEST_MAIN(TestDetailView)
#include "tst_detailview.moc"
