// A window started in folders of its own (program, temporary, user data) with the messages it
// shows collected instead of shown, for the widget tests.
#pragma once

#include "OpenSslDes.h"
#include "Unit1.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

class QLineEdit;
class QModelIndex;
class QTableView;

namespace qorvanel::testsupport {

// Before the QApplication, for programs outside CTest: the offscreen platform unless one is named,
// and the program's own fixed 96 DPI.
void preparePlatform();
// Application-wide settings the program makes in main(): its name and the Song face.
void prepareApplication();

class WindowFixture
{
    QTemporaryDir m_root; // first: the folders below are made inside it

public:
    WindowFixture();

    [[nodiscard]] ui::Environment environment();
    ui::TForm1 &start(); // a window on environment()
    bool startShown();   // start() and show it; whether it was exposed
    void close();        // closes the window as its close button does

    [[nodiscard]] QString path(const QString &relative) const { return m_root.filePath(relative); }
    [[nodiscard]] ui::TForm1 &window() const { return *m_window; }
    [[nodiscard]] QTableView *grid() const;
    // Clicks the grid's viewport at the centre of the row's cell, as a person would.
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton) const;
    [[nodiscard]] QString statusText() const;
    // Types the keyword into the search box and presses 搜索.
    void search(const QString &keyword) const;
    // The texts of one field position in every row the grid holds.
    [[nodiscard]] QStringList column(int position) const;
    template <typename T> [[nodiscard]] T *control(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    QString programFolder;
    QString tempFolder;
    QString userDataFolder;
    QStringList messages;

private:
    static constexpr uid_t NobodyId = 65534;
    uid_t m_user = ::geteuid();
    std::unique_ptr<ui::TForm1> m_window;
};

// A herb for a small fixture catalogue; 功能 is given readable and stored enciphered. Empty texts
// are stored as null, except 拼音, which is never null.
struct FixtureHerb
{
    QString name;
    QString category;
    QString aliases;
    QString functions;
    QString pinyin;
    QString latinName;
};

// Replaces the window's temporary copy's rows with these herbs (编号 from 1, 图像 from 2), then
// presses 刷新.
void installCatalogue(WindowFixture &fixture, const QList<FixtureHerb> &herbs);

// Runs one statement on the window's temporary copy through a connection of its own; the first
// column of the first row, if any.
QVariant onTemporaryCopy(WindowFixture &fixture, const QString &statement);
// The same, every row with every column.
QList<QVariantList> rowsOnTemporaryCopy(WindowFixture &fixture, const QString &statement);

// Appends copies - 1 further copies of the temporary copy's rows, 编号 renumbered after the last
// and 图像 kept, so that every copy has its picture. Does not press 刷新.
void multiplyCatalogue(WindowFixture &fixture, int copies);

// One wheel event at the grid's viewport; whether something took it.
bool turnWheel(QTableView *grid, QPoint delta);

// Makes the cell current, opens its editor and types the text over what it holds, not yet
// committed; the editor, or null when none opened.
QLineEdit *typeIntoCell(QTableView *grid, const QModelIndex &cell, const QString &text);

// The packaged database as the executable carries it.
QByteArray packagedDatabase();

} // namespace qorvanel::testsupport
