/*
 * Passes a termination signal from the handler to the Qt event loop through a socket pair. The
 * handler writes the signal number as one byte to the first descriptor; a notifier on the second
 * calls readSignal, which emits it. The descriptors are process-wide, so they must be open before
 * the handlers are installed and stay open until these are removed.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end is all the handler may touch; it is async-signal-safe to write to.
int gSignalFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void writeSignal(int signalNumber)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gSignalFds[0], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signalNumber, &action, nullptr);
}
} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalFds) != 0)
        return;
    ::fcntl(gSignalFds[0], F_SETFL, O_NONBLOCK);
    mNotifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // The handler is reset when it runs: a second signal takes the default way out.
    for (const int signalNumber : kSignals)
        installHandler(signalNumber, writeSignal, SA_RESTART | SA_RESETHAND);
}

TerminationSignals::~TerminationSignals()
{
    // Without a socket pair no handler was installed.
    if (!mNotifier)
        return;
    // Default handling returns first, so that no handler writes to a closed descriptor.
    for (const int signalNumber : kSignals)
        installHandler(signalNumber, SIG_DFL, 0);
    delete mNotifier;
    ::close(gSignalFds[0]);
    ::close(gSignalFds[1]);
    gSignalFds[0] = gSignalFds[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    if (::read(gSignalFds[1], &byte, 1) == 1)
        emit terminationRequested(byte);
}
