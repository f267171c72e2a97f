#include "Style.h"

#include "res.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <fontconfig/fontconfig.h>

namespace qorvanel::app {

void applyTabletLight(const MessageSink &message)
{
    QFile sheet(findResource(QStringLiteral("TABLETLIGHT"), QStringLiteral("VCLSTYLE")));
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (sheet.fileName().isEmpty() || !sheet.open(QIODevice::ReadOnly) || fusion == nullptr) {
        delete fusion;
        message(QStringLiteral("无法加载界面风格 Tablet Light，程序将以系统外观运行。"));
        return;
    }
    QApplication::setStyle(fusion);
    QPalette palette = fusion->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xF3, 0xF5, 0xF7));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xF6));
    palette.setColor(QPalette::Button, QColor(0xFA, 0xFB, 0xFC));
    palette.setColor(QPalette::Highlight, QColor(0x3A, 0x7B, 0xC8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Text, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::ButtonText, QColor(0x1E, 0x1E, 0x1E));
    palette.setColor(QPalette::Light, QColor(0xE8, 0xEC, 0xF0)); // the update-notes box's background
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void warnWithoutChineseFont()
{
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        std::fprintf(stderr, "No font with Chinese characters is installed, so every text shows as boxes: "
                             "install the package fonts-arphic-uming.\n");
    }
}

void loadFontconfig()
{
    // A failure is Qt's to meet and report when it asks for fonts.
    (void)FcInit();
}

} // namespace qorvanel::app
