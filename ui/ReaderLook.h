// The reading room's look: the desktop's light or dark palette, which the main window's fixed look
// does not follow, and the Song font at the reader's text size.
#pragma once

#include <QFont>

class QWidget;

namespace qorvanel::ui {

// Applies the light look at once, then the dark one if the desktop asks for it: GTK_THEME ending
// in ":dark" at once, the desktop portal's color-scheme when its answer comes.
void followDesktopLook(QWidget *window);
void applyReaderLook(QWidget *window, bool dark);

// The Song face at the reader's default size moved by zoom steps.
[[nodiscard]] QFont readerFont(int zoom, qreal scale = 1.0);

} // namespace qorvanel::ui
