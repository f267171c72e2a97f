#include "PictureBox.h"

#include <QPainter>

namespace qorvanel::ui {

PictureBox::PictureBox(QWidget *parent)
    : QLabel(parent)
{
    // The box paints every pixel of its own, so a new plate repaints the box alone and not the
    // group box behind it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // What the group box behind would show here: its style sheet's background, which the style
    // sheet gives its palette too.
    const QWidget *behind = parentWidget() != nullptr ? parentWidget() : this;
    painter.fillRect(rect(), behind->palette().brush(behind->backgroundRole()));
    const QPixmap plate = pixmap();
    if (plate.isNull()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    // QLabel's own drawing cuts a plate larger than the box at an offset in logical pixels read as
    // pixels of a pixmap at the screen's ratio: on a scaled screen the band moves towards the top.
    // The offset is rounded towards zero, as QLabel does at scale 1.
    const QRect box = contentsRect();
    const QSize size = plate.deviceIndependentSize().toSize();
    // At a ratio other than the plate's (1.5 with the large plate) the plate is resampled, not blocky.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawFrame(&painter);
    painter.setClipRect(box);
    painter.drawPixmap(QPoint(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2),
                       plate);
    if (hasFocus()) {
        // Over the plate, so that the plate keeps its place and size; in the other controls' focus colour.
        painter.setClipping(false);
        painter.setPen(QPen(QColor(0x3a, 0x7b, 0xc8), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace qorvanel::ui
