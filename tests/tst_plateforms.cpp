// Drugs once drawn in a neighbour's figure, measured on their rendered plates: each shows the property
// that tells its own form from the one it borrowed (many pellets, not two pebbles; a broad oval, not a
// slender insect; white rings round the coil; five-winged stars, not ovals; broad bands, not twigs).
#include "ImageDifference.h"
#include "PackagedDataPaths.h"
#include "PlateList.h"
#include "PlateRenderer.h"
#include "plates/PlateCanvas.h"

#include <QTest>

#include <cmath>
#include <numbers>
#include <vector>

using namespace qorvanel::tools;
using qorvanel::testsupport::colourDistance;

namespace {

enum Measure { Pieces, Breadth, RingCrossings, Coverage, Concavity };

// What stands off the paper in the figure's area, at twice the size so that fine marks count.
struct Drawn
{
    QImage image;
    QRect area;
    std::vector<bool> mask;

    [[nodiscard]] bool at(int x, int y) const { return mask[static_cast<std::size_t>(y * area.width() + x)]; }
};

Drawn drawnFigure(const HerbPlate &record)
{
    Drawn drawn;
    drawn.image = renderPlate(record, 2);
    const QRectF figure = plates::layoutCaption(record, plateSize(record)).figure;
    drawn.area = QRect((figure.topLeft() * 2).toPoint(), (figure.size() * 2).toSize());
    const QRgb paper = drawn.image.pixel(16, drawn.image.height() / 2);
    drawn.mask.resize(static_cast<std::size_t>(drawn.area.width() * drawn.area.height()));
    for (int y = 0; y < drawn.area.height(); ++y) {
        for (int x = 0; x < drawn.area.width(); ++x) {
            drawn.mask[static_cast<std::size_t>(y * drawn.area.width() + x)] =
                colourDistance(drawn.image.pixel(drawn.area.left() + x, drawn.area.top() + y), paper) > 60;
        }
    }
    return drawn;
}

// The drawn pixels in connected pieces, largest first; specks of a few pixels are not pieces.
std::vector<std::vector<QPoint>> piecesOf(const Drawn &drawn)
{
    const int w = drawn.area.width();
    const int h = drawn.area.height();
    std::vector<bool> seen(drawn.mask.size());
    std::vector<std::vector<QPoint>> pieces;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!drawn.at(x, y) || seen[static_cast<std::size_t>(y * w + x)]) {
                continue;
            }
            std::vector<QPoint> piece;
            std::vector<QPoint> stack{QPoint(x, y)};
            seen[static_cast<std::size_t>(y * w + x)] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                piece.push_back(p);
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (n.x() >= 0 && n.y() >= 0 && n.x() < w && n.y() < h && drawn.at(n.x(), n.y()) &&
                        !seen[static_cast<std::size_t>(n.y() * w + n.x())]) {
                        seen[static_cast<std::size_t>(n.y() * w + n.x())] = true;
                        stack.push_back(n);
                    }
                }
            }
            if (piece.size() >= 30) {
                pieces.push_back(std::move(piece));
            }
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const auto &a, const auto &b) { return a.size() > b.size(); });
    return pieces;
}

// The body without its legs, feelers and outline strokes: only pixels with drawn pixels all round them
// for `reach` pixels remain.
Drawn eroded(const Drawn &drawn, int reach)
{
    Drawn body = drawn;
    const int w = drawn.area.width();
    const int h = drawn.area.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool inside = true;
            for (int dy = -reach; inside && dy <= reach; ++dy) {
                for (int dx = -reach; inside && dx <= reach; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    inside = nx >= 0 && ny >= 0 && nx < w && ny < h && drawn.at(nx, ny);
                }
            }
            body.mask[static_cast<std::size_t>(y * w + x)] = inside;
        }
    }
    return body;
}

// How broad the largest piece's body is for its length: the ratio of its principal axes, 1 for a disc.
double breadthOf(const Drawn &drawn)
{
    const auto pieces = piecesOf(eroded(drawn, 3));
    if (pieces.empty()) {
        return 0;
    }
    double mx = 0;
    double my = 0;
    for (const QPoint &p : pieces.front()) {
        mx += p.x();
        my += p.y();
    }
    const double n = static_cast<double>(pieces.front().size());
    mx /= n;
    my /= n;
    double xx = 0;
    double yy = 0;
    double xy = 0;
    for (const QPoint &p : pieces.front()) {
        xx += (p.x() - mx) * (p.x() - mx);
        yy += (p.y() - my) * (p.y() - my);
        xy += (p.x() - mx) * (p.y() - my);
    }
    const double mean = (xx + yy) / 2;
    const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
    return std::sqrt((mean - spread) / (mean + spread));
}

// How far the pieces fall short of their convex hulls, on average: 0 for ovals and discs, large for
// stars and winged outlines.
double concavityOf(const Drawn &drawn)
{
    const auto pieces = piecesOf(drawn);
    double sum = 0;
    for (const auto &piece : pieces) {
        std::vector<QPoint> points = piece;
        std::sort(points.begin(), points.end(),
                  [](const QPoint &a, const QPoint &b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
        const auto cross = [](const QPoint &o, const QPoint &a, const QPoint &b) {
            return double(a.x() - o.x()) * (b.y() - o.y()) - double(a.y() - o.y()) * (b.x() - o.x());
        };
        std::vector<QPoint> hull(2 * points.size());
        std::size_t k = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
                --k;
            }
            hull[k++] = points[i];
        }
        for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
            while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) {
                --k;
            }
            hull[k++] = points[i - 1];
        }
        double area = 0;
        double perimeter = 0;
        for (std::size_t i = 0; i + 1 < k; ++i) {
            area += double(hull[i].x()) * hull[i + 1].y() - double(hull[i + 1].x()) * hull[i].y();
            perimeter += std::hypot(hull[i + 1].x() - hull[i].x(), hull[i + 1].y() - hull[i].y());
        }
        // The hull runs through pixel centres: half its perimeter adds the pixels' outer halves.
        const double hullArea = std::abs(area) / 2 + perimeter / 2 + 1;
        sum += 1.0 - std::min(1.0, static_cast<double>(piece.size()) / hullArea);
    }
    return pieces.empty() ? 0 : sum / static_cast<double>(pieces.size());
}

// Light and dark changes met going once round a circle halfway out from the figure's centre: the
// white rings crossing a black coil.
double ringCrossingsOf(const Drawn &drawn)
{
    const auto pieces = piecesOf(drawn);
    if (pieces.empty()) {
        return 0;
    }
    QRect bounds(pieces.front().front(), QSize(1, 1));
    for (const QPoint &p : pieces.front()) {
        bounds |= QRect(p, QSize(1, 1));
    }
    const QPointF centre = QRectF(bounds).center() + drawn.area.topLeft();
    const double radius = std::min(bounds.width(), bounds.height()) * 0.3;
    int crossings = 0;
    int last = 0;
    for (int i = 0; i < 1440; ++i) {
        const double a = 2 * std::numbers::pi * i / 1440;
        const QPoint at = (centre + QPointF(std::cos(a), std::sin(a)) * radius).toPoint();
        const int luma = qGray(drawn.image.pixel(at));
        const int tone = luma < 90 ? -1 : luma > 170 ? 1 : 0;
        if (tone != 0 && tone != last) {
            crossings += last != 0;
            last = tone;
        }
    }
    return crossings;
}

double measured(const HerbPlate &record, Measure measure)
{
    const Drawn drawn = drawnFigure(record);
    switch (measure) {
    case Pieces:
        return static_cast<double>(piecesOf(drawn).size());
    case Breadth:
        return breadthOf(drawn);
    case RingCrossings:
        return ringCrossingsOf(drawn);
    case Concavity:
        return concavityOf(drawn);
    default: {
        const auto set = std::count(drawn.mask.begin(), drawn.mask.end(), true);
        return static_cast<double>(set) / static_cast<double>(drawn.mask.size());
    }
    }
}

// The herb's record on a plate of the picture box's size with one figure panel and no details, so the
// measure sees one figure alone.
HerbPlate onePanel(HerbPlate record)
{
    const auto single = [](const QSize &size) {
        const double ratio = (size.height() - 40.0) / (size.width() - 16.0);
        return size.height() <= 205 && size.height() >= 150 && ratio > 0.7 && ratio < 1.5;
    };
    while (!single(plateSize(record))) {
        ++record.imageNumber;
    }
    return record;
}

} // namespace

class TestPlateForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ownFormMeasured_data();
    void ownFormMeasured();

private:
    std::vector<HerbPlate> m_plates;
};

void TestPlateForms::initTestCase()
{
    m_plates = readPlates(QStringLiteral(QORVANEL_CATALOGUE_DB), QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';'));
    QCOMPARE(m_plates.size(), std::size_t(574));
}

void TestPlateForms::ownFormMeasured_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("borrowed");
    QTest::addColumn<int>("measure");
    QTest::addColumn<double>("least");
    QTest::addColumn<QString>("property");
    QTest::newRow("silkworm frass") << QStringLiteral("蚕沙")
                                    << QStringLiteral("figure=animal-lumps colour=灰黑 size=small marks=ridges")
                                    << int(Pieces) << 8.0 << QStringLiteral("separate pellets");
    QTest::newRow("ground beetle") << QStringLiteral("土鳖虫")
                                   << QStringLiteral(
                                          "figure=wingless-insect colour=紫褐 second=红棕 marks=glossy,segments")
                                   << int(Breadth) << 0.5 << QStringLiteral("breadth for its length");
    QTest::newRow("ringed snake") << QStringLiteral("金钱白花蛇")
                                  << QStringLiteral("figure=snake colour=黑 second=白 size=small marks=bands")
                                  << int(RingCrossings) << 20.0 << QStringLiteral("white rings crossed round the coil");
    QTest::newRow("five-winged star") << QStringLiteral("地肤子")
                                      << QStringLiteral(
                                             "figure=small-fruits colour=灰绿 second=黑 size=small marks=wings,radial")
                                      << int(Concavity) << 0.2 << QStringLiteral("outline falling short of its hull");
    QTest::newRow("kelp") << QStringLiteral("昆布")
                          << QStringLiteral("figure=alga colour=黑褐 second=白 marks=curled,powdery habit=grass")
                          << int(Coverage) << 0.3 << QStringLiteral("share of the panel covered by the bands");
}

void TestPlateForms::ownFormMeasured()
{
    QFETCH(QString, name);
    QFETCH(QString, borrowed);
    QFETCH(int, measure);
    QFETCH(double, least);
    QFETCH(QString, property);
    const auto found =
        std::find_if(m_plates.begin(), m_plates.end(), [&name](const HerbPlate &plate) { return plate.name == name; });
    QVERIFY(found != m_plates.end());
    const HerbPlate own = onePanel(*found);
    HerbPlate before = own;
    before.description = parsePlateDescription(borrowed);
    const double mine = measured(own, Measure(measure));
    const double theirs = measured(before, Measure(measure));
    // The borrowed figure must fail where the own one passes, or the measure tells nothing apart.
    QVERIFY2(mine >= least, qPrintable(QStringLiteral("%1: %2 %3, at least %4 wanted (the borrowed figure: %5)")
                                           .arg(name, property)
                                           .arg(mine)
                                           .arg(least)
                                           .arg(theirs)));
    QVERIFY2(theirs < least, qPrintable(QStringLiteral("%1: the borrowed figure too has %2 %3, so %4 tells nothing")
                                            .arg(name, property)
                                            .arg(theirs)
                                            .arg(least)));
}

QTEST_MAIN(TestPlateForms)
#include "tst_plateforms.moc"
