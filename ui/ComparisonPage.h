// Side by side 对比 as a page of the reading room: two to four herbs in columns, field by field,
// the words that set one apart marked; the ready groups of confusable herbs; printing and PDF.
#pragma once

#include "ConfusableGroups.h"
#include "StudyHerbs.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace qorvanel::ui {

class ComparisonPage : public QWidget
{
    Q_OBJECT

public:
    using PlateLoader = std::function<QPixmap(const study::StudyHerb &herb, int width)>;

    ComparisonPage(PlateLoader plates, QWidget *parent);

    // Shows these herbs; false (and nothing changed) unless there are two to four. One herb is
    // shown alone as a start, waiting for the next.
    bool setHerbs(const QList<study::StudyHerb> &herbs);
    // Adds a herb as a new column; false when four are shown or it is shown already.
    bool addHerb(const study::StudyHerb &herb);
    [[nodiscard]] const QList<study::StudyHerb> &herbs() const { return m_herbs; }
    [[nodiscard]] QString html() const { return m_html; }

    [[nodiscard]] QComboBox *groupBox() const { return m_groups; }
    [[nodiscard]] QLineEdit *addBox() const { return m_add; }
    [[nodiscard]] QTextBrowser *view() const { return m_view; }

    // Lays the comparison out on paper or in a PDF; false when there is nothing to print.
    bool printOn(QPagedPaintDevice &device) const;

signals:
    void herbRequested(const QString &text); // typed into the add box
    void groupChosen(const study::ConfusableGroup &group);
    void printRequested();
    void pdfRequested();
    void message(const QString &text);

private:
    void render();
    void fillDocument(QTextDocument &document, int plateWidth) const;

    PlateLoader m_plates;
    QList<study::StudyHerb> m_herbs;
    QList<study::ConfusableGroup> m_groupList;
    QString m_html;
    QComboBox *m_groups;
    QLineEdit *m_add;
    QPushButton *m_clear;
    QTextBrowser *m_view;
};

} // namespace qorvanel::ui
