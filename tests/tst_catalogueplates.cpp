// The plates of the packaged catalogue: drugs known by their colour are drawn in it, and none puts the
// herb's name where the picture box cuts it off.
#include "ImageDifference.h"
#include "PackagedDataPaths.h"
#include "PlateList.h"
#include "PlateRenderer.h"
#include "plates/PlateCanvas.h"

#include <QImageReader>
#include <QTest>

#include <vector>

using namespace qorvanel::tools;
using qorvanel::testsupport::colourDistance;

namespace {

// The middle colour of what is drawn in `area`: pixels that stand clearly off the paper, channel by
// channel, so outlines and highlights do not move it.
QColor drawnColour(const QImage &image, const QRect &area)
{
    const QRgb paper = image.pixel(8, image.height() / 2);
    std::vector<int> reds;
    std::vector<int> greens;
    std::vector<int> blues;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (colourDistance(px, paper) > 60) {
                reds.push_back(qRed(px));
                greens.push_back(qGreen(px));
                blues.push_back(qBlue(px));
            }
        }
    }
    if (reds.size() < 50) {
        return {};
    }
    const auto middle = [](std::vector<int> &values) {
        std::nth_element(values.begin(), values.begin() + static_cast<qsizetype>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    return QColor(middle(reds), middle(greens), middle(blues));
}

} // namespace

class TestCataloguePlates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nameInsideTheShownBand();
    void drawnInTheirColour_data();
    void drawnInTheirColour();

private:
    std::vector<HerbPlate> m_plates;
};

void TestCataloguePlates::initTestCase()
{
    m_plates = readPlates(QStringLiteral(QORVANEL_CATALOGUE_DB), QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';'));
    QCOMPARE(m_plates.size(), std::size_t(574));
}

void TestCataloguePlates::nameInsideTheShownBand()
{
    // The picture box is 205 pixels high and shows a plate centred, so a taller plate loses its top
    // and bottom; the name and its pinyin must stay in what is shown.
    int tall = 0;
    for (const HerbPlate &plate : m_plates) {
        const QSize size = plateSize(plate);
        QCOMPARE(QImageReader(QStringLiteral(QORVANEL_PICTURE_FOLDER "/pic%1.jpg").arg(plate.imageNumber)).size(),
                 size);
        const double top = std::max(0.0, (size.height() - 205) / 2.0);
        const QRectF shown(0, top, size.width(), std::min(size.height(), 205));
        const QRectF caption = captionRect(plate);
        QVERIFY2(!caption.isEmpty() && shown.contains(caption), qPrintable(QStringLiteral("%1 (%2x%3): %4..%5")
                                                                               .arg(plate.name)
                                                                               .arg(size.width())
                                                                               .arg(size.height())
                                                                               .arg(caption.top())
                                                                               .arg(caption.bottom())));
        tall += size.height() > 205;
    }
    QVERIFY(tall > 200);
}

void TestCataloguePlates::drawnInTheirColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("colour");
    // Drugs a student tells first by their colour.
    QTest::newRow("orange-red peel") << QStringLiteral("陈皮") << QStringLiteral("橙红");
    QTest::newRow("jet-black processed root") << QStringLiteral("熟地黄") << QStringLiteral("乌黑");
    QTest::newRow("dark-red stigmas") << QStringLiteral("西红花") << QStringLiteral("暗红");
    QTest::newRow("deep-blue powder") << QStringLiteral("青黛") << QStringLiteral("深蓝");
    QTest::newRow("purple leaves") << QStringLiteral("紫苏叶") << QStringLiteral("紫");
    QTest::newRow("purple-red root") << QStringLiteral("紫草") << QStringLiteral("紫红");
    QTest::newRow("grey-green rind") << QStringLiteral("冬瓜皮") << QStringLiteral("灰绿");
}

void TestCataloguePlates::drawnInTheirColour()
{
    QFETCH(QString, name);
    QFETCH(QString, colour);
    const auto found =
        std::find_if(m_plates.begin(), m_plates.end(), [&name](const HerbPlate &plate) { return plate.name == name; });
    QVERIFY(found != m_plates.end());
    const QColor described = *namedColour(colour);
    QCOMPARE(found->description.colour, described);

    const QImage image = renderPlate(*found);
    const QRect figure = plates::layoutCaption(*found, image.size()).figure.toAlignedRect();
    const QColor measured = drawnColour(image, figure);
    QVERIFY2(measured.isValid(), "hardly anything is drawn");
    const int distance = colourDistance(measured.rgb(), described.rgb());
    QVERIFY2(
        distance < 70,
        qPrintable(QStringLiteral("drawn in %1, described as %2 (%3)").arg(measured.name(), described.name(), colour)));
}

QTEST_MAIN(TestCataloguePlates)
#include "tst_catalogueplates.moc"
