#include "SingleInstance.h"

#include "RuntimeFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace qorvanel::app {

namespace {

const QByteArray Request = QByteArrayLiteral("activate\n");
const QByteArray Reply = QByteArrayLiteral("ok\n");

} // namespace

QString SingleInstance::defaultSocketPath()
{
    const QString folder = TempFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("qorvanel-%1.socket").arg(::getuid());
}

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{}

bool SingleInstance::handOver(int timeoutMs)
{
    if (m_socketPath.isEmpty()) {
        return false; // no private folder: the window's start-up says so
    }
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(Request);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    QByteArray received;
    while (received.size() < Reply.size() && socket.waitForReadyRead(timeoutMs)) {
        received += socket.readAll();
    }
    return received == Reply;
}

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty()) {
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (m_server->listen(m_socketPath)) {
        return true;
    }
    // The file is there: remove it only when no copy is behind it.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(200)) {
        return false;
    }
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void SingleInstance::answer()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // Only the one fixed request is understood; anything else is dropped unanswered.
            if (peer->bytesAvailable() < Request.size()) {
                return;
            }
            if (peer->read(Request.size()) == Request) {
                emit activationRequested();
                peer->write(Reply);
                peer->flush();
            }
            peer->disconnectFromServer();
        });
    }
}

void SingleInstance::raiseOnActivation(QWidget *window)
{
    connect(this, &SingleInstance::activationRequested, window, [window] { bringToFront(window); });
}

void bringToFront(QWidget *window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qorvanel::app
