// The links of the reading room's pages: the herbs a text names, never a name inside a longer one,
// and the classical incompatibilities listed on both herbs of a pair.
#include "HerbLinks.h"
#include "Monograph.h"
#include "PackagedLibrary.h"

#include <QTest>

using namespace qorvanel;

// Tests one NameLinker over the packaged library, first on short texts and then through the page
// built for 藜芦. The partner lists and the plain text of a page are checked directly on the
// library.
class TestReaderLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_linker = std::make_unique<reader::NameLinker>(m_packaged.library); }
    void namesInText_data();
    void namesInText();
    void pageLinksEveryHerbItsCautionsName();
    void incompatiblePartners_data();
    void incompatiblePartners();
    void pageTextHoldsEveryField();

private:
    testsupport::PackagedLibrary m_packaged;
    // Built from m_packaged.library and declared after it, so it is destroyed first.
    std::unique_ptr<reader::NameLinker> m_linker;
};

void TestReaderLinks::namesInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("self");
    QTest::addColumn<QStringList>("linked"); // the linked texts, in order

    const QString none;
    QTest::newRow("a list of names") << QStringLiteral("不宜与人参、党参同用。") << none
                                     << QStringList{QStringLiteral("人参"), QStringLiteral("党参")};
    // The longer name wins: 西洋参 is one link, and the 人参 that a looser search might expect is not
    // reported.
    QTest::newRow("人参 inside 西洋参") << QStringLiteral("西洋参") << none << QStringList{QStringLiteral("西洋参")};
    QTest::newRow("黄连 inside 胡黄连") << QStringLiteral("胡黄连与黄连") << none
                                        << QStringList{QStringLiteral("胡黄连"), QStringLiteral("黄连")};
    QTest::newRow("a name not in the catalogue holds one")
        << QStringLiteral("南沙参、北沙参") << none << QStringList{QStringLiteral("南沙参"), QStringLiteral("北沙参")};
    // 百合 is a herb name, but in 百合科 it belongs to the name of a plant family and must not be
    // linked.
    QTest::newRow("a plant family") << QStringLiteral("百合科植物知母的干燥根茎。") << none
                                    << QStringList{QStringLiteral("知母")};
    // 水龙骨科 contains 龙骨 and is skipped as a family, while 石韦 at the end of 庐山石韦 is linked.
    QTest::newRow("a family that holds a name")
        << QStringLiteral("水龙骨科植物庐山石韦") << none << QStringList{QStringLiteral("石韦")};
    QTest::newRow("the plant of another herb")
        << QStringLiteral("樟科植物肉桂的干燥嫩枝") << none << QStringList{QStringLiteral("肉桂")};
    // The characters 防风 meet here only across the words 预防 and 风寒.
    QTest::newRow("防风 inside 预防风寒") << QStringLiteral("可预防风寒") << none << QStringList{};
    QTest::newRow("the page's own herb") << QStringLiteral("人参与党参") << QStringLiteral("人参")
                                         << QStringList{QStringLiteral("党参")};
    QTest::newRow("nothing") << QStringLiteral("煎服，3～10g。") << none << QStringList{};
    // Two names that touch, with no character before, between or after them.
    QTest::newRow("at both ends") << QStringLiteral("甘草大枣") << none
                                  << QStringList{QStringLiteral("甘草"), QStringLiteral("大枣")};
}

void TestReaderLinks::namesInText()
{
    QFETCH(QString, text);
    QFETCH(QString, self);
    QFETCH(QStringList, linked);
    QStringList found;
    // Without a page herb the index passed is -1, so no name is left out. Otherwise the herb at
    // that index is not linked to its own page.
    for (const reader::NameLink &link : m_linker->links(text, self.isEmpty() ? -1 : m_packaged.index(self))) {
        found << text.mid(link.start, link.length);
        // The linked text must be exactly the name of the herb it leads to, so a link with the
        // right span but the wrong target fails too.
        QCOMPARE(m_packaged.library.herbs()[link.herb].name(), found.last());
    }
    QCOMPARE(found, linked);
}

void TestReaderLinks::pageLinksEveryHerbItsCautionsName()
{
    const int lilu = m_packaged.index(QStringLiteral("藜芦"));
    QVERIFY(lilu >= 0);
    const QString html = reader::monographHtml(m_packaged.library, *m_linker, lilu, {});
    // These are the herbs behind 诸参, 细辛 and 芍药 in the rules for 藜芦. The page must link each of
    // them by its own name and not just mention the group.
    for (const char *name :
         {"人参", "西洋参", "党参", "南沙参", "北沙参", "丹参", "玄参", "苦参", "细辛", "赤芍", "白芍"}) {
        const reader::Herb *herb =
            m_packaged.library.herb(m_packaged.library.herbs()[m_packaged.index(QString::fromUtf8(name))].number);
        QVERIFY2(herb != nullptr, name);
        const QString link =
            QStringLiteral("<a href=\"%1\">%2</a>").arg(reader::herbUrl(herb->number).toString(), herb->name());
        QVERIFY2(html.contains(link), name);
    }
    QVERIFY(html.contains(QStringLiteral("十八反")));
    QVERIFY(html.contains(reader::PrescriptionAction));
    // With these options the page must leave out the action that the default options include.
    QVERIFY(
        !reader::monographHtml(m_packaged.library, *m_linker, lilu, {300, false}).contains(reader::PrescriptionAction));
}

void TestReaderLinks::incompatiblePartners_data()
{
    QTest::addColumn<QString>("herb");
    QTest::addColumn<QStringList>("partners"); // some of them
    QTest::addColumn<bool>("antagonism");

    QTest::newRow("甘草 and 甘遂") << QStringLiteral("甘草")
                                   << QStringList{QStringLiteral("甘遂"), QStringLiteral("芫花")} << true;
    QTest::newRow("the other way") << QStringLiteral("甘遂") << QStringList{QStringLiteral("甘草")} << true;
    // The rule speaks of 乌头, while the catalogue has 川乌 and 附子, so the group has to be resolved to
    // its herbs.
    QTest::newRow("a group: 乌头 and 半夏")
        << QStringLiteral("半夏") << QStringList{QStringLiteral("川乌"), QStringLiteral("附子")} << true;
    // A 十九畏 pair is listed as well, but with antagonism false, which sets it apart from a 反.
    QTest::newRow("十九畏") << QStringLiteral("人参") << QStringList{QStringLiteral("五灵脂")} << false;
}

void TestReaderLinks::incompatiblePartners()
{
    QFETCH(QString, herb);
    QFETCH(QStringList, partners);
    QFETCH(bool, antagonism);
    QStringList found;
    for (const reader::Partner &partner : reader::incompatiblePartners(m_packaged.library, m_packaged.index(herb))) {
        // Partners of the other kind are left out, so a pair listed under the wrong kind counts as
        // missing.
        if (partner.antagonism == antagonism) {
            found << m_packaged.library.herbs()[partner.herb].name();
        }
    }
    for (const QString &partner : partners) {
        QVERIFY2(found.contains(partner), qPrintable(found.join(u' ')));
    }
    // A set drops repeats, so equal sizes mean that no partner was listed twice, even where more
    // than one rule could lead to it.
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()).size(), found.size());
}

void TestReaderLinks::pageTextHoldsEveryField()
{
    const reader::Herb &herb = m_packaged.library.herbs()[m_packaged.index(QStringLiteral("人参"))];
    const QString text = reader::monographText(herb);
    // Goes through the field values from 0 to FieldCount - 1, so a field added to the enumeration
    // is covered without a change here. Each must appear as label, full-width colon and value.
    for (int f = 0; f < reader::FieldCount; ++f) {
        QVERIFY(text.contains(reader::fieldLabel(reader::Field(f)) + u'：' + herb.fields[f]));
    }
    QVERIFY(text.contains(QStringLiteral("Ginseng")));
    // The text is plain; a "<" would mean that markup had slipped in.
    QVERIFY(!text.contains(u'<'));
}

QTEST_GUILESS_MAIN(TestReaderLinks)
#include "tst_readerlinks.moc"
