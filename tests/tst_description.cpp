// The herb description as the detail view builds it from a record's fields.
#include "BuildSettings.h"
#include "CatalogueWriter.h"
#include "HerbDescription.h"

#include <QTest>

using namespace qorvanel;

namespace {

QString stored(const QString &text)
{
    return QString::fromLatin1(tools::encipherHexText(text, settings::DecipherKey));
}

const QString Recommendation = QStringLiteral("【推荐】Mendrava http://www.mendrava.example/");

ui::RecordFields record(const QString &functions, const QString &usage, const QString &cautions)
{
    return {QStringLiteral("2"),
            QStringLiteral("人参"),
            QStringLiteral("补虚药·补气药"),
            QStringLiteral("rén shēn"),
            QStringLiteral("棒槌、山参"),
            QStringLiteral("五加科植物人参的干燥根和根茎。"),
            QStringLiteral("甘、微苦，微温。"),
            QStringLiteral("归脾、肺、心、肾经。"),
            functions,
            usage,
            cautions};
}

QString lines(const QStringList &middle)
{
    return QStringLiteral(
               "【药名】人参\n【分类】补虚药·补气药\n【拼音】rén shēn\n【别名】棒槌、山参\n"
               "【药部】五加科植物人参的干燥根和根茎。\n【性味】甘、微苦，微温。\n【归经】归脾、肺、心、肾经。\n") +
           middle.join(u'\n') + u'\n' + Recommendation;
}

} // namespace

class TestDescription : public QObject
{
    Q_OBJECT

private slots:
    void describe_data();
    void describe();
};

void TestDescription::describe_data()
{
    QTest::addColumn<ui::RecordFields>("fields");
    QTest::addColumn<QString>("expected");

    QTest::newRow("deciphered fields") << record(stored(QStringLiteral("大补元气，复脉固脱。")),
                                                 stored(QStringLiteral("煎服，3～9g。")),
                                                 stored(QStringLiteral("不宜与藜芦同用。")))
                                       << lines({QStringLiteral("【功用】大补元气，复脉固脱。"),
                                                 QStringLiteral("【用法】煎服，3～9g。"),
                                                 QStringLiteral("【禁忌】不宜与藜芦同用。")});
    QTest::newRow("null fields keep their labels")
        << ui::RecordFields{QStringLiteral("3"), QStringLiteral("甘草")}
        << QStringLiteral(
               "【药名】甘草\n【分类】\n【拼音】\n【别名】\n【药部】\n【性味】\n【归经】\n【功用】\n【用法】\n"
               "【禁忌】\n") +
               Recommendation;
    QTest::newRow("undecipherable values are empty")
        << record(QStringLiteral("not hex"), QStringLiteral("ABCG"), QStringLiteral("12 34"))
        << lines({QStringLiteral("【功用】"), QStringLiteral("【用法】") + QString(), QStringLiteral("【禁忌】")});
    QTest::newRow("# removed everywhere, also inside the break mark")
        << record(stored(QStringLiteral("补#气<b#r>生津")), stored(QStringLiteral("##煎服")), QString())
        << lines({QStringLiteral("【功用】补气\n生津"), QStringLiteral("【用法】煎服"), QStringLiteral("【禁忌】")});
    QTest::newRow("only the lower-case mark breaks a line")
        << record(stored(QStringLiteral("第一段<br>第二段<BR>仍在第二段")), stored(QStringLiteral("煎服。<br>")),
                  QString())
        << lines({QStringLiteral("【功用】第一段\n第二段<BR>仍在第二段"), QStringLiteral("【用法】煎服。\n"),
                  QStringLiteral("【禁忌】")});
}

void TestDescription::describe()
{
    QFETCH(ui::RecordFields, fields);
    QFETCH(QString, expected);
    const QString text = ui::describeHerb(fields);
    QCOMPARE(text, expected);
    QVERIFY(!text.endsWith(u'\n'));
    QVERIFY(!text.contains(u'\r'));
}

QTEST_GUILESS_MAIN(TestDescription)
#include "tst_description.moc"
