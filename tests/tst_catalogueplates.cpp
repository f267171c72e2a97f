// The plates of the packaged catalogue: drugs known by their colour are drawn in it, drugs known by their
// form are drawn in it, and none puts the herb's name where the picture box cuts it off.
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

// The drawn pixels of a plate's main figure: those clearly off the paper inside the figure's area.
struct Shape
{
    std::vector<QPoint> points;
    QRect area;
    std::vector<bool> inside;

    [[nodiscard]] bool at(int x, int y) const
    {
        return area.contains(x, y) &&
               inside[static_cast<std::size_t>((y - area.top()) * area.width() + (x - area.left()))];
    }
};

Shape drawnShape(const QImage &image, const QRect &area)
{
    const QRgb paper = image.pixel(8, image.height() / 2);
    Shape shape;
    shape.area = area;
    shape.inside.assign(static_cast<std::size_t>(area.width() * area.height()), false);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (colourDistance(image.pixel(x, y), paper) > 60) {
                shape.points.emplace_back(x, y);
                shape.inside[static_cast<std::size_t>((y - area.top()) * area.width() + (x - area.left()))] = true;
            }
        }
    }
    return shape;
}

// How many times longer than broad the figure is along its own axes, whatever way it lies.
double elongation(const Shape &shape)
{
    double mx = 0;
    double my = 0;
    for (const QPoint &p : shape.points) {
        mx += p.x();
        my += p.y();
    }
    const auto n = static_cast<double>(shape.points.size());
    mx /= n;
    my /= n;
    double xx = 0;
    double yy = 0;
    double xy = 0;
    for (const QPoint &p : shape.points) {
        xx += (p.x() - mx) * (p.x() - mx);
        yy += (p.y() - my) * (p.y() - my);
        xy += (p.x() - mx) * (p.y() - my);
    }
    const double mean = (xx + yy) / 2;
    const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
    return std::sqrt((mean + spread) / std::max(1.0, mean - spread));
}

// The widest row of the figure's upper third against the widest of its lower third: above 1 for a
// figure broad at the top and narrow at the foot.
double topHeaviness(const Shape &shape)
{
    int top = shape.area.bottom();
    int bottom = shape.area.top();
    for (const QPoint &p : shape.points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const auto widest = [&](int from, int to) {
        int best = 0;
        for (int y = from; y <= to; ++y) {
            int left = shape.area.right();
            int right = shape.area.left();
            for (int x = shape.area.left(); x <= shape.area.right(); ++x) {
                if (shape.at(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            best = std::max(best, right - left);
        }
        return static_cast<double>(best);
    };
    const int third = (bottom - top) / 3;
    return widest(top, top + third) / std::max(1.0, widest(bottom - third, bottom));
}

// Outline pixels per drawn pixel: high for a figure cut into narrow lobes, low for broad solid leaves.
double raggedness(const Shape &shape)
{
    qsizetype edge = 0;
    for (const QPoint &p : shape.points) {
        edge += !shape.at(p.x() - 1, p.y()) || !shape.at(p.x() + 1, p.y()) || !shape.at(p.x(), p.y() - 1) ||
                !shape.at(p.x(), p.y() + 1);
    }
    return static_cast<double>(edge) / static_cast<double>(shape.points.size());
}

// The share of the figure's area that is drawn.
double coverage(const Shape &shape)
{
    return static_cast<double>(shape.points.size()) / (shape.area.width() * shape.area.height());
}

} // namespace

class TestCataloguePlates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nameInsideTheShownBand();
    void captionsReadWhole();
    void drawnInTheirColour_data();
    void drawnInTheirColour();
    void drawnInTheirOwnForm_data();
    void drawnInTheirOwnForm();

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

void TestCataloguePlates::captionsReadWhole()
{
    // Every herb's caption as drawn: the pinyin broken only between syllables and never leaving one
    // alone on a line, the name read in order.
    for (const HerbPlate &plate : m_plates) {
        const plates::Caption caption = plates::layoutCaption(plate, plateSize(plate));
        const QString where = QStringLiteral("%1: ").arg(plate.name);
        QCOMPARE(caption.pinyinLines.join(u' '), plate.pinyin);
        for (const QString &line : caption.pinyinLines) {
            QVERIFY2(caption.pinyinLines.size() == 1 || line.contains(u' '),
                     qPrintable(where + caption.pinyinLines.join(u'|')));
        }
        const QList<QRectF> cells = plates::nameCells(caption, plate.name);
        for (qsizetype k = 1; k < cells.size(); ++k) {
            const bool sameLine =
                std::abs(cells[k].top() - cells[k - 1].top()) < 0.5 && cells[k].left() >= cells[k - 1].right() - 0.5;
            QVERIFY2(sameLine || cells[k].top() >= cells[k - 1].bottom() - 0.5,
                     qPrintable(where + QStringLiteral("out of order at ") + plate.name.mid(k, 1)));
        }
    }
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

void TestCataloguePlates::drawnInTheirOwnForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // A measure that tells each drug's figure from the one it was drawn with before, and the range the
    // drug's own figure keeps to (loose pieces measured one at a time).
    QTest::newRow("honeysuckle: slender club-shaped buds")
        << QStringLiteral("金银花") << QStringLiteral("figure=bud colour=黄白 second=绿 marks=hairs")
        << QStringLiteral("elongation") << 2.1 << 100.0;
    QTest::newRow("cockscomb: a flat crest, not a spike")
        << QStringLiteral("鸡冠花") << QStringLiteral("figure=fruit-spike colour=红 second=紫红 marks=crumpled,bracts")
        << QStringLiteral("elongation") << 0.0 << 1.5;
    QTest::newRow("lotus receptacle: an inverted cone")
        << QStringLiteral("莲房") << QStringLiteral("figure=nest colour=灰棕 second=棕 marks=wrinkles,stalk")
        << QStringLiteral("top-heaviness") << 1.3 << 100.0;
    QTest::newRow("silk tree flower: a pompom of stamens")
        << QStringLiteral("合欢花") << QStringLiteral("figure=flower-head colour=黄棕 second=黄褐 marks=crumpled")
        << QStringLiteral("raggedness") << 0.3 << 100.0;
    QTest::newRow("sweet wormwood: dissected leaves")
        << QStringLiteral("青蒿")
        << QStringLiteral("figure=whole-herb colour=黄绿 second=深绿 marks=ridges,crumpled,hairs habit=upright")
        << QStringLiteral("raggedness") << 0.5 << 100.0;
    QTest::newRow("plantain: broad leaves")
        << QStringLiteral("车前草") << QStringLiteral("figure=whole-herb colour=灰绿 marks=crumpled habit=rosette")
        << QStringLiteral("coverage") << 0.26 << 100.0;
}

void TestCataloguePlates::drawnInTheirOwnForm()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, property);
    QFETCH(double, low);
    QFETCH(double, high);
    const auto found =
        std::find_if(m_plates.begin(), m_plates.end(), [&name](const HerbPlate &plate) { return plate.name == name; });
    QVERIFY(found != m_plates.end());
    const auto measure = [&property](HerbPlate plate) {
        if (plate.description.figure != Figure::WholeHerb) {
            plate.description.count = 1;
        }
        const QImage image = renderPlate(plate);
        const Shape shape = drawnShape(image, plates::layoutCaption(plate, image.size()).figure.toAlignedRect());
        if (shape.points.size() < 50) {
            return -1.0;
        }
        if (property == u"elongation") {
            return elongation(shape);
        }
        if (property == u"top-heaviness") {
            return topHeaviness(shape);
        }
        return property == u"raggedness" ? raggedness(shape) : coverage(shape);
    };
    HerbPlate old = *found;
    old.description = parsePlateDescription(before);
    const double now = measure(*found);
    const double then = measure(old);
    QVERIFY2(now >= low && now <= high, qPrintable(QStringLiteral("%1 measures %2 for its %3, outside %4..%5")
                                                       .arg(name, QString::number(now, 'f', 2), property,
                                                            QString::number(low), QString::number(high))));
    QVERIFY2(
        then < low || then > high,
        qPrintable(QStringLiteral("the figure %1 was drawn with before measures %2 too: %3 does not tell them apart")
                       .arg(name, QString::number(then, 'f', 2), property)));
}

QTEST_MAIN(TestCataloguePlates)
#include "tst_catalogueplates.moc"
