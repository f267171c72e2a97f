// The Song face the windows are laid out for, at a size in pixels (the layout is in pixels).
#pragma once

#include <QFont>
#include <QString>

namespace qorvanel::ui {

inline QFont songFont(int pixelSize)
{
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace qorvanel::ui
