#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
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

// The object behind ObjectPath. The program opens no files and has no actions: Open takes an empty
// list only, and ActivateAction knows no name.
class ApplicationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    using QObject::QObject;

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
    void answer(const QVariantMap &platformData)
    {
        // The session bus is the user's own, but a bus can be shared: only this user may raise us.
        const QDBusReply<uint> sender = connection().interface()->serviceUid(message().service());
        if (!sender.isValid() || sender.value() != ::getuid()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not this user's launch"));
            return;
        }
        const std::optional<LaunchTokens> tokens = LaunchTokens::fromPlatformData(platformData);
        if (!tokens) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("unusable platform data"));
            return;
        }
        emit activationRequested(*tokens);
    }
};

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
    auto *service = new ApplicationService(this);
    connect(service, &ApplicationService::activationRequested, this, &SingleInstance::activate);
    if (!m_bus.registerObject(ObjectPath, service, QDBusConnection::ExportScriptableSlots)) {
        delete service;
        return Outcome::NoBus;
    }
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
        QDBusMessage call =
            QDBusMessage::createMethodCall(ServiceName, ObjectPath, Interface, QStringLiteral("Activate"));
        call << launch.platformData();
        call.setAutoStartService(false); // the owner is there; never start a copy for this call
        const QDBusMessage answer = m_bus.call(call, QDBus::Block, timeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage) {
            return Outcome::HandedOver;
        }
        if (answer.errorName() != QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") &&
            answer.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")) {
            // Frozen or busy: the name stays with its owner, and nothing of it is touched.
            m_bus.unregisterObject(ObjectPath);
            return Outcome::Unanswered;
        }
    }
    m_bus.unregisterObject(ObjectPath);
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
