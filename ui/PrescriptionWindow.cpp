#include "PrescriptionWindow.h"

#include "SongFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace qorvanel::ui {

namespace {

constexpr int SuggestionLimit = 30;
constexpr int NumberRole = Qt::UserRole;

const QString EmptyListText = QStringLiteral("处方中还没有药材。在上方输入药名、别名、拼音或拉丁名，按回车加入。");

// Findings that forbid the combination or the herb stand out from those that ask for care.
QString kindColour(catalogue::FindingKind kind)
{
    using catalogue::FindingKind;
    switch (kind) {
    case FindingKind::Antagonism:
    case FindingKind::Counteraction:
    case FindingKind::PregnancyForbidden:
        return QStringLiteral("#b3261e");
    case FindingKind::CombinationCaution:
    case FindingKind::PregnancyCaution:
    case FindingKind::Toxic:
        return QStringLiteral("#9a5b00");
    case FindingKind::Duplicate:
        return QStringLiteral("#1c5fa8");
    }
    return {};
}

QString choiceText(const QString &name, const QString &pinyin, const QString &aliases)
{
    QString text = name + QStringLiteral("　") + pinyin;
    if (!aliases.isEmpty()) {
        text += QStringLiteral("（") + aliases + QStringLiteral("）");
    }
    return text;
}

} // namespace

PrescriptionWindow::PrescriptionWindow(catalogue::CatalogueConnection &connection, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_connection(connection)
    , m_input(new QLineEdit(this))
    , m_suggestions(new QStandardItemModel(this))
    , m_completer(new QCompleter(m_suggestions, this))
    , m_add(new QPushButton(QStringLiteral("加入"), this))
    , m_list(new QListWidget(this))
    , m_remove(new QPushButton(QStringLiteral("移除"), this))
    , m_clear(new QPushButton(QStringLiteral("清空"), this))
    , m_findings(new QTextBrowser(this))
    , m_status(new QLabel(this))
    , m_copy(new QPushButton(QStringLiteral("复制"), this))
{
    setObjectName(QStringLiteral("PrescriptionCheck"));
    setWindowTitle(QStringLiteral("配伍检查"));
    setFont(songFont(15));

    const auto name = [](QWidget *widget, const char *objectName, const QString &accessible) {
        widget->setObjectName(QString::fromLatin1(objectName));
        widget->setAccessibleName(accessible);
    };
    name(m_input, "HerbInput", QStringLiteral("加入药材"));
    name(m_add, "AddHerb", QStringLiteral("加入"));
    name(m_list, "Prescription", QStringLiteral("处方药材"));
    name(m_remove, "RemoveHerb", QStringLiteral("移除"));
    name(m_clear, "ClearHerbs", QStringLiteral("清空"));
    name(m_findings, "Findings", QStringLiteral("检查结果"));
    name(m_copy, "CopyCheck", QStringLiteral("复制"));
    m_status->setObjectName(QStringLiteral("CheckStatus")); // no fixed name: its text is what is read
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    name(close, "CloseCheck", QStringLiteral("关闭"));

    m_input->setPlaceholderText(QStringLiteral("药名、别名、拼音（如 rs）或拉丁名"));
    m_input->setClearButtonEnabled(true);
    // The completer is driven by hand: the box is emptied once a herb is added, never filled.
    m_completer->setWidget(m_input);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->popup()->setObjectName(QStringLiteral("Suggestions"));
    m_completer->popup()->setAccessibleName(QStringLiteral("候选药材"));
    m_completer->popup()->setFont(font());
    m_findings->setReadOnly(true);
    m_findings->setOpenLinks(false);
    m_findings->setTabChangesFocus(true);
    m_findings->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_status->setForegroundRole(QPalette::PlaceholderText);

    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    auto *layout = new QGridLayout(this);
    auto *entry = new QHBoxLayout;
    entry->addWidget(label(QStringLiteral("加入药材(&A)："), m_input));
    entry->addWidget(m_input, 1);
    entry->addWidget(m_add);
    layout->addLayout(entry, 0, 0, 1, 2);
    layout->addWidget(label(QStringLiteral("处方(&L)："), m_list), 1, 0);
    layout->addWidget(label(QStringLiteral("检查结果(&R)："), m_findings), 1, 1);
    layout->addWidget(m_list, 2, 0);
    layout->addWidget(m_findings, 2, 1);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(m_remove);
    listButtons->addWidget(m_clear);
    listButtons->addStretch();
    layout->addLayout(listButtons, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_copy);
    buttons->addWidget(close);
    layout->addLayout(buttons, 3, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 5);
    // The style gives inputs and buttons a smaller face of their own; the window reads as one.
    for (QWidget *part : findChildren<QWidget *>()) {
        part->setFont(font());
    }
    for (QPushButton *button : {m_add, m_remove, m_clear, m_copy, close}) {
        button->setMinimumSize(75, 25); // as the main window's buttons
    }
    setTabOrder(m_input, m_add);
    setTabOrder(m_add, m_list);
    setTabOrder(m_list, m_remove);
    setTabOrder(m_remove, m_clear);
    setTabOrder(m_clear, m_findings);
    setTabOrder(m_findings, m_copy);
    setTabOrder(m_copy, close);
    resize(780, 600);

    connect(m_input, &QLineEdit::textEdited, this, &PrescriptionWindow::suggest);
    // Enter without a highlighted suggestion takes the first one.
    connect(m_input, &QLineEdit::returnPressed, this, [this] { addSuggestion(0); });
    connect(m_add, &QPushButton::clicked, this, [this] { addSuggestion(0); });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { addSuggestion(index.row()); });
    m_input->installEventFilter(this);
    connect(m_remove, &QPushButton::clicked, this, &PrescriptionWindow::removeCurrent);
    m_list->installEventFilter(this); // Delete removes the chosen herb
    connect(m_clear, &QPushButton::clicked, this, &PrescriptionWindow::removeAll);
    connect(m_copy, &QPushButton::clicked, this, &PrescriptionWindow::copyReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    showFindings({}, {});
}

void PrescriptionWindow::addHerb(qint64 number)
{
    m_numbers << number;
    recheck();
    m_list->setCurrentRow(m_list->count() - 1);
}

void PrescriptionWindow::open()
{
    show();
    raise();
    activateWindow();
    m_input->setFocus(Qt::ActiveWindowFocusReason);
}

void PrescriptionWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    recheck(); // the grid may have changed a herb while the window was closed
}

bool PrescriptionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_list && key->matches(QKeySequence::Delete)) {
            removeCurrent();
            return true;
        }
        // The arrow key brings the suggestions back after they were dismissed.
        if (watched == m_input && key->key() == Qt::Key_Down && m_suggestions->rowCount() > 0) {
            m_completer->complete();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrescriptionWindow::keyPressEvent(QKeyEvent *event)
{
    // As on the desktop, Enter presses the button that has the focus; outside a dialog Qt leaves
    // that to the window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()); enter && button != nullptr) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrescriptionWindow::suggest(const QString &typed)
{
    m_suggestions->clear();
    QList<catalogue::HerbChoice> choices;
    try {
        choices = catalogue::herbChoices(m_connection, typed, SuggestionLimit);
    } catch (const std::exception &) {
        // A catalogue that cannot be read offers nothing; the check says why.
    }
    for (const catalogue::HerbChoice &choice : choices) {
        auto *item = new QStandardItem(choiceText(choice.name, choice.pinyin, choice.aliases));
        item->setData(choice.number, NumberRole);
        m_suggestions->appendRow(item);
    }
    if (choices.isEmpty()) {
        m_completer->popup()->hide();
    } else {
        m_completer->complete();
    }
}

void PrescriptionWindow::addSuggestion(int row)
{
    if (m_input->text().trimmed().isEmpty()) {
        return;
    }
    if (row < 0 || row >= m_suggestions->rowCount()) {
        m_status->setText(QStringLiteral("目录中没有与“%1”相符的药材。").arg(m_input->text().trimmed()));
        return;
    }
    const qint64 number = m_suggestions->item(row)->data(NumberRole).toLongLong();
    m_input->clear();
    m_suggestions->clear();
    m_completer->popup()->hide();
    addHerb(number);
    m_input->setFocus();
}

void PrescriptionWindow::removeCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_numbers.size()) {
        return;
    }
    m_numbers.removeAt(row);
    recheck();
    m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}

void PrescriptionWindow::removeAll()
{
    m_numbers.clear();
    recheck();
    m_input->setFocus();
}

void PrescriptionWindow::recheck()
{
    m_status->clear();
    try {
        const QList<catalogue::PrescribedHerb> herbs = catalogue::readPrescribedHerbs(m_connection, m_numbers);
        m_numbers.clear(); // a herb gone from the catalogue leaves the list
        for (const catalogue::PrescribedHerb &herb : herbs) {
            m_numbers << herb.number;
        }
        showFindings(herbs, catalogue::checkPrescription(herbs));
    } catch (const std::exception &error) {
        m_report.clear();
        m_copy->setEnabled(false);
        m_findings->setPlainText(QStringLiteral("无法读取中药目录：") + QString::fromUtf8(error.what()));
    }
}

void PrescriptionWindow::showFindings(const QList<catalogue::PrescribedHerb> &herbs,
                                      const QList<catalogue::Finding> &findings)
{
    const int current = m_list->currentRow();
    m_list->clear();
    for (const catalogue::PrescribedHerb &herb : herbs) {
        m_list->addItem(herb.name + QStringLiteral("　") + herb.pinyin);
    }
    m_list->setCurrentRow(std::min(current, m_list->count() - 1));
    m_remove->setEnabled(!herbs.isEmpty());
    m_clear->setEnabled(!herbs.isEmpty());
    m_copy->setEnabled(!herbs.isEmpty());
    if (herbs.isEmpty()) {
        m_report.clear();
        m_findings->setPlainText(EmptyListText);
        return;
    }
    m_report = catalogue::prescriptionReport(herbs, findings);
    QString html;
    if (findings.isEmpty()) {
        html = QStringLiteral("<p>") + catalogue::NoFindingText.toHtmlEscaped() + QStringLiteral("</p>");
    }
    std::optional<catalogue::FindingKind> kind;
    for (const catalogue::Finding &finding : findings) {
        if (finding.kind != kind) {
            kind = finding.kind;
            html += QStringLiteral("<p style=\"margin-top:8px; margin-bottom:2px\"><b style=\"color:%1\">%2</b></p>")
                        .arg(kindColour(finding.kind), catalogue::findingKindName(finding.kind));
        }
        html += QStringLiteral("<p style=\"margin:0 0 4px 16px; line-height:125%\">") +
                catalogue::findingText(finding).toHtmlEscaped() + QStringLiteral("</p>");
    }
    m_findings->setHtml(html);
}

void PrescriptionWindow::copyReport()
{
    if (m_report.isEmpty()) {
        return;
    }
    QApplication::clipboard()->setText(m_report);
    m_status->setText(QStringLiteral("检查结果已复制到剪贴板。"));
}

} // namespace qorvanel::ui
