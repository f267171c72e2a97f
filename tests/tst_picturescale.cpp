// The picture box and the plate viewer on a scaled desktop: the plate drawn at twice the size where the
// screen has more device pixels than pixels, and the same middle band of a tall plate at every scale.
// CTest runs this program at QT_SCALE_FACTOR 1, 1.5 and 2.
#include "ImageDifference.h"
#include "PlateViewer.h"
#include "WindowFixture.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <cmath>

using namespace qorvanel;
using testsupport::WindowFixture;

namespace {

using qorvanel::testsupport::meanDifference;

constexpr int BoxWidth = 232;
constexpr int BoxHeight = 205;

// Where in the box a plate of this size shows, and which part of it: centred at its own size, a
// larger plate cut equally at opposite edges.
struct Placement
{
    QRect inBox;
    QRect ofPlate;
};

Placement placement(const QSize &plate)
{
    const QPoint at((BoxWidth - plate.width()) / 2, (BoxHeight - plate.height()) / 2);
    const QRect inBox = QRect(at, plate).intersected(QRect(0, 0, BoxWidth, BoxHeight));
    return {inBox, inBox.translated(-at)};
}

QRect devicePixels(const QRect &logical, qreal ratio)
{
    return {static_cast<int>(std::lround(logical.x() * ratio)), static_cast<int>(std::lround(logical.y() * ratio)),
            static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

// How well the box, grabbed at `ratio`, matches the plain plate placed `dy` pixels higher than it
// should be: the mean difference per channel, at the plain plate's size.
double bandDifference(const QImage &seen, qreal ratio, const QImage &plain, int dy)
{
    const Placement where = placement(plain.size());
    QRect inBox = where.inBox;
    QRect ofPlate = where.ofPlate.translated(0, dy);
    if (!plain.rect().contains(ofPlate)) {
        // A plate within the box: move where it is looked for instead.
        ofPlate = where.ofPlate;
        inBox.translate(0, -dy);
    }
    const QImage band = plain.copy(ofPlate).convertToFormat(QImage::Format_RGB32);
    const QImage seenBand = seen.copy(devicePixels(inBox, ratio))
                                .scaled(band.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    return meanDifference(seenBand, band);
}

} // namespace

class TestPictureScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void desktopScaleReachesTheWindow();
    void boxShowsThePlateForTheScreen_data();
    void boxShowsThePlateForTheScreen();
    void viewerShowsTheLargePlate();
    void missingLargePlateFallsBackToThePlainOne();

private:
    // Shows the herb as a click on its row does; its plain and large picture files.
    void show(const QString &name);
    [[nodiscard]] QString file(const QString &name, const char *suffix) const;
    [[nodiscard]] QLabel *box() const { return m_fixture->control<QLabel>("Image2"); }
    [[nodiscard]] QPixmap viewerPlate() const;
    std::unique_ptr<WindowFixture> m_fixture;
    qreal m_ratio = 1;
};

void TestPictureScale::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    QVERIFY(m_fixture->startShown());
    m_ratio = m_fixture->window().devicePixelRatio();
}

void TestPictureScale::desktopScaleReachesTheWindow()
{
    // The program turns Qt's scaling by the screen's DPI off; the desktop's scale factor still applies.
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    QCOMPARE(m_ratio, factor.isEmpty() ? 1.0 : factor.toDouble());
    QCOMPARE(m_fixture->window().size(), QSize(619, 627));
}

void TestPictureScale::show(const QString &name)
{
    m_fixture->search(name);
    QCOMPARE(m_fixture->grid()->model()->index(0, 2).data().toString(), name);
    m_fixture->clickRow(0);
}

QString TestPictureScale::file(const QString &name, const char *suffix) const
{
    const QString image =
        testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT 图像 FROM db WHERE 中药名 = '%1'").arg(name))
            .toString();
    return m_fixture->window().pictureFolder() + QStringLiteral("/pic") + image + QLatin1String(suffix);
}

QPixmap TestPictureScale::viewerPlate() const
{
    auto *viewer = m_fixture->window().findChild<ui::PlateViewer *>();
    if (viewer == nullptr || !viewer->isVisible()) {
        return {};
    }
    const auto *view = viewer->findChild<QGraphicsView *>(QStringLiteral("Plate"));
    for (QGraphicsItem *item : view->scene()->items()) {
        if (const auto *plate = dynamic_cast<QGraphicsPixmapItem *>(item)) {
            return plate->pixmap();
        }
    }
    return {};
}

void TestPictureScale::boxShowsThePlateForTheScreen_data()
{
    QTest::addColumn<QString>("name");
    // 石决明's name stands in its middle band, which a scaled screen used to miss.
    QTest::newRow("tall plate, even cut") << QStringLiteral("石决明");
    QTest::newRow("tall plate, odd cut") << QStringLiteral("浙贝母");
    QTest::newRow("plate smaller than the box") << QStringLiteral("白蔹");
}

void TestPictureScale::boxShowsThePlateForTheScreen()
{
    QFETCH(QString, name);
    show(name);
    QVERIFY(m_fixture->messages.isEmpty());
    const QImage plain(file(name, ".jpg"));
    const QImage large(file(name, "@2x.jpg"));
    QVERIFY(!plain.isNull() && !large.isNull());

    const QPixmap shown = box()->pixmap();
    const bool wantsLarge = m_ratio > 1;
    QCOMPARE(shown.devicePixelRatio(), wantsLarge ? 2.0 : 1.0);
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32),
             (wantsLarge ? large : plain).convertToFormat(QImage::Format_RGB32));

    // What the box shows, brought to logical pixels, is the plain plate placed as at scale 1, with a
    // tall plate's middle rows: it matches that better than the plate a few pixels higher or lower.
    const QImage seen = box()->grab().toImage();
    QCOMPARE(seen.size(), (QSizeF(BoxWidth, BoxHeight) * m_ratio).toSize());
    const double placed = bandDifference(seen, m_ratio, plain, 0);
    QVERIFY2(placed < 10, qPrintable(QString::number(placed)));
    for (const int dy : {-4, -2, -1, 1, 2, 4}) {
        const double moved = bandDifference(seen, m_ratio, plain, dy);
        QVERIFY2(placed < moved, qPrintable(QStringLiteral("%1 there, %2 at %3").arg(placed).arg(moved).arg(dy)));
    }
    if (m_ratio == 2) {
        // One device pixel for each pixel of the large plate: nothing enlarged, nothing blurred.
        const Placement where = placement(plain.size());
        QCOMPARE(seen.copy(devicePixels(where.inBox, 2)).convertToFormat(QImage::Format_RGB32),
                 large.copy(devicePixels(where.ofPlate, 2)).convertToFormat(QImage::Format_RGB32));
    }
}

void TestPictureScale::viewerShowsTheLargePlate()
{
    show(QStringLiteral("石决明"));
    QTest::mouseClick(box(), Qt::LeftButton, Qt::NoModifier, box()->rect().center());
    const QPixmap plate = viewerPlate();
    const QImage plain(file(QStringLiteral("石决明"), ".jpg"));
    QCOMPARE(plate.size(), plain.size() * 2);
    // At the plain plate's size in the view, so fitting and zooming mean what they did.
    QCOMPARE(plate.deviceIndependentSize(), QSizeF(plain.size()));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestPictureScale::missingLargePlateFallsBackToThePlainOne()
{
    const QString name = QStringLiteral("石决明");
    QVERIFY(QFile::remove(file(name, "@2x.jpg")));
    show(name);
    const QImage plain(file(name, ".jpg"));
    QCOMPARE(box()->pixmap().size(), plain.size());
    QCOMPARE(box()->pixmap().devicePixelRatio(), 1.0);
    QTest::mouseClick(box(), Qt::LeftButton, Qt::NoModifier, box()->rect().center());
    QCOMPARE(viewerPlate().size(), plain.size());
    QVERIFY(m_fixture->messages.isEmpty());
}

QTEST_MAIN(TestPictureScale)
#include "tst_picturescale.moc"
