// A stranger on the bus for the hand-over tests: owns the program's name and answers Activate,
// printing each call's platform data on standard output. With "wrong-signature" it answers
// with a text, as no copy of the program does.
// qorvanel_buspeer ADDRESS answer|wrong-signature
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QVariantMap>

#include <cstdio>

namespace {

class Peer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit Peer(bool wrongSignature)
        : m_wrongSignature(wrongSignature)
    {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData)
    {
        QStringList entries;
        for (auto it = platformData.cbegin(); it != platformData.cend(); ++it) {
            entries << it.key() + u'=' + it.value().toString();
        }
        std::printf("Activate %s\n", qPrintable(entries.join(u' ')));
        std::fflush(stdout);
        if (m_wrongSignature) {
            setDelayedReply(true);
            connection().send(message().createReply(QStringLiteral("not a program")));
        }
    }

private:
    bool m_wrongSignature;
};

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: qorvanel_buspeer ADDRESS answer|wrong-signature\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(arguments[1], QStringLiteral("peer"));
    Peer peer(arguments[2] == u"wrong-signature");
    if (!bus.isConnected() ||
        !bus.registerObject(QStringLiteral("/example/mendrava/Qorvanel"), &peer,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QStringLiteral("example.mendrava.Qorvanel"))) {
        std::fprintf(stderr, "cannot own the name: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "BusPeer.moc"
