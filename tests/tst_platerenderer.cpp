// The picture renderer: every figure of the vocabulary drawn inside its plate and clear of the frame,
// captions that keep their pinyin, the plate sizes the picture box relies on, and pictures that come
// out the same on every run.
#include "ImageDifference.h"
#include "PlateRenderer.h"
#include "plates/PlateCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cstdlib>

using namespace qorvanel::tools;

namespace {

using qorvanel::testsupport::colourDistance;
using qorvanel::testsupport::meanDifference;

HerbPlate plate(int imageNumber, const QString &name,
                const QString &description = QStringLiteral("figure=root colour=黄白 marks=crown"))
{
    return {imageNumber, name, QStringLiteral("Rén Shēn"), parsePlateDescription(description)};
}

// The first plate number from `from` on at which the name's plate has the shape asked for.
HerbPlate shaped(HerbPlate record, int shape)
{
    const auto wanted = [shape](const QSize &size) {
        switch (shape) {
        case 0:
            return size.width() < 115 && size.height() < 85;
        case 1:
            return size.width() > 200 && size.height() < 85;
        case 2:
            return size.width() > 190 && size.height() > 185 && size.height() <= 205;
        default:
            return size.width() < 115 && size.height() > 500;
        }
    };
    while (!wanted(plateSize(record))) {
        ++record.imageNumber;
    }
    return record;
}

const char *const Shapes[] = {"smallest", "long and flat", "box-sized", "tall and narrow"};

// The share of pixels in `area` that differ clearly from the paper beside the frame.
double drawnShare(const QImage &image, const QRect &area)
{
    const QRgb paper = image.pixel(8, image.height() / 2);
    qsizetype drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            drawn += colourDistance(image.pixel(x, y), paper) > 60;
        }
    }
    return static_cast<double>(drawn) / (area.width() * area.height());
}

// The mean step in green between neighbouring pixels: high where edges and grain are crisp.
double crispness(const QImage &image)
{
    qint64 steps = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 1; x < image.width(); ++x) {
            steps += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
        }
    }
    return static_cast<double>(steps) / (static_cast<double>(image.width() - 1) * image.height());
}

} // namespace

class TestPlateRenderer : public QObject
{
    Q_OBJECT

private slots:
    void everyFigureInsideItsPlate_data();
    void everyFigureInsideItsPlate();
    void captionKeepsItsPinyin_data();
    void captionKeepsItsPinyin();
    void pinyinIsDrawn_data();
    void pinyinIsDrawn();
    void nameReadsInOrder_data();
    void nameReadsInOrder();
    void noSyllableAlone_data();
    void noSyllableAlone();
    void narrowPlatesSetThePinyinLarger();
    void tallPlatesKeepTheNameInTheShownBand();
    void sizesStayInRange();
    void sizeDependsOnNameAndNumberOnly();
    void sameRecordSamePixels();
    void banner();
    void icon_data();
    void icon();
    void largePlate_data();
    void largePlate();
};

void TestPlateRenderer::everyFigureInsideItsPlate_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("shape");
    QStringList descriptions;
    for (const QString &figure : figureNames()) {
        if (figure == u"whole-herb" || figure == u"alga") {
            continue;
        }
        // Marks that add to the outline (hairs, spines, hooks) are the likeliest to run over.
        descriptions << QStringLiteral(
                            "figure=%1 colour=红棕 second=黄白 marks=cut-face,rings,hairs,spines,hooks,spots")
                            .arg(figure);
    }
    for (const QString &habit : habitNames()) {
        descriptions << QStringLiteral("figure=whole-herb colour=灰绿 marks=hairs habit=%1 flower=紫").arg(habit);
    }
    for (const QString &leaf : leafNames()) {
        descriptions << QStringLiteral("figure=whole-herb colour=灰绿 habit=rosette leaf=%1 flower=紫").arg(leaf);
    }
    descriptions << QStringLiteral("figure=whole-herb colour=灰绿 habit=upright flower=紫 bloom=fringed")
                 << QStringLiteral("figure=whole-herb colour=灰绿 habit=upright flower=黄 bloom=heads")
                 << QStringLiteral("figure=whole-herb colour=灰绿 habit=upright flower=紫红 bloom=thistle")
                 << QStringLiteral("figure=whole-herb colour=灰绿 habit=upright flower=白 bloom=spike");
    descriptions << QStringLiteral("figure=alga colour=墨绿 habit=floating")
                 << QStringLiteral("figure=alga colour=黑 second=紫 habit=creeping");
    for (const QString &description : std::as_const(descriptions)) {
        for (int shape = 0; shape < 4; ++shape) {
            QTest::addRow("%s %s",
                          qPrintable(description.section(u' ', 0, 0).mid(7) + QStringLiteral(" ") +
                                     description.section(u' ', -2, -2)),
                          Shapes[shape])
                << description << shape;
        }
    }
}

void TestPlateRenderer::everyFigureInsideItsPlate()
{
    QFETCH(QString, description);
    QFETCH(int, shape);
    const HerbPlate record = shaped(plate(1, QStringLiteral("枸杞子"), description), shape);
    const QImage image = renderPlate(record);
    QCOMPARE(image.size(), plateSize(record));
    QVERIFY(!image.hasAlphaChannel());
    // Where the figure goes, beside the name on flat plates and above it on the others, must not be
    // bare paper: a figure drawn outside its box or clipped away would leave it so.
    const bool flat = image.height() < 120;
    const QRect figure = flat ? QRect(8, 8, image.width() * 2 / 5, image.height() - 24)
                              : QRect(8, 8, image.width() - 16, image.height() * 3 / 5);
    const double share = drawnShare(image, figure);
    QVERIFY2(share > 0.04, qPrintable(QString::number(share)));
    // Just inside the frame's inner line lies bare paper all round: no figure reaches the frame. Each
    // pixel there is compared with the paper just outside the frame, so the page's shading does not count.
    const auto drawnAt = [&image](int x, int y, int outsideX, int outsideY) {
        return colourDistance(image.pixel(x, y), image.pixel(outsideX, outsideY)) > 60;
    };
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (int d = 7; d <= 8; ++d) {
        for (int x = 7; x <= right - 7; ++x) {
            QVERIFY2(
                !drawnAt(x, d, x, 1) && !drawnAt(x, bottom - d, x, bottom - 1),
                qPrintable(
                    QStringLiteral("%1x%2: drawn at the frame, x %3").arg(image.width()).arg(image.height()).arg(x)));
        }
        for (int y = 7; y <= bottom - 7; ++y) {
            QVERIFY2(
                !drawnAt(d, y, 1, y) && !drawnAt(right - d, y, right - 1, y),
                qPrintable(
                    QStringLiteral("%1x%2: drawn at the frame, y %3").arg(image.width()).arg(image.height()).arg(y)));
        }
    }
}

void TestPlateRenderer::captionKeepsItsPinyin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::newRow("short") << QStringLiteral("人参") << QStringLiteral("rén shēn");
    QTest::newRow("longest") << QStringLiteral("体外培育牛黄") << QStringLiteral("tǐ wài péi yù niú huáng");
    QTest::newRow("long syllables") << QStringLiteral("昆明山海棠") << QStringLiteral("kūn míng shān hǎi táng");
}

void TestPlateRenderer::captionKeepsItsPinyin()
{
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    // Every size a plate can take: the pinyin is whole, at 9 pixels or more, inside the plate and the
    // band the picture box shows, and clear of the name and the figure.
    for (int i = 2; i < 1500; ++i) {
        HerbPlate record = plate(i, name);
        record.pinyin = pinyin;
        const QSize size = plateSize(record);
        const plates::Caption caption = plates::layoutCaption(record, size);
        const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QVERIFY2(caption.pinyinSize >= 9, qPrintable(where));
        QCOMPARE(caption.pinyinLines.join(u' '), pinyin);
        const QFontMetricsF metrics(plates::serifFont(caption.pinyinSize, true));
        for (const QString &line : caption.pinyinLines) {
            QVERIFY2(metrics.horizontalAdvance(line) <= caption.pinyinBox.width() + 0.5, qPrintable(where + line));
        }
        const QRectF content = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(8, 8, -8, -8);
        const double top = std::max(0.0, (size.height() - 205) / 2.0);
        const QRectF shown(0, top, size.width(), std::min(205, size.height()));
        QVERIFY2(content.contains(caption.pinyinBox) && shown.contains(caption.pinyinBox), qPrintable(where));
        const auto overlap = [](const QRectF &a, const QRectF &b) {
            const QRectF both = a.intersected(b);
            return both.width() > 0.01 && both.height() > 0.01;
        };
        QVERIFY2(!overlap(caption.pinyinBox, caption.nameBox), qPrintable(where));
        QVERIFY2(!overlap(caption.pinyinBox, caption.figure), qPrintable(where));
        QVERIFY2(caption.nameSize >= 9, qPrintable(where));
    }
}

void TestPlateRenderer::pinyinIsDrawn_data()
{
    QTest::addColumn<int>("shape");
    for (int shape = 0; shape < 4; ++shape) {
        QTest::newRow(Shapes[shape]) << shape;
    }
}

void TestPlateRenderer::pinyinIsDrawn()
{
    QFETCH(int, shape);
    HerbPlate record =
        shaped(plate(1, QStringLiteral("体外培育牛黄"), QStringLiteral("figure=animal-lumps colour=黄")), shape);
    record.pinyin = QStringLiteral("tǐ wài péi yù niú huáng");
    const QImage image = renderPlate(record);
    const plates::Caption caption = plates::layoutCaption(record, image.size());
    // Each line of the pinyin leaves ink in its own part of the box.
    const double step = caption.pinyinBox.height() / static_cast<double>(caption.pinyinLines.size());
    for (qsizetype i = 0; i < caption.pinyinLines.size(); ++i) {
        const QRect line = QRectF(caption.pinyinBox.left(), caption.pinyinBox.top() + step * static_cast<double>(i),
                                  caption.pinyinBox.width(), step)
                               .toAlignedRect()
                               .intersected(image.rect());
        QVERIFY2(drawnShare(image, line) > 0.02, qPrintable(caption.pinyinLines[i]));
    }
}

void TestPlateRenderer::nameReadsInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::newRow("five characters") << QStringLiteral("昆明山海棠") << QStringLiteral("kūn míng shān hǎi táng");
    QTest::newRow("six characters") << QStringLiteral("体外培育牛黄") << QStringLiteral("tǐ wài péi yù niú huáng");
    QTest::newRow("four characters") << QStringLiteral("冬虫夏草") << QStringLiteral("dōng chóng xià cǎo");
}

void TestPlateRenderer::nameReadsInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    // However the name is set (a line, a column, or several lines on a flat plate), each character
    // stands after the one before it: to its right on the same line, or on a later line or lower in the
    // column. A name broken into lines never leaves its last character alone.
    int broken = 0;
    for (int i = 2; i < 1500; ++i) {
        HerbPlate record = plate(i, name);
        record.pinyin = pinyin;
        const QSize size = plateSize(record);
        const plates::Caption caption = plates::layoutCaption(record, size);
        const QList<QRectF> cells = plates::nameCells(caption, name);
        const QString where = QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height());
        QCOMPARE(cells.size(), name.size());
        for (qsizetype k = 1; k < cells.size(); ++k) {
            const QRectF &before = cells[k - 1];
            const QRectF &after = cells[k];
            const bool sameLine = std::abs(after.top() - before.top()) < 0.5 && after.left() >= before.right() - 0.5;
            const bool later = after.top() >= before.bottom() - 0.5;
            QVERIFY2(sameLine || later,
                     qPrintable(where + name.mid(k, 1) + QStringLiteral(" stands before ") + name.mid(k - 1, 1)));
        }
        if (caption.rows > 1) {
            ++broken;
            QVERIFY2(std::abs(cells.last().top() - cells[cells.size() - 2].top()) < 0.5,
                     qPrintable(where + QStringLiteral("last character alone")));
            // And every character of it is drawn where the layout puts it.
            const QImage image = renderPlate(record);
            for (const QRectF &cell : cells) {
                QVERIFY2(drawnShare(image, cell.toAlignedRect().intersected(image.rect())) > 0.05,
                         qPrintable(where + QStringLiteral("a character missing from its cell")));
            }
        }
    }
    if (name.size() > 4) {
        QVERIFY2(broken > 0, "no plate sets the name on several lines");
    }
}

void TestPlateRenderer::noSyllableAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pinyin");
    QTest::newRow("five syllables") << QStringLiteral("雪上一枝蒿") << QStringLiteral("xuě shàng yī zhī hāo");
    QTest::newRow("six syllables") << QStringLiteral("体外培育牛黄") << QStringLiteral("tǐ wài péi yù niú huáng");
    QTest::newRow("long syllables") << QStringLiteral("昆明山海棠") << QStringLiteral("kūn míng shān hǎi táng");
}

void TestPlateRenderer::noSyllableAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, pinyin);
    // Where the pinyin has to break, every line keeps at least two syllables.
    int wrapped = 0;
    for (int i = 2; i < 1500; ++i) {
        HerbPlate record = plate(i, name);
        record.pinyin = pinyin;
        const QSize size = plateSize(record);
        const plates::Caption caption = plates::layoutCaption(record, size);
        wrapped += caption.pinyinLines.size() > 1;
        for (const QString &line : caption.pinyinLines) {
            QVERIFY2(line.contains(u' '), qPrintable(QStringLiteral("%1x%2: \"%3\" alone in %4")
                                                         .arg(size.width())
                                                         .arg(size.height())
                                                         .arg(line, caption.pinyinLines.join(u'|'))));
        }
    }
    QVERIFY2(wrapped > 0, "the pinyin never wraps");
}

void TestPlateRenderer::narrowPlatesSetThePinyinLarger()
{
    // Below 120 pixels across, 9-pixel pinyin is hard to read at 1x: it is set at 11 or more, and the
    // figure keeps room of its own.
    int narrow = 0;
    for (int i = 2; i < 1500; ++i) {
        HerbPlate record = plate(i, QStringLiteral("体外培育牛黄"));
        record.pinyin = QStringLiteral("tǐ wài péi yù niú huáng");
        const QSize size = plateSize(record);
        const plates::Caption caption = plates::layoutCaption(record, size);
        const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        if (size.width() >= 120) {
            continue;
        }
        ++narrow;
        QVERIFY2(caption.pinyinSize >= 11, qPrintable(where + QStringLiteral(": %1 px").arg(caption.pinyinSize)));
        QVERIFY2(caption.figure.height() >= 20 && caption.figure.width() >= 30,
                 qPrintable(where +
                            QStringLiteral(": figure %1x%2").arg(caption.figure.width()).arg(caption.figure.height())));
    }
    QVERIFY(narrow > 50);
}

void TestPlateRenderer::tallPlatesKeepTheNameInTheShownBand()
{
    // The picture box shows a plate centred in 205 pixels; whatever is outside that band is never seen.
    int tall = 0;
    for (int i = 2; i < 1500; ++i) {
        const HerbPlate record = plate(i, QStringLiteral("冬虫夏草"));
        const QSize size = plateSize(record);
        const QRectF caption = captionRect(record);
        const double top = std::max(0.0, (size.height() - 205) / 2.0);
        const QRectF shown(0, top, size.width(), std::min(205, size.height()));
        QVERIFY2(!caption.isEmpty() && shown.contains(caption), qPrintable(QStringLiteral("%1x%2: caption %3..%4")
                                                                               .arg(size.width())
                                                                               .arg(size.height())
                                                                               .arg(caption.top())
                                                                               .arg(caption.bottom())));
        tall += size.height() > 205;
    }
    QVERIFY(tall > 400);
}

void TestPlateRenderer::sizesStayInRange()
{
    const int count = 3000;
    int taller = 0;
    QSize smallest(1000, 1000);
    QSize largest(0, 0);
    for (int i = 1; i <= count; ++i) {
        const QSize size = plateSize(plate(i + 1, QStringLiteral("药%1").arg(i % 577)));
        QVERIFY2(size.width() >= 104 && size.width() <= 220, qPrintable(QStringLiteral("width %1").arg(size.width())));
        QVERIFY2(size.height() >= 71 && size.height() <= 550,
                 qPrintable(QStringLiteral("height %1").arg(size.height())));
        taller += size.height() > 205;
        smallest = smallest.boundedTo(size);
        largest = largest.expandedTo(size);
    }
    // Enough plates overflow the 205-pixel box for its centred cut to matter, and sizes really vary.
    QVERIFY2(taller >= count / 4 && taller <= count * 55 / 100, qPrintable(QString::number(taller)));
    QVERIFY(smallest.width() < 115 && largest.width() > 210);
    QVERIFY(smallest.height() < 90 && largest.height() > 500);
}

void TestPlateRenderer::sizeDependsOnNameAndNumberOnly()
{
    // Fixed values: a size that came from a per-process seed would differ from run to run.
    QCOMPARE(plateSize(plate(2, QStringLiteral("人参"))), QSize(117, 195));
    QCOMPARE(plateSize(plate(575, QStringLiteral("蝉蜕"))), QSize(116, 514));

    const HerbPlate ginseng = plate(2, QStringLiteral("人参"));
    HerbPlate otherText = plate(2, QStringLiteral("人参"), QStringLiteral("figure=antler colour=红棕 marks=hairs"));
    otherText.pinyin = QStringLiteral("Ren Shen");
    QCOMPARE(plateSize(otherText), plateSize(ginseng));

    QSet<QPair<int, int>> distinct;
    for (int i = 2; i < 100; ++i) {
        const QSize size = plateSize(plate(i, QStringLiteral("人参")));
        distinct.insert({size.width(), size.height()});
    }
    QVERIFY(distinct.size() > 90);
}

void TestPlateRenderer::sameRecordSamePixels()
{
    const HerbPlate record = plate(8, QStringLiteral("黄连"), QStringLiteral("figure=rhizome colour=灰黄 second=鲜黄"));
    const QImage first = renderPlate(record);
    const QImage second = renderPlate(record);
    QCOMPARE(first.size(), plateSize(record));
    QCOMPARE(first, second);
}

void TestPlateRenderer::banner()
{
    const QImage image = renderBanner();
    QCOMPARE(image.size(), QSize(619, 97));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QVERIFY(image.hasAlphaChannel());
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            clear += alpha == 0;
            solid += alpha == 255;
        }
    }
    QVERIFY2(clear > 1000, qPrintable(QString::number(clear)));
    QVERIFY2(solid > 2000, qPrintable(QString::number(solid)));
    QCOMPARE(renderBanner(), image);
}

void TestPlateRenderer::icon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
}

void TestPlateRenderer::icon()
{
    QFETCH(int, size);
    const QImage image = renderIcon(size);
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    int covered = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            covered += qAlpha(image.pixel(x, y)) > 128;
        }
    }
    // A mark that fills a good part of the square stays readable in a title bar.
    QVERIFY2(covered > size * size * 2 / 5, qPrintable(QString::number(covered)));
}

void TestPlateRenderer::largePlate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("imageNumber");

    const QString shell = QStringLiteral("figure=shell-abalone colour=暗红 second=灰棕 marks=pearly,ridges");
    const QString root = QStringLiteral("figure=root colour=灰黄 second=黄白 marks=crown,rootlets");
    const QString bud = QStringLiteral("figure=bud colour=黄白 second=绿 marks=hairs");
    QTest::newRow("tall, the name in the shown band") << QStringLiteral("石决明") << shell << 427;
    QTest::newRow("about the box's size") << QStringLiteral("人参") << root << 2;
    int flat = 2;
    while (plateSize(plate(flat, QStringLiteral("金银花"), bud)).height() > 90) {
        ++flat;
    }
    QTest::newRow("flat, the name beside the figure") << QStringLiteral("金银花") << bud << flat;
}

void TestPlateRenderer::largePlate()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(int, imageNumber);
    const HerbPlate record = plate(imageNumber, name, description);
    const QImage small = renderPlate(record);
    const QImage large = renderPlate(record, 2);
    QCOMPARE(large.size(), plateSize(record) * 2);
    QCOMPARE(large.deviceIndependentSize(), QSizeF(plateSize(record)));
    QCOMPARE(renderPlate(record, 2), large);

    // The same plate: brought down to the small size it matches the small plate, while another
    // plate's draws would put other shapes and colours in other places.
    const QImage reduced =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(small.format());
    const double sameDrawing = meanDifference(reduced, small);
    QVERIFY2(sameDrawing < 10, qPrintable(QString::number(sameDrawing)));
    HerbPlate other = record;
    ++other.imageNumber;
    const QImage otherPlate =
        renderPlate(other).scaled(small.size(), Qt::IgnoreAspectRatio).convertToFormat(small.format());
    QVERIFY(meanDifference(otherPlate, small) > 2 * sameDrawing);

    // Drawn at the larger size, not enlarged: its edges and grain stay one pixel wide.
    const QImage enlarged = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(crispness(large) > 1.5 * crispness(enlarged),
             qPrintable(QStringLiteral("%1 against %2").arg(crispness(large)).arg(crispness(enlarged))));
}

QTEST_MAIN(TestPlateRenderer)
#include "tst_platerenderer.moc"
