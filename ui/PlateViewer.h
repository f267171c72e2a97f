// A window of its own beside the main window: one herb's whole plate, fitted to the window and
// zoomable, with the texts that name and describe the herb. The main window owns one and shows it
// again for every herb, so the size the user gives it lasts for the rest of the run.
#pragma once

#include "HerbSummary.h"

#include <QWidget>

class QLineEdit;
class QPixmap;
class QPlainTextEdit;

namespace qorvanel::ui {

class PlateView;

class PlateViewer : public QWidget
{
    Q_OBJECT

public:
    // The parent is the main window: the viewer opens on its screen and closes with it.
    explicit PlateViewer(QWidget *parent);
    ~PlateViewer() override;

    // Shows the plate fitted to the window, with the herb's texts, and brings the window forward.
    void showHerb(const QPixmap &plate, const catalogue::HerbSummary &herb);

    // Screen pixels per plate pixel.
    [[nodiscard]] qreal zoom() const;
    // Whether the plate follows the window's size (until the user zooms).
    [[nodiscard]] bool isFitted() const;

private:
    void placeBesideParent();

    PlateView *m_view;
    QLineEdit *m_name;
    QLineEdit *m_pinyin;
    QLineEdit *m_latinName;
    QPlainTextEdit *m_appearance;
    bool m_sized = false; // the first showing picks a size; later ones keep the user's
};

} // namespace qorvanel::ui
