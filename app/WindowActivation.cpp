// Bringing the window to the front for a launch that a running copy took over. Desktops grant the
// focus only against the launcher's proof of a user action: the xdg-activation token on Wayland,
// the startup id's time on X11.
#include "SingleInstance.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace qorvanel::app {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t root, uint32_t mask, const xcb_client_message_event_t &event)
{
    xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char *>(&event));
}

// The startup-notification message that ends the launcher's busy feedback for this launch: the text
// in 20-byte pieces, its closing zero included, the id quoted so that a space or quote in it survives.
void endLaunch(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, const QString &startupId)
{
    QByteArray text = "remove: ID=\"";
    for (const char c : startupId.toLatin1()) {
        if (c == '"' || c == '\\') {
            text += '\\';
        }
        text += c;
    }
    text += '"';
    const qsizetype length = text.size() + 1;
    constexpr qsizetype Piece = 20;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype sent = 0; sent < length; sent += Piece) {
        std::memset(event.data.data8, 0, Piece);
        std::memcpy(event.data.data8, text.constData() + sent, static_cast<size_t>(std::min(Piece, length - sent)));
        sendToRoot(connection, root, XCB_EVENT_MASK_PROPERTY_CHANGE, event);
        event.type = more;
    }
}

// The time of the user's action that launched us, from a startup id ending in "_TIME<n>".
std::optional<uint32_t> launchTime(const QString &startupId)
{
    const qsizetype at = startupId.lastIndexOf(QStringLiteral("_TIME"));
    if (at < 0) {
        return std::nullopt;
    }
    bool ok = false;
    const uint time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? std::optional<uint32_t>(time) : std::nullopt;
}

// Asks the window manager for the focus with the launcher's time; Qt's own request would carry the
// time of the last event this copy saw, which a focus-stealing guard refuses. False when X11 is not
// the platform or the id carries no time: Qt's request is all there is then.
bool activateOnX11(QWidget *window, const QString &startupId)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || startupId.isEmpty()) {
        return false; // the offscreen platform answers the interface without a connection
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    endLaunch(connection, root, id, startupId);
    const std::optional<uint32_t> time = launchTime(startupId);
    if (time) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1; // asked for by an application
        event.data.data32[1] = *time;
        sendToRoot(connection, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, event);
    }
    xcb_flush(connection);
    return time.has_value();
}

} // namespace

void bringToFront(QWidget *window, const LaunchTokens &tokens)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (QGuiApplication::platformName() == QStringLiteral("wayland") && !tokens.activationToken.isEmpty()) {
        // Qt 6.4 has no public call that gives a window a token; its Wayland plugin reads this
        // variable at each activation request.
        qputenv("XDG_ACTIVATION_TOKEN", tokens.activationToken.toLatin1());
        window->activateWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    if (!activateOnX11(window, tokens.startupId)) {
        window->activateWindow();
    }
}

} // namespace qorvanel::app
