// The keyword search over the packaged catalogue: Chinese keywords find what they always found,
// keywords in Latin letters find herbs by pinyin and Latin name.
#include "BuildSettings.h"
#include "DecipherField.h"
#include "WindowFixture.h"

#include <QTableView>
#include <QTest>

using namespace qorvanel;
using testsupport::WindowFixture;

// Checks the keyword search of a real window against the packaged catalogue. Each data row gets a
// freshly started window, which cleanup destroys again. For Chinese keywords the expected herbs
// are worked out here from the database rows and compared exactly with the grid. For Latin
// keywords only chosen herbs are required or ruled out. Both tests also check the status line and
// that no message was shown.
class TestSearchPackaged : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::prepareApplication(); }
    void init();
    void cleanup() { m_fixture.reset(); }
    void chineseKeywords_data();
    void chineseKeywords();
    void latinKeywords_data();
    void latinKeywords();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void TestSearchPackaged::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    m_fixture->start();
    // Runs before each data row; a failed comparison here keeps that row's test from running on an
    // incomplete listing.
    QCOMPARE(m_fixture->grid()->model()->rowCount(), 574);
}

void TestSearchPackaged::chineseKeywords_data()
{
    QTest::addColumn<QString>("keyword");
    for (const char *keyword : {"参", "补气", "清热药", "甘草", "黄", "止咳平喘", "毒", "子"}) {
        QTest::newRow(keyword) << QString::fromUtf8(keyword);
    }
}

// Exactly the herbs whose name, other names, readable functions or category hold the keyword:
// pinyin and Latin names add nothing.
void TestSearchPackaged::chineseKeywords()
{
    QFETCH(QString, keyword);
    QStringList expected;
    // Ordered by 编号 because the result is later compared as a list, where order counts as well as
    // content.
    const QList<QVariantList> rows = testsupport::rowsOnTemporaryCopy(
        *m_fixture, QStringLiteral("SELECT 编号, 中药名, 别名, 功能, 中药分类 FROM db ORDER BY 编号"));
    for (const QVariantList &row : rows) {
        // The functions column is stored enciphered, so SQL could not match a keyword in it; the
        // text is deciphered first and searched here.
        const QString functions = cipher::decipherField(row[3].toString(), settings::DecipherKey);
        if (row[1].toString().contains(keyword) || row[2].toString().contains(keyword) || functions.contains(keyword) ||
            row[4].toString().contains(keyword)) {
            expected << row[0].toString();
        }
    }
    // Without this, a keyword that matches nothing would pass by comparing two empty lists.
    QVERIFY(!expected.isEmpty());

    m_fixture->search(keyword);
    QCOMPARE(m_fixture->column(0), expected);
    QCOMPARE(m_fixture->statusText(), QStringLiteral("关于%1的信息,共搜索到%2条").arg(keyword).arg(expected.size()));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestSearchPackaged::latinKeywords_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QStringList>("found");  // among what each keyword finds
    QTest::addColumn<QStringList>("absent"); // and not found

    // All seven spellings must lead to 人参: joined, spaced, with tone marks, in mixed case, as
    // initials in either case, and as a Latin name.
    QTest::newRow("人参") << QStringList{QStringLiteral("renshen"), QStringLiteral("ren shen"),
                                         QStringLiteral("rénshēn"), QStringLiteral("RenShen"),
                                         QStringLiteral("rs"),      QStringLiteral("RS"),
                                         QStringLiteral("Ginseng")}
                          << QStringList{QStringLiteral("人参")} << QStringList{QStringLiteral("当归")};
    // The initials of 当归 (dang gui) are exactly dg, while 地骨皮 (di gu pi) has dgp, so the beginning
    // of a name's initials must be enough.
    QTest::newRow("dg") << QStringList{QStringLiteral("dg")}
                        << QStringList{QStringLiteral("当归"), QStringLiteral("地骨皮")}
                        << QStringList{QStringLiteral("人参")};
    QTest::newRow("Latin word") << QStringList{QStringLiteral("Radix")}
                                << QStringList{QStringLiteral("人参"), QStringLiteral("当归")}
                                << QStringList{QStringLiteral("地骨皮")};
}

void TestSearchPackaged::latinKeywords()
{
    QFETCH(QStringList, keywords);
    QFETCH(QStringList, found);
    QFETCH(QStringList, absent);
    for (const QString &keyword : keywords) {
        m_fixture->search(keyword);
        const QStringList names = m_fixture->column(2);
        for (const QString &name : found) {
            QVERIFY2(names.contains(name), qPrintable(keyword + u' ' + name));
        }
        for (const QString &name : absent) {
            QVERIFY2(!names.contains(name), qPrintable(keyword + u' ' + name));
        }
        // The number in the status line must equal the rows in the grid, whatever else the keyword
        // finds besides the listed herbs.
        QCOMPARE(m_fixture->statusText(), QStringLiteral("关于%1的信息,共搜索到%2条").arg(keyword).arg(names.size()));
    }
    QVERIFY(m_fixture->messages.isEmpty());
}

QTEST_MAIN(TestSearchPackaged)
#include "tst_searchpackaged.moc"
