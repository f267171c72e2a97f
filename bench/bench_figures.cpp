// The window's costs on its own platform, each beside what it cannot beat: a click on a herb
// beside decoding and painting that picture in a bare label; the search and the listing on the
// packaged catalogue and on one a hundred times larger beside SQLite reading the same texts stored
// plainly; peak memory beside an empty window.
//
// bench_figures                      timing figures (offscreen unless QT_QPA_PLATFORM says otherwise)
// bench_figures --memory empty|window PROGRAM_FOLDER
//                                     peak resident memory after showing an empty window, or the
//                                     window after a warm start (pictures already in PROGRAM_FOLDER)
//                                     after ten clicks and ten searches, and after a hundred of
//                                     each (different herbs, other keywords); each line gives the
//                                     peak and the private memory written (smaps_rollup) in kB
// Every line printed is: figure, value, unit, reference, reference value (tab-separated).
#include "BuildSettings.h"
#include "DecipherField.h"
#include "WindowBench.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace qorvanel::bench;
using qorvanel::testsupport::WindowFixture;

namespace {

constexpr int Copies = 100; // the generated catalogue: the packaged one repeated this many times
const QString ChineseKeyword = QStringLiteral("人参");
const QString PinyinKeyword = QStringLiteral("renshen");

// The catalogue with 功能, 用法 and 禁忌 stored plainly: SQLite's own LIKE over it is the reference.
class PlainCatalogue
{
public:
    PlainCatalogue(const QString &encipheredPath, const QString &path)
    {
        check(sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK, "cannot create the reference");
        exec("PRAGMA journal_mode = OFF; BEGIN; CREATE TABLE db (编号 INTEGER PRIMARY KEY, 图像 TEXT, 中药名 TEXT, "
             "中药分类 TEXT, 拼音 TEXT, 拉丁语 TEXT, 别名 TEXT, 药部 TEXT, 性状 TEXT, 性味 TEXT, 归经 TEXT, 功能 TEXT, "
             "用法 TEXT, 禁忌 TEXT); CREATE INDEX id ON db (图像);");
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(m_db, "INSERT INTO db VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr) ==
                  SQLITE_OK,
              "cannot prepare the reference insert");
        {
            const QString name = QStringLiteral("bench plain source");
            QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            source.setDatabaseName(encipheredPath);
            check(source.open(), "cannot open the catalogue copy");
            QSqlQuery rows(QStringLiteral("SELECT * FROM db ORDER BY 编号"), source);
            std::vector<std::vector<QByteArray>> plain;
            while (rows.next()) {
                std::vector<QByteArray> row;
                for (int column = 1; column < 14; ++column) {
                    const QVariant value = rows.value(column);
                    row.push_back(value.isNull() ? QByteArray()
                                  : column >= 11 ? qorvanel::cipher::decipherField(value.toString(),
                                                                                   qorvanel::settings::DecipherKey)
                                                       .toUtf8()
                                                 : value.toString().toUtf8());
                }
                plain.push_back(std::move(row));
            }
            rows.finish();
            source.close();
            source = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            int number = 0;
            for (const auto &row : plain) {
                sqlite3_reset(insert);
                sqlite3_bind_int(insert, 1, ++number);
                for (std::size_t i = 0; i < row.size(); ++i) {
                    if (row[i].isNull()) {
                        sqlite3_bind_null(insert, static_cast<int>(i) + 2);
                    } else {
                        sqlite3_bind_text(insert, static_cast<int>(i) + 2, row[i].constData(),
                                          static_cast<int>(row[i].size()), SQLITE_STATIC);
                    }
                }
                check(sqlite3_step(insert) == SQLITE_DONE, "cannot fill the reference");
            }
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
    }
    ~PlainCatalogue() { sqlite3_close(m_db); }
    PlainCatalogue(const PlainCatalogue &) = delete;
    PlainCatalogue &operator=(const PlainCatalogue &) = delete;

    // Runs the statement to its end reading every column as text, as a result set must.
    int run(const char *statement, const QByteArray &pattern = {})
    {
        sqlite3_stmt *query = nullptr;
        check(sqlite3_prepare_v2(m_db, statement, -1, &query, nullptr) == SQLITE_OK, "cannot prepare");
        if (!pattern.isNull()) {
            sqlite3_bind_text(query, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_STATIC);
        }
        int rows = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                sqlite3_column_text(query, column);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(query, column));
            }
        }
        sqlite3_finalize(query);
        return bytes > 0 ? rows : 0;
    }

    double searchMs(const QString &keyword)
    {
        const QByteArray pattern = (u'%' + keyword + u'%').toUtf8();
        return medianMs(9, [&] {
            run("SELECT 编号,图像,中药名,中药分类,拼音,别名,药部,性味,归经,功能,用法,禁忌 FROM db WHERE 中药名 LIKE ?1 "
                "OR 别名 LIKE ?1 OR 功能 LIKE ?1 OR 中药分类 LIKE ?1",
                pattern);
        });
    }

    double listingMs()
    {
        return medianMs(
            9, [&] { run("SELECT 编号,图像,中药名,中药分类,拼音,别名,药部,性味,归经,功能,用法,禁忌 FROM db"); });
    }

private:
    void exec(const char *sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

    sqlite3 *m_db = nullptr;
};

class Window
{
public:
    Window()
    {
        check(m_fixture.startShown(), "the window was never shown");
        QCoreApplication::processEvents();
    }

    WindowFixture &fixture() { return m_fixture; }
    QTableView *grid() { return m_fixture.grid(); }

    // From the press of 刷新 to the first screen of the grid painted.
    void refresh()
    {
        m_fixture.window().Button_RefreshClick();
        grid()->viewport()->repaint();
    }

    // From the press of 搜索 to the result (or, when nothing matches, the listing) in the grid.
    void search(const QString &keyword)
    {
        m_fixture.control<QLineEdit>("searchkeyword")->setText(keyword);
        m_fixture.window().Button_SearchClick();
        grid()->viewport()->repaint();
    }

    int rows() { return grid()->model()->rowCount(); }

private:
    WindowFixture m_fixture;
};

// A bare text box like the description (its size, frame, scroll bars and wrapping) in the given
// font, showing each text once, laid out and painted: the median in milliseconds. shown takes the
// box as it painted the first text.
double textBoxMs(const QTextEdit &like, const QFont &font, const QStringList &texts, QImage *shown)
{
    QTextEdit box;
    box.setFixedSize(like.size());
    box.setFrameShape(like.frameShape());
    box.setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
    box.setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
    box.setLineWrapMode(like.lineWrapMode());
    box.setReadOnly(like.isReadOnly());
    box.setFont(font);
    box.show();
    QCoreApplication::processEvents();
    qsizetype next = 0;
    const double ms = medianMs(
        static_cast<int>(texts.size()),
        [&] {
            box.setPlainText(texts[next++]);
            box.repaint();
        },
        [&] {
            box.clear();
            QCoreApplication::processEvents();
        });
    box.setPlainText(texts.front());
    *shown = box.grab().toImage();
    return ms;
}

void timingFigures()
{
    auto window = std::make_unique<Window>();

    // A click on a herb: the fifth row, as a person clicks it, to the description and picture shown.
    {
        WindowFixture &fixture = window->fixture();
        QTableView *grid = window->grid();
        const QModelIndex index = grid->model()->index(4, 2);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        auto *description = fixture.control<QTextEdit>("RichEdit1");
        const double click = medianMs(
            51,
            [&] {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QCoreApplication::processEvents();
            },
            [&] {
                description->clear();
                QCoreApplication::processEvents();
            });
        check(!description->toPlainText().isEmpty(), "the click showed no description");
        const QString picture = fixture.window().pictureFolder() + QStringLiteral("/pic6.jpg");
        // The fair reference: the same plate decoded and painted in a bare label of the picture box's size.
        QLabel bare;
        bare.setFixedSize(fixture.control<QLabel>("Image2")->size());
        bare.show();
        const double decode = medianMs(
            51,
            [&] {
                QImageReader reader(picture);
                const QImage image = reader.read();
                check(!image.isNull(), "the picture cannot be decoded");
                bare.setPixmap(QPixmap::fromImage(image));
                bare.repaint();
            },
            [&] {
                bare.clear();
                QCoreApplication::processEvents();
            });
        print("click to description and picture", click, "ms", "the plate decoded and painted in a bare label", decode);
        // A herb not shown before each time, so that its plate is decoded: rows further down the
        // grid, scrolled to outside the timing.
        int row = 10;
        QPoint next;
        QStringList described; // what each of those clicks showed, for the floor below
        const double fresh = medianMs(
            51,
            [&] {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, next);
                QCoreApplication::processEvents();
            },
            [&] {
                if (row > 10) {
                    described << description->toPlainText();
                }
                description->clear();
                const QModelIndex herb = grid->model()->index(row++, 2);
                grid->scrollTo(herb);
                next = grid->visualRect(herb).center();
                QCoreApplication::processEvents();
            });
        print("click on a herb not shown before", fresh, "ms", "the plate decoded and painted in a bare label", decode);
        described << description->toPlainText();
        // The floor of that click: the same descriptions in a bare text box, their glyphs new to it.
        // Qt keeps a font engine, with the glyphs it has loaded, per font request and thread, and the
        // style strategy is part of the request: this font draws the same pixels (checked) from an
        // engine of its own that has loaded none of these glyphs, where the window's has them all.
        QFont unloaded = description->font();
        unloaded.setStyleStrategy(QFont::PreferQuality);
        QImage loadedShown;
        QImage unloadedShown;
        const double loadedText = textBoxMs(*description, description->font(), described, &loadedShown);
        const double newText = textBoxMs(*description, unloaded, described, &unloadedShown);
        check(!loadedShown.isNull() && loadedShown == unloadedShown,
              "the font with an engine of its own draws other pixels than the description's");
        print("floor: those descriptions in a bare QTextEdit, glyphs new", newText, "ms",
              "the plate decoded and painted in a bare label", decode);
        print("the same descriptions in a bare QTextEdit, glyphs loaded", loadedText, "ms",
              "the plate decoded and painted in a bare label", decode);
        print("floor: click on a herb not shown before", fresh, "ms",
              "its description alone in a bare QTextEdit, glyphs new", newText);
    }

    for (const int copies : {1, Copies}) {
        if (copies > 1) {
            // A window of its own, so that nothing is deciphered before its first search.
            window = std::make_unique<Window>();
            qorvanel::testsupport::multiplyCatalogue(window->fixture(), copies);
            window->refresh();
        }
        const QString copy = window->fixture().tempFolder + QStringLiteral("_yj.dll");
        const int rows = window->rows();
        QTemporaryDir folder;
        PlainCatalogue plain(copy, folder.filePath(QStringLiteral("plain.sqlite")));
        const std::string size = std::to_string(rows) + " rows";

        if (copies > 1) {
            // The first search after a catalogue is loaded deciphers what it has not seen yet.
            QElapsedTimer timer;
            timer.start();
            window->search(ChineseKeyword);
            const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            print(("first search after loading, " + size).c_str(), first, "ms", "SQLite LIKE, plain text",
                  plain.searchMs(ChineseKeyword));
        }
        for (const QString &keyword : {ChineseKeyword, PinyinKeyword}) {
            const double ours = medianMs(9, [&] { window->search(keyword); });
            const double reference = plain.searchMs(keyword);
            print(("search \"" + keyword.toStdString() + "\", " + size).c_str(), ours, "ms", "SQLite LIKE, plain text",
                  reference);
        }
        const double listing = medianMs(9, [&] { window->refresh(); });
        const double reference = plain.listingMs();
        print(("listing to first screen, " + size).c_str(), listing, "ms", "SQLite reading the listing, plain",
              reference);
        check(window->rows() == rows, "the listing lost rows");

        if (copies > 1) {
            // Scrolling: a page down from the top, and a jump to the last row, each painted.
            QScrollBar *bar = window->grid()->verticalScrollBar();
            const double page = medianMs(
                9,
                [&] {
                    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                    window->grid()->viewport()->repaint();
                },
                [&] { window->refresh(); });
            print(("page down, " + size).c_str(), page, "ms", "one frame at 60 Hz", 1000.0 / 60);
            const double end = medianMs(
                5,
                [&] {
                    window->grid()->scrollToBottom();
                    window->grid()->viewport()->repaint();
                },
                [&] { window->refresh(); });
            print(("jump to the last row, " + size).c_str(), end, "ms", "one frame at 60 Hz", 1000.0 / 60);
        }
    }
}

// Peak resident memory, and the private memory the process has written now (its heap, its
// caches): the clean pages of libraries and fonts count as private only while no other process
// maps them, so that figure changes with whatever else runs.
void printMemory(const char *label)
{
    std::printf("%s\t%ld\t%ld\n", label, peakKilobytes(), procKilobytes("/proc/self/smaps_rollup", {"Private_Dirty:"}));
}

int memoryFigures(const QString &which, const QString &programFolder)
{
    if (which == QStringLiteral("empty")) {
        QWidget window;
        window.setFixedSize(619, 627);
        window.show();
        check(QTest::qWaitForWindowExposed(&window), "the empty window was never shown");
        settle();
        printMemory("empty");
        return 0;
    }
    QTemporaryDir runtime;
    QStringList messages;
    // The picture folders the program itself would use, as its warm starts left them: a fresh
    // folder would make this a first start, unpacking included.
    qorvanel::ui::Environment environment = qorvanel::ui::Environment::system();
    environment.programFolder = programFolder.endsWith(u'/') ? programFolder : programFolder + u'/';
    environment.tempFolder = runtime.path() + u'/';
    environment.message = [&messages](const QString &text) { messages << text; };
    qorvanel::ui::TForm1 window(std::move(environment));
    check(QFileInfo::exists(window.pictureFolder()), "the pictures were not found in place");
    window.show();
    check(QTest::qWaitForWindowExposed(&window), "the window was never shown");
    settle();
    printMemory("warm start");

    auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *keywordBox = window.findChild<QLineEdit *>(QStringLiteral("searchkeyword"));
    // The herbs' own names are the keywords of the longer session: each search lists other rows.
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); row += 5) {
        names << grid->model()->index(row, 2).data().toString();
    }
    const auto click = [&](int from, int to) {
        for (int herb = from; herb < to; ++herb) {
            const QModelIndex index = grid->model()->index(herb * 37 % grid->model()->rowCount(), 2);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
            QCoreApplication::processEvents();
        }
    };
    const auto search = [&](const QStringList &keywords) {
        for (const QString &keyword : keywords) {
            keywordBox->setText(keyword);
            window.Button_SearchClick();
            QCoreApplication::processEvents();
        }
    };
    click(0, 10);
    search({ChineseKeyword, PinyinKeyword, QStringLiteral("清热"), QStringLiteral("补气"), QStringLiteral("甘"),
            QStringLiteral("黄"), QStringLiteral("草"), QStringLiteral("解表"), QStringLiteral("止血"),
            QStringLiteral("活血")});
    settle();
    printMemory("ten clicks and ten searches");
    // A long session: a hundred different herbs shown and a hundred searches in all.
    window.Button_RefreshClick();
    click(10, 100);
    search(names.mid(0, 90));
    settle();
    printMemory("a hundred clicks and a hundred searches");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return qorvanel::bench::runWindowBench(
        "bench_figures", argc, argv,
        [](const char *which, const char *programFolder) {
            return memoryFigures(QString::fromLocal8Bit(which), QString::fromLocal8Bit(programFolder));
        },
        timingFigures);
}
