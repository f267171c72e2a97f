// One running copy per user through D-Bus activation: the first copy owns the well-known name of its
// desktop id on the session bus and answers org.freedesktop.Application; a later launch hands its
// launcher's tokens to it there and ends.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;

namespace qorvanel::app {

// What a launcher gives a program so that its window may take the focus: an xdg-activation token
// on Wayland, a startup-notification id on X11.
struct LaunchTokens
{
    QString activationToken; // XDG_ACTIVATION_TOKEN, "activation-token" in the platform data
    QString startupId;       // DESKTOP_STARTUP_ID, "desktop-startup-id"

    // Read before the application object exists: Qt's X11 plugin takes the startup id for itself.
    static LaunchTokens fromEnvironment();
    [[nodiscard]] QVariantMap platformData() const;
    // The tokens in a peer's platform data. Entries of other names are ignored; one of ours that is
    // not a short printable text refuses the whole call (nullopt).
    static std::optional<LaunchTokens> fromPlatformData(const QVariantMap &data);
};

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static const QString ServiceName; // the desktop id
    static const QString ObjectPath;
    static const QString Interface;

    enum class Outcome {
        First,      // this copy owns the name now
        HandedOver, // a running copy took the launch: this one ends
        Unanswered, // the owner did not answer in time (frozen, busy): the name stays its own
        NoBus,      // no session bus: the lock on the temporary copy decides alone
        OtherUser,  // another user's connection holds the name: as without a bus, told on standard error
        Ended,      // a termination signal came while waiting: the launch ends
    };

    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the name when nobody holds it (never from a live owner), else asks its owner, when it
    // is this user's, to come to the front with these tokens. The waits end on SIGTERM, SIGINT or
    // SIGHUP.
    Outcome start(const LaunchTokens &launch, int timeoutMs = 3000);

    // Every activation from now on, and one that came before, brings the window to the front.
    void raiseOnActivation(QWidget *window);

signals:
    void activated(const QString &activationToken, const QString &startupId);

private:
    Outcome handOver(const LaunchTokens &launch, int timeoutMs);
    void activate(const LaunchTokens &tokens);
    void release();

    QDBusConnection m_bus;
    bool m_owner = false;
    QPointer<QWidget> m_window;
    std::optional<LaunchTokens> m_pending; // came while the window was being made
};

// Un-minimises, raises and activates the window, with the launcher's tokens where the platform
// needs them to grant the focus.
void bringToFront(QWidget *window, const LaunchTokens &tokens = {});

} // namespace qorvanel::app
