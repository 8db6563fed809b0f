// The designer under a person's random hands for minutes: seeded random clicks, double-clicks,
// drags, keys, shortcuts, context menus and typing (Latin and Arabic) through the X server of a
// private desktop, once in English and once in Arabic. After every burst the designer must still
// run and its memory stay bounded; each session ends with SIGTERM, after which the designer must
// exit 0 within seconds, keeping its unsaved work, and the next session starts it again. Every
// action is written to a journal (a shell script of xdotool commands, with the seed) so that a
// crash it finds is replayed by hand.
//
// Outside the normal run (label "soak"); README "Soak run" names the knobs:
//   MORVENDA_SOAK_SECONDS    seconds per language (180)
//   MORVENDA_SOAK_SESSION_SECONDS  seconds from the designer's start to its SIGTERM (60)
//   MORVENDA_SOAK_MESSAGE_BOXES    sessions with message boxes: alternate (every second), yes, no
//   MORVENDA_SOAK_SEED       the seed (random, printed)
//   MORVENDA_SOAK_LANGUAGES  "en,ar", or one of them
//   MORVENDA_SOAK_RSS_MB     the most resident memory the designer may use (400)
//   MORVENDA_SOAK_DIR        where journals, the designer's messages and core dumps go
//                            (build/tests/soak)

#include "platform/reportdesigner/recovery/recoverystore.h"
#include "support/desktop.h"
#include "support/programrun.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace {

using reportdesigner::RecoveryCopy;
using reportdesigner::RecoveryStore;
using testsupport::Desktop;

const QString kDesignerWindow = QStringLiteral("^Morvenda - ");
// What Qt writes when an exception leaves an event handler.
const QString kEscapedException = QStringLiteral("Qt has caught an exception thrown from an event handler");

struct SoakSettings {
    int seconds = 180;
    int sessionSeconds = 60;
    // Which sessions show message boxes (a person's answers, given by the soak like any dialog's)
    // instead of writing them to standard error: "alternate" (every second session), "yes", "no".
    QString messageBoxes = QStringLiteral("alternate");
    quint64 seed = 0;
    QStringList languages;
    qint64 rssLimitKb = 400 * 1024;
    QString folder;
};

SoakSettings soakSettings()
{
    SoakSettings settings;
    bool ok = false;
    if (const int seconds = qEnvironmentVariableIntValue("MORVENDA_SOAK_SECONDS", &ok); ok && seconds > 0) {
        settings.seconds = seconds;
    }
    if (const int seconds = qEnvironmentVariableIntValue("MORVENDA_SOAK_SESSION_SECONDS", &ok); ok && seconds > 0) {
        settings.sessionSeconds = seconds;
    }
    const QString boxes = qEnvironmentVariable("MORVENDA_SOAK_MESSAGE_BOXES");
    if (boxes == QStringLiteral("yes") || boxes == QStringLiteral("no")) {
        settings.messageBoxes = boxes;
    }
    const QString seed = qEnvironmentVariable("MORVENDA_SOAK_SEED");
    settings.seed = seed.toULongLong(&ok);
    if (!ok) {
        settings.seed = std::random_device()() % 1000000000;
    }
    settings.languages = qEnvironmentVariable("MORVENDA_SOAK_LANGUAGES", QStringLiteral("en,ar"))
                             .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (const int mb = qEnvironmentVariableIntValue("MORVENDA_SOAK_RSS_MB", &ok); ok && mb > 0) {
        settings.rssLimitKb = qint64(mb) * 1024;
    }
    settings.folder =
        qEnvironmentVariable("MORVENDA_SOAK_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/soak"));
    return settings;
}

// The designer's resident memory in kB (VmRSS), 0 when it is not running.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+)")).match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// Text matched literally by an extended regular expression (xdotool's --name).
QString regexEscaped(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        if (QStringLiteral(".^$*+?()[]{}|\\").contains(c)) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return escaped;
}

// A word as a POSIX shell reads it back.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+.,:/=-]+$"));
    if (plain.match(word).hasMatch()) {
        return word;
    }
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The actions written down as they are taken, flushed line by line so that a crash loses none: a
// shell script that sends the same input again to a designer started by hand.
class Journal {
public:
    bool open(const QString& path)
    {
        m_file.setFileName(path);
        m_clock.start();
        return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }
    QString path() const { return m_file.fileName(); }
    void line(const QString& text)
    {
        m_file.write(text.toUtf8() + '\n');
        m_file.flush();
    }
    void comment(const QString& text)
    {
        line(QStringLiteral("# %1 s: ").arg(double(m_clock.elapsed()) / 1000, 0, 'f', 1) + text);
    }

private:
    QFile m_file;
    QElapsedTimer m_clock;
};

// Where an action puts its input.
enum class Area { Canvas, Panels, Anywhere };

// The windows of the designer other than its main window, as the window system lists them.
struct StrayWindow {
    QString id;
    QString type; // TOOLTIP, POPUP (menus and drop-down lists), or DIALOG, UTILITY, NORMAL ...
    QString name;
};

class SoakRun {
public:
    SoakRun(Desktop& desktop, const SoakSettings& settings, const QString& language)
        : m_desktop(desktop), m_settings(settings), m_language(language)
    {
        // One stream per language from the one seed.
        std::seed_seq seeds{quint32(settings.seed), quint32(settings.seed >> 32),
                            quint32(language == QStringLiteral("ar") ? 2 : 1)};
        m_random.seed(seeds);
    }

    ~SoakRun()
    {
        if (m_designer.state() != QProcess::NotRunning) {
            m_designer.kill();
            m_designer.waitForFinished();
        }
    }

    // Everything: start, the bursts, the end of the session. Failures are reported through gtest.
    void run()
    {
        m_folder = m_settings.folder + QStringLiteral("/%1-%2").arg(m_language).arg(m_settings.seed);
        QDir(m_folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_folder)) << m_folder.toStdString();
        ASSERT_TRUE(m_journal.open(m_folder + QStringLiteral("/journal.sh")));
        m_log.setFileName(m_folder + QStringLiteral("/designer.log"));
        ASSERT_TRUE(m_log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        std::printf("[soak %s] seed %llu, %d s; journal %s\n", qPrintable(m_language),
                    static_cast<unsigned long long>(m_settings.seed), m_settings.seconds, qPrintable(m_journal.path()));
        std::fflush(stdout);
        writeJournalHeader();
        QDir(RecoveryStore::defaultFolder()).removeRecursively();

        // Sessions of the designer one after the other: each ends with SIGTERM, and the next start
        // restores the work it kept (and begins with an empty clipboard, as after a new login).
        QElapsedTimer clock;
        clock.start();
        const qint64 total = qint64(m_settings.seconds) * 1000;
        qint64 nextReport = 30000;
        while (clock.elapsed() < total) {
            ++m_sessions;
            m_journal.comment(QStringLiteral("session %1").arg(m_sessions));
            ASSERT_NO_FATAL_FAILURE(startDesigner());
            const qint64 startKb = residentKb(m_designer.processId());
            if (m_sessions == 1) {
                m_startKb = startKb;
            }
            m_peakKb = std::max(m_peakKb, startKb);
            const qint64 sessionEnd = std::min(total, clock.elapsed() + qint64(m_settings.sessionSeconds) * 1000);
            while (clock.elapsed() < sessionEnd) {
                ASSERT_NO_FATAL_FAILURE(burst());
                const qint64 kb = residentKb(m_designer.processId());
                m_peakKb = std::max(m_peakKb, kb);
                ASSERT_LT(kb, m_settings.rssLimitKb) << "the designer uses " << kb / 1024 << " MB after " << m_actions
                                                     << " actions; journal: " << m_journal.path().toStdString();
                if (clock.elapsed() >= nextReport) {
                    nextReport += 30000;
                    std::printf("[soak %s] %lld s: %d actions, session %d, VmRSS %lld MB\n", qPrintable(m_language),
                                clock.elapsed() / 1000, m_actions, m_sessions, kb / 1024);
                    std::fflush(stdout);
                }
            }
            ASSERT_NO_FATAL_FAILURE(endSession());
        }
        std::printf("[soak %s] seed %llu: %d actions in %d sessions (%d more starts after a menu closed the designer); "
                    "VmRSS %lld MB at the start, %lld MB at the end, %lld MB at most; SIGTERM to exit at most %lld ms; "
                    "journal %s\n",
                    qPrintable(m_language), static_cast<unsigned long long>(m_settings.seed), m_actions, m_sessions,
                    m_restarts, m_startKb / 1024, m_endKb / 1024, m_peakKb / 1024, m_slowestEnd,
                    qPrintable(m_journal.path()));
        std::fflush(stdout);
    }

private:
    // ---- random choices, from the seed alone

    int below(int n) { return n <= 1 ? 0 : int(m_random() % quint64(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

    QPoint pointIn(Area area)
    {
        const int w = m_size.width();
        const int h = m_size.height();
        if (area == Area::Canvas) {
            // Between the panels of either side (the Arabic window mirrors them), below the tool
            // bars: the sheet, mostly its upper part where the ticket's views are.
            const int bottom = chance(70) ? h * 55 / 100 : h * 94 / 100;
            return {between(w * 26 / 100, w * 76 / 100), between(h * 12 / 100, bottom)};
        }
        if (area == Area::Panels) {
            // The docks on either side: report tree, inspector, data and script.
            const int x = chance(50) ? between(0, w * 22 / 100) : between(w * 80 / 100, w - 1);
            return {x, between(h * 8 / 100, h * 97 / 100)};
        }
        return {below(w), below(h)};
    }

    // ---- input

    // Sends input with xdotool and writes it to the journal ("$W" for the designer's window).
    void send(const QStringList& arguments)
    {
        QStringList words;
        for (const QString& argument : arguments) {
            words.append(argument == m_window ? QStringLiteral("\"$W\"") : shellWord(argument));
        }
        m_journal.line(QStringLiteral("xdotool ") + words.join(QLatin1Char(' ')));
        m_desktop.xdotool(arguments, 60000);
    }

    QStringList moveTo(QPoint p) const
    {
        return {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(p.x()),
                QString::number(p.y())};
    }

    QStringList withModifier(const QString& modifier, const QStringList& arguments) const
    {
        if (modifier.isEmpty()) {
            return arguments;
        }
        return QStringList{QStringLiteral("keydown"), modifier} + arguments +
               QStringList{QStringLiteral("keyup"), modifier};
    }

    void click(Area area, int button, int count)
    {
        const QPoint p = pointIn(area);
        QStringList arguments = moveTo(p) + QStringList{QStringLiteral("click")};
        if (count > 1) {
            arguments += {QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                          QString::number(between(40, 120))};
        }
        arguments.append(QString::number(button));
        const QString modifier = button == 1 && count == 1 && chance(15)
                                     ? pick({QStringLiteral("shift"), QStringLiteral("ctrl")})
                                     : QString();
        send(withModifier(modifier, arguments));
    }

    void drag(Area area)
    {
        const QPoint from = pointIn(area);
        // Mostly short: moving or resizing a view a little; sometimes across the sheet.
        const int reach = chance(75) ? 60 : 400;
        const QPoint to(from.x() + between(-reach, reach), from.y() + between(-reach, reach));
        QStringList arguments = moveTo(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
        const int steps = between(2, 6);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            arguments += {QStringLiteral("sleep"), QStringLiteral("0.03")};
            arguments += moveTo(at);
        }
        arguments += {QStringLiteral("mouseup"), QStringLiteral("1")};
        const QString modifier = chance(20) ? pick({QStringLiteral("shift"), QStringLiteral("ctrl")}) : QString();
        send(withModifier(modifier, arguments));
    }

    void wheel()
    {
        QStringList arguments =
            moveTo(pointIn(Area::Canvas)) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                                                        QString::number(between(1, 3)),
                                                        chance(50) ? QStringLiteral("4") : QStringLiteral("5")};
        send(withModifier(chance(40) ? QStringLiteral("ctrl") : QString(), arguments));
    }

    void key(const QString& name) { send({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), name}); }

    void typeText()
    {
        static const QString texts[] = {
            QStringLiteral("Weight"),
            QStringLiteral("Net 12.5 t"),
            QStringLiteral("1234567890"),
            QStringLiteral("[Weights.\"NET\"]"),
            QStringLiteral("12,5"),
            QStringLiteral("الوزن الصافي"),
            QStringLiteral("ميزان ٢٠٢٦"),
            QStringLiteral("١٢٫٥"),
            QStringLiteral("Plate أ ب ج 4521"),
            QStringLiteral("-3"),
            QStringLiteral("#ff0000"),
            QStringLiteral("x"),
        };
        send({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(between(10, 40)), pick(texts)});
    }

    // One action of a person's hands.
    void randomAction()
    {
        // Keys that neither end the program (Ctrl+Q, Ctrl+W) nor start another one (F1: the manual in
        // the desktop's viewer); dialogs that open are closed again after a few actions.
        static const QString shortcuts[] = {
            QStringLiteral("ctrl+z"),
            QStringLiteral("ctrl+y"),
            QStringLiteral("ctrl+shift+z"),
            QStringLiteral("ctrl+c"),
            QStringLiteral("ctrl+v"),
            QStringLiteral("ctrl+x"),
            QStringLiteral("ctrl+d"),
            QStringLiteral("ctrl+a"),
            QStringLiteral("ctrl+e"),
            QStringLiteral("ctrl+1"),
            QStringLiteral("ctrl+2"),
            QStringLiteral("ctrl+3"),
            QStringLiteral("ctrl+4"),
            QStringLiteral("ctrl+0"),
            QStringLiteral("ctrl+plus"),
            QStringLiteral("ctrl+minus"),
            QStringLiteral("ctrl+equal"),
            QStringLiteral("ctrl+bracketleft"),
            QStringLiteral("ctrl+bracketright"),
            QStringLiteral("F7"),
            QStringLiteral("ctrl+s"),
            QStringLiteral("ctrl+shift+s"),
            QStringLiteral("ctrl+o"),
            QStringLiteral("ctrl+p"),
            QStringLiteral("ctrl+n"),
            QStringLiteral("ctrl+Return"),
        };
        static const QString keys[] = {
            QStringLiteral("Left"),       QStringLiteral("Right"),      QStringLiteral("Up"),
            QStringLiteral("Down"),       QStringLiteral("shift+Left"), QStringLiteral("shift+Down"),
            QStringLiteral("ctrl+Right"), QStringLiteral("alt+Up"),     QStringLiteral("Delete"),
            QStringLiteral("BackSpace"),  QStringLiteral("Escape"),     QStringLiteral("Return"),
            QStringLiteral("KP_Enter"),   QStringLiteral("Tab"),        QStringLiteral("shift+Tab"),
            QStringLiteral("Home"),       QStringLiteral("End"),        QStringLiteral("Page_Down"),
            QStringLiteral("Page_Up"),    QStringLiteral("space"),      QStringLiteral("Menu"),
        };
        // The editing keys come up most, as they do under a person's hands.
        static const QString editing[] = {
            QStringLiteral("ctrl+z"), QStringLiteral("ctrl+y"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+v"),
            QStringLiteral("ctrl+x"), QStringLiteral("ctrl+d"), QStringLiteral("ctrl+a"), QStringLiteral("Delete"),
        };
        // Each kind of action with its share in a hundred.
        enum class Hand { Click, DoubleClick, Drag, RightClick, MiddleClick, Wheel, Key, Shortcut, Editing, Type };
        struct Share {
            int percent;
            Hand hand;
            Area area;
        };
        static constexpr Share shares[] = {
            {11, Hand::Click, Area::Canvas},
            {8, Hand::DoubleClick, Area::Canvas},
            {8, Hand::Drag, Area::Canvas},
            {4, Hand::RightClick, Area::Canvas},
            // The panels: report tree, inspector, data, script.
            {8, Hand::Click, Area::Panels},
            {2, Hand::DoubleClick, Area::Panels},
            {1, Hand::Drag, Area::Panels},
            {1, Hand::RightClick, Area::Panels},
            // Menus, tool bars, tabs too.
            {5, Hand::Click, Area::Anywhere},
            {1, Hand::DoubleClick, Area::Anywhere},
            {1, Hand::Drag, Area::Anywhere},
            {1, Hand::RightClick, Area::Anywhere},
            // X11 pastes its selection under a middle click.
            {1, Hand::MiddleClick, Area::Anywhere},
            {3, Hand::Wheel, Area::Canvas},
            {16, Hand::Key, Area::Anywhere},
            {8, Hand::Shortcut, Area::Anywhere},
            {8, Hand::Editing, Area::Anywhere},
            {13, Hand::Type, Area::Anywhere},
        };
        int roll = below(100);
        const Share* share = &shares[0];
        for (const Share& candidate : shares) {
            share = &candidate;
            if (roll < candidate.percent) {
                break;
            }
            roll -= candidate.percent;
        }
        switch (share->hand) {
        case Hand::Click:
            click(share->area, 1, 1);
            break;
        case Hand::DoubleClick:
            click(share->area, 1, 2);
            break;
        case Hand::Drag:
            drag(share->area);
            break;
        case Hand::RightClick:
            click(share->area, 3, 1);
            break;
        case Hand::MiddleClick:
            click(chance(50) ? Area::Canvas : Area::Panels, 2, 1);
            break;
        case Hand::Wheel:
            wheel();
            break;
        case Hand::Key:
            key(pick(keys));
            break;
        case Hand::Shortcut:
            key(pick(shortcuts));
            break;
        case Hand::Editing:
            key(pick(editing));
            break;
        case Hand::Type:
            typeText();
            break;
        }
        ++m_actions;
    }

    // ---- the designer

    // Whether this session shows message boxes (odd sessions write them to standard error).
    bool showsMessageBoxes() const
    {
        return m_settings.messageBoxes == QStringLiteral("yes") ||
               (m_settings.messageBoxes == QStringLiteral("alternate") && m_sessions % 2 == 0);
    }

    QProcessEnvironment designerEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"),
                   m_language == QStringLiteral("ar") ? QStringLiteral("ar_SA.UTF-8") : QStringLiteral("C.UTF-8"));
        // Messages go to standard error instead of boxes that wait for a person, unless the session
        // is one with boxes.
        if (showsMessageBoxes()) {
            env.remove(QStringLiteral("MORVENDA_NONINTERACTIVE"));
        } else {
            env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
        }
        return env;
    }

    void writeJournalHeader()
    {
        const QProcessEnvironment env = designerEnvironment();
        m_journal.line(QStringLiteral("#!/bin/sh"));
        const auto header = [this](const QString& text) {
            m_journal.line(QStringLiteral("# ") + text);
        };
        header(QStringLiteral("Morvenda soak run: seed %1, language %2, %3 s, started %4")
                   .arg(m_settings.seed)
                   .arg(m_language)
                   .arg(m_settings.seconds)
                   .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)));
        header(
            QStringLiteral("The same input again: MORVENDA_SOAK_SEED=%1 MORVENDA_SOAK_LANGUAGES=%2 "
                           "MORVENDA_SOAK_SECONDS=%3 MORVENDA_SOAK_SESSION_SECONDS=%4 MORVENDA_SOAK_MESSAGE_BOXES=%5 "
                           "ctest --test-dir build -L soak --output-on-failure")
                .arg(m_settings.seed)
                .arg(m_language)
                .arg(m_settings.seconds)
                .arg(m_settings.sessionSeconds)
                .arg(m_settings.messageBoxes));
        header(QStringLiteral("By hand, on a desktop with a window manager (DISPLAY) and a demo database "
                              "(build/bin/morvenda-cli create-database --demo):"));
        header(QStringLiteral("  DESIGNER=\"env LANG=%1 build/bin/morvenda\" sh journal.sh")
                   .arg(env.value(QStringLiteral("LANG"))));
        header(QStringLiteral("It starts the designer, again after each SIGTERM, and sends the input as it went."));
        m_journal.line(QStringLiteral(": \"${DESIGNER:?the command that starts the designer}\""));
    }

    void startDesigner()
    {
        m_designer.setProcessEnvironment(designerEnvironment());
        // A crash leaves its core dump here (when the system writes them into the working folder).
        m_designer.setWorkingDirectory(m_folder);
        m_journal.comment(showsMessageBoxes() ? QStringLiteral("with message boxes")
                                              : QStringLiteral("messages to standard error"));
        m_journal.line(showsMessageBoxes() ? QStringLiteral("env -u MORVENDA_NONINTERACTIVE $DESIGNER &")
                                           : QStringLiteral("env MORVENDA_NONINTERACTIVE=1 $DESIGNER &"));
        m_designer.start(testsupport::binDir() + QStringLiteral("/morvenda"), {});
        ASSERT_TRUE(m_designer.waitForStarted()) << m_designer.errorString().toStdString();
        m_window =
            m_desktop.waitForWindow(kDesignerWindow, 60000, [&] { return m_designer.state() == QProcess::Running; });
        ASSERT_FALSE(m_window.isEmpty()) << "no designer window" << saidByTheDesigner().toStdString();
        // Until it has fitted the page to the window and offered any recovery copy.
        QTest::qWait(1500);
        // A box may be up already (the offer of a recovery copy): it keeps the keyboard then.
        raise(m_window);
        m_size = m_desktop.windowSize(m_window);
        ASSERT_TRUE(m_size.isValid());
        m_journal.line(
            QStringLiteral("W=$(xdotool search --sync --onlyvisible --name '%1' | head -n 1)").arg(kDesignerWindow));
        m_journal.line(QStringLiteral("xdotool windowactivate --sync \"$W\""));
        m_journal.comment(QStringLiteral("window %1x%2").arg(m_size.width()).arg(m_size.height()));
        m_known.clear();
        m_ages.clear();
    }

    // What the designer wrote to standard error, kept in its log; the last lines.
    QString saidByTheDesigner()
    {
        const QByteArray said = m_designer.readAllStandardError() + m_designer.readAllStandardOutput();
        m_log.write(said);
        m_log.flush();
        m_said += QString::fromUtf8(said);
        m_escaped = m_escaped || m_said.contains(kEscapedException);
        m_said = m_said.right(4000);
        return QStringLiteral("\nthe designer said (last lines; all in %1):\n%2").arg(m_log.fileName(), m_said);
    }

    // A core dump of the designer's, read with gdb when both are there.
    QString crashReport()
    {
        QString report = QStringLiteral("\njournal: %1").arg(m_journal.path());
        const QStringList cores = QDir(m_folder).entryList({QStringLiteral("core*")}, QDir::Files);
        if (cores.isEmpty()) {
            return report + QStringLiteral("\n(no core dump: ulimit -c and /proc/sys/kernel/core_pattern decide)");
        }
        const QString core = m_folder + QLatin1Char('/') + cores.constFirst();
        report += QStringLiteral("\ncore dump: %1").arg(core);
        if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
            return report;
        }
        const testsupport::ProgramRun gdb =
            testsupport::runProgram(QStringLiteral("gdb"),
                                    {QStringLiteral("-batch"), QStringLiteral("-ex"), QStringLiteral("bt 40"),
                                     testsupport::binDir() + QStringLiteral("/morvenda"), core},
                                    180000);
        QFile backtrace(m_folder + QStringLiteral("/backtrace.txt"));
        if (backtrace.open(QIODevice::WriteOnly)) {
            backtrace.write(gdb.output.toUtf8());
        }
        QStringList frames;
        for (const QString& line : gdb.output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('#')) && !frames.contains(line.left(240))) {
                frames.append(line.left(240));
            }
        }
        return report + QStringLiteral("\nbacktrace:\n") + frames.join(QLatin1Char('\n'));
    }

    // Fails when the designer is no longer running. A designer that ended the ordinary way (a
    // menu's Close or Quit) is started again.
    void checkAlive()
    {
        if (m_designer.state() == QProcess::Running && !m_designer.waitForFinished(0)) {
            return;
        }
        const QString said = saidByTheDesigner();
        // An exception out of an event handler ends the program's event loop: it then closes as if
        // asked to, with exit code 0, and its work is gone.
        const bool escaped = m_escaped;
        const bool normal = m_designer.exitStatus() == QProcess::NormalExit && m_designer.exitCode() == 0 && !escaped;
        if (normal) {
            ++m_restarts;
            m_journal.comment(
                QStringLiteral("the designer ended the ordinary way (a menu's Close or Quit); started again"));
            ASSERT_NO_FATAL_FAILURE(startDesigner());
            return;
        }
        const bool crashed = m_designer.exitStatus() == QProcess::CrashExit;
        const QString how =
            crashed   ? QStringLiteral("crashed")
            : escaped ? QStringLiteral("an exception out of an event handler, exit code %1").arg(m_designer.exitCode())
                      : QStringLiteral("exit code %1").arg(m_designer.exitCode());
        FAIL() << "the designer died after " << m_actions << " actions (" << how.toStdString() << "); seed "
               << m_settings.seed << ", language " << m_language.toStdString() << crashReport().toStdString()
               << said.toStdString();
    }

    // TOOLTIP, POPUP (a menu or a list that drops down: it takes the keyboard without the window
    // manager), or the first type the window names (DIALOG, UTILITY for a floating panel, NORMAL).
    QString windowType(const QString& id) const
    {
        const QStringList display{QStringLiteral("-display"), m_desktop.display(), QStringLiteral("-id"), id};
        const QString types =
            testsupport::runProgram(QStringLiteral("xprop"),
                                    display + QStringList{QStringLiteral("_NET_WM_WINDOW_TYPE")}, 10000)
                .output;
        if (types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_TOOLTIP"))) {
            return QStringLiteral("TOOLTIP");
        }
        if (testsupport::runProgram(QStringLiteral("xwininfo"), display, 10000)
                .output.contains(QStringLiteral("Override Redirect State: yes"))) {
            return QStringLiteral("POPUP");
        }
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("_NET_WM_WINDOW_TYPE_(\\w+)")).match(types);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("NORMAL");
    }

    QList<StrayWindow> strayWindows()
    {
        QList<StrayWindow> found;
        const QStringList ids = m_desktop
                                    .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--classname"), QStringLiteral("morvenda")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids) {
            if (id == m_window) {
                continue;
            }
            auto known = m_known.find(id);
            if (known == m_known.end()) {
                known = m_known.emplace(id, windowType(id)).first;
            }
            // Tool tips go by themselves, a floating panel is part of the window.
            if (known->second == QStringLiteral("TOOLTIP") || known->second == QStringLiteral("UTILITY")) {
                continue;
            }
            found.append({id, known->second, m_desktop.windowName(id)});
        }
        return found;
    }

    // Dialogs and menus that opened take a few actions of the hands (as a person would click
    // about in them), then are closed with Escape (Alt+F4 through the window manager when Escape
    // does not), so that nothing stalls the run.
    void closeStrayWindows(bool now)
    {
        QList<StrayWindow> open = strayWindows();
        std::set<QString> seen;
        for (const StrayWindow& window : open) {
            seen.insert(window.id);
            if (!m_ages.count(window.id)) {
                m_journal.comment(QStringLiteral("opened: %1 \"%2\"").arg(window.type, window.name));
            }
            ++m_ages[window.id];
        }
        std::erase_if(m_ages, [&](const auto& entry) { return !seen.count(entry.first); });
        const bool due = now || std::any_of(open.cbegin(), open.cend(), [&](const StrayWindow& w) {
                             return m_ages[w.id] > (w.type == QStringLiteral("POPUP") ? 2 : 4);
                         });
        if (!due) {
            return;
        }
        for (int attempt = 0; attempt < 12 && !open.isEmpty(); ++attempt) {
            const StrayWindow& top = open.constLast();
            if (top.type != QStringLiteral("POPUP")) {
                m_journal.comment(QStringLiteral("close %1 \"%2\"").arg(top.type, top.name));
                m_journal.line(QStringLiteral("xdotool search --onlyvisible --name %1 windowactivate --sync || true")
                                   .arg(shellWord(QLatin1Char('^') + regexEscaped(top.name) + QLatin1Char('$'))));
                raise(top.id);
                if (attempt >= 6 && m_desktop.xdotool({QStringLiteral("getactivewindow")}) == top.id) {
                    key(QStringLiteral("alt+F4"));
                } else {
                    key(QStringLiteral("Escape"));
                }
            } else {
                // A menu holds the keyboard while it is open.
                key(QStringLiteral("Escape"));
            }
            QTest::qWait(250);
            ASSERT_NO_FATAL_FAILURE(checkAlive());
            open = strayWindows();
        }
        if (!open.isEmpty()) {
            keepScreenshot(QStringLiteral("stalled"));
            FAIL() << "a window of the designer does not close: " << open.constLast().type.toStdString() << " \""
                   << open.constLast().name.toStdString() << "\"; journal: " << m_journal.path().toStdString();
        }
        m_ages.clear();
        raise(m_window);
    }

    // Some actions, each followed by a look at the designer and at the windows it opened.
    void burst()
    {
        m_size = m_desktop.windowSize(m_window).isValid() ? m_desktop.windowSize(m_window) : m_size;
        const int count = between(10, 30);
        for (int i = 0; i < count; ++i) {
            randomAction();
            const int pause = between(20, 160);
            m_journal.line(QStringLiteral("sleep 0.%1").arg(pause, 3, 10, QLatin1Char('0')));
            QTest::qWait(pause);
            ASSERT_NO_FATAL_FAILURE(checkAlive());
            ASSERT_NO_FATAL_FAILURE(closeStrayWindows(false));
        }
        saidByTheDesigner();
    }

    // The session ends with unsaved work: the designer must end by itself, 0, within seconds, and
    // keep the work.
    void endSession()
    {
        // A session ends whatever is on the screen: every second time with the dialogs and menus
        // the hands left open, else tidied up with one more edit, so that there is unsaved work
        // (unless everything was deleted): all the views a step to the right.
        if (chance(50)) {
            m_journal.comment(QStringLiteral("the end: SIGTERM with whatever is open"));
        } else {
            ASSERT_NO_FATAL_FAILURE(closeStrayWindows(true));
            m_journal.comment(QStringLiteral("the end: one more edit, then SIGTERM"));
            key(QStringLiteral("Escape"));
            click(Area::Canvas, 1, 1);
            key(QStringLiteral("ctrl+a"));
            key(QStringLiteral("Right"));
            ASSERT_NO_FATAL_FAILURE(closeStrayWindows(true));
        }
        ASSERT_NO_FATAL_FAILURE(checkAlive());
        m_endKb = residentKb(m_designer.processId());
        m_peakKb = std::max(m_peakKb, m_endKb);
        // The designer keeps its copy a few seconds after the last change; unsaved work has one by then.
        QTest::qWait(4500);
        const QStringList before = RecoveryStore().copies();
        const QDateTime signalled = QDateTime::currentDateTimeUtc().addSecs(-1);
        m_journal.line(QStringLiteral("kill -TERM \"$(xdotool getwindowpid \"$W\")\""));
        ::kill(pid_t(m_designer.processId()), SIGTERM);
        QElapsedTimer timer;
        timer.start();
        const bool ended = m_designer.waitForFinished(15000);
        const qint64 took = timer.elapsed();
        const QString said = saidByTheDesigner();
        ASSERT_TRUE(ended) << "still running 15 s after SIGTERM; journal: " << m_journal.path().toStdString()
                           << said.toStdString();
        EXPECT_EQ(m_designer.exitStatus(), QProcess::NormalExit) << crashReport().toStdString() << said.toStdString();
        EXPECT_EQ(m_designer.exitCode(), 0) << said.toStdString();
        EXPECT_LT(took, 5000) << "SIGTERM took " << took << " ms";
        const QStringList after = RecoveryStore().copies();
        if (!before.isEmpty()) {
            ASSERT_FALSE(after.isEmpty()) << "the unsaved work was not kept";
            bool fresh = false;
            for (const QString& path : after) {
                const RecoveryCopy copy = RecoveryStore().read(path);
                EXPECT_EQ(copy.problem, RecoveryCopy::Problem::None)
                    << path.toStdString() << ": " << copy.problemText.toStdString();
                fresh = fresh || copy.time >= signalled;
            }
            EXPECT_TRUE(fresh) << "no copy written at the end of the session";
        }
        m_slowestEnd = std::max(m_slowestEnd, took);
        std::printf("[soak %s] session %d ended: SIGTERM to exit %lld ms, exit code %d, %lld recovery copies\n",
                    qPrintable(m_language), m_sessions, took, m_designer.exitCode(),
                    static_cast<long long>(after.size()));
        std::fflush(stdout);
        m_journal.comment(QStringLiteral("ended after %1 actions: SIGTERM to exit %2 ms").arg(m_actions).arg(took));
        m_ages.clear();
        m_journal.line(QStringLiteral("sleep 5"));
    }

    // Raises a window and gives it the keyboard, without waiting for the window manager: a window
    // behind a modal box never becomes the active one.
    void raise(const QString& window)
    {
        m_desktop.xdotool({QStringLiteral("windowactivate"), window});
        QTest::qWait(150);
    }

    void keepScreenshot(const QString& name) const
    {
        m_desktop.screenshot(m_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    Desktop& m_desktop;
    const SoakSettings& m_settings;
    const QString m_language;
    std::mt19937_64 m_random;
    QString m_folder;
    Journal m_journal;
    QFile m_log;
    QString m_said;
    QProcess m_designer;
    QString m_window;
    QSize m_size;
    std::map<QString, QString> m_known;
    std::map<QString, int> m_ages;
    int m_actions = 0;
    int m_restarts = 0;
    bool m_escaped = false;
    int m_sessions = 0;
    qint64 m_slowestEnd = 0;
    qint64 m_startKb = 0;
    qint64 m_endKb = 0;
    qint64 m_peakKb = 0;
};

class SoakTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        // Core dumps of a crash, read with gdb into the failure.
        rlimit core{};
        if (::getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = core.rlim_max;
            ::setrlimit(RLIMIT_CORE, &core);
        }
        testsupport::createDemoDatabaseWithTheProgram();
    }
};

} // namespace

TEST_P(SoakTest, TheDesignerSurvivesRandomHands)
{
    const SoakSettings settings = soakSettings();
    const QString language = QString::fromLatin1(GetParam());
    if (!settings.languages.contains(language)) {
        GTEST_SKIP() << "MORVENDA_SOAK_LANGUAGES leaves out " << GetParam();
    }
    const QStringList missing = Desktop::missingTools();
    if (!missing.isEmpty()) {
        GTEST_SKIP() << "missing: " << missing.join(QStringLiteral(", ")).toStdString();
    }
    Desktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
    SoakRun run(desktop, settings, language);
    run.run();
}

INSTANTIATE_TEST_SUITE_P(Languages, SoakTest, ::testing::Values("en", "ar"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                             return std::string(language.param) == "ar" ? "Arabic" : "English";
                         });
