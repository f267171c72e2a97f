// The main window's picture box Image2: a plate shown centred at its own size in logical pixels, so
// that a plate taller than the box shows the same middle band at every screen scale; marked while it
// has the focus.
#pragma once

#include <QLabel>

namespace qorvanel::ui {

class PictureBox : public QLabel
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qorvanel::ui
