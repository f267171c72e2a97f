// The window 配伍检查: a prescription, a list of herbs kept for the whole run, and what the check
// finds in it, updated at every change. The main window owns one and shows it again when asked.
#pragma once

#include "PrescriptionCheck.h"

#include <QWidget>

class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTextBrowser;

namespace qorvanel::ui {

class PrescriptionWindow : public QWidget
{
    Q_OBJECT

public:
    // The parent is the main window: the check closes with it.
    PrescriptionWindow(catalogue::CatalogueConnection &connection, QWidget *parent);

    void addHerb(qint64 number);
    // Shows the window in front with the focus in the box that adds herbs.
    void open();
    [[nodiscard]] const QList<qint64> &herbs() const { return m_numbers; }
    // Reads the herbs from the catalogue again, so that an edit made in the grid is what it checks.
    void recheck();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void suggest(const QString &typed);
    void addSuggestion(int row);
    void removeCurrent();
    void removeAll();
    void copyReport();
    void showFindings(const QList<catalogue::PrescribedHerb> &herbs, const QList<catalogue::Finding> &findings);

    catalogue::CatalogueConnection &m_connection;
    QList<qint64> m_numbers; // 编号 of each herb of the list, repeats included
    QString m_report;        // the last check as Copy takes it

    QLineEdit *m_input;
    QStandardItemModel *m_suggestions;
    QCompleter *m_completer;
    QPushButton *m_add;
    QListWidget *m_list;
    QPushButton *m_remove;
    QPushButton *m_clear;
    QTextBrowser *m_findings;
    QLabel *m_status; // what Copy did, or why a typed name was not added
    QPushButton *m_copy;
};

} // namespace qorvanel::ui
