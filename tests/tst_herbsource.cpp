// The catalogue source reader: what it accepts, and the faults that must stop the build.
#include "HerbSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qorvanel::tools;

namespace {

// Writes small source texts to a temporary folder, has readHerbSources() read them, and checks the
// records it returns or the start of the error it throws. The record builder gives a valid record
// of 13 lines, and most refusal rows spoil one part of it, so the expected line numbers follow
// from its layout. Each test, and each row of a table, gets a folder of its own from init(), and
// the texts reach the reader through write(). This plate description is the default one and is
// also searched for when a row removes the plate line.
const QString GinsengPlate = QStringLiteral("figure=root colour=黄白 marks=crown,rootlets");

QString record(const QString &name, const QString &usage = QStringLiteral("煎服，3～9g。"),
               const QString &category = QStringLiteral("补虚药·补气药"), const QString &plate = GinsengPlate)
{
    // The placeholders are numbered by argument, not by position, so %3 and %4 come before %2 in
    // the text. All four are replaced in a single call, which keeps a percent sign inside a value
    // from being taken for a placeholder.
    return QStringLiteral("中药名: %1\n拼音: rén shēn\n拉丁语: Ginseng Radix et Rhizoma\n别名: \n中药分类: %3\n"
                          "药部: 五加科植物人参的干燥根和根茎。\n性状: 主根纺锤形。\n图版: %4\n性味: 甘、微苦，微温。\n"
                          "归经: 归脾、肺、心、肾经。\n功能: 大补元气。<br>复脉固脱。\n用法: %2\n禁忌: \n")
        .arg(name, usage, category, plate);
}

// The plate is the last parameter, so usage and category have to be spelled out to reach it.
QString withPlate(const QString &plate)
{
    return record(QStringLiteral("人参"), QStringLiteral("煎服。"), QStringLiteral("补虚药·补气药"), plate);
}

} // namespace

class TestHerbSource : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsRecords();
    void readsEveryPlateKey();
    void refusals_data();
    void refusals();

private:
    QString write(const QString &name, const QString &text);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHerbSource::init()
{
    // Assigning a new folder deletes the previous one with its files, so no text from an earlier
    // row remains.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns the path of the written file, or an empty string on failure. The file is opened without
// text translation, so line ends reach the disk as given, and it is closed by the time the caller
// has the path.
QString TestHerbSource::write(const QString &name, const QString &text)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        return {};
    }
    return file.fileName();
}

void TestHerbSource::readsRecords()
{
    const QString first = write(QStringLiteral("a.txt"), QStringLiteral("# 补虚药\n") + record(QStringLiteral("人参")) +
                                                             QStringLiteral("\n\n") + record(QStringLiteral("党参")));
    // The whole second file uses CRLF line ends; no carriage return may be left at the end of a
    // field.
    const QString second =
        write(QStringLiteral("b.txt"), record(QStringLiteral("黄芪")).replace(u'\n', QStringLiteral("\r\n")));
    // Records of both files arrive in one list, in the order of the paths and then of the text.
    const auto records = readHerbSources({first, second});

    QCOMPARE(records.size(), std::size_t(3));
    QCOMPARE(records[0].field(Name), QStringLiteral("人参"));
    QCOMPARE(records[0].line, 2);
    QCOMPARE(records[1].field(Name), QStringLiteral("党参"));
    QCOMPARE(records[1].line, 17);
    QCOMPARE(records[2].field(Name), QStringLiteral("黄芪"));
    QCOMPARE(records[2].field(Usage), QStringLiteral("煎服，3～9g。"));
    QCOMPARE(records[0].field(Functions), QStringLiteral("大补元气。<br>复脉固脱。"));
    // Aliases and cautions may be empty, whereas an empty name or usage is refused.
    QVERIFY(records[0].field(Aliases).isEmpty());
    QVERIFY(records[0].field(Cautions).isEmpty());

    // The plate line is read beside the text, not as a column of the table.
    QVERIFY(records[0].plate);
    QCOMPARE(records[0].plate->figure, Figure::Root);
    // The source says 黄白 and the lookup 黄白色; both spellings must give the same colour.
    QCOMPARE(records[0].plate->colour, *namedColour(u"黄白色"));
    QVERIFY(records[0].plate->has(Mark::Crown) && records[0].plate->has(Mark::Rootlets));
    QVERIFY(!records[0].plate->has(Mark::Rings) && !records[0].plate->second);
    // This line comes right after the plate in the source, so it shows that the plate does not
    // shift the fields behind it.
    QCOMPARE(records[0].field(NatureFlavour), QStringLiteral("甘、微苦，微温。"));
}

void TestHerbSource::readsEveryPlateKey()
{
    // The keys stand in the one order the reader accepts; the refusal table covers the others.
    const QString path =
        write(QStringLiteral("a.txt"), withPlate(QStringLiteral("figure=whole-herb colour=灰绿色 second=紫红 "
                                                                "count=12 size=small marks=hairs,joints "
                                                                "habit=square-stem leaf=dissected flower=淡紫 "
                                                                "bloom=fringed")));
    // The plate is copied out, because the list of records is a temporary that is gone at the end
    // of this statement.
    const PlateDescription plate = *readHerbSources({path}).front().plate;
    QCOMPARE(plate.figure, Figure::WholeHerb);
    QCOMPARE(plate.colour, *namedColour(u"灰绿"));
    QCOMPARE(*plate.second, *namedColour(u"紫红"));
    // Twelve is the highest count allowed; the refusal table tries 13.
    QCOMPARE(plate.count, 12);
    QCOMPARE(plate.size, PieceSize::Small);
    QVERIFY(plate.has(Mark::Hairs) && plate.has(Mark::Joints));
    QCOMPARE(*plate.habit, Habit::SquareStem);
    QCOMPARE(*plate.leaf, LeafForm::Dissected);
    QCOMPARE(*plate.flower, *namedColour(u"淡紫"));
    QCOMPARE(*plate.bloom, Bloom::Fringed);
}

// Each message is the beginning of the expected error: file, line, herb, then the reason. Some
// stop in the middle of the sentence, because the rest is not compared.
void TestHerbSource::refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString good = record(QStringLiteral("人参"));
    QTest::newRow("line without a key") << good + QStringLiteral("\n中药名: 党参\n拼音 dǎng shēn\n")
                                        << QStringLiteral("a.txt:16: 党参: malformed line");
    QTest::newRow("keys out of order") << QString(good).replace(
                                              QStringLiteral("拼音: rén shēn\n拉丁语: Ginseng Radix et Rhizoma"),
                                              QStringLiteral("拉丁语: Ginseng Radix et Rhizoma\n拼音: rén shēn"))
                                       << QStringLiteral("a.txt:2: 人参: malformed line \"拉丁语");
    // Twelve lines are left, and the error points at the last of them.
    QTest::newRow("record cut short") << QString(good).remove(QStringLiteral("禁忌: \n"))
                                      << QStringLiteral("a.txt:12: 人参: the record ends before \"禁忌:\"");
    // Trimming also removes the space after the last key, so "禁忌:" without it has to pass as an
    // empty value. The extra line is then the 14th.
    QTest::newRow("extra line") << good.trimmed() + QStringLiteral("\n备注: 无\n")
                                << QStringLiteral("a.txt:14: 人参: malformed line \"备注: 无\", expected a blank line");
    QTest::newRow("character outside GBK")
        << record(QStringLiteral("人参"), QStringLiteral("煎服 \U0001F33F"))
        << QStringLiteral("a.txt:1: 人参: \"用法\" has a character that GBK cannot encode");
    QTest::newRow("duplicate name") << good + QStringLiteral("\n") + good
                                    << QStringLiteral("a.txt:15: 人参: duplicate herb, first defined at");
    QTest::newRow("empty usage") << record(QStringLiteral("人参"), QString())
                                 << QStringLiteral("a.txt:1: 人参: \"用法\" must not be empty");
    QTest::newRow("empty name") << record(QString())
                                << QStringLiteral("a.txt:1: (no name yet): \"中药名\" must not be empty");
    QTest::newRow("unknown category") << record(QStringLiteral("人参"), QStringLiteral("煎服。"),
                                                QStringLiteral("补益药·补气药"))
                                      << QStringLiteral("a.txt:1: 人参: unknown category \"补益药·补气药\"");
    // One character more than the limit of 255.
    QTest::newRow("text column too long") << QString(good).replace(QStringLiteral("主根纺锤形。"), QString(256, u'长'))
                                          << QStringLiteral("a.txt:1: 人参: \"性状\" is longer than 255 characters");

    // Plate descriptions with one fault each, and the reason expected for it. In the row with two
    // spaces, the empty piece between them is what gets reported as malformed.
    const struct
    {
        const char *row;
        QString plate;
        QString message;
    } plates[] = {
        {"unknown figure", QStringLiteral("figure=tomato colour=红"), QStringLiteral("unknown figure \"tomato\"")},
        {"unknown colour", QStringLiteral("figure=root colour=天蓝"),
         QStringLiteral("unknown colour \"天蓝\" in colour=")},
        {"unknown second colour", QStringLiteral("figure=root colour=黄 second=黄黄"),
         QStringLiteral("unknown colour \"黄黄\" in second=")},
        {"unknown mark", QStringLiteral("figure=root colour=黄 marks=crown,sparkles"),
         QStringLiteral("unknown mark \"sparkles\"")},
        {"unknown habit", QStringLiteral("figure=whole-herb colour=绿 habit=tree"),
         QStringLiteral("unknown habit \"tree\"")},
        {"unknown key", QStringLiteral("figure=root colour=黄 shape=long"), QStringLiteral("unknown key \"shape\"")},
        {"two spaces", QStringLiteral("figure=root  colour=黄"), QStringLiteral("malformed \"\"")},
        {"no value", QStringLiteral("figure=root colour="), QStringLiteral("malformed \"colour=\"")},
        {"keys out of order", QStringLiteral("colour=黄 figure=root"),
         QStringLiteral("\"figure=\" repeated or out of order")},
        {"key repeated", QStringLiteral("figure=root colour=黄 marks=crown marks=hairs"),
         QStringLiteral("\"marks=\" repeated or out of order")},
        {"no colour", QStringLiteral("figure=root"), QStringLiteral("figure= and colour= are required")},
        {"count too large", QStringLiteral("figure=seed colour=黄 count=13"),
         QStringLiteral("count=13 is not a number from 1 to 12")},
        {"count not a number", QStringLiteral("figure=seed colour=黄 count=few"),
         QStringLiteral("count=few is not a number from 1 to 12")},
        {"unknown size", QStringLiteral("figure=seed colour=黄 size=huge"), QStringLiteral("unknown size \"huge\"")},
        {"habit on a root", QStringLiteral("figure=root colour=黄 habit=vine"),
         QStringLiteral("habit= belongs to whole-herb and alga only")},
        {"flower on an alga", QStringLiteral("figure=alga colour=绿 habit=floating flower=白"),
         QStringLiteral("flower= belongs to whole-herb only")},
        {"unknown leaf", QStringLiteral("figure=whole-herb colour=绿 habit=upright leaf=round"),
         QStringLiteral("unknown leaf \"round\"")},
        {"unknown bloom", QStringLiteral("figure=whole-herb colour=绿 habit=upright flower=白 bloom=bell"),
         QStringLiteral("unknown bloom \"bell\"")},
        {"leaf after flower", QStringLiteral("figure=whole-herb colour=绿 habit=upright flower=白 leaf=broad"),
         QStringLiteral("\"leaf=\" repeated or out of order")},
        {"leaf on a flower", QStringLiteral("figure=flower colour=红 leaf=broad"),
         QStringLiteral("leaf= and bloom= belong to whole-herb only")},
    };
    for (const auto &plate : plates) {
        // The plate is the eighth line of the record, so these errors share one prefix.
        QTest::newRow(plate.row) << withPlate(plate.plate) << QStringLiteral("a.txt:8: 人参: 图版: ") + plate.message;
    }
    // With no plate line to point at, the error gives the start of the record.
    QTest::newRow("no plate line") << QString(good).remove(QStringLiteral("图版: ") + GinsengPlate + u'\n')
                                   << QStringLiteral("a.txt:1: 人参: no \"图版:\" line after \"性状:\"");
    QTest::newRow("plate line out of place")
        << QString(good)
               .remove(QStringLiteral("图版: ") + GinsengPlate + u'\n')
               .replace(QStringLiteral("禁忌: \n"), QStringLiteral("禁忌: \n图版: ") + GinsengPlate + u'\n')
        << QStringLiteral("a.txt:13: 人参: \"图版:\" belongs right after \"性状:\"");
}

void TestHerbSource::refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The name must stay a.txt, since the expected messages begin with it.
    const QString path = write(QStringLiteral("a.txt"), text);
    try {
        readHerbSources({path});
        QFAIL("the source was accepted");
    } catch (const SourceError &error) {
        const QString what = QString::fromUtf8(error.what());
        // The reader puts the full path in front, so the temporary folder is added to the expected
        // text before comparing.
        QVERIFY2(what.startsWith(m_dir->path() + u'/' + message), qPrintable(what));
    }
}

QTEST_GUILESS_MAIN(TestHerbSource)
#include "tst_herbsource.moc"
