// One running copy per user: a later launch hands over to the running one through a local socket
// in the user's private runtime folder, and the running one brings its window to the front.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace qorvanel::app {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket's path: the runtime folder (TempFolder) and a name of the program and user.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);

    // Asks a running copy to come to the front; true when it answered within the time. A copy that
    // accepts but does not answer (stopped, hung) counts as none: the caller goes on as usual.
    bool handOver(int timeoutMs = 1000);

    // Takes the socket so later launches find this copy. A socket file left by a copy that died is
    // removed first; one held by a live copy that did not answer is left alone (false).
    bool listen();

    // Every hand-over received from now on raises, un-minimises and activates the window.
    void raiseOnActivation(QWidget *window);

signals:
    void activationRequested();

private:
    void answer();

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

// Brings a window to the front as the user would expect from a second launch.
void bringToFront(QWidget *window);

} // namespace qorvanel::app
