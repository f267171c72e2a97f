#include "SingleInstance.h"

#include "Signals.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QEventLoop>
#include <QHash>
#include <QMetaType>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace qorvanel::app {

const QString SingleInstance::ServiceName = QStringLiteral("example.mendrava.Qorvanel");
const QString SingleInstance::ObjectPath = QStringLiteral("/example/mendrava/Qorvanel");
const QString SingleInstance::Interface = QStringLiteral("org.freedesktop.Application");

namespace {

const QString ActivationTokenKey = QStringLiteral("activation-token");
const QString StartupIdKey = QStringLiteral("desktop-startup-id");
// Real tokens are a few dozen characters; anything near this is not one.
constexpr qsizetype MaxTokenLength = 1024;

bool isToken(const QString &text)
{
    if (text.size() > MaxTokenLength) {
        return false;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            return false; // the X11 startup message and the environment carry plain ASCII
        }
    }
    return true;
}

// A call to the bus itself.
QDBusMessage busCall(const QString &method, const QString &argument)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    call << argument;
    return call;
}

// The object behind ObjectPath. The program opens no files and has no actions: Open takes an empty
// list only, and ActivateAction knows no name.
class ApplicationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationService(QDBusConnection bus, QObject *parent)
        : QObject(parent)
        , m_bus(std::move(bus))
    {}

signals:
    void activationRequested(const qorvanel::app::LaunchTokens &tokens);

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData) { answer(platformData); }

    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        if (!uris.isEmpty()) {
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("Qorvanel opens no files"));
            return;
        }
        answer(platformData);
    }

    Q_SCRIPTABLE void ActivateAction(const QString &name, const QVariantList &parameter,
                                     const QVariantMap &platformData)
    {
        Q_UNUSED(parameter);
        Q_UNUSED(platformData);
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("Qorvanel has no action %1").arg(name));
    }

private:
    struct Call
    {
        QDBusMessage message;
        QVariantMap platformData;
    };

    // The session bus is the user's own, but a bus can be shared: only this user may raise us. Each
    // sender's user is asked of the bus once, without waiting for it here, and remembered, so that
    // a flood of calls costs the window no round trip each.
    void answer(const QVariantMap &platformData)
    {
        setDelayedReply(true);
        const QString sender = message().service();
        if (const auto known = m_users.constFind(sender); known != m_users.constEnd()) {
            reply({message(), platformData}, *known);
            return;
        }
        QList<Call> &waiting = m_waiting[sender];
        if (waiting.size() >= MaxWaitingCalls) {
            m_bus.send(message().createErrorReply(QDBusError::LimitsExceeded, QStringLiteral("too many calls")));
            return;
        }
        waiting.append({message(), platformData});
        if (waiting.size() > 1) {
            return; // its user is being asked already
        }
        auto *watcher = new QDBusPendingCallWatcher(
            m_bus.asyncCall(busCall(QStringLiteral("GetConnectionUnixUser"), sender)), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, sender, watcher] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> user = *watcher;
            // Unique names are never given twice on one bus; the list is only kept from growing for good.
            if (m_users.size() >= MaxRememberedSenders) {
                m_users.clear();
            }
            const qint64 uid = user.isValid() ? qint64{user.value()} : -1;
            m_users.insert(sender, uid);
            for (const Call &call : m_waiting.take(sender)) {
                reply(call, uid);
            }
        });
    }

    void reply(const Call &call, qint64 uid)
    {
        if (uid != qint64{::getuid()}) {
            m_bus.send(
                call.message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not this user's launch")));
            return;
        }
        const std::optional<LaunchTokens> tokens = LaunchTokens::fromPlatformData(call.platformData);
        if (!tokens) {
            m_bus.send(
                call.message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("unusable platform data")));
            return;
        }
        m_bus.send(call.message.createReply());
        emit activationRequested(*tokens);
    }

    static constexpr qsizetype MaxWaitingCalls = 16;
    static constexpr qsizetype MaxRememberedSenders = 4096;

    QDBusConnection m_bus;
    QHash<QString, qint64> m_users; // by unique name; -1 when the bus could not tell
    QHash<QString, QList<Call>> m_waiting;
};

// A call's answer, waited for in an event loop that a termination signal ends too (nullopt then).
std::optional<QDBusMessage> await(QDBusConnection &bus, const QDBusMessage &call, int timeoutMs)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    if (!watcher.isFinished() && !terminationRequested()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (terminationRequested() || !watcher.isFinished()) {
        return std::nullopt;
    }
    return watcher.reply();
}

bool ownerIsGone(const QDBusMessage &answer)
{
    return answer.type() == QDBusMessage::ErrorMessage &&
           (answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
            answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"));
}

} // namespace

LaunchTokens LaunchTokens::fromEnvironment()
{
    LaunchTokens tokens{qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), qEnvironmentVariable("DESKTOP_STARTUP_ID")};
    // A token we could not pass on is as good as none.
    for (QString *token : {&tokens.activationToken, &tokens.startupId}) {
        if (!isToken(*token)) {
            token->clear();
        }
    }
    return tokens;
}

QVariantMap LaunchTokens::platformData() const
{
    QVariantMap data;
    if (!activationToken.isEmpty()) {
        data.insert(ActivationTokenKey, activationToken);
    }
    if (!startupId.isEmpty()) {
        data.insert(StartupIdKey, startupId);
    }
    return data;
}

std::optional<LaunchTokens> LaunchTokens::fromPlatformData(const QVariantMap &data)
{
    LaunchTokens tokens;
    for (const auto &[key, token] :
         {std::pair{ActivationTokenKey, &tokens.activationToken}, std::pair{StartupIdKey, &tokens.startupId}}) {
        const auto found = data.constFind(key);
        if (found == data.constEnd()) {
            continue;
        }
        if (found->metaType() != QMetaType::fromType<QString>() || !isToken(found->toString())) {
            return std::nullopt;
        }
        *token = found->toString();
    }
    return tokens;
}

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Closing the window ends the program: a launch in that moment must start a new copy.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SingleInstance::release);
}

SingleInstance::~SingleInstance()
{
    release();
}

SingleInstance::Outcome SingleInstance::start(const LaunchTokens &launch, int timeoutMs)
{
    if (!m_bus.isConnected()) {
        return Outcome::NoBus;
    }
    // The object answers before the name is ours: a launcher's call that started this copy through
    // the bus is delivered the moment the name is taken.
    auto *service = new ApplicationService(m_bus, this);
    connect(service, &ApplicationService::activationRequested, this, &SingleInstance::activate);
    if (!m_bus.registerObject(ObjectPath, service, QDBusConnection::ExportScriptableSlots)) {
        delete service;
        return Outcome::NoBus;
    }
    const Outcome outcome = handOver(launch, timeoutMs);
    if (outcome != Outcome::First) {
        m_bus.unregisterObject(ObjectPath);
    }
    return outcome;
}

SingleInstance::Outcome SingleInstance::handOver(const LaunchTokens &launch, int timeoutMs)
{
    // Twice at most: an owner that ends between our request and our call leaves the name free.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
            ServiceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid()) {
            break;
        }
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            m_owner = true;
            return Outcome::First;
        }
        // The tokens go only to a connection of this user's, by its unique name, so that an owner
        // changing in between never receives them.
        const std::optional<QDBusMessage> owner =
            await(m_bus, busCall(QStringLiteral("GetNameOwner"), ServiceName), timeoutMs);
        if (!owner) {
            return Outcome::Ended;
        }
        if (ownerIsGone(*owner)) {
            continue;
        }
        const QString unique = owner->arguments().value(0).toString();
        const std::optional<QDBusMessage> user =
            await(m_bus, busCall(QStringLiteral("GetConnectionUnixUser"), unique), timeoutMs);
        if (!user) {
            return Outcome::Ended;
        }
        if (ownerIsGone(*user)) {
            continue;
        }
        if (owner->type() != QDBusMessage::ReplyMessage || user->type() != QDBusMessage::ReplyMessage ||
            user->signature() != u"u" || user->arguments().value(0).toUInt() != ::getuid()) {
            qWarning("Another user holds the name %s on the session bus; this copy starts on its own.",
                     qPrintable(ServiceName));
            return Outcome::OtherUser;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(unique, ObjectPath, Interface, QStringLiteral("Activate"));
        call << launch.platformData();
        call.setAutoStartService(false); // the owner is there; never start a copy for this call
        const std::optional<QDBusMessage> answer = await(m_bus, call, timeoutMs);
        if (!answer) {
            return Outcome::Ended;
        }
        // Activate returns nothing: any other answer is not from a copy of this program.
        if (answer->type() == QDBusMessage::ReplyMessage && answer->signature().isEmpty()) {
            return Outcome::HandedOver;
        }
        if (!ownerIsGone(*answer)) {
            // Frozen, busy or not ours: the name stays with its owner, and nothing of it is touched.
            return Outcome::Unanswered;
        }
    }
    return Outcome::NoBus;
}

void SingleInstance::raiseOnActivation(QWidget *window)
{
    m_window = window;
    if (m_pending) {
        // After the window is shown, which the caller does next.
        QTimer::singleShot(0, this, [this] {
            if (m_pending && m_window) {
                bringToFront(m_window, *std::exchange(m_pending, std::nullopt));
            }
        });
    }
}

void SingleInstance::activate(const LaunchTokens &tokens)
{
    emit activated(tokens.activationToken, tokens.startupId);
    if (m_window) {
        bringToFront(m_window, tokens);
    } else {
        m_pending = tokens;
    }
}

void SingleInstance::release()
{
    if (m_owner && m_bus.isConnected()) {
        m_bus.unregisterService(ServiceName);
        m_owner = false;
    }
}

} // namespace qorvanel::app

#include "SingleInstance.moc"
