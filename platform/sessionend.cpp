/*
 * Passes a signal from its handler to the event loop, where the stored callback runs as ordinary
 * code. The socket pair, the callback and the flag are shared by the whole process. The flag
 * changes only when the loop reads a byte, so SessionEnding() stays false until then.
 */
#include "platform/sessionend.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};  // [0] written by the handler, [1] read on the event loop
std::function<void(int)> sessionEnd;
bool ending = false;

// Only async-signal-safe calls here: one write, errno kept for the code the
// signal interrupted. A full socket drops the byte; one is enough.
void writeSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &number, 1);
    errno = saved;
}

void readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t n = ::read(signalPipe[1], numbers, sizeof numbers);
        // The socket is non-blocking, so an empty one gives -1 here instead of stalling the event
        // loop.
        if (n <= 0)
            return;
        // Set before the call, so sessionEnd already finds SessionEnding() true.
        ending = true;
        for (ssize_t i = 0; i < n; ++i)
            if (sessionEnd)
                sessionEnd(numbers[i]);
    }
}

} // namespace

bool SessionEnding() { return ending; }

bool InstallSessionEndHandler(std::function<void(int signal)> onEnd)
{
    sessionEnd = std::move(onEnd);
    if (signalPipe[0] >= 0)
        return true;
    if (!QCoreApplication::instance())
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return false;
    }
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readSignals(); });

    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    // The call stands left of && ok, so SIGHUP is still tried after SIGTERM fails.
    for (int signal : {SIGTERM, SIGHUP})
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}
