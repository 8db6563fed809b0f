/*
 * Brings up a private X display and drives it from outside, entirely through command-line tools
 * run with runProgram. start must come first: it finds a free display number, launches Xvfb and
 * waits until xprop gets an answer, then launches openbox and waits until it has registered on the
 * root window. Every later call hands m_display to its tool through toolEnvironment. The window,
 * click, key and screenshot helpers report failure as an empty string, a default QSize or false.
 * The destructor stops both processes, the window manager before the server.
 */
#include "support/desktop.h"

#include "support/programrun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTest>

namespace testsupport {

namespace {

// Starts from the test's own environment and only points DISPLAY at this desktop, so each tool
// reaches this server and not a display the test itself was started under.
QProcessEnvironment toolEnvironment(const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Names outside ASCII come back as they are only in a UTF-8 locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

} // namespace

Desktop::~Desktop()
{
    // The window manager is stopped before the server it is a client of. Each process gets five
    // seconds to end after terminate before it is killed, and the wait after kill reaps it, so no
    // process outlives the object.
    for (QProcess* process : {&m_manager, &m_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
}

QStringList Desktop::missingTools()
{
    QStringList missing;
    // Each tool is looked up on PATH only, and the names are reported in this order; a machine
    // with none of the three gets all three back.
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1StringView(tool)).isEmpty()) {
            missing << QLatin1StringView(tool);
        }
    }
    return missing;
}

bool Desktop::start(int width, int height)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // A new number for every desktop of the program: a server just stopped may still hold its own.
    static int started = 0;
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // The first number mixes the process id into the range 90 to 139 and moves 7 further for each
    // desktop this process has started. With pid 1234 the first desktop tries :124 and the second
    // :131. The loop keeps the same stride of 7 and gives up at 900.
    const int first = 90 + int(QCoreApplication::applicationPid() % 50) + 7 * started++;
    for (int number = first; number < 900; number += 7) {
        // A socket or lock file under /tmp means some server holds or held that number, so it is
        // skipped without starting anything.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            continue;
        }
        m_display = QStringLiteral(":%1").arg(number);
        // -noreset: the server would otherwise start over each time its last client leaves (the
        // probe below), refusing whoever connects meanwhile.
        m_server.start(xvfb, {m_display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height)});
        // Up once it answers a client, not merely once its socket exists.
        const bool up = QTest::qWaitFor(
            [&] {
                // The wait also ends when Xvfb has exited, so a server that failed is not waited
                // on for the full ten seconds. The check after the wait tells the two cases apart.
                return m_server.state() == QProcess::NotRunning ||
                       runProgram(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-display"), m_display},
                                  5000)
                               .exitCode == 0;
            },
            10000);
        // Both conditions are needed, because qWaitFor may have returned true only because the
        // process ended.
        if (up && m_server.state() == QProcess::Running) {
            break;
        }
        // The failed server is killed and reaped so m_server can be started again for the next
        // number. Clearing m_display lets an exhausted loop be reported as failure below.
        m_server.kill();
        m_server.waitForFinished();
        m_display.clear();
    }
    if (m_display.isEmpty()) {
        m_error = QStringLiteral("no X display could be started");
        return false;
    }
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        m_error = QStringLiteral("openbox is not installed");
        return false;
    }
    // Channels are merged so that everything openbox prints can go into m_error if it does not
    // come up.
    m_manager.setProcessEnvironment(toolEnvironment(m_display));
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.start(openbox, {QStringLiteral("--sm-disable")});
    // The manager is ready once it has announced itself on the root window.
    const bool managed = QTest::qWaitFor(
        [&] {
            // The root window's _NET_SUPPORTING_WM_CHECK property shows a "window id" only once a
            // window manager has set it. The wait also ends if openbox exits, and the check after
            // it reports that as failure.
            const ProgramRun root =
                runProgram(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                           10000, toolEnvironment(m_display));
            return root.output.contains(QStringLiteral("window id")) || m_manager.state() == QProcess::NotRunning;
        },
        15000);
    if (!managed || m_manager.state() != QProcess::Running) {
        // The message gathers all that both processes printed, which the merged channels make
        // available through readAll, together with whether the server is still running.
        m_error = QStringLiteral("the window manager did not start on %1: %2\nthe X server (%3) said: %4")
                      .arg(m_display, QString::fromLocal8Bit(m_manager.readAll()),
                           m_server.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"),
                           QString::fromLocal8Bit(m_server.readAll()));
        return false;
    }
    return true;
}

QString Desktop::xdotool(const QStringList& arguments, int timeoutMs) const
{
    // A non-zero exit, a timeout or a tool that did not start all give an empty string, which
    // callers read as "nothing found".
    const ProgramRun run = runProgram(QStringLiteral("xdotool"), arguments, timeoutMs, toolEnvironment(m_display));
    return run.exitCode == 0 ? run.output.trimmed() : QString();
}

QString Desktop::findWindow(const QString& namePattern) const
{
    // xdotool prints one window id per line for each match. Only the first line is kept, and an
    // empty search result stays empty.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern})
        .section(QLatin1Char('\n'), 0, 0);
}

QString Desktop::waitForWindow(const QString& namePattern, int timeoutMs, const std::function<bool()>& alive) const
{
    QString window;
    // The wait's result is not needed, because the window string already says whether one was
    // found. An alive that is given ends the wait once it returns false; an empty alive is never
    // called.
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&] {
            window = findWindow(namePattern);
            return !window.isEmpty() || (alive && !alive());
        },
        timeoutMs);
    return window;
}

QString Desktop::windowName(const QString& window) const
{
    return xdotool({QStringLiteral("getwindowname"), window});
}

bool Desktop::activate(const QString& window) const
{
    // windowactivate is run directly, not through xdotool(), so that its exit code can be seen.
    // --sync makes xdotool itself wait for the activation.
    const ProgramRun run = runProgram(QStringLiteral("xdotool"),
                                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, 15000,
                                      toolEnvironment(m_display));
    if (run.exitCode != 0) {
        return false;
    }
    // Success also needs the window system to report this very window as active, polled for up to
    // five seconds.
    return QTest::qWaitFor([&] { return xdotool({QStringLiteral("getactivewindow")}) == window; }, 5000);
}

void Desktop::click(const QString& window, int x, int y) const
{
    // The pointer move, relative to the window's corner, and the button 1 click happen in a single
    // xdotool run. Its result is not checked.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::keys(const QStringList& keys) const
{
    for (const QString& key : keys) {
        // --clearmodifiers releases any modifiers held at that moment while the key is sent, so a
        // chord such as ctrl+a arrives exactly as named.
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
        // Each key is a step a person takes; the program sees them one at a time.
        QTest::qWait(120);
    }
}

void Desktop::type(const QString& text) const
{
    // Characters go 20 ms apart, so the one-minute limit covers long text: 1000 characters take
    // about 20 seconds.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, 60000);
}

QSize Desktop::windowSize(const QString& window) const
{
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    // The size is read from a line such as "Geometry: 800x600". With no match, or when xdotool
    // failed, the result is a default-constructed QSize.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

bool Desktop::screenshot(const QString& path) const
{
    // Without import on PATH this returns false at once.
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        return false;
    }
    return runProgram(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 30000,
                      toolEnvironment(m_display))
               .exitCode == 0;
}

} // namespace testsupport
