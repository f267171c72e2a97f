// Study in the reading room: favourites (Ctrl+D, the star on the page), the user's lists
// (StudyLists), the 对比 and 识药自测 pages and the progress page, under the menu 学习. The reading
// room owns it; the data and its rules live in study/.
#pragma once

#include "Schedule.h"
#include "StudyDialogs.h"
#include "StudyHerbs.h"
#include "StudyStore.h"

#include <QObject>

class QTextBrowser;
class QToolButton;

namespace qorvanel::catalogue {
class CatalogueConnection;
}

namespace qorvanel::ui {

class ComparisonPage;
class MonographView;
class ReaderWindow;
class SelfTestPage;
class StudyLists;

class StudyRoom : public QObject
{
    Q_OBJECT

public:
    StudyRoom(ReaderWindow &window, catalogue::CatalogueConnection &connection);
    ~StudyRoom() override;

    void setDialogs(StudyDialogs dialogs) { m_dialogs = std::move(dialogs); }
    void setClock(study::Clock clock) { m_clock = std::move(clock); }
    [[nodiscard]] study::StudyStore &store() { return m_store; }
    [[nodiscard]] StudyLists &lists() const { return *m_lists; }
    [[nodiscard]] ComparisonPage *comparisonPage() const { return m_comparison; }
    [[nodiscard]] SelfTestPage *selfTestPage() const { return m_selfTest; }
    [[nodiscard]] QToolButton *star() const { return m_star; }

    void toggleFavourite();
    // The herbs chosen in the list side by side (two to four), or the current herb added to them.
    void compare();
    // A round of 识药自测 over the list shown.
    void startSelfTest();
    void showProgress();
    // The comparison shown, as an A4 PDF; false when it cannot be written or is not two to four herbs.
    bool comparisonPdf(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCommands();
    void runSelfTest();
    void refreshStar();
    void placeStar();
    // Fitted in a square `width` wide; `drawingOnly` leaves out the plate's caption.
    [[nodiscard]] QPixmap plate(const study::StudyHerb &herb, int width, bool drawingOnly) const;

    ReaderWindow &m_window;
    catalogue::CatalogueConnection &m_connection;
    study::StudyStore m_store;
    study::Clock m_clock = study::systemClock();
    StudyDialogs m_dialogs;
    StudyLists *m_lists = nullptr;
    QToolButton *m_star = nullptr;
    ComparisonPage *m_comparison = nullptr;
    SelfTestPage *m_selfTest = nullptr;
    MonographView *m_page = nullptr; // the reading room's herb page, which carries the star
    MonographView *m_answerPage = nullptr;
    QTextBrowser *m_progress = nullptr;
    QList<study::StudyHerb> m_testHerbs; // the set of the running self-test
    QString m_testTitle;
};

} // namespace qorvanel::ui
