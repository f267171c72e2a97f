// The desktop's requests to end the program (logout, kill, Ctrl+C in a terminal) handled as a
// close of the window, so that the temporary copy and its lock never stay behind.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace qorvanel::app {

// One per process, made before anything is written: SIGTERM, SIGHUP and SIGINT are caught from
// then on, and SIGXFSZ no longer ends the program, so that a write past the file-size limit fails
// like any other.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Needs the application object: a caught signal is acted on in its event loop.
    TerminationSignals();
    ~TerminationSignals() override;

    // What a caught signal does besides leaving every event loop, a message box's included.
    void whenCaught(std::function<void()> close) { m_close = std::move(close); }

private:
    std::function<void()> m_close;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Whether one of those signals has come, even before any event loop ran: work that may take long
// or wait (unpacking, waiting for a lock) asks it and stops.
[[nodiscard]] bool terminationRequested();

} // namespace qorvanel::app
