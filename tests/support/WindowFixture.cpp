#include "WindowFixture.h"

#include "BuildSettings.h"
#include "CatalogueWriter.h"
#include "res.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace qorvanel::testsupport {

void preparePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
}

void prepareApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Qorvanel"));
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("AR PL UMing CN")});
}

WindowFixture::WindowFixture()
    : programFolder(m_root.filePath(QStringLiteral("program folder")) + u'/')
    , tempFolder(m_root.filePath(QStringLiteral("runtime")) + u'/')
    , userDataFolder(m_root.filePath(QStringLiteral("data/Qorvanel")) + u'/')
{
    QDir().mkpath(programFolder);
    QDir().mkpath(tempFolder);
    // The copy-anywhere case: a user, never root, who owns the program folder. Run as root, the
    // tests stand in for such a user.
    if (m_user == 0) {
        m_user = NobodyId;
        QVERIFY(::chown(QFile::encodeName(programFolder).constData(), m_user, m_user) == 0);
    }
}

ui::Environment WindowFixture::environment()
{
    return {programFolder, tempFolder, userDataFolder, [this](const QString &text) { messages << text; }, m_user};
}

ui::TForm1 &WindowFixture::start()
{
    m_window = std::make_unique<ui::TForm1>(environment());
    return *m_window;
}

bool WindowFixture::startShown()
{
    start().show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void WindowFixture::close()
{
    m_window->close();
}

QTableView *WindowFixture::grid() const
{
    return control<QTableView>("DBGrid1");
}

void WindowFixture::clickRow(int row, Qt::MouseButton button) const
{
    QTableView *table = grid();
    const QModelIndex index = table->model()->index(row, 2);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), button, Qt::NoModifier, table->visualRect(index).center());
}

bool turnWheel(QTableView *grid, QPoint delta)
{
    const QPointF at(50, 50);
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &wheel);
    return wheel.isAccepted();
}

QLineEdit *typeIntoCell(QTableView *grid, const QModelIndex &cell, const QString &text)
{
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto *editor = grid->findChild<QLineEdit *>();
    if (editor != nullptr) {
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }
    return editor;
}

QString WindowFixture::statusText() const
{
    return control<QLabel>("StatusBar1Panel0")->text();
}

void WindowFixture::search(const QString &keyword) const
{
    control<QLineEdit>("searchkeyword")->setText(keyword);
    QTest::mouseClick(control<QPushButton>("Button_Search"), Qt::LeftButton);
}

QStringList WindowFixture::column(int position) const
{
    QStringList texts;
    const QAbstractItemModel *model = grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->index(row, position).data().toString();
    }
    return texts;
}

namespace {

// Runs work on a connection of its own to the window's temporary copy, removed afterwards.
template <typename Work> void withTemporaryCopy(WindowFixture &fixture, Work &&work)
{
    const QString name = QStringLiteral("fixture side");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fixture.tempFolder + QStringLiteral("_yj.dll"));
        if (db.open()) {
            work(db);
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QVariant onTemporaryCopy(WindowFixture &fixture, const QString &statement)
{
    QVariant result;
    withTemporaryCopy(fixture, [&](const QSqlDatabase &db) {
        QSqlQuery query(statement, db);
        result = query.next() ? query.value(0) : QVariant();
    });
    return result;
}

QList<QVariantList> rowsOnTemporaryCopy(WindowFixture &fixture, const QString &statement)
{
    QList<QVariantList> rows;
    withTemporaryCopy(fixture, [&](const QSqlDatabase &db) {
        QSqlQuery query(statement, db);
        while (query.next()) {
            QVariantList row;
            for (int column = 0; column < query.record().count(); ++column) {
                row << query.value(column);
            }
            rows << row;
        }
    });
    return rows;
}

void multiplyCatalogue(WindowFixture &fixture, int copies)
{
    onTemporaryCopy(
        fixture,
        QStringLiteral("INSERT INTO db SELECT 编号 + c.n * m.rows, 图像, 中药名, 中药分类, 拼音, 拉丁语, 别名, "
                       "药部, 性状, 性味, 归经, 功能, 用法, 禁忌 FROM db, (WITH RECURSIVE k(n) AS (SELECT 1 "
                       "UNION ALL SELECT n + 1 FROM k WHERE n < %1) SELECT n FROM k) AS c, (SELECT max(编号) "
                       "AS rows FROM db) AS m")
            .arg(copies - 1));
}

void installCatalogue(WindowFixture &fixture, const QList<FixtureHerb> &herbs)
{
    withTemporaryCopy(fixture, [&herbs](const QSqlDatabase &db) {
        QSqlQuery(QStringLiteral("DELETE FROM db"), db).exec();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO db (编号, 图像, 中药名, 中药分类, 拼音, 拉丁语, 别名, 功能, 用法) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const auto stored = [](const QString &text) {
            return text.isEmpty() ? QVariant()
                                  : QVariant(QString::fromLatin1(tools::encipherHexText(text, settings::DecipherKey)));
        };
        const auto orNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
        for (qsizetype i = 0; i < herbs.size(); ++i) {
            const FixtureHerb &herb = herbs[i];
            insert.addBindValue(static_cast<int>(i) + 1);
            insert.addBindValue(QString::number(i + 2));
            insert.addBindValue(herb.name);
            insert.addBindValue(orNull(herb.category));
            insert.addBindValue(herb.pinyin.isNull() ? QStringLiteral("") : herb.pinyin);
            insert.addBindValue(orNull(herb.latinName));
            insert.addBindValue(orNull(herb.aliases));
            insert.addBindValue(stored(herb.functions));
            insert.addBindValue(stored(QStringLiteral("煎服，3～9g。")));
            insert.exec();
        }
    });
    QTest::mouseClick(fixture.control<QPushButton>("Button_Refresh"), Qt::LeftButton);
}

QByteArray packagedDatabase()
{
    return app::resourceBytes(QStringLiteral("_"), QStringLiteral("MDB")).toByteArray();
}

} // namespace qorvanel::testsupport
