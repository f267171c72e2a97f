// The window 配伍检查: a prescription, herbs with their doses kept for the whole run, and what the
// check finds in it, updated at every change. The main window owns one and shows it again when asked.
#pragma once

#include "PrescriptionCheck.h"
#include "PrescriptionDose.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableWidget;
class QTableWidgetItem;
class QTextBrowser;

namespace qorvanel::ui {

class PrescriptionWindow : public QWidget
{
    Q_OBJECT

public:
    // The parent is the main window: the check closes with it. The herbs are checked as read,
    // whatever the grid does to them later; the connection tells which the grid has changed.
    PrescriptionWindow(catalogue::CatalogueConnection &connection, catalogue::PrescriptionHerbs herbs, QWidget *parent);
    ~PrescriptionWindow() override;

    void addHerb(qint64 number);
    // Shows the window in front with the focus in the box that adds herbs.
    void open();
    [[nodiscard]] QList<qint64> herbs() const;
    // Checks the list again, marking the herbs the grid has changed since the start.
    void recheck();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry
    {
        qint64 number;
        QString written;
        std::optional<double> grams;
        std::optional<catalogue::DoseRoute> route;
    };

    void suggest(const QString &typed);
    void showSuggestions();
    void addTyped(int row);
    // Adds each herb of a pasted or typed prescription; what matches no herb is said in one message.
    void addWritten(const QList<catalogue::WrittenHerb> &herbs);
    void add(const Entry &entry);
    void doseEdited(QTableWidgetItem *item);
    void removeCurrent();
    void removeAll();
    void copyReport();
    void closeSuggestions();
    // Checks the list as it now is; the herbs' edits as last read.
    void check();
    void showFindings(const QList<catalogue::PrescribedHerb> &herbs, const QList<catalogue::Finding> &findings);

    catalogue::CatalogueConnection &m_connection;
    std::unique_ptr<const catalogue::PrescriptionCatalogue> m_catalogue; // null when it could not be read
    QString m_catalogueError;
    QList<Entry> m_entries;
    QSet<qint64> m_edited; // herbs the grid has changed, as of the last recheck()
    QString m_report;      // the last check as Copy takes it

    QLineEdit *m_input;
    QStandardItemModel *m_suggestions;
    QCompleter *m_completer;
    QPushButton *m_add;
    QTableWidget *m_list;
    QPushButton *m_remove;
    QPushButton *m_clear;
    QCheckBox *m_pregnant;
    QTextBrowser *m_findings;
    QLabel *m_status; // what Copy did, or why a typed name was not added
    QPushButton *m_copy;
};

} // namespace qorvanel::ui
