/*
 * Gives a window its light or dark colours and works out the size of its text. followDesktopLook()
 * applies a look at once from the environment and may apply another when the desktop portal
 * answers; both go through applyReaderLook(), which sets the palette and a style sheet made from
 * it. Text sizes rest on desktopTextScale(), read from the X server once and then kept for the
 * whole run, and both the style sheet and readerFont() multiply by it. The application object must
 * therefore exist before any look or font is asked for.
 */
#include "ReaderLook.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace qorvanel::ui {

namespace {

QPalette darkPalette()
{
    // Starting from the style's own palette leaves the roles not named below with usable colours.
    QPalette palette = QApplication::style()->standardPalette();
    const QColor window(0x2B, 0x2D, 0x30), base(0x1F, 0x21, 0x24), text(0xE6, 0xE6, 0xE6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3D, 0x41));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x4A, 0x8F, 0xE0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8A, 0xB8, 0xF0));
    palette.setColor(QPalette::LinkVisited, QColor(0xB8, 0x9A, 0xE8));
    palette.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    palette.setColor(QPalette::Mid, QColor(0x55, 0x58, 0x5C));
    // setColor() without a group sets all groups, the disabled one too, so these three have to
    // come after the general colours or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// The program's own style sheet paints buttons and boxes light, and a widget under a style sheet
// no longer takes its colours from its parent's palette: the reading room names its own.
QString paletteSheet(const QPalette &p)
{
    const auto c = [&](QPalette::ColorRole role) { return p.color(role).name(); };
    // The first arg() call fills %1 to %9 with colours, in the order of its arguments, and the
    // second fills %10, the one marker left. A new colour therefore needs its place in the
    // numbering as well as in the list.
    return QStringLiteral(
               "QWidget { background: %1; color: %2; }"
               "QTreeView, QTextBrowser, QLineEdit { background: %3; color: %4; border: 1px solid %5; }"
               "QTreeView::item:selected { background: %6; color: %7; }"
               "QPushButton, QToolButton { background: %8; color: %9; border: 1px solid %5; border-radius: 3px; "
               "padding: 2px 8px; }"
               "QToolButton { padding: 1px 4px; }"
               "QPushButton:checked, QToolButton:checked { background: %6; color: %7; }"
               "QPushButton:focus, QToolButton:focus, QLineEdit:focus, QTreeView:focus, QTextBrowser:focus "
               "{ border: 1px solid %6; }"
               "QToolButton:disabled { color: %5; }"
               "QHeaderView::section { background: %1; color: %2; border: 0; border-right: 1px solid %5; "
               "border-bottom: 1px solid %5; padding: 0 3px; }"
               "QMenuBar, QMenu, QToolBar { background: %1; color: %2; }"
               "QMenuBar::item:selected, QMenu::item:selected { background: %6; color: %7; }"
               "QGroupBox { border: 1px solid %5; margin-top: 1.5em; padding-top: 2px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 3px; }"
               // The menus, toolbar and facets in the desktop's scale; the lists and page zoom themselves.
               "QMenuBar, QMenu, QToolBar QToolButton, QHeaderView, QGroupBox, QGroupBox QLabel, QGroupBox QToolButton "
               "{ font-size: %10px; }")
        .arg(c(QPalette::Window), c(QPalette::WindowText), c(QPalette::Base), c(QPalette::Text), c(QPalette::Mid),
             c(QPalette::Highlight), c(QPalette::HighlightedText), c(QPalette::Button), c(QPalette::ButtonText))
        .arg(qRound(12 * desktopTextScale()));
}

} // namespace

void applyReaderLook(QWidget *window, bool dark)
{
    // The light look is whatever palette the application has, so no colours are fixed for it here.
    const QPalette palette = dark ? darkPalette() : QApplication::palette();
    window->setPalette(palette);
    // May run again on the same window: the new sheet replaces the old one as a whole.
    window->setStyleSheet(paletteSheet(palette));
    window->setProperty("darkLook", dark);
}

void followDesktopLook(QWidget *window)
{
    // Gives the window a look before the portal is heard. A theme such as Adwaita:dark makes it
    // dark; an unset variable reads as empty and makes it light.
    applyReaderLook(window, qEnvironmentVariable("GTK_THEME").endsWith(QStringLiteral(":dark")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a session bus there is no portal to ask, and the look just applied stays.
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    ask << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Asked without blocking and given up after 2000 ms. The watcher belongs to the window, which
    // is also the context of the connection, so a late answer cannot reach a window already
    // destroyed.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, 2000), window);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, window, [window](QDBusPendingCallWatcher *call) {
        // Deleted later because it is still sending the signal being handled.
        call->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            return; // no portal: GTK_THEME has decided
        }
        // The value comes wrapped twice: a variant holding a variant holding 1 (dark) or 2 (light).
        QVariant value = reply.value().variant();
        if (value.canConvert<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
        }
        const uint scheme = value.toUInt();
        // Any other value, including the 0 that an unreadable one converts to, states no
        // preference and leaves the look alone.
        if (scheme == 1 || scheme == 2) {
            applyReaderLook(window, scheme == 1);
        }
    });
}

qreal textScaleOfResources(const QByteArray &resources)
{
    for (const QByteArray &line : resources.split('\n')) {
        if (line.startsWith("Xft.dpi:")) {
            bool ok = false;
            // Skips the 8 characters of the key. A value of 120 gives 1.25, 480 would give 5 and
            // is held to 4, and text that is no number gives 1. The first such line decides, even
            // when its value is bad.
            const double dpi = line.mid(8).trimmed().toDouble(&ok);
            return ok && dpi > 0 ? std::clamp(dpi / 96.0, 0.75, 4.0) : 1.0;
        }
    }
    return 1.0;
}

qreal desktopTextScale()
{
    // Worked out at the first call, so a scale changed on the desktop later takes effect at the
    // next start.
    static const qreal scale = [] {
        // Null when the program does not run on X11, which gives scale 1.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection == nullptr) {
            return 1.0;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Reads without deleting the property. The length counts units of 4 bytes, so up to 256
        // KiB are fetched.
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
        // xcb allocates the reply with malloc and leaves it to the caller, hence free() as the
        // deleter.
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        if (reply == nullptr) {
            return 1.0;
        }
        return textScaleOfResources(QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                               xcb_get_property_value_length(reply.get())));
    }();
    return scale;
}

QFont readerFont(int zoom)
{
    QFont font(QStringLiteral("SimSun"));
    // Each step is an eighth of the default size: at scale 1, zoom 0 gives 16 pixels, 2 gives 20
    // and -1 gives 14. The zoom must stay above -8, where the size would reach 0.
    font.setPixelSize(qRound(16 * desktopTextScale() * (1.0 + 0.125 * zoom)));
    return font;
}

} // namespace qorvanel::ui
