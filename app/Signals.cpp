#include "Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace qorvanel::app {

namespace {

constexpr std::array<int, 3> Caught{SIGTERM, SIGHUP, SIGINT};

// The handler may only write: the byte wakes the event loop, which does the real work.
int wakeUp[2] = {-1, -1};
volatile std::sig_atomic_t requested = 0;

extern "C" void onSignal(int)
{
    const int saved = errno;
    requested = 1;
    const char byte = 1;
    (void)!::write(wakeUp[0], &byte, 1);
    errno = saved;
}

// Unlike SIG_IGN, a handler is not passed on to the programs this one starts (the browser).
extern "C" void onFileSizeLimit(int) {}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeUp) != 0) {
        throw std::runtime_error("cannot make the signal socket pair");
    }
    m_notifier = std::make_unique<QSocketNotifier>(wakeUp[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(wakeUp[1], bytes, sizeof bytes) > 0) {
        }
        if (m_close) {
            m_close();
        }
        QCoreApplication::exit(0);
    });
    for (const int signal : Caught) {
        setHandler(signal, &onSignal);
    }
    // The write past the limit then fails with EFBIG, like any other failed write.
    setHandler(SIGXFSZ, &onFileSizeLimit);
}

TerminationSignals::~TerminationSignals()
{
    for (const int signal : Caught) {
        setHandler(signal, SIG_DFL);
    }
    m_notifier.reset();
    ::close(wakeUp[0]);
    ::close(wakeUp[1]);
    wakeUp[0] = wakeUp[1] = -1;
}

bool terminationRequested()
{
    return requested != 0;
}

} // namespace qorvanel::app
