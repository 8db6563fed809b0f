/*
 * Records the first termination signal and turns it into a Qt signal. The handler stores the
 * signal number in an atomic. It then either ends the process at once (ExitUnlessDeferred with no
 * Deferral alive) or writes one byte into a non-blocking pipe. A QSocketNotifier on the pipe's
 * read end runs readPipe on the event loop, which emits requested() for each byte. install()
 * creates the single instance and sets the handlers once; reclaim() sets them again where another
 * library replaced them.
 */
#include "common/terminationsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace common {

namespace {

// The signals that install() and reclaim() handle.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the signal handler, so plain lock-free values only.
std::atomic<int> g_received{0};
// Count of live Deferral objects; the handler exits only while it is zero.
std::atomic<int> g_deferrals{0};
std::atomic<bool> g_exitUnlessDeferred{false};
// Read and write ends of the wake-up pipe, -1 when pipe2 failed; then the handler only records the
// signal and requested() is never emitted.
int g_pipe[2] = {-1, -1};
TerminationSignals* g_instance = nullptr;

extern "C" void onTerminationSignal(int signalNumber)
{
    // write() may change errno under the interrupted code, so it is put back at the end.
    const int savedErrno = errno;
    int expected = 0;
    // Swapping only from 0 keeps the first signal: SIGINT then SIGTERM leaves received() at
    // SIGINT.
    g_received.compare_exchange_strong(expected, signalNumber);
    // _exit rather than exit, so no destructors or atexit handlers run inside the handler; SIGTERM
    // (15) ends with 143, as exitCodeFor gives.
    if (g_exitUnlessDeferred.load() && g_deferrals.load() == 0) {
        ::_exit(128 + signalNumber);
    }
    if (g_pipe[1] >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a wake-up; losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void setHandler(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals()
{
    // Non-blocking, so a full pipe fails the handler's write instead of blocking it; close-on-exec
    // keeps both ends out of started child processes.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::Deferral::Deferral()
{
    ++g_deferrals;
}

TerminationSignals::Deferral::~Deferral()
{
    --g_deferrals;
}

TerminationSignals* TerminationSignals::install(Delivery delivery)
{
    // The delivery is stored on every call, so a later install() changes the mode; the handlers
    // are set only the first time.
    g_exitUnlessDeferred.store(delivery == Delivery::ExitUnlessDeferred);
    if (!g_instance) {
        g_instance = new TerminationSignals;
        // Lives as long as the application; the process ends with it.
        if (QCoreApplication::instance()) {
            // Without an application the instance has no parent and is never deleted.
            g_instance->setParent(QCoreApplication::instance());
        }
        for (int s : kSignals) {
            setHandler(s);
        }
    }
    return g_instance;
}

TerminationSignals* TerminationSignals::instance()
{
    return g_instance;
}

void TerminationSignals::reclaim()
{
    if (!g_instance) {
        return;
    }
    for (int s : kSignals) {
        struct sigaction current {};
        // Only handlers that are not ours are replaced.
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler != onTerminationSignal) {
            setHandler(s);
        }
    }
}

int TerminationSignals::received()
{
    return g_received.load();
}

int TerminationSignals::exitCodeFor(int signalNumber)
{
    return 128 + signalNumber;
}

QString TerminationSignals::nameOf(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signalNumber);
    }
}

void TerminationSignals::resetForTesting()
{
    // Only the recorded signal is cleared; deferral count and delivery stay.
    g_received.store(0);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    for (;;) {
        // Reads until the empty non-blocking pipe returns -1 or 0, so one activation drains any
        // number of bytes, 16 at a time.
        const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            emit requested(bytes[i]);
        }
    }
}

} // namespace common
