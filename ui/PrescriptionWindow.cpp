/*
 * Keeps a list of herbs with doses and shows what the catalogue's check finds about them. The list
 * lives in m_entries, and the table is drawn from it row for row, so a row number is also an index
 * into the entries. Herbs come in through the input box, a paste or addHerb(); each change of the
 * list ends in check(), which looks the entries up, runs the rules and lets showFindings() redraw
 * the table, the findings and the report. check() empties the status line, so a message about a
 * change has to be set after it.
 */
#include "PrescriptionWindow.h"

#include "SongFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextBrowser>

#include <algorithm>
#include <stdexcept>

namespace qorvanel::ui {

namespace {

// suggest() and addTyped() have to ask with the same limit, as the second finds the chosen herb by
// its place in the first one's list.
constexpr int SuggestionLimit = 30;
constexpr int ChoiceRole = Qt::UserRole; // the suggestion's place among the choices

enum Column { HerbColumn, DoseColumn, NoteColumn };

const QString EmptyListText =
    QStringLiteral("处方中还没有药材。在上方输入药名和剂量（如“附子 15g”），按回车加入；也可粘贴整张处方。");

// The most dangerous findings in the strongest colour; each tier of toxicity its own; notes on
// doses and repeats quiet. Pregnancy findings are grey while the patient is not pregnant.
QString kindColour(catalogue::FindingKind kind, bool pregnant)
{
    using catalogue::FindingKind;
    // Without a default, a compiler that warns about unhandled enumerators points at a kind added
    // without a colour.
    switch (kind) {
    case FindingKind::ToxicOverdose:
        return QStringLiteral("#7f0000");
    case FindingKind::Antagonism:
    case FindingKind::Counteraction:
    case FindingKind::Overdose:
        return QStringLiteral("#b3261e");
    case FindingKind::SevereToxic:
        return QStringLiteral("#a0178c");
    case FindingKind::Toxic:
        return QStringLiteral("#c2410c");
    case FindingKind::MildToxic:
        return QStringLiteral("#8a6d00");
    case FindingKind::WarnedToxicity:
    case FindingKind::CombinationCaution:
        return QStringLiteral("#9a5b00");
    case FindingKind::PregnancyForbidden:
        return pregnant ? QStringLiteral("#b3261e") : QStringLiteral("#6b6b6b");
    case FindingKind::PregnancyCaution:
        return pregnant ? QStringLiteral("#9a5b00") : QStringLiteral("#6b6b6b");
    case FindingKind::Underdose:
    case FindingKind::DoseNote:
    case FindingKind::DoseUnchecked:
        return QStringLiteral("#4a5d73");
    case FindingKind::Duplicate:
        return QStringLiteral("#1c5fa8");
    }
    return {};
}

// A dose as typed in its column: "9", "9g", "9 克"; empty for none.
std::optional<std::optional<double>> typedDose(const QString &text)
{
    // The outer optional tells whether the text is a dose at all, the inner one whether it holds a
    // number: “9.5 g” gives 9.5, “g” or a blank gives an empty inner value, and “3-9g”, “.5” or
    // “-3” are no dose.
    static const QRegularExpression dose(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)?\\s*(?:g|G|克)?\\s*$"));
    // The pattern's digits are ASCII, so normalising first lets full-width input such as “９ｇ” pass
    // as “9g”.
    const QRegularExpressionMatch match = dose.match(text.normalized(QString::NormalizationForm_KC));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (match.capturedLength(1) == 0) {
        return std::optional<double>();
    }
    return std::optional<double>(match.captured(1).toDouble());
}

} // namespace

// herbs may come without a catalogue: the window can still be built, offers no suggestions and
// shows the stored error where the findings would be.
PrescriptionWindow::PrescriptionWindow(catalogue::CatalogueConnection &connection, catalogue::PrescriptionHerbs herbs,
                                       QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_connection(connection)
    , m_catalogue(std::move(herbs.catalogue))
    , m_catalogueError(std::move(herbs.error))
    , m_input(new QLineEdit(this))
    , m_suggestions(new QStandardItemModel(this))
    , m_completer(new QCompleter(m_suggestions, this))
    , m_add(new QPushButton(QStringLiteral("加入"), this))
    , m_list(new QTableWidget(0, 3, this))
    , m_remove(new QPushButton(QStringLiteral("移除"), this))
    , m_clear(new QPushButton(QStringLiteral("清空"), this))
    , m_pregnant(new QCheckBox(QStringLiteral("孕妇(&P)"), this))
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
    name(m_pregnant, "Pregnant", QStringLiteral("孕妇"));
    name(m_findings, "Findings", QStringLiteral("检查结果"));
    name(m_copy, "CopyCheck", QStringLiteral("复制"));
    m_status->setObjectName(QStringLiteral("CheckStatus")); // no fixed name: its text is what is read
    m_status->setWordWrap(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    name(close, "CloseCheck", QStringLiteral("关闭"));

    m_input->setPlaceholderText(QStringLiteral("药名和剂量（如 附子 15g）、拼音（如 rs）或拉丁名；可粘贴整张处方"));
    m_input->setClearButtonEnabled(true);
    // The completer is driven by hand: the box is emptied once a herb is added, never filled.
    m_completer->setWidget(m_input);
    // suggest() has already chosen the rows; a prefix match by the completer as well would drop
    // herbs found by pinyin or Latin name.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(12);
    m_completer->popup()->setObjectName(QStringLiteral("Suggestions"));
    m_completer->popup()->setAccessibleName(QStringLiteral("候选药材"));
    // The popup is a window of its own, not one of the children that get their font below.
    m_completer->popup()->setFont(font());
    m_list->setHorizontalHeaderLabels({QStringLiteral("药材"), QStringLiteral("剂量"), QStringLiteral("备注")});
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers work in the dose column alone, because showFindings() leaves the other items
    // without the editable flag.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_list->horizontalHeader()->setSectionResizeMode(HerbColumn, QHeaderView::Stretch);
    // Fixed widths: sizing a column to its contents reads every row again at each change of one.
    for (const auto &[column, widest] :
         {std::pair{DoseColumn, QStringLiteral("000.00g")}, std::pair{NoteColumn, QStringLiteral("研末冲服 已编辑")}}) {
        m_list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        // Measured with the window's font, which the table itself is given further down, with 16
        // pixels to spare for the cell's margins.
        m_list->setColumnWidth(column, QFontMetrics(font()).horizontalAdvance(widest) + 16);
    }
    // Tab leaves the table for the next widget instead of walking through the cells.
    m_list->setTabKeyNavigation(false);
    m_pregnant->setToolTip(QStringLiteral("勾选后妊娠禁忌列在最前"));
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
    auto *resultHead = new QHBoxLayout;
    resultHead->addWidget(label(QStringLiteral("检查结果(&R)："), m_findings));
    resultHead->addStretch();
    resultHead->addWidget(m_pregnant);
    layout->addLayout(resultHead, 1, 1);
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
    layout->setColumnStretch(1, 4);
    // The style gives inputs and buttons a smaller face of their own; the window reads as one.
    for (QWidget *part : findChildren<QWidget *>()) {
        // This has to follow the creation of the last child, as findChildren() returns what exists
        // at the time.
        part->setFont(font());
    }
    for (QPushButton *button : {m_add, m_remove, m_clear, m_copy, close}) {
        button->setMinimumSize(75, 25); // as the main window's buttons
    }
    setTabOrder(m_input, m_add);
    setTabOrder(m_add, m_list);
    setTabOrder(m_list, m_remove);
    setTabOrder(m_remove, m_clear);
    setTabOrder(m_clear, m_pregnant);
    setTabOrder(m_pregnant, m_findings);
    setTabOrder(m_findings, m_copy);
    setTabOrder(m_copy, close);
    resize(900, 620);

    // textEdited comes from the user's edits and not from clear() in the code, so emptying the box
    // after an add asks for no suggestions.
    connect(m_input, &QLineEdit::textEdited, this, &PrescriptionWindow::suggest);
    // Enter without a highlighted suggestion takes the typed name, or the first suggestion.
    connect(m_input, &QLineEdit::returnPressed, this, [this] { addTyped(-1); });
    connect(m_add, &QPushButton::clicked, this, [this] { addTyped(-1); });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { addTyped(index.row()); });
    // The filter sees a key before the box does, so a pasted prescription can be caught before the
    // line edit takes it as one line.
    m_input->installEventFilter(this);
    connect(m_list, &QTableWidget::itemChanged, this, &PrescriptionWindow::doseEdited);
    connect(m_remove, &QPushButton::clicked, this, &PrescriptionWindow::removeCurrent);
    m_list->installEventFilter(this); // Delete removes the chosen herb
    connect(m_clear, &QPushButton::clicked, this, &PrescriptionWindow::removeAll);
    connect(m_pregnant, &QCheckBox::toggled, this, &PrescriptionWindow::check);
    connect(m_copy, &QPushButton::clicked, this, &PrescriptionWindow::copyReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Esc first closes the suggestions, then the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (m_completer->popup()->isVisible()) {
            m_completer->popup()->hide();
        } else {
            this->close();
        }
    });

    // Puts up the empty state without asking the catalogue; if there is none, the check() run at
    // the first showing says so.
    showFindings({}, {});
}

PrescriptionWindow::~PrescriptionWindow() = default;

// Follows the list's order, and a herb entered twice is given twice.
QList<qint64> PrescriptionWindow::herbs() const
{
    QList<qint64> numbers;
    for (const Entry &entry : m_entries) {
        numbers << entry.number;
    }
    return numbers;
}

// The number has to be one the catalogue knows, since check() has no fallback for a failed lookup.
// With no written name and no dose, the row has no name in brackets and an empty dose cell.
void PrescriptionWindow::addHerb(qint64 number)
{
    add(Entry{number, {}, std::nullopt, std::nullopt});
}

// check() comes first because it makes the new entry's row, which is then selected as the last
// one.
void PrescriptionWindow::add(const Entry &entry)
{
    m_entries << entry;
    check();
    m_list->selectRow(m_list->rowCount() - 1);
}

// Showing a hidden window runs showEvent() and with it a recheck; one already open is brought
// forward with the focus in the input box.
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

void PrescriptionWindow::hideEvent(QHideEvent *event)
{
    // A closed window keeps its list but not a name left half typed.
    closeSuggestions();
    m_input->clear();
    m_status->clear();
    QWidget::hideEvent(event);
}

// Watches the input box and the table. Returning true swallows the key, so the widget does not act
// on it as well; other events go on to their usual handling.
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
            showSuggestions();
            return true;
        }
        // A pasted prescription of several herbs is added at once; one name stays in the box.
        if (watched == m_input && key->matches(QKeySequence::Paste)) {
            const QString text = QApplication::clipboard()->text();
            // The text is trimmed before the search for a newline, so one name copied with its
            // line ending still goes into the box. A newline between texts is taken here whatever
            // the parser found, because the box holds a single line.
            if (const QList<catalogue::WrittenHerb> written = catalogue::parseWrittenPrescription(text);
                written.size() > 1 || text.trimmed().contains(u'\n')) {
                m_input->clear();
                closeSuggestions();
                addWritten(written);
                return true;
            }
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

// Rebuilds the suggestions at each edit: the name is separated from the dose, the catalogue is
// asked for choices, and a name that stands for a group of herbs gets an explaining line on top.
void PrescriptionWindow::suggest(const QString &typed)
{
    m_suggestions->clear();
    if (m_catalogue == nullptr) {
        return;
    }
    // The suggestions are for the name; a dose typed after it does not change them.
    const QList<catalogue::WrittenHerb> written = catalogue::parseWrittenPrescription(typed);
    const QString name = written.size() == 1 ? written.first().written : typed;
    const QList<catalogue::HerbChoice> choices = m_catalogue->choices(name, SuggestionLimit);
    if (const QStringList members = catalogue::groupMembers(name.trimmed()); !members.isEmpty() && !choices.isEmpty()) {
        auto *group =
            new QStandardItem(QStringLiteral("“%1”是配伍禁忌所称的一类：%2").arg(name.trimmed(), members.join(u'、')));
        group->setFlags(Qt::ItemIsEnabled); // said, not chosen
        // Places start at 0, so -1 tells addTyped() that this row is no herb.
        group->setData(-1, ChoiceRole);
        m_suggestions->appendRow(group);
    }
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *item = new QStandardItem(catalogue::choiceText(choices[i]));
        // Stores the place among the choices, which differs from the row: below a group line the
        // first choice is in row 1 but has place 0.
        item->setData(int(i), ChoiceRole);
        m_suggestions->appendRow(item);
    }
    if (choices.isEmpty()) {
        m_completer->popup()->hide();
    } else {
        showSuggestions();
    }
}

void PrescriptionWindow::showSuggestions()
{
    m_completer->complete();
    // The completer makes its first row current, so that Enter would take it whatever it is; Enter
    // takes a suggestion only when one was chosen, and otherwise the typed name as addTyped() reads it.
    m_completer->popup()->setCurrentIndex({});
}

// Adds what the box holds. row is a row of the suggestions, or -1 when none was chosen. Text with
// several herbs goes to addWritten(); otherwise dose and route come from the text, and the herb
// from the typed name or the chosen suggestion. If no herb results, the text stays in the box to
// be corrected.
void PrescriptionWindow::addTyped(int row)
{
    const QString text = m_input->text().trimmed();
    if (text.isEmpty() || m_catalogue == nullptr) {
        return;
    }
    const QList<catalogue::WrittenHerb> written = catalogue::parseWrittenPrescription(text);
    if (written.size() > 1) {
        m_input->clear();
        closeSuggestions();
        addWritten(written);
        return;
    }
    // When the parser reads no herb, the whole text serves as the name, without dose or route.
    const std::optional<double> grams = written.isEmpty() ? std::nullopt : written.first().grams;
    const std::optional<catalogue::DoseRoute> route = written.isEmpty() ? std::nullopt : written.first().route;
    const QString name = written.isEmpty() ? text : written.first().written;
    std::optional<catalogue::HerbChoice> choice;
    if (row < 0) {
        choice = m_catalogue->enteredHerb(name);
        // A name that has suggestions but is no herb's own is not guessed at: the message asks for
        // a choice and the list opens again.
        if (!choice && !m_catalogue->choices(name, 1).isEmpty()) {
            m_status->setText(
                QStringLiteral("没有名为“%1”的药材；候选药材只是别名中含有这几个字，请用方向键选定后再按回车。")
                    .arg(name));
            showSuggestions();
            return;
        }
    } else if (const QStandardItem *item = m_suggestions->item(row);
               item != nullptr && item->data(ChoiceRole).toInt() >= 0) {
        // The place counts within the list that suggest() built, so the query has to repeat its
        // name and limit.
        choice = m_catalogue->choices(name, SuggestionLimit).value(item->data(ChoiceRole).toInt());
    }
    const std::optional<Entry> entry =
        choice ? std::optional<Entry>(Entry{choice->number, choice->written, grams, route}) : std::nullopt;
    if (!entry) {
        m_status->setText(QStringLiteral("目录中没有与“%1”相符的药材。").arg(name));
        return;
    }
    const QStringList members = catalogue::groupMembers(name);
    m_input->clear();
    closeSuggestions();
    add(*entry);
    // Set after add(), whose check() would wipe it. The name stood for a class of herbs, so the
    // user is told which one was taken.
    if (!members.isEmpty()) {
        m_status->setText(QStringLiteral("“%1”是一类药材（%2），已加入%3；如需别的一种，请移除后另选。")
                              .arg(name, members.join(u'、'), m_catalogue->herb(entry->number)->name));
    }
    m_input->setFocus();
}

// Appends the herbs the catalogue finds and then runs one check for the whole batch. Names it does
// not find are gathered and reported last, as check() would wipe the message.
void PrescriptionWindow::addWritten(const QList<catalogue::WrittenHerb> &herbs)
{
    QStringList unknown;
    for (const catalogue::WrittenHerb &herb : herbs) {
        if (const auto found = m_catalogue->writtenHerb(herb.written)) {
            m_entries << Entry{found->number, found->written, herb.grams, herb.route};
        } else {
            unknown << herb.written;
        }
    }
    check();
    m_list->selectRow(m_list->rowCount() - 1);
    if (!unknown.isEmpty()) {
        m_status->setText(QStringLiteral("以下药名在目录中找不到，未加入：%1。").arg(unknown.join(u'、')));
    }
}

// Takes over a dose typed into the table. Unreadable text leaves the entry's dose as it was, and
// the check that follows writes that dose back into the cell.
void PrescriptionWindow::doseEdited(QTableWidgetItem *item)
{
    if (item->column() != DoseColumn || item->row() >= m_entries.size()) {
        return;
    }
    Entry &entry = m_entries[item->row()];
    if (const auto dose = typedDose(item->text())) {
        // An emptied cell stores no dose, which is not the same as a typed 0.
        entry.grams = *dose;
    } else {
        m_status->setText(QStringLiteral("剂量请写克数，如 9 或 9g。"));
    }
    // The queued call keeps the row number and not the item, which the rebuild deletes.
    const int row = item->row();
    // Rebuilding the list inside its own signal would delete the item Qt is still using.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            // Saved across check(), which clears the line, so that the hint about a badly written
            // dose stays readable.
            const QString status = m_status->text();
            check();
            m_status->setText(status);
            m_list->selectRow(row);
        },
        Qt::QueuedConnection);
}

// Afterwards selects the herb that moved up into the freed row, or else the new last one: removing
// row 2 of rows 0 to 2 gives min(2, 1) = 1. When the list becomes empty the result is -1 and
// nothing is selected.
void PrescriptionWindow::removeCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_entries.size()) {
        return;
    }
    m_entries.removeAt(row);
    check();
    m_list->selectRow(std::min(row, m_list->rowCount() - 1));
}

void PrescriptionWindow::removeAll()
{
    m_entries.clear();
    check();
    m_input->setFocus();
}

// Emptying the model matters as much as hiding the popup: while it has rows, the Down key opens
// the popup again.
void PrescriptionWindow::closeSuggestions()
{
    m_suggestions->clear();
    m_completer->popup()->hide();
}

// Learns which herbs were edited, then checks again. If the reading throws, the assignment does
// not happen and m_edited keeps its earlier value.
void PrescriptionWindow::recheck()
{
    if (m_catalogue != nullptr) {
        try {
            m_edited = m_catalogue->editedHerbs(m_connection);
        } catch (const std::exception &) {
            // The copy cannot be read now; the check itself needs only what was read at the start.
        }
    }
    check();
}

// Joins each entry with its catalogue record: the written name, dose, route and edited mark come
// from this window, the rest from the catalogue. The records are looked up again at each run, so
// m_entries needs to hold no more than the number and what the user wrote.
void PrescriptionWindow::check()
{
    m_status->clear();
    QList<catalogue::PrescribedHerb> herbs;
    try {
        if (m_catalogue == nullptr) {
            // Thrown so that a catalogue that could not be read and a failed lookup end in the
            // same handler.
            throw std::runtime_error(m_catalogueError.toStdString());
        }
        for (const Entry &entry : std::as_const(m_entries)) {
            catalogue::PrescribedHerb herb = m_catalogue->herb(entry.number).value();
            herb.written = entry.written;
            herb.grams = entry.grams;
            herb.route = entry.route;
            herb.edited = m_edited.contains(entry.number);
            herbs << herb;
        }
    } catch (const std::exception &error) {
        // An empty report stops copyReport() from handing out the result of an earlier check.
        m_report.clear();
        m_copy->setEnabled(false);
        m_findings->setPlainText(QStringLiteral("无法读取中药目录：") + QString::fromStdString(error.what()));
        return;
    }
    showFindings(herbs, catalogue::checkPrescription(herbs, m_pregnant->isChecked()));
}

// Redraws the table, the buttons, the findings and the report from its arguments. Findings with
// the same heading have to stand next to each other, since a heading is written where it differs
// from the one before.
void PrescriptionWindow::showFindings(const QList<catalogue::PrescribedHerb> &herbs,
                                      const QList<catalogue::Finding> &findings)
{
    // Read before the row count changes, which can move or drop the current row.
    const int current = m_list->currentRow();
    {
        // Without the blocker setItem() would emit itemChanged, doseEdited() would queue another
        // check, and the rebuilding would not end. The model's own signals still reach the view,
        // so the table is redrawn.
        const QSignalBlocker quiet(m_list);
        m_list->setRowCount(int(herbs.size()));
        for (int row = 0; row < herbs.size(); ++row) {
            const catalogue::PrescribedHerb &herb = herbs[row];
            QString name = herb.shownName();
            // The catalogue's name follows in brackets when the entry carries the name it was
            // written under.
            if (!herb.written.isEmpty()) {
                name += QStringLiteral("（") + herb.name + QStringLiteral("）");
            }
            name += QStringLiteral("　") + herb.pinyin;
            auto *nameItem = new QTableWidgetItem(name);
            nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // An unset dose becomes empty text, which typedDose() reads back as unset.
            auto *dose = new QTableWidgetItem(herb.grams ? catalogue::gramsText(*herb.grams) : QString());
            dose->setToolTip(QStringLiteral("剂量（克），可直接修改"));
            QStringList notes;
            if (herb.route) {
                notes << catalogue::doseRouteName(*herb.route);
            }
            if (herb.edited) {
                notes << QStringLiteral("已编辑");
            }
            auto *note = new QTableWidgetItem(notes.join(u' '));
            note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_list->setItem(row, HerbColumn, nameItem);
            m_list->setItem(row, DoseColumn, dose);
            m_list->setItem(row, NoteColumn, note);
        }
    }
    if (!herbs.isEmpty()) {
        // Keeps the selection within the rows there are: row 4 becomes 2 when three remain, and
        // -1, no current row, becomes 0. An empty list would put the upper bound below the lower,
        // hence the test.
        m_list->selectRow(std::clamp(current, 0, int(herbs.size()) - 1));
    }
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
    if (std::any_of(herbs.cbegin(), herbs.cend(), [](const auto &herb) { return herb.edited; })) {
        html += QStringLiteral("<p style=\"color:#6b6b6b\">标“已编辑”的药材在表格中改过，检查仍按目录原文。</p>");
    }
    if (findings.isEmpty()) {
        html += QStringLiteral("<p>") + catalogue::NoFindingText.toHtmlEscaped() + QStringLiteral("</p>");
    }
    QString heading;
    const bool pregnant = m_pregnant->isChecked();
    for (const catalogue::Finding &finding : findings) {
        const QString colour = kindColour(finding.kind, pregnant);
        // Findings headed A, A, B give two headings, each in the colour of the first finding under
        // it.
        if (finding.shownHeading() != heading) {
            heading = finding.shownHeading();
            html += QStringLiteral("<p style=\"margin-top:8px; margin-bottom:2px\"><b style=\"color:%1\">%2</b></p>")
                        .arg(colour, heading.toHtmlEscaped());
        }
        // Follows the same condition as the grey in kindColour(), so the herbs and quotes match
        // their heading.
        const bool muted = catalogue::isPregnancyKind(finding.kind) && !pregnant;
        const QString style = muted ? QStringLiteral(" color:#6b6b6b;") : QString();
        // Names and notes are escaped before they enter the page, so a “<” in them shows as a
        // character and starts no tag.
        QString line = finding.herbs.join(u'、').toHtmlEscaped();
        if (!finding.note.isEmpty()) {
            line += QStringLiteral("（") + finding.note.toHtmlEscaped() + QStringLiteral("）");
        }
        // Passing both texts to one arg() call replaces the markers in a single pass, so a “%2”
        // inside a text is left alone.
        html += QStringLiteral("<p style=\"margin:0 0 2px 16px;%1\"><b>%2</b></p>").arg(style, line);
        // Each quote on a line of its own, under the herbs it is about.
        for (const catalogue::Quote &quote : finding.quotes) {
            // A quote without text keeps its line and says that nothing is recorded; line breaks
            // become spaces so that the quote reads as one paragraph.
            const QString text = quote.text.isEmpty() ? QStringLiteral("未载此条")
                                                      : u'“' + QString(quote.text).replace(u'\n', u' ') + u'”';
            // The % of 125% is followed by a semicolon and not by a digit, so arg() does not take
            // it for a marker.
            html += QStringLiteral("<p style=\"margin:0 0 2px 32px; line-height:125%;%1\">%2</p>")
                        .arg(style, QString(quote.herb + u'【' + quote.field + u'】' + text).toHtmlEscaped());
        }
    }
    m_findings->setHtml(html);
}

// The report is empty for an empty list and after a failed check; the clipboard then keeps what it
// held.
void PrescriptionWindow::copyReport()
{
    if (m_report.isEmpty()) {
        return;
    }
    QApplication::clipboard()->setText(m_report);
    m_status->setText(QStringLiteral("检查结果已复制到剪贴板。"));
}

} // namespace qorvanel::ui
