/*
 * Runs a round of quiz cards one at a time: it shows the card, takes an answer by click, key or
 * typed name, gives the verdict with the answer's page below, then moves on. start() must come
 * first, since it supplies the test that showCard() and answered() read. Two flags steer
 * everything: m_answered is false while a card waits and true once its verdict is shown, and
 * m_finished marks the end of the round. So confirm(), behind both the button and Enter, means
 * check, next or another round depending on them. Keys reach handleKey() either from the event
 * filter on the children or from the page's own keyPressEvent().
 */
#include "SelfTestPage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorvanel::ui {

namespace {

// Widths handed to the plate loader: one large plate for the question, or four small ones on the
// choice buttons.
constexpr int CardPlateWidth = 360;
constexpr int ChoicePlateWidth = 120;

QLabel *wrappedLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Names and clues are shown literally, so text that looks like markup is not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds the widgets once; showCard() then only refills, shows and hides them. The answer view is
// made by the caller but becomes a child here, so the page deletes it.
SelfTestPage::SelfTestPage(PlateLoader plates, QWidget *answerView, QWidget *parent)
    : QWidget(parent)
    , m_plates(std::move(plates))
    , m_answerView(answerView)
{
    setObjectName(QStringLiteral("SelfTestPage"));
    setAccessibleName(QStringLiteral("识药自测"));
    m_title = wrappedLabel(QStringLiteral("SelfTestTitle"), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_title->setFont(bold);
    m_progress = wrappedLabel(QStringLiteral("SelfTestProgress"), this);
    m_progress->setAccessibleName(QStringLiteral("自测进度"));
    m_question = wrappedLabel(QStringLiteral("SelfTestQuestion"), this);
    m_question->setAccessibleName(QStringLiteral("题目"));
    m_plate = new QLabel(this);
    m_plate->setObjectName(QStringLiteral("SelfTestPlate"));
    m_plate->setAccessibleName(QStringLiteral("药材图"));
    m_plate->setAlignment(Qt::AlignCenter);
    m_clue = wrappedLabel(QStringLiteral("SelfTestClue"), this);
    m_clue->setAccessibleName(QStringLiteral("提示"));

    m_group = new QButtonGroup(this);
    auto *choiceRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("SelfTestChoice%1").arg(i + 1));
        button->setCheckable(true);
        button->setMinimumHeight(40);
        // Ignored: four plates side by side must not widen the window.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_group->addButton(button, i);
        m_choices << button;
        choiceRow->addWidget(button);
    }
    // confirm() reads the typed box before the buttons, so a click empties the box; otherwise the
    // old text would outrank the choice just clicked. After the verdict the text is left as it
    // was.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_answered) {
            m_typed->clear();
        }
        m_group->button(id)->setChecked(true);
    });
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("SelfTestTyped"));
    m_typed->setAccessibleName(QStringLiteral("输入药名或拼音"));
    m_typed->setPlaceholderText(QStringLiteral("也可输入药名或拼音，按 Enter 确定"));
    m_verdict = wrappedLabel(QStringLiteral("SelfTestVerdict"), this);
    m_verdict->setAccessibleName(QStringLiteral("结果"));
    m_verdict->setFont(bold);

    m_reveal = new QPushButton(QStringLiteral("显示答案（空格）"), this);
    m_reveal->setObjectName(QStringLiteral("SelfTestReveal"));
    m_confirm = new QPushButton(QStringLiteral("确定（Enter）"), this);
    m_confirm->setObjectName(QStringLiteral("SelfTestConfirm"));
    connect(m_reveal, &QPushButton::clicked, this, &SelfTestPage::reveal);
    connect(m_confirm, &QPushButton::clicked, this, &SelfTestPage::confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_verdict, 1);
    buttons->addWidget(m_reveal);
    buttons->addWidget(m_confirm);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_progress);
    layout->addWidget(m_question);
    layout->addWidget(m_plate);
    layout->addWidget(m_clue);
    layout->addLayout(choiceRow);
    layout->addWidget(m_typed);
    layout->addLayout(buttons);
    m_answerView->setParent(this);
    layout->addWidget(m_answerView, 1);
    layout->addStretch(0);

    // Done last, so that every child made above is covered. Widgets added later do not get the
    // filter by themselves.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
    // A click on an empty part of the page, or Tab, gives it the focus, so the number keys work
    // from there.
    setFocusPolicy(Qt::StrongFocus);
}

SelfTestPage::~SelfTestPage() = default;

// Null when the index is out of range.
QPushButton *SelfTestPage::choiceButton(int index) const
{
    return m_choices.value(index);
}

// The test must not be null, because showCard() uses it at once. The progress function is kept and
// called again at each update, so whatever it refers to must outlive the round; it may be empty.
void SelfTestPage::start(const QString &title, std::unique_ptr<study::SelfTest> test, std::function<QString()> progress)
{
    m_title->setText(QStringLiteral("识药自测 · %1").arg(title));
    m_test = std::move(test);
    m_progressText = std::move(progress);
    m_finished = false;
    showCard();
}

// Clears what the last card left behind, then shows either the end of the round or the current
// card. The card branch sets the visibility of everything the end branch hides, so a new round
// starts with a whole page.
void SelfTestPage::showCard()
{
    m_answered = false;
    m_answerView->hide();
    m_verdict->clear();
    m_typed->clear();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // clearing. Without this the old choice would stay checked and confirm() would take it as the
    // answer to the new card.
    m_group->setExclusive(false);
    for (QPushButton *button : std::as_const(m_choices)) {
        button->setChecked(false);
        button->setStyleSheet({});
    }
    m_group->setExclusive(true);
    updateProgress();
    if (m_test->atEnd()) {
        m_finished = true;
        m_question->setText(QStringLiteral("本轮结束：答对 %1 题，共答 %2 题。按 Enter 再来一轮。")
                                .arg(m_test->rightAnswers())
                                .arg(m_test->answered()));
        m_plate->hide();
        m_clue->hide();
        m_typed->hide();
        for (QPushButton *button : std::as_const(m_choices)) {
            button->hide();
        }
        m_reveal->hide();
        m_confirm->setText(QStringLiteral("再来一轮（Enter）"));
        m_confirm->setFocus();
        return;
    }
    const study::Card &card = m_test->card();
    m_question->setText(card.question);
    const bool plateCard = card.kind == study::CardKind::PlateToName;
    m_plate->setVisible(plateCard);
    if (plateCard) {
        m_plate->setPixmap(m_plates(card.answer, CardPlateWidth));
    }
    m_clue->setVisible(!card.clue.isEmpty());
    m_clue->setText(card.clue);
    m_typed->setVisible(plateCard);
    const bool plateChoices = card.kind == study::CardKind::NameToPlate;
    for (int i = 0; i < m_choices.size(); ++i) {
        QPushButton *button = m_choices[i];
        // Each card must bring at least as many choices as there are buttons, four.
        const study::StudyHerb &herb = card.choices[i];
        button->show();
        if (plateChoices) {
            const QPixmap plate = m_plates(herb, ChoicePlateWidth);
            button->setIcon(plate);
            // Without this the button would shrink the plate to its small default icon size.
            button->setIconSize(plate.size());
            // Only the number is shown and announced, as the herb's name would give the answer
            // away.
            button->setText(QString::number(i + 1));
            button->setAccessibleName(QStringLiteral("第%1幅图").arg(i + 1));
        } else {
            // Removes the plate a previous card may have put on this button.
            button->setIcon({});
            button->setText(QStringLiteral("%1. %2").arg(i + 1).arg(study::choiceText(card.kind, herb)));
            button->setAccessibleName(study::choiceText(card.kind, herb));
        }
    }
    m_reveal->show();
    m_confirm->setText(QStringLiteral("确定（Enter）"));
    setFocus();
}

void SelfTestPage::choose(int index)
{
    if (!m_answered && !m_finished && index >= 0 && index < m_choices.size()) {
        m_choices[index]->setChecked(true);
    }
}

// Does one of four things: asks for another round, goes to the next card, checks an answer, or
// prompts when there is none. At the end it only emits roundFinished(); the page stays as it is
// until start() is called again.
void SelfTestPage::confirm()
{
    if (m_test == nullptr) {
        return;
    }
    if (m_finished) {
        emit roundFinished();
        return;
    }
    if (m_answered) {
        m_test->next();
        showCard();
        return;
    }
    // Typed text wins over a checked button; blanks alone count as nothing typed, and the checked
    // button is used.
    if (!m_typed->text().trimmed().isEmpty() && m_typed->isVisible()) {
        answered(m_test->answerTyped(m_typed->text()));
    } else if (m_group->checkedId() >= 0) {
        answered(m_test->answer(m_group->checkedId()));
    } else {
        m_verdict->setText(QStringLiteral("请先按 1–4 选择一项，或按空格显示答案。"));
    }
}

void SelfTestPage::reveal()
{
    if (m_test == nullptr || m_answered || m_finished) {
        return;
    }
    // A shown answer was not known: it comes back as a wrong one would.
    m_test->answer(-1);
    answered(false);
}

// Called after the test has recorded the answer but before next(), so card() is still the card
// being judged. m_answered is set first because updateProgress() depends on it.
void SelfTestPage::answered(bool right)
{
    m_answered = true;
    const study::Card &card = m_test->card();
    m_verdict->setText(right ? QStringLiteral("答对了！%1。").arg(card.answer.name)
                             : QStringLiteral("答错了。正确答案：%1。").arg(card.answer.name));
    // The right choice is marked even after a wrong answer; showCard() removes the style again.
    m_choices[card.answerIndex]->setStyleSheet(QStringLiteral("font-weight: bold; border: 2px solid #2e8b57;"));
    m_confirm->setText(QStringLiteral("下一题（Enter）"));
    updateProgress();
    m_answerView->show();
    emit answerShown(card.answer.number);
    setFocus();
}

void SelfTestPage::updateProgress()
{
    QString text = m_progressText ? m_progressText() : QString();
    if (m_test != nullptr) {
        // The card just answered is taken off while its verdict is shown, since next() has not run
        // yet: a remaining() of 5 reads as 5 before the answer and 4 after it.
        text += QStringLiteral("\n本轮：已答 %1 题，答对 %2 题，还剩 %3 题")
                    .arg(m_test->answered())
                    .arg(m_test->rightAnswers())
                    .arg(m_test->remaining() - (m_answered ? 1 : 0));
    }
    m_progress->setText(text.trimmed());
}

// Returns true when the key is used up. In the typed box only Enter is taken, so digits, blanks
// and letters stay text.
bool SelfTestPage::handleKey(QKeyEvent *event, bool inTypedBox)
{
    // Combinations with Ctrl, Alt or Meta are left to others; Shift and the number pad count as
    // plain keys.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return false;
    }
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && !inTypedBox) {
        // Key 3 gives index 2, the button labelled 3.
        choose(key - Qt::Key_1);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        confirm();
        return true;
    }
    if (key == Qt::Key_Space && !inTypedBox) {
        reveal();
        return true;
    }
    // Letters typed on a plate card start the typed answer, so the digits stay the choices.
    if (!inTypedBox && m_typed->isVisible() && !m_answered && !event->text().isEmpty() &&
        event->text().front().isLetter()) {
        m_typed->setFocus();
        // The key press is consumed here and never reaches the box, so its first letter is
        // inserted by hand; later ones go there directly.
        m_typed->insert(event->text());
        return true;
    }
    return false;
}

bool SelfTestPage::eventFilter(QObject *watched, QEvent *event)
{
    // The page's keys win over the focused button's own Space and Enter; the typed box keeps its
    // digits and blanks, and the answer's page its own keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != m_answerView && !m_answerView->isAncestorOf(widget) &&
            handleKey(static_cast<QKeyEvent *>(event), widget == m_typed)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gets keys pressed with the focus on the page itself, and those a child ignored, including ones
// from the answer's page.
void SelfTestPage::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event, false)) {
        QWidget::keyPressEvent(event);
    }
}

} // namespace qorvanel::ui
