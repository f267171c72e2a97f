// The plates of the packaged catalogue: each shows the kind of thing its drug is, and none puts the
// herb's name where the picture box cuts it off.
#include "PackagedDataPaths.h"
#include "PlateRenderer.h"

#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <vector>

using namespace qorvanel::tools;

Q_DECLARE_METATYPE(qorvanel::tools::Motif)

class TestCataloguePlates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nameInsideTheShownBand();
    void drugsDrawnAsWhatTheyAre_data();
    void drugsDrawnAsWhatTheyAre();

private:
    std::vector<HerbPlate> m_plates;
};

void TestCataloguePlates::initTestCase()
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plates"));
        db.setDatabaseName(QStringLiteral(QORVANEL_CATALOGUE_DB));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery rows(QStringLiteral("SELECT 图像, 中药名, 拼音, 药部 FROM db ORDER BY 编号"), db);
        while (rows.next()) {
            m_plates.push_back(
                {rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plates"));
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

void TestCataloguePlates::drugsDrawnAsWhatTheyAre_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Motif>("motif");
    QTest::newRow("全蝎") << QStringLiteral("全蝎") << Motif::Scorpion;
    QTest::newRow("蜈蚣") << QStringLiteral("蜈蚣") << Motif::Centipede;
    QTest::newRow("冬虫夏草") << QStringLiteral("冬虫夏草") << Motif::Cordyceps;
    QTest::newRow("灵芝") << QStringLiteral("灵芝") << Motif::Bracket;
    QTest::newRow("茯苓") << QStringLiteral("茯苓") << Motif::Sclerotium;
    QTest::newRow("猪苓") << QStringLiteral("猪苓") << Motif::Sclerotium;
    QTest::newRow("雷丸") << QStringLiteral("雷丸") << Motif::Sclerotium;
    QTest::newRow("马勃") << QStringLiteral("马勃") << Motif::Puffball;
    QTest::newRow("麝香") << QStringLiteral("麝香") << Motif::Musk;
    QTest::newRow("蝉蜕") << QStringLiteral("蝉蜕") << Motif::WinglessInsect;
    QTest::newRow("僵蚕") << QStringLiteral("僵蚕") << Motif::Larva;
    QTest::newRow("虻虫") << QStringLiteral("虻虫") << Motif::WingedInsect;
    QTest::newRow("地龙") << QStringLiteral("地龙") << Motif::Worm;
    QTest::newRow("水蛭") << QStringLiteral("水蛭") << Motif::Leech;
    QTest::newRow("蕲蛇") << QStringLiteral("蕲蛇") << Motif::Snake;
    QTest::newRow("牡蛎") << QStringLiteral("牡蛎") << Motif::Shell;
    QTest::newRow("石决明") << QStringLiteral("石决明") << Motif::Shell;
    QTest::newRow("羚羊角") << QStringLiteral("羚羊角") << Motif::Horn;
    QTest::newRow("鹿茸") << QStringLiteral("鹿茸") << Motif::Antler;
    QTest::newRow("牛黄") << QStringLiteral("牛黄") << Motif::AnimalLumps;
    QTest::newRow("蟾酥") << QStringLiteral("蟾酥") << Motif::AnimalLumps;
    QTest::newRow("阿胶") << QStringLiteral("阿胶") << Motif::Block;
    QTest::newRow("矮地茶") << QStringLiteral("矮地茶") << Motif::WholePlant;
}

void TestCataloguePlates::drugsDrawnAsWhatTheyAre()
{
    QFETCH(QString, name);
    QFETCH(Motif, motif);
    const auto found =
        std::find_if(m_plates.begin(), m_plates.end(), [&name](const HerbPlate &plate) { return plate.name == name; });
    QVERIFY(found != m_plates.end());
    QCOMPARE(motifFor(*found), motif);
}

QTEST_MAIN(TestCataloguePlates)
#include "tst_catalogueplates.moc"
