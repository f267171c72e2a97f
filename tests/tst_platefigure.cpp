// The drawing of every packaged plate without its caption, for the card that asks the name: the
// part shown never reaches the name or the pinyin the renderer wrote, and keeps enough of the drawing.
#include "PackagedDataPaths.h"
#include "PlateList.h"
#include "SelfTest.h"
#include "plates/PlateCanvas.h"

#include <QTest>
#include <QtGui/QGuiApplication>

using namespace qorvanel;

class TestPlateFigure : public QObject
{
    Q_OBJECT

private slots:
    void figureLeavesOutTheCaption();
};

void TestPlateFigure::figureLeavesOutTheCaption()
{
    const std::vector<tools::HerbPlate> plates =
        tools::readPlates(QStringLiteral(QORVANEL_CATALOGUE_DB), QString::fromUtf8(QORVANEL_HERB_SOURCES).split(u';'));
    QCOMPARE(plates.size(), std::size_t(574));
    for (const tools::HerbPlate &plate : plates) {
        const QSize size = tools::plateSize(plate);
        const QRectF figure = study::plateFigure(QSizeF(size));
        // The name and the pinyin each: on a flat plate the drawing stands beside one and above the other.
        const tools::plates::Caption caption = tools::plates::layoutCaption(plate, size);
        QVERIFY2(!figure.intersects(caption.nameBox), qPrintable(plate.name));
        QVERIFY2(!figure.intersects(caption.pinyinBox), qPrintable(plate.name));
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(figure), qPrintable(plate.name));
        // Enough of the drawing to know the drug by.
        QVERIFY2(figure.width() >= 40 && figure.height() >= 30,
                 qPrintable(QStringLiteral("%1 %2x%3").arg(plate.name).arg(size.width()).arg(size.height())));
    }
}

QTEST_MAIN(TestPlateFigure)
#include "tst_platefigure.moc"
