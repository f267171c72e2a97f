// The Song face the windows are laid out for, at a size in pixels (the layout is in pixels).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace qorvanel::ui {

inline QFont songFont(int pixelSize)
{
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(pixelSize);
    return font;
}

// Measures a line of Chinese, Latin and punctuation in the Song face and in the desktop's. Run on a
// thread beside the window's first steps, it leaves fontconfig's sorted fallbacks for both faces in
// Qt's font list, shared by every thread, where the window's first texts find them.
inline void measureFirstTexts()
{
    for (const QFont &font : {songFont(13), QFont()}) {
        (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("中药图鉴 Qorvanel 1.0：（）"));
    }
}

} // namespace qorvanel::ui
