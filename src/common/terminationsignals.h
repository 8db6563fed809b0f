#pragma once
// The end of a session as the operating system asks for it: SIGTERM (a desktop session ending, a
// service manager), SIGINT (Ctrl+C) and SIGHUP (the terminal gone). The handler only records the
// signal and wakes the event loop through a pipe; everything else happens on the user-interface
// thread, where the program can keep its work and close the database like any other way out.
//
// The embedded Firebird engine sets its own SIGINT and SIGTERM handlers when the client library
// attaches a database, and then swallows those signals. The program takes them back once its
// connection is open (reclaim()), so that its own shutdown runs, detaching the database in order.

#include <QObject>

namespace common {

class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    enum class Delivery {
        // The signal is recorded and reported through requested(); the program ends on its own.
        Notify,
        // For a command-line run without an event loop: the process ends at once with
        // exitCodeFor(signal), unless a Deferral is alive, which then ends the work itself.
        ExitUnlessDeferred,
    };

    // Marks work that must not be cut off but wound down (a child process to stop, partial output
    // to remove): while one exists, a signal is only recorded, whatever the delivery.
    class Deferral {
    public:
        Deferral();
        ~Deferral();
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;
    };

    // Installs the handlers (once per process) and returns the object that reports the signals.
    // Needs a QCoreApplication for the notification; the handler itself works without one.
    static TerminationSignals* install(Delivery delivery = Delivery::Notify);
    // The installed instance, or null before install().
    static TerminationSignals* instance();

    // Puts the handlers back where another library replaced them; call after attaching a database.
    static void reclaim();

    // The first termination signal received (0: none yet). Safe to ask from any thread.
    static int received();
    // Exit code for a command-line program stopped by that signal: 128 + the signal's number.
    static int exitCodeFor(int signalNumber);
    // "SIGTERM", "SIGINT", "SIGHUP".
    static QString nameOf(int signalNumber);

    // Tests only: forgets a received signal so that a later case starts afresh.
    static void resetForTesting();

signals:
    // Emitted on the thread that called install(), once per signal received.
    void requested(int signalNumber);

private:
    TerminationSignals();
    void readPipe();
};

} // namespace common
