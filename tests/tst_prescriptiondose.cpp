// Doses: the ranges read from every 用法 of the packaged catalogue, the range a dose is checked
// against, and prescriptions as typed or pasted.
#include "BuildSettings.h"
#include "PackagedDataPaths.h"
#include "PrescriptionCatalogue.h"
#include "PrescriptionDose.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace qorvanel;
using catalogue::DoseRange;
using catalogue::WrittenHerb;

namespace {

// "煎服 3～9g", "入丸散 千金子霜 0.5～1g": a range with its way and form, as the tables write it.
QString describe(const DoseRange &range)
{
    // The part is written only when the 用法 names one, so an expected text without it also asserts
    // that no part was read.
    QString text = catalogue::doseRouteName(range.route) + u' ';
    if (!range.part.isEmpty()) {
        text += range.part + u' ';
    }
    return text + range.text();
}

QStringList describeAll(const QList<DoseRange> &ranges)
{
    QStringList texts;
    for (const DoseRange &range : ranges) {
        texts << describe(range);
    }
    return texts;
}

// The herbs whose 用法 gives no range in grams to check a dose against, each read and agreed:
// outward use only, a dose per kilogram or for a child, a count (枚, 滴) or a single amount.
const QStringList &reviewedWithoutRange()
{
    // Adjacent literals are joined into one string before the split, so each group but the last
    // needs its trailing space; without it the last name of one group would merge with the first
    // of the next.
    static const QStringList names = QStringLiteral(
                                         // outward use only
                                         "巴豆 土荆皮 红粉 炉甘石 白降丹 "
                                         // no amount at all: pill coating, or as the preparation prescribes
                                         "金箔 僵蛹 "
                                         // counted in drops or pieces
                                         "生姜汁 胖大海")
                                         .split(u' ', Qt::SkipEmptyParts);
    return names;
}

} // namespace

// The tests follow a dose through its steps: usageRanges reads the ranges out of a text,
// applicableRange picks the one to check against, and parseWrittenPrescription reads what was
// typed. The connection is needed just for the test over the whole catalogue; the other rows bring
// their own texts.
class TestPrescriptionDose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyUsageHasRangesOrIsListed();
    void ranges_data();
    void ranges();
    void applicable_data();
    void applicable();
    void writtenPrescriptions_data();
    void writtenPrescriptions();

private:
    // Declared before the connection so that the database is closed before the folder is deleted.
    QTemporaryDir m_folder;
    std::unique_ptr<catalogue::CatalogueConnection> m_connection;
};

void TestPrescriptionDose::initTestCase()
{
    const QString path = m_folder.filePath(QStringLiteral("catalogue.db"));
    QVERIFY(QFile::copy(QString::fromUtf8(QORVANEL_CATALOGUE_DB), path));
    // The copy inherits the permissions of the packaged file, which may be read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_connection =
        std::make_unique<catalogue::CatalogueConnection>(QStringLiteral("dose"), QByteArray(settings::DecipherKey));
    m_connection->setDatabasePath(path);
}

void TestPrescriptionDose::everyUsageHasRangesOrIsListed()
{
    const catalogue::PrescriptionCatalogue herbs(*m_connection);
    // Pins the size of the packaged catalogue: adding or removing a herb means changing this
    // number and reviewing the new 用法.
    QCOMPARE(herbs.size(), 574);
    QStringList without;
    for (const qint64 number : herbs.numbers()) {
        const catalogue::PrescribedHerb herb = *herbs.herb(number);
        const QList<DoseRange> ranges = catalogue::usageRanges(herb.usage);
        // Asked with no written form and no route, as for a plain name. A herb can have ranges and
        // still land in the list, when they are all outward ones or counts.
        if (!catalogue::applicableRange(ranges, {})) {
            without << herb.name;
        }
        for (const DoseRange &range : ranges) {
            // Applies to each range read, including counts and outward ones. Equal ends are
            // allowed; a zero or a reversed pair would mean the text was misread. The name and 用法
            // are printed, since the test stops at the first failure.
            QVERIFY2(range.low > 0 && range.low <= range.high, qPrintable(herb.name + u' ' + herb.usage));
        }
    }
    // A copy, because the function returns a reference to its constant list and the sort needs one
    // it can change.
    QStringList reviewed = reviewedWithoutRange();
    std::sort(without.begin(), without.end());
    std::sort(reviewed.begin(), reviewed.end());
    // Works both ways: a herb that loses its range fails, and so does a listed herb that gains
    // one, so the list can't go stale.
    QCOMPARE(without, reviewed);
}

void TestPrescriptionDose::ranges_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QStringList>("ranges");
    QTest::newRow("decoction") << QStringLiteral("煎服，3～9g。外用适量。")
                               << QStringList{QStringLiteral("煎服 3～9g")};
    // The way stands after the dose here, so the reading has to look at the whole sentence and not
    // just at what precedes the numbers.
    QTest::newRow("decimals, the way after the dose")
        << QStringLiteral("0.3～0.6g，炮制后入丸散用。") << QStringList{QStringLiteral("入丸散 0.3～0.6g")};
    // The way belongs to the second dose alone. The first has none named and falls back to 内服.
    QTest::newRow("two ways in one sentence")
        << QStringLiteral("1.5～3g，研末冲服 1～1.5g")
        << QStringList{QStringLiteral("内服 1.5～3g"), QStringLiteral("研末冲服 1～1.5g")};
    // The count is still returned, with its unit in the text; applicableRange is what turns it
    // down, as a row below shows.
    QTest::newRow("a count is no weight")
        << QStringLiteral("2～3枚，沸水泡服或煎服。") << QStringList{QStringLiteral("煎服 2～3枚")};
    QTest::newRow("适量 alone") << QStringLiteral("外用适量，研末撒敷。") << QStringList();
    // 煎服 doesn't carry over the semicolon, so the second form is 内服. In the next row commas
    // separate the parts, and 煎服 holds for all three.
    QTest::newRow("forms named before the dose")
        << QStringLiteral("煎服，制何首乌6～12g；生何首乌3～6g。")
        << QStringList{QStringLiteral("煎服 制何首乌 6～12g"), QStringLiteral("内服 生何首乌 3～6g")};
    QTest::newRow("parts listed after one way")
        << QStringLiteral("煎服，叶15～30g，花6～10g，根30～60g。外用适量。")
        << QStringList{QStringLiteral("煎服 叶 15～30g"), QStringLiteral("煎服 花 6～10g"),
                       QStringLiteral("煎服 根 30～60g")};
    // 煎 appears only in 不入煎剂, so the word must not be taken without its negation.
    QTest::newRow("not decocted is no decoction")
        << QStringLiteral("0.5～1.5g，炮制后多入丸散用，不入煎剂。") << QStringList{QStringLiteral("入丸散 0.5～1.5g")};
    // The amount per kilogram is not a dose in itself. 研粉吞服 is read as the same way as 研末冲服.
    QTest::newRow("a child's dose by weight is left out")
        << QStringLiteral("研粉吞服，每日30～45g；小儿每千克体重0.7～0.8g。")
        << QStringList{QStringLiteral("研末冲服 30～45g")};
    QTest::newRow("克 and full stops") << QStringLiteral("煎服，10～15克。")
                                       << QStringList{QStringLiteral("煎服 10～15g")};
    // Outward ranges are read and labelled here, and left out only when a range to check against
    // is chosen.
    QTest::newRow("outward only by name")
        << QStringLiteral("外用适量，每次1～2g，研末调敷。") << QStringList{QStringLiteral("外用 1～2g")};
}

void TestPrescriptionDose::ranges()
{
    QFETCH(QString, usage);
    QFETCH(QStringList, ranges);
    QCOMPARE(describeAll(catalogue::usageRanges(usage)), ranges);
}

void TestPrescriptionDose::applicable_data()
{
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("range");
    // The decoction's range wins although it comes second in the text, so with no way named a dose
    // of 6g is measured against 3～9g and not 1～3g.
    QTest::newRow("a decoction's before a powder's")
        << QStringLiteral("多研末吞服，一次1～3g；煎服，3～9g。") << QString() << QStringLiteral("煎服 3～9g");
    // The form selects its own range: 生何首乌 at 10g would be over 6g, though within the 6～12g of
    // 制何首乌.
    QTest::newRow("the written form's own") << QStringLiteral("煎服，制何首乌6～12g；生何首乌3～6g。")
                                            << QStringLiteral("生何首乌") << QStringLiteral("内服 生何首乌 3～6g");
    QTest::newRow("never an outward one") << QStringLiteral("外用适量，每次1～2g。") << QString() << QString();
    QTest::newRow("a count cannot be checked") << QStringLiteral("2～3枚，沸水泡服。") << QString() << QString();
    QTest::newRow("the way the prescription names") << QStringLiteral("煎服，根3～10g；研末冲服，1.5～3g。")
                                                    << QStringLiteral("研末冲服") << QStringLiteral("研末冲服 1.5～3g");
    QTest::newRow("the mended 千金子") << QStringLiteral("1～2g，去壳去油用，多入丸散服；千金子霜0.5～1g，多入丸散服。")
                                       << QStringLiteral("千金子霜") << QStringLiteral("入丸散 千金子霜 0.5～1g");
}

void TestPrescriptionDose::applicable()
{
    QFETCH(QString, usage);
    QFETCH(QString, written);
    QFETCH(QString, range);
    // A row whose name is "研末冲服" stands for the way the prescription names, not a form.
    const bool byRoute = written == QStringLiteral("研末冲服");
    // For the route row the written form is passed empty, so that 研末冲服 isn't looked up as the name
    // of a form.
    const auto found = catalogue::applicableRange(catalogue::usageRanges(usage), byRoute ? QString() : written,
                                                  byRoute ? std::optional(catalogue::DoseRoute::Powder) : std::nullopt);
    // An empty expected text stands for no range at all.
    QCOMPARE(found ? describe(*found) : QString(), range);
}

void TestPrescriptionDose::writtenPrescriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("herbs");
    QTest::newRow("one line") << QStringLiteral("人参9g 白术9g 茯苓9g 炙甘草6g")
                              << QStringList{QStringLiteral("人参 9"), QStringLiteral("白术 9"),
                                             QStringLiteral("茯苓 9"), QStringLiteral("炙甘草 6")};
    // Covers both line endings, a number without a unit, read as grams, and a space before the
    // unit. 大枣 has no dose but is kept as a herb.
    QTest::newRow("one a line, 克 and none") << QStringLiteral("细辛3克\n甘草 6\r\n附子 15 g\n大枣")
                                             << QStringList{QStringLiteral("细辛 3"), QStringLiteral("甘草 6"),
                                                            QStringLiteral("附子 15"), QStringLiteral("大枣")};
    // 各 reaches back over the names that have no dose yet, so 当归 gets 10 as well; 白芍 after it has
    // its own.
    QTest::newRow("各 shares a dose") << QStringLiteral("当归、川芎各10g，白芍12g")
                                      << QStringList{QStringLiteral("当归 10"), QStringLiteral("川芎 10"),
                                                     QStringLiteral("白芍 12")};
    // The ideographic space and the full-width digits, point and letter are read like their plain
    // forms.
    QTest::newRow("full-width digits and decimals")
        << QStringLiteral("细辛　１．５ｇ，朱砂0.3g")
        << QStringList{QStringLiteral("细辛 1.5"), QStringLiteral("朱砂 0.3")};
    // The way applies to the herb before it, whether or not a space separates them. 冲服 becomes
    // 研末冲服 and 先煎 becomes 煎服.
    QTest::newRow("the way of taking after a dose")
        << QStringLiteral("三七 3g 冲服，附子15g先煎 冰片0.3g 外用")
        << QStringList{QStringLiteral("三七 3 研末冲服"), QStringLiteral("附子 15 煎服"),
                       QStringLiteral("冰片 0.3 外用")};
    // The number is dropped along with the letters: a dose without a herb gives no entry.
    QTest::newRow("Latin letters are no herb") << QStringLiteral("abc 12 x") << QStringList();
    QTest::newRow("nothing") << QString() << QStringList();
}

void TestPrescriptionDose::writtenPrescriptions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, herbs);
    QStringList found;
    for (const WrittenHerb &herb : catalogue::parseWrittenPrescription(text)) {
        // A herb without a dose is written as its bare name, which keeps a missing dose apart from
        // a dose of 0.
        QString each = herb.grams ? herb.written + u' ' + QString::number(*herb.grams) : herb.written;
        // The route is added only when the text names one, so the rows without it also check that
        // none was made up.
        if (herb.route) {
            each += u' ' + catalogue::doseRouteName(*herb.route);
        }
        found << each;
    }
    QCOMPARE(found, herbs);
}

QTEST_GUILESS_MAIN(TestPrescriptionDose)
#include "tst_prescriptiondose.moc"
