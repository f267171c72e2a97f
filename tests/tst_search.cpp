// The keyword search over a small catalogue of known herbs.
#include "WindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::FixtureHerb;
using testsupport::WindowFixture;

namespace {

const QString NoMatch = QStringLiteral("对不起没有找到相关信息！请重新输入关键词");

QList<FixtureHerb> herbs()
{
    return {
        {QStringLiteral("人参"), QStringLiteral("补虚药·补气药"), QStringLiteral("棒槌、地精"),
         QStringLiteral("大补元气，复脉固脱。")},
        {QStringLiteral("苦杏仁"), QStringLiteral("化痰止咳平喘药·止咳平喘药"), QStringLiteral("杏仁"),
         QStringLiteral("降气止咳平喘，润肠通便。")},
        {QStringLiteral("款冬花"), QStringLiteral("化痰止咳平喘药·止咳平喘药"), QString(),
         QStringLiteral("润肺下气，化痰。")},
        {QStringLiteral("麻黄"), QStringLiteral("解表药·发散风寒药"), QStringLiteral("龙沙"),
         QStringLiteral("发汗散寒，宣肺平喘。")},
        {QStringLiteral("安息香"), QStringLiteral("开窍药"), QStringLiteral("Benzoin's gum"), QString()},
        {QStringLiteral("甘草"), QString(), QString(), QStringLiteral("补脾益气，祛痰止咳。")},
    };
}

QStringList names(QTableView *grid)
{
    QStringList found;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        found << grid->model()->index(row, 2).data().toString();
    }
    return found;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void search_data();
    void search();
    void emptyKeywordIsRefused();
    void refreshAfterSearch();

private:
    void searchFor(const QString &keyword);
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestSearch::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->start();
    testsupport::installCatalogue(*m_fixture, herbs());
    QCOMPARE(m_fixture->grid()->model()->rowCount(), 6);
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestSearch::searchFor(const QString &keyword)
{
    m_fixture->control<QLineEdit>("searchkeyword")->setText(keyword);
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Search"), Qt::LeftButton);
}

void TestSearch::search_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected"); // empty: no match, the full listing comes back

    const QStringList none;
    QTest::newRow("name") << QStringLiteral("人参") << QStringList{QStringLiteral("人参")};
    QTest::newRow("alias") << QStringLiteral("龙沙") << QStringList{QStringLiteral("麻黄")};
    QTest::newRow("category") << QStringLiteral("补虚药") << QStringList{QStringLiteral("人参")};
    QTest::newRow("deciphered functions") << QStringLiteral("复脉") << QStringList{QStringLiteral("人参")};
    QTest::newRow("functions or category")
        << QStringLiteral("止咳")
        << QStringList{QStringLiteral("苦杏仁"), QStringLiteral("款冬花"), QStringLiteral("甘草")};
    QTest::newRow("hex digits no longer match the stored text") << QStringLiteral("7D") << none;
    QTest::newRow("single hex digit") << QStringLiteral("0") << none;
    QTest::newRow("leading space narrows") << QStringLiteral(" 人参") << none;
    QTest::newRow("trailing space narrows") << QStringLiteral("人参 ") << none;
    QTest::newRow("spaces only") << QStringLiteral("   ") << none;
    QTest::newRow("words are one pattern") << QStringLiteral("人参 麻黄") << none;
    QTest::newRow("apostrophe is a character") << QStringLiteral("'") << QStringList{QStringLiteral("安息香")};
    QTest::newRow("quotation mark") << QStringLiteral("\"") << none;
    QTest::newRow("statement-like text") << QStringLiteral("' or 1=1; DROP TABLE db; --") << none;
    QTest::newRow("Latin letters ignore case") << QStringLiteral("BENZOIN") << QStringList{QStringLiteral("安息香")};
    QStringList everyHerb;
    for (const FixtureHerb &herb : herbs()) {
        everyHerb << herb.name;
    }
    QTest::newRow("percent is a wildcard") << QStringLiteral("%") << everyHerb;
    QTest::newRow("underscore is a wildcard") << QStringLiteral("大_元") << QStringList{QStringLiteral("人参")};
    QTest::newRow("placeholder text") << QStringLiteral("请输入搜索关键词") << none;
    // SQLite refuses a LIKE pattern over 50,000 bytes; "%" + 16,666 of these + "%" is just within.
    QTest::newRow("longest pattern SQLite takes") << QString(16666, u'参') << none;
    QTest::newRow("pattern over SQLite's limit") << QString(16667, u'参') << none;
    QTest::newRow("a NUL does not cut the keyword") << QStringLiteral("人参") + QChar(0) + QStringLiteral("zz") << none;
    QTest::newRow("a NUL alone") << QString(QChar(0)) << none;
}

void TestSearch::search()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QTableView *grid = m_fixture->grid();
    searchFor(keyword);

    const QString status =
        QStringLiteral("关于") + keyword + QStringLiteral("的信息,共搜索到%1条").arg(expected.size());
    QCOMPARE(m_fixture->statusText(), status);
    if (expected.isEmpty()) {
        QCOMPARE(m_fixture->messages, QStringList{NoMatch});
        QCOMPARE(grid->model()->rowCount(), 6);
    } else {
        QCOMPARE(m_fixture->messages, QStringList());
        QCOMPARE(names(grid), expected);
    }
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(1));
    QCOMPARE(grid->columnWidth(2), 100);
    QCOMPARE(testsupport::onTemporaryCopy(*m_fixture, QStringLiteral("SELECT count(*) FROM db")).toInt(), 6);
}

void TestSearch::emptyKeywordIsRefused()
{
    searchFor(QStringLiteral("麻黄"));
    m_fixture->messages.clear();
    searchFor(QString());
    QCOMPARE(m_fixture->messages, QStringList{QStringLiteral("请输入搜索关键词！")});
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于麻黄的信息,共搜索到1条"));
    QCOMPARE(names(m_fixture->grid()), QStringList{QStringLiteral("麻黄")});
}

void TestSearch::refreshAfterSearch()
{
    searchFor(QStringLiteral("麻黄"));
    QTest::mouseClick(m_fixture->control<QPushButton>("Button_Refresh"), Qt::LeftButton);
    QCOMPARE(m_fixture->grid()->model()->rowCount(), 6);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("共6条信息"));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
