// A study list as a list of the reading room: its herbs in its own order, narrowed by facets and a
// search like any list, and kept in the history with its herbs.
#include "Facets.h"
#include "HerbSearch.h"
#include "History.h"
#include "PackagedLibrary.h"

#include <QTest>

using namespace qorvanel;
using reader::ListQuery;

// Turns herb names of the packaged catalogue into numbers, puts them in a ListQuery, runs it and
// compares the names of the entries that come back. Queries hold catalogue numbers while entries
// hold positions in herbs(), so the two must not be mixed. The history test runs no search: it
// takes a query inside a Place to JSON and back.
class TestStudyListQuery : public QObject
{
    Q_OBJECT

private slots:
    void listInItsOwnOrder_data();
    void listInItsOwnOrder();
    void keptInTheHistory();

private:
    // index() gives a position in herbs(); the herb found there gives the number that a query's
    // herbs are listed by.
    [[nodiscard]] qint64 number(const QString &name) const
    {
        return m_packaged.library.herbs()[m_packaged.index(name)].number;
    }
    testsupport::PackagedLibrary m_packaged;
};

void TestStudyListQuery::listInItsOwnOrder_data()
{
    QTest::addColumn<QStringList>("herbs");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("facet");
    QTest::addColumn<QStringList>("shown");
    const QStringList four{QStringLiteral("太子参"), QStringLiteral("人参"), QStringLiteral("黄连"),
                           QStringLiteral("党参")};
    QTest::newRow("the list's order") << four << QString() << QString() << four;
    QTest::newRow("narrowed by a facet") << four << QString() << QStringLiteral("四气:寒")
                                         << QStringList{QStringLiteral("黄连")};
    QTest::newRow("searched within") << four << QStringLiteral("补气") << QString()
                                     << QStringList{QStringLiteral("人参"), QStringLiteral("党参"),
                                                    QStringLiteral("太子参")};
    // The test still adds its unknown number here, so this query must show nothing rather than the
    // whole catalogue.
    QTest::newRow("empty") << QStringList() << QString() << QString() << QStringList();
}

void TestStudyListQuery::listInItsOwnOrder()
{
    QFETCH(QStringList, herbs);
    QFETCH(QString, keyword);
    QFETCH(QString, facet);
    QFETCH(QStringList, shown);
    ListQuery query;
    query.keyword = keyword;
    query.studyList = QStringLiteral("易混药");
    query.studyListId = 3;
    for (const QString &herb : herbs) {
        query.herbs << number(herb);
    }
    query.herbs << 999999; // a herb the catalogue no longer holds
    if (!facet.isEmpty()) {
        // "四气:寒" splits at the first colon into the group 四气 and the value 寒. The check below
        // stops a row whose facet gives no bit, which would otherwise run without narrowing.
        query.facets = reader::facetBit(facet.section(u':', 0, 0), facet.section(u':', 1));
        QVERIFY(query.facets != 0);
    }
    QStringList found;
    for (const reader::ListEntry &entry : reader::runQuery(m_packaged.library, query)) {
        found << m_packaged.library.herbs()[entry.herb].name();
    }
    // Without a keyword the entries must keep the order of query.herbs. A search may order its
    // hits otherwise, so there just the set of names is compared.
    if (keyword.isEmpty()) {
        QCOMPARE(found, shown);
    } else {
        QCOMPARE(QSet<QString>(found.cbegin(), found.cend()), QSet<QString>(shown.cbegin(), shown.cend()));
    }
}

void TestStudyListQuery::keptInTheHistory()
{
    ListQuery query;
    query.studyList = QStringLiteral("易混药");
    query.studyListId = 7;
    query.herbs = {number(QStringLiteral("川贝母")), number(QStringLiteral("浙贝母"))};
    const reader::Place place{0, query};
    const auto back = reader::Place::fromJson(place.toJson());
    QVERIFY(back.has_value());
    QCOMPARE(*back, place);
    // A place written before study lists existed is a list of the catalogue.
    ListQuery chapter;
    chapter.chapter = QStringLiteral("化痰止咳平喘药");
    const auto old = reader::Place::fromJson(reader::Place{0, chapter}.toJson());
    QVERIFY(old.has_value());
    QVERIFY(old->list.studyList.isEmpty());
    QVERIFY(old->list.herbs.isEmpty());
}

QTEST_GUILESS_MAIN(TestStudyListQuery)
#include "tst_studylistquery.moc"
