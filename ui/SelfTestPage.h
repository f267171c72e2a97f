// The self-test 识药自测 as a page of the reading room: a card at a time, four choices (or a typed
// name for a plate), the verdict with the answer's own page below it, and the progress of the set.
// Keys: 1–4 choose, Enter confirms and then goes on, Space shows the answer.
#pragma once

#include "SelfTest.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorvanel::ui {

class SelfTestPage : public QWidget
{
    Q_OBJECT

public:
    using PlateLoader = std::function<QPixmap(const study::StudyHerb &herb, int width)>;

    // `answerView` is shown below the card once it is answered; the page takes it as a child.
    SelfTestPage(PlateLoader plates, QWidget *answerView, QWidget *parent);
    ~SelfTestPage() override;

    // Starts a round; `progress` gives the set's progress line, read again after every answer.
    void start(const QString &title, std::unique_ptr<study::SelfTest> test, std::function<QString()> progress);

    [[nodiscard]] const study::SelfTest *test() const { return m_test.get(); }
    [[nodiscard]] bool isAnswered() const { return m_answered; }
    [[nodiscard]] QPushButton *choiceButton(int index) const;
    [[nodiscard]] QLineEdit *typedBox() const { return m_typed; }
    [[nodiscard]] QLabel *verdictLabel() const { return m_verdict; }
    [[nodiscard]] QLabel *progressLabel() const { return m_progress; }

    void choose(int index); // 0-based
    void confirm();         // answers, or goes to the next card once answered
    void reveal();          // shows the answer, counted as not known

signals:
    void answerShown(qint64 number); // the answer's 编号, for its page below the card
    void roundFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCard();
    void answered(bool right);
    void updateProgress();
    [[nodiscard]] bool handleKey(QKeyEvent *event, bool inTypedBox);

    PlateLoader m_plates;
    std::unique_ptr<study::SelfTest> m_test;
    std::function<QString()> m_progressText;
    bool m_answered = false;
    bool m_finished = false;
    QLabel *m_title;
    QLabel *m_progress;
    QLabel *m_question;
    QLabel *m_plate;
    QLabel *m_clue;
    QButtonGroup *m_group;
    QList<QPushButton *> m_choices;
    QLineEdit *m_typed;
    QLabel *m_verdict;
    QPushButton *m_reveal;
    QPushButton *m_confirm;
    QWidget *m_answerView;
};

} // namespace qorvanel::ui
