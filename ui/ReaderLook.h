// The reading room's look: the desktop's light or dark palette, which the main window's fixed look
// does not follow, and the Song font at the reader's text size.
#pragma once

#include <QByteArray>
#include <QFont>

class QWidget;

namespace qorvanel::ui {

// Applies the light look at once, then the dark one if the desktop asks for it: GTK_THEME ending
// in ":dark" at once, the desktop portal's color-scheme when its answer comes.
void followDesktopLook(QWidget *window);
void applyReaderLook(QWidget *window, bool dark);

// The desktop's text scale: on X11 its Xft.dpi over 96, which desktops set for their scaling and
// text size (the main window stays at its fixed 96 dpi); 1 elsewhere.
[[nodiscard]] qreal desktopTextScale();
// The scale an X resource text gives (its Xft.dpi over 96, within 0.75 to 4); 1 without one.
[[nodiscard]] qreal textScaleOfResources(const QByteArray &resources);
// The Song face at the reader's default size, in the desktop's scale, moved by zoom steps.
[[nodiscard]] QFont readerFont(int zoom);

} // namespace qorvanel::ui
