// The designer as a person meets it on a desktop: a real X server with a window manager, mouse
// and keys sent through the X server (xdotool), never calls on the program's widgets. The README's
// own command on a fresh station, an edit made by hand and then the session ending, and a file
// that cannot be opened after an edit.

#include "data/firebirddatamodule.h"
#include "platform/report/model/report.h"
#include "platform/report/model/page.h"
#include "platform/report/model/reportobject.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "support/desktop.h"
#include "support/programrun.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace {

using reportdesigner::RecoveryCopy;
using reportdesigner::RecoveryStore;
using testsupport::Desktop;

const QString kDesignerWindow = QStringLiteral("^Morvenda - ");

// The environment of a program shown on the test's desktop.
QProcessEnvironment onDesktop(const Desktop& desktop, bool unattended)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.display());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (unattended) {
        env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
    } else {
        env.remove(QStringLiteral("MORVENDA_NONINTERACTIVE"));
    }
    return env;
}

struct Designer {
    QProcess process;

    ~Designer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool running() const { return process.state() == QProcess::Running; }
    void signal(int number) const { ::kill(pid_t(process.processId()), number); }
    // Milliseconds until it ended, or -1 when it did not within the limit.
    qint64 waitForEnd(int limitMs)
    {
        QElapsedTimer timer;
        timer.start();
        return process.waitForFinished(limitMs) ? timer.elapsed() : -1;
    }
    QString said() { return QString::fromUtf8(process.readAllStandardError()); }
};

// Left of every memo of a template, by name.
std::map<QString, double> memoLefts(const QByteArray& templateBytes)
{
    report::Report report;
    report.loadFromData(templateBytes);
    std::map<QString, double> lefts;
    for (report::ReportObject* object : report.objects()) {
        if (object->name().startsWith(QStringLiteral("mm"))) {
            lefts[object->name()] = object->left();
        }
    }
    return lefts;
}

// The template the designer opens on, as the command line lays it out for the demo installation.
std::map<QString, double> designedMemoLefts()
{
    const testsupport::ProgramRun inspect =
        testsupport::runProgram(testsupport::binDir() + QStringLiteral("/morvenda-cli"),
                                {QStringLiteral("inspect"), QStringLiteral("--builtin"), QStringLiteral("single"),
                                 QStringLiteral("--custom-fields"), QStringLiteral("3")});
    std::map<QString, double> lefts;
    for (const QString& line : inspect.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (name.startsWith(QStringLiteral("mm"))) {
            lefts[name] = object.value(QStringLiteral("left")).toDouble();
        }
    }
    return lefts;
}

// How far the hand moved the memos: the one distance every memo of the copy moved by, or -1 when
// they did not all move alike (or the copy holds no memo the design has).
double movedBy(const QByteArray& templateBytes, const std::map<QString, double>& designed)
{
    std::set<long long> moves;
    for (const auto& [name, left] : memoLefts(templateBytes)) {
        const auto found = designed.find(name);
        if (found != designed.end()) {
            moves.insert(qRound64((left - found->second) * 1000));
        }
    }
    return moves.size() == 1 ? double(*moves.begin()) / 1000 : -1;
}

// Every memo of a template with its place on the sheet.
std::map<QString, QPointF> memoPlaces(const QByteArray& templateBytes)
{
    report::Report report;
    report.loadFromData(templateBytes);
    std::map<QString, QPointF> places;
    for (report::ReportObject* object : report.objects()) {
        if (object->name().startsWith(QStringLiteral("mm"))) {
            QPointF at(object->left(), object->top());
            for (const report::ReportObject* up = object->parent(); up && !up->isPage(); up = up->parent()) {
                at += QPointF(up->left(), up->top());
            }
            places[object->name()] = at;
        }
    }
    return places;
}

// The state the designer writes for desktop tests (MORVENDA_SHOWN_STATE), as it is now.
QJsonObject readState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QRect rectIn(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

QRect objectRect(const QJsonObject& state, const QString& name)
{
    return rectIn(state.value(QStringLiteral("objects")).toObject().value(name).toObject().value(QStringLiteral("rect")));
}

QJsonObject firstSelected(const QJsonObject& state)
{
    return state.value(QStringLiteral("selected")).toArray().first().toObject();
}

class DesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::createDemoDatabaseWithTheProgram();
        s_designed = designedMemoLefts();
    }
    static void TearDownTestSuite() { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }

    void SetUp() override
    {
        const QStringList missing = Desktop::missingTools();
        if (!missing.isEmpty()) {
            GTEST_SKIP() << "missing: " << missing.join(QStringLiteral(", ")).toStdString();
        }
        ASSERT_TRUE(m_desktop.start()) << m_desktop.error().toStdString();
        QDir(RecoveryStore::defaultFolder()).removeRecursively();
        ASSERT_FALSE(s_designed.empty());
    }

    // Starts the designer and waits for its window; the window's id.
    QString startDesigner(Designer& designer, bool unattended)
    {
        return startDesigner(designer, onDesktop(m_desktop, unattended));
    }

    // The same with an environment of the test's own (a language, a state file).
    QString startDesigner(Designer& designer, const QProcessEnvironment& environment)
    {
        designer.process.setProcessEnvironment(environment);
        designer.process.start(testsupport::binDir() + QStringLiteral("/morvenda"), {});
        if (!designer.process.waitForStarted()) {
            return {};
        }
        return m_desktop.waitForWindow(kDesignerWindow, 60000, [&] { return designer.running(); });
    }

    // Starts the designer with boxes a person answers and makes the edit below; the window's id.
    QString startAndEditByHand(Designer& designer)
    {
        QDir(RecoveryStore::defaultFolder()).removeRecursively();
        const QString window = startDesigner(designer, false);
        EXPECT_FALSE(window.isEmpty()) << designer.said().toStdString();
        if (!window.isEmpty()) {
            moveEverythingByHand(window);
        }
        return window;
    }

    // Waits until the designer has taken every key sent so far: the window system hands them over in
    // order, so once the Save As dialog that one more key opens is up, the keys before it were
    // handled. Escape then gives the dialog up.
    void waitUntilTheKeysAreTaken(const QString& window)
    {
        m_desktop.keys({QStringLiteral("ctrl+shift+s")});
        const QString dialog = m_desktop.waitForWindow(QStringLiteral("Save Template As"), 30000);
        ASSERT_FALSE(dialog.isEmpty()) << "the designer took no keys";
        ASSERT_TRUE(m_desktop.activate(dialog));
        m_desktop.keys({QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_desktop.findWindow(QStringLiteral("Save Template As")).isEmpty(); }, 15000));
        ASSERT_TRUE(m_desktop.activate(window));
    }

    // A person's edit: click on the page, select everything, move it three steps to the right.
    void moveEverythingByHand(const QString& window)
    {
        ASSERT_TRUE(m_desktop.activate(window));
        const QSize size = m_desktop.windowSize(window);
        ASSERT_TRUE(size.isValid());
        m_desktop.click(window, size.width() * 45 / 100, size.height() * 45 / 100);
        m_desktop.keys({QStringLiteral("ctrl+a"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")});
        waitUntilTheKeysAreTaken(window);
    }

    // Kept beside the test program (build/tests/desktop-screenshots) for a person to look at.
    QString keepScreenshot(const QString& name) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/desktop-screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        return m_desktop.screenshot(path) ? path : QString();
    }

    // Waits until the designer's state satisfies the test; the last state read.
    QJsonObject waitForState(const QString& path, const std::function<bool(const QJsonObject&)>& wanted,
                             int limitMs = 15000) const
    {
        QJsonObject state;
        // The caller checks what it got: a timeout leaves the last state read.
        (void)QTest::qWaitFor(
            [&] {
                state = readState(path);
                return !state.isEmpty() && wanted(state);
            },
            limitMs);
        return state;
    }

    // The state once it stays the same for a second: the window's panels laid out and the check
    // that runs after the start done.
    static QJsonObject settledState(const QString& path, QJsonObject state)
    {
        for (QJsonObject before; before != state;) {
            before = state;
            QTest::qWait(1000);
            state = readState(path);
        }
        return state;
    }

    void doubleClick(const QString& window, QPoint at) const
    {
        m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                           QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    }

    // Presses the left button at one point of the window, moves in steps as a hand does, and lets
    // go at another.
    void dragBy(const QString& window, QPoint from, QPoint to) const
    {
        m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(from.x()),
                           QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 5; ++i) {
            const QPoint at = from + (to - from) * i / 5;
            m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                               QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(40);
        }
        m_desktop.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // Clicks into an inspector field, replaces its text with what the keyboard types and ends with
    // Enter.
    void typeIntoField(const QString& window, const QRect& field, const QString& text) const
    {
        m_desktop.click(window, field.center().x(), field.center().y());
        m_desktop.keys({QStringLiteral("ctrl+a")});
        // xdotool types a letter the keyboard map lacks (an Arabic digit) by mapping a spare key to it
        // for a moment and back, and the program may fetch the map after it went back and read
        // nothing. Such letters get keys of their own first, as an Arabic keyboard would give them, so
        // that xdotool finds them on the map.
        bool mapped = false;
        int spare = 255;
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                continue;
            }
            const QString keysym = QStringLiteral("U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            testsupport::runProgram(QStringLiteral("xmodmap"),
                                    {QStringLiteral("-display"), m_desktop.display(), QStringLiteral("-e"),
                                     QStringLiteral("keycode %1 = %2").arg(spare--).arg(keysym)});
            mapped = true;
        }
        if (mapped) {
            QTest::qWait(500); // the program takes the new map
        }
        m_desktop.type(text);
        QTest::qWait(500);
        m_desktop.keys({QStringLiteral("Return")});
        QTest::qWait(500);
    }

    Desktop m_desktop;
    static inline std::map<QString, double> s_designed;
};

} // namespace

// The README's command as a new user of a fresh station meets it: no settings, no database, a home
// of their own. It builds (here: finds the programs built), makes the demo database and opens the
// designer on the single and then the multi ticket.
TEST_F(DesktopTest, RunShOnAFreshStationOpensTheDesigner)
{
    const QString fresh = testsupport::freshFolder(QStringLiteral("fresh-station"));
    QProcessEnvironment env = onDesktop(m_desktop, false);
    env.remove(QStringLiteral("MORVENDA_COMMON_DOCUMENTS"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const QString folder = fresh + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QLatin1StringView(name), folder);
    }
    // The build as it was made: the script then only checks it.
    QFile cache(testsupport::binDir() + QStringLiteral("/../CMakeCache.txt"));
    if (cache.open(QIODevice::ReadOnly) && cache.readAll().contains("MORVENDA_WERROR:BOOL=ON")) {
        env.insert(QStringLiteral("CI"), QStringLiteral("1"));
    } else {
        env.remove(QStringLiteral("CI"));
    }
    const QString database = fresh + QStringLiteral("/xdg_data_home/Dalvoren/Kestrova/Kestrova.dbf");

    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("-m")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        Designer run;
        run.process.setProcessEnvironment(env);
        run.process.setWorkingDirectory(fresh);
        run.process.start(testsupport::sourceDir() + QStringLiteral("/run.sh"), arguments);
        ASSERT_TRUE(run.process.waitForStarted());
        const QString window = m_desktop.waitForWindow(kDesignerWindow, 300000, [&] { return run.running(); });
        ASSERT_FALSE(window.isEmpty()) << "no designer window; run.sh said:\n"
                                       << QString::fromUtf8(run.process.readAll()).toStdString() << run.said().toStdString();
        EXPECT_EQ(m_desktop.windowName(window), QStringLiteral("Morvenda - Untitled.tkt"));
        EXPECT_TRUE(QFileInfo::exists(database)) << database.toStdString();
        keepScreenshot(arguments.isEmpty() ? QStringLiteral("run-sh-single") : QStringLiteral("run-sh-multi"));
        // run.sh ends in the designer itself: the session ending ends it.
        run.signal(SIGTERM);
        ASSERT_GE(run.waitForEnd(10000), 0);
        EXPECT_EQ(run.process.exitCode(), 0) << run.said().toStdString();
    }
}

// An edit made by hand, then the session ends: the program never asks, writes the recovery copy,
// closes and ends with exit code 0 within five seconds, keeping the copy.
TEST_F(DesktopTest, TheSessionEndingAfterAnEditByHandKeepsTheEdit)
{
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Designer designer;
        const QString window = startAndEditByHand(designer);
        ASSERT_FALSE(window.isEmpty());
        keepScreenshot(QStringLiteral("edited-by-hand"));
        designer.signal(c.signal);
        const qint64 took = designer.waitForEnd(10000);
        if (took < 0) {
            keepScreenshot(QStringLiteral("still-running-after-") + QLatin1StringView(c.name));
        }
        ASSERT_GE(took, 0) << "still running 10 s after " << c.name;
        EXPECT_LT(took, 5000);
        EXPECT_EQ(designer.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(designer.process.exitCode(), 0);

        const QStringList copies = RecoveryStore().copies();
        ASSERT_EQ(copies.size(), 1) << "the edit was not kept";
        const RecoveryCopy copy = RecoveryStore().read(copies.first());
        ASSERT_EQ(copy.problem, RecoveryCopy::Problem::None) << copy.problemText.toStdString();
        EXPECT_GT(movedBy(copy.templateBytes, s_designed), 0) << "the copy does not hold the edit";
    }
}

// The next start offers the copy; taken, the edit is back as unsaved work (and kept again when
// that session ends too).
TEST_F(DesktopTest, TheNextStartRestoresTheEditByHand)
{
    QByteArray edited;
    {
        Designer designer;
        ASSERT_FALSE(startAndEditByHand(designer).isEmpty());
        designer.signal(SIGTERM);
        ASSERT_GE(designer.waitForEnd(10000), 0);
        const QStringList copies = RecoveryStore().copies();
        ASSERT_EQ(copies.size(), 1);
        edited = RecoveryStore().read(copies.first()).templateBytes;
        ASSERT_GT(movedBy(edited, s_designed), 0);
    }
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
    Designer designer;
    const QString window = startDesigner(designer, true); // answers the offer with its default: restore
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    // Restored work is unsaved work: the program keeps its own copy of it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList copies = RecoveryStore().copies();
            return copies.size() == 1 && RecoveryStore().read(copies.first()).time > started;
        },
        30000))
        << designer.said().toStdString();
    designer.signal(SIGTERM);
    ASSERT_GE(designer.waitForEnd(10000), 0);
    const QStringList copies = RecoveryStore().copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(RecoveryStore().read(copies.first()).templateBytes, edited);
}

// File > Open after an edit, the change given up for the new file, and the file cannot be read:
// the error is shown and the template, its edit and its undo history are all still there.
TEST_F(DesktopTest, AFileThatCannotBeOpenedLeavesTheEditAndItsUndo)
{
    const QString broken = testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/broken-truncated.tkt");
    struct Case {
        const char* name;
        bool undoAfter;
    };
    double whole = -1;
    for (const Case& c : {Case{"the edit stays", false}, Case{"and can be undone", true}}) {
        SCOPED_TRACE(c.name);
        Designer designer;
        const QString window = startAndEditByHand(designer);
        ASSERT_FALSE(window.isEmpty());

        m_desktop.keys({QStringLiteral("ctrl+o")});
        // "Save the changes ...?": No, the change is given up for the file asked for.
        const QString question = m_desktop.waitForWindow(QStringLiteral("^Morvenda$"), 15000);
        ASSERT_FALSE(question.isEmpty()) << "no save-changes question";
        ASSERT_TRUE(m_desktop.activate(question));
        m_desktop.keys({QStringLiteral("n")});
        const QString chooser = m_desktop.waitForWindow(QStringLiteral("Open|فتح"), 15000);
        ASSERT_FALSE(chooser.isEmpty()) << "no file dialog";
        ASSERT_TRUE(m_desktop.activate(chooser));
        m_desktop.type(broken);
        m_desktop.keys({QStringLiteral("Return")});
        const QString error = m_desktop.waitForWindow(QStringLiteral("^Morvenda$"), 15000);
        ASSERT_FALSE(error.isEmpty()) << "no error shown";
        keepScreenshot(QStringLiteral("open-failed"));
        ASSERT_TRUE(m_desktop.activate(error));
        m_desktop.keys({QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.findWindow(QStringLiteral("^Morvenda$")).isEmpty(); }, 10000));
        EXPECT_EQ(m_desktop.windowName(window), QStringLiteral("Morvenda - Untitled.tkt"));
        keepScreenshot(QStringLiteral("after-failed-open"));
        if (c.undoAfter) {
            ASSERT_TRUE(m_desktop.activate(window));
            m_desktop.keys({QStringLiteral("ctrl+z")});
            waitUntilTheKeysAreTaken(window);
        }
        designer.signal(SIGTERM);
        ASSERT_GE(designer.waitForEnd(10000), 0);
        EXPECT_EQ(designer.process.exitCode(), 0);

        const QStringList copies = RecoveryStore().copies();
        if (!c.undoAfter) {
            ASSERT_EQ(copies.size(), 1) << "the edit was lost with the failed open";
            whole = movedBy(RecoveryStore().read(copies.first()).templateBytes, s_designed);
            EXPECT_GT(whole, 0);
        } else {
            ASSERT_GT(whole, 0);
            // One step back: less moved, or (were the three keys one step) nothing left to keep.
            if (!copies.isEmpty()) {
                const double after = movedBy(RecoveryStore().read(copies.first()).templateBytes, s_designed);
                EXPECT_GE(after, 0);
                EXPECT_LT(after, whole) << "undo did nothing: the history was lost";
            }
        }
    }
}

// The standard keys through the keyboard: undo, redo with Ctrl+Y, Save As, and Ctrl+Q asking about
// the unsaved change before it ends the program.
TEST_F(DesktopTest, TheStandardKeysDoWhatTheirNamesSay)
{
    Designer designer;
    const QString window = startAndEditByHand(designer);
    ASSERT_FALSE(window.isEmpty());
    m_desktop.keys({QStringLiteral("ctrl+z"), QStringLiteral("ctrl+y")});
    // Save As opens its dialog; Escape gives it up.
    m_desktop.keys({QStringLiteral("ctrl+shift+s")});
    const QString saveAs = m_desktop.waitForWindow(QStringLiteral("Save Template As"), 15000);
    EXPECT_FALSE(saveAs.isEmpty()) << "Ctrl+Shift+S opened no dialog";
    if (!saveAs.isEmpty()) {
        m_desktop.activate(saveAs);
        m_desktop.keys({QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.findWindow(QStringLiteral("Save Template As")).isEmpty(); }, 10000));
    }
    // Ctrl+Q asks about the change first; Escape keeps the program running with the change.
    ASSERT_TRUE(m_desktop.activate(window));
    m_desktop.keys({QStringLiteral("ctrl+q")});
    const QString question = m_desktop.waitForWindow(QStringLiteral("^Morvenda$"), 15000);
    ASSERT_FALSE(question.isEmpty()) << "Ctrl+Q did not ask about the unsaved change";
    m_desktop.activate(question);
    m_desktop.keys({QStringLiteral("Escape")});
    QTest::qWait(500);
    ASSERT_TRUE(designer.running());

    // Redo put back what undo took: the copy holds the whole edit.
    designer.signal(SIGTERM);
    ASSERT_GE(designer.waitForEnd(10000), 0);
    const QStringList copies = RecoveryStore().copies();
    ASSERT_EQ(copies.size(), 1);
    const double whole = movedBy(RecoveryStore().read(copies.first()).templateBytes, s_designed);

    // The same edit once more, then Ctrl+Q and "No": the program ends.
    Designer second;
    const QString secondWindow = startAndEditByHand(second);
    ASSERT_FALSE(secondWindow.isEmpty());
    m_desktop.keys({QStringLiteral("ctrl+q")});
    const QString secondQuestion = m_desktop.waitForWindow(QStringLiteral("^Morvenda$"), 15000);
    ASSERT_FALSE(secondQuestion.isEmpty());
    m_desktop.activate(secondQuestion);
    m_desktop.keys({QStringLiteral("n")});
    ASSERT_GE(second.waitForEnd(15000), 0) << "Ctrl+Q and No did not end the program";
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(RecoveryStore().copies().isEmpty()) << "the change given up left a copy";
    // The first run's edit was three steps to the right; undo and redo left all three.
    Designer third;
    const QString thirdWindow = startAndEditByHand(third);
    ASSERT_FALSE(thirdWindow.isEmpty());
    third.signal(SIGTERM);
    ASSERT_GE(third.waitForEnd(10000), 0);
    ASSERT_EQ(RecoveryStore().copies().size(), 1);
    EXPECT_DOUBLE_EQ(whole, movedBy(RecoveryStore().read(RecoveryStore().copies().first()).templateBytes, s_designed));
}

// Copy and paste by hand: the copies land where the pointer is (moving the pointer moves where they
// land), never exactly on the originals; the canvas's context menu offers Select All.
TEST_F(DesktopTest, PasteLandsAtThePointerAndTheContextMenuWorks)
{
    QDir(RecoveryStore::defaultFolder()).removeRecursively();
    Designer designer;
    const QString window = startDesigner(designer, false);
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    ASSERT_TRUE(m_desktop.activate(window));
    const QSize size = m_desktop.windowSize(window);
    const QPoint spot(size.width() * 45 / 100, size.height() * 45 / 100);
    m_desktop.click(window, spot.x(), spot.y());

    // Select All from the context menu of the canvas, by its key letter.
    const int before = m_desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--classname"), QStringLiteral("morvenda")})
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                           .size();
    m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(spot.x()),
                       QString::number(size.height() * 80 / 100), QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return m_desktop.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                      QStringLiteral("morvenda")})
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       .size() > before;
        },
        10000))
        << "no context menu";
    keepScreenshot(QStringLiteral("context-menu"));
    m_desktop.keys({QStringLiteral("a")});
    m_desktop.keys({QStringLiteral("ctrl+c")});
    // Two pastes, the pointer 120 pixels further right the second time.
    m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(spot.x()),
                       QString::number(spot.y())});
    m_desktop.keys({QStringLiteral("ctrl+v")});
    m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(spot.x() + 120),
                       QString::number(spot.y())});
    m_desktop.keys({QStringLiteral("ctrl+v")});
    waitUntilTheKeysAreTaken(window);
    keepScreenshot(QStringLiteral("pasted-twice"));
    designer.signal(SIGTERM);
    ASSERT_GE(designer.waitForEnd(10000), 0);
    const QStringList copies = RecoveryStore().copies();
    ASSERT_EQ(copies.size(), 1) << "nothing was pasted";
    const std::map<QString, QPointF> places = memoPlaces(RecoveryStore().read(copies.first()).templateBytes);
    // Copies take the lowest free number after their original's name.
    const QString original = QStringLiteral("mmOwnerName");
    ASSERT_TRUE(places.count(original));
    ASSERT_TRUE(places.count(original + QLatin1Char('1'))) << "the context menu's Select All and the paste added nothing";
    ASSERT_TRUE(places.count(original + QLatin1Char('2')));
    const QPointF at = places.at(original);
    const QPointF first = places.at(original + QLatin1Char('1'));
    const QPointF second = places.at(original + QLatin1Char('2'));
    EXPECT_NE(first, at) << "pasted exactly on the original";
    EXPECT_GT(second.x() - first.x(), 30) << "the second paste did not follow the pointer";
    EXPECT_NEAR(second.y(), first.y(), 1);
}

// An Arabic locale: the designer comes up right to left (as it reports itself), its sheet not
// mirrored and its rulers counting from the right; the main window, the inspector on an object and
// the Open dialog are kept as pictures.
TEST_F(DesktopTest, AnArabicLocaleOpensTheDesignerRightToLeft)
{
    const QString statePath = testsupport::freshFolder(QStringLiteral("arabic-state")) + QStringLiteral("/shown.json");
    QProcessEnvironment env = onDesktop(m_desktop, true);
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ar_SA.UTF-8"));
    env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
    Designer designer;
    const QString window = startDesigner(designer, env);
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    // The caption is fixed text, the same in every language.
    EXPECT_EQ(m_desktop.windowName(window), QStringLiteral("Morvenda - Untitled.tkt"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(statePath).size() > 0; }, 30000)) << "no state reported";
    QFile stateFile(statePath);
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(stateFile.readAll()).object();
    EXPECT_EQ(state.value(QStringLiteral("windowDirection")).toString(), QStringLiteral("rtl"));
    // The canvas's scroll bars follow the window (the sheet itself is drawn unmirrored).
    EXPECT_EQ(state.value(QStringLiteral("canvasDirection")).toString(), QStringLiteral("rtl"));
    EXPECT_TRUE(state.value(QStringLiteral("rulersFromRight")).toBool());
    EXPECT_EQ(state.value(QStringLiteral("firstMenu")).toString(), QStringLiteral("&ملف"));
    const int width = state.value(QStringLiteral("windowWidth")).toInt();
    EXPECT_GT(state.value(QStringLiteral("firstMenuCentre")).toInt(), width / 2) << "the menus are not mirrored";
    EXPECT_GT(state.value(QStringLiteral("inspectorCentre")).toInt(), width / 2) << "the panels are not mirrored";

    ASSERT_TRUE(m_desktop.activate(window));
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-main-window")).isEmpty());
    // A click on the ticket's title area selects an object, which the inspector then shows.
    const QSize size = m_desktop.windowSize(window);
    m_desktop.click(window, size.width() / 2, size.height() * 20 / 100);
    QTest::qWait(500);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-inspector")).isEmpty());

    // The Open dialog takes the focus; it is told by its caption, read back from the window system.
    m_desktop.keys({QStringLiteral("ctrl+o")});
    QString dialog;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = m_desktop.xdotool({QStringLiteral("getactivewindow")});
            return !dialog.isEmpty() && dialog != window;
        },
        30000))
        << "no dialog came up";
    EXPECT_EQ(m_desktop.windowName(dialog), QStringLiteral("فتح قالب"));
    QTest::qWait(500);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-open-dialog")).isEmpty());
    m_desktop.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.xdotool({QStringLiteral("getactivewindow")}) == window; }, 15000));
    // Check Template (F7) with the station's data: the findings panel, to be looked at.
    m_desktop.keys({QStringLiteral("F7")});
    QTest::qWait(1500);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-check-panel")).isEmpty());
    designer.signal(SIGTERM);
    EXPECT_GE(designer.waitForEnd(10000), 0);
}

// A person's hands on the designer in English and in Arabic, each read back from the state the
// designer writes: "12,5" typed into Left (in Arabic Right, counted from the right as the rulers
// count) is refused with a message (never 125 mm) and 12.5 is taken; a double-click where two memos overlap edits the selected one, or with no view selected
// the one drawn on top; a picture inserted by dragging takes the dragged size; and the paper
// switched to Roll 80 mm in the inspector gives a ruler to 70 mm at once and marks what lies
// beyond the sheet.
TEST_F(DesktopTest, HandsOnTheCanvasAndTheInspectorDoWhatTheyMean)
{
    const struct Language {
        const char* name;
        const char* lang;
        QStringList refused;    // typed into Left, each refused
        const char* refusalStart; // UTF-8: how the message starts
        const char* across;       // the field that places a view across the page, and what it holds
    } languages[] = {
        {"English", "en_US.UTF-8", {QStringLiteral("12,5")}, "“", "left"},
        {"Arabic", "ar_SA.UTF-8", {QStringLiteral("12,5"), QStringLiteral("١٢,٥")}, "لم تُقبل «", "right"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        QDir(RecoveryStore::defaultFolder()).removeRecursively();
        const QString statePath = testsupport::freshFolder(QStringLiteral("hands-state")) + QStringLiteral("/state.json");
        QProcessEnvironment env = onDesktop(m_desktop, true);
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        env.insert(QStringLiteral("LANG"), QLatin1StringView(language.lang));
        env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
        Designer designer;
        const QString window = startDesigner(designer, env);
        ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
        ASSERT_TRUE(m_desktop.activate(window));
        QString said;
        const auto hasSaid = [&](const QString& text) {
            said += designer.said();
            return said.contains(text);
        };

        // Two memos of one band, both in view, to work on, once the window has settled (its panels
        // laid out, the check that runs after the start done).
        QJsonObject state = waitForState(statePath, [](const QJsonObject& s) {
            return !s.value(QStringLiteral("objects")).toObject().isEmpty();
        });
        state = settledState(statePath, state);
        const QJsonObject objects = state.value(QStringLiteral("objects")).toObject();
        QString first;
        QString second;
        const QRect visible(QPoint(0, 0), m_desktop.windowSize(window));
        for (auto a = objects.begin(); a != objects.end() && second.isEmpty(); ++a) {
            const QJsonObject one = a.value().toObject();
            if (one.value(QStringLiteral("kind")).toString() != QStringLiteral("memo") ||
                !visible.contains(rectIn(one.value(QStringLiteral("rect")))) ||
                rectIn(one.value(QStringLiteral("rect"))).width() < 30) {
                continue;
            }
            for (auto b = std::next(a); b != objects.end(); ++b) {
                const QJsonObject other = b.value().toObject();
                if (other.value(QStringLiteral("kind")).toString() == QStringLiteral("memo") &&
                    other.value(QStringLiteral("parent")) == one.value(QStringLiteral("parent")) &&
                    visible.contains(rectIn(other.value(QStringLiteral("rect")))) &&
                    rectIn(other.value(QStringLiteral("rect"))).width() >= 30 &&
                    !rectIn(other.value(QStringLiteral("rect"))).intersects(rectIn(one.value(QStringLiteral("rect"))))) {
                    first = a.key();
                    second = b.key();
                    break;
                }
            }
        }
        ASSERT_FALSE(second.isEmpty()) << "no two memos of one band in view";
        const auto select = [&](const QString& name, QPoint at) {
            m_desktop.click(window, at.x(), at.y());
            return waitForState(statePath, [&](const QJsonObject& s) {
                return firstSelected(s).value(QStringLiteral("name")).toString() == name;
            });
        };
        state = select(second, objectRect(state, second).center());
        const QJsonObject under = firstSelected(state);
        ASSERT_EQ(under.value(QStringLiteral("name")).toString(), second);
        state = select(first, objectRect(state, first).center());
        ASSERT_EQ(firstSelected(state).value(QStringLiteral("name")).toString(), first);
        const QString across = QLatin1StringView(language.across);
        const double designedLeft = firstSelected(state).value(QStringLiteral("left")).toDouble();
        const QRect left = rectIn(state.value(QStringLiteral("inspector")).toObject().value(across));
        ASSERT_FALSE(left.isEmpty()) << "no " << language.across << " field in the inspector";

        // "12,5": refused with its message; the memo stays where it was.
        for (const QString& typed : language.refused) {
            SCOPED_TRACE(typed.toStdString());
            said.clear();
            typeIntoField(window, left, typed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return hasSaid(QString::fromUtf8(language.refusalStart)); }, 10000))
                << "no refusal said: " << said.toStdString();
            state = readState(statePath);
            EXPECT_DOUBLE_EQ(firstSelected(state).value(QStringLiteral("left")).toDouble(), designedLeft)
                << "read as " << firstSelected(state).value(QStringLiteral("left")).toDouble() / report::kUnitsPerMm
                << " mm";
        }
        // Where the field is now: the panels may have been laid out again since.
        const QRect leftNow = rectIn(readState(statePath).value(QStringLiteral("inspector")).toObject().value(across));
        typeIntoField(window, leftNow.isEmpty() ? left : leftNow, QStringLiteral("12.5"));
        state = waitForState(statePath, [&](const QJsonObject& s) {
            return std::abs(firstSelected(s).value(across).toDouble() - 12.5 * report::kUnitsPerMm) < 0.01;
        });
        EXPECT_NEAR(firstSelected(state).value(across).toDouble(), 12.5 * report::kUnitsPerMm, 0.01);

        // The first memo over the second: a little inside its corner on the side the field counts
        // from, and below it.
        const double x = (under.value(across).toDouble() + 8) / report::kUnitsPerMm;
        const double y = (under.value(QStringLiteral("top")).toDouble() + 4) / report::kUnitsPerMm;
        const auto near = [](const QJsonObject& s, const QString& key, double mm) {
            return std::abs(firstSelected(s).value(key).toDouble() - mm * report::kUnitsPerMm) < 0.01;
        };
        typeIntoField(window, left, QString::number(x, 'f', 2));
        state = waitForState(statePath, [&](const QJsonObject& s) { return near(s, across, x); });
        const QRect top = rectIn(state.value(QStringLiteral("inspector")).toObject().value(QStringLiteral("top")));
        typeIntoField(window, top, QString::number(y, 'f', 2));
        state = waitForState(statePath, [&](const QJsonObject& s) {
            return near(s, QStringLiteral("top"), y) && objectRect(s, first).intersects(objectRect(s, second));
        });
        const QRect overlap = objectRect(state, first).intersected(objectRect(state, second));
        ASSERT_FALSE(overlap.isEmpty()) << "the memos do not overlap: "
                                        << QJsonDocument(firstSelected(state)).toJson().toStdString() << " over "
                                        << QJsonDocument(under).toJson().toStdString() << said.toStdString();
        const QJsonArray stack = state.value(QStringLiteral("stack")).toArray();
        const QString onTop = stack.toVariantList().indexOf(first) > stack.toVariantList().indexOf(second) ? first : second;
        keepScreenshot(QStringLiteral("hands-overlap-") + QLatin1StringView(language.name));

        // Double-clicks where they overlap: with either selected, that one is edited; with only
        // the band selected, the one drawn on top.
        const QRect band = objectRect(state, objects.value(first).toObject().value(QStringLiteral("parent")).toString());
        const struct Pick {
            const char* name;
            QString selectFirst; // the view selected before ("": the band, clicked on an empty spot)
            QString edited;
        } picks[] = {
            {"the first selected", first, first},
            {"the second selected", second, second},
            {"nothing selected", QString(), onTop},
        };
        for (const Pick& pick : picks) {
            SCOPED_TRACE(pick.name);
            m_desktop.keys({QStringLiteral("Escape")});
            if (!pick.selectFirst.isEmpty()) {
                // On a part of it that the other does not cover: the first lies below the second and
                // towards the side the field counts to.
                const QRect own = objectRect(state, pick.selectFirst);
                const bool fromRight = across == QStringLiteral("right");
                const QPoint spot = pick.selectFirst == first
                                        ? (fromRight ? own.bottomLeft() + QPoint(3, -3) : own.bottomRight() - QPoint(3, 3))
                                        : (fromRight ? own.topRight() + QPoint(-3, 3) : own.topLeft() + QPoint(3, 3));
                ASSERT_FALSE(overlap.contains(spot));
                select(pick.selectFirst, spot);
            } else {
                // An empty spot of the band: below every view of it.
                QPoint spot;
                for (int yy = band.bottom() - 3; yy > band.top() + 14 && spot.isNull(); yy -= 6) {
                    for (int xx = band.left() + 4; xx < band.right() - 4; xx += 6) {
                        bool free = true;
                        for (auto o = objects.begin(); o != objects.end() && free; ++o) {
                            free = o.value().toObject().value(QStringLiteral("kind")).toString() == QStringLiteral("band") ||
                                   !objectRect(state, o.key()).adjusted(-2, -2, 2, 2).contains(QPoint(xx, yy));
                        }
                        if (free) {
                            spot = QPoint(xx, yy);
                            break;
                        }
                    }
                }
                ASSERT_FALSE(spot.isNull()) << "no empty spot in the band";
                m_desktop.click(window, spot.x(), spot.y());
                QTest::qWait(300);
            }
            doubleClick(window, overlap.center());
            state = waitForState(statePath, [](const QJsonObject& s) { return s.value(QStringLiteral("editing")).toBool(); });
            EXPECT_TRUE(state.value(QStringLiteral("editing")).toBool()) << "no memo is edited";
            EXPECT_EQ(firstSelected(state).value(QStringLiteral("name")).toString(), pick.edited);
            EXPECT_EQ(state.value(QStringLiteral("editorText")).toString(),
                      firstSelected(state).value(QStringLiteral("text")).toString());
            m_desktop.keys({QStringLiteral("Escape")});
            state = waitForState(statePath, [](const QJsonObject& s) { return !s.value(QStringLiteral("editing")).toBool(); });
        }

        // A picture dragged out over the band's empty spot: its size is the dragged one.
        const QRect button = rectIn(state.value(QStringLiteral("buttons")).toObject().value(QStringLiteral("actionInsertPicture")));
        ASSERT_FALSE(button.isEmpty()) << "no Picture button";
        const double perUnit = objectRect(state, first).width() / firstSelected(readState(statePath)).value(QStringLiteral("width")).toDouble(1);
        m_desktop.click(window, button.center().x(), button.center().y());
        QTest::qWait(300);
        const QPoint from(band.left() + band.width() / 2, band.top() + 16);
        const QPoint to = from + QPoint(150, 40);
        dragBy(window, from, to);
        state = waitForState(statePath, [](const QJsonObject& s) {
            return firstSelected(s).value(QStringLiteral("name")).toString().startsWith(QStringLiteral("Picture"));
        });
        const QJsonObject picture = firstSelected(state);
        ASSERT_TRUE(picture.value(QStringLiteral("name")).toString().startsWith(QStringLiteral("Picture")))
            << "no picture inserted";
        // On the grid (8 units) inside the band, which may cut its height.
        EXPECT_NEAR(picture.value(QStringLiteral("width")).toDouble(), 150 / perUnit, 8 + 1);
        EXPECT_NE(picture.value(QStringLiteral("width")).toDouble(), 96) << "the default size, not the dragged one";
        EXPECT_LE(picture.value(QStringLiteral("height")).toDouble(), 40 / perUnit + 9);

        // Roll 80 mm from the page's Paper list: the ruler reads to 70 mm at once.
        m_desktop.keys({QStringLiteral("Escape")});
        state = waitForState(statePath, [](const QJsonObject& s) {
            return s.value(QStringLiteral("inspector")).toObject().contains(QStringLiteral("paperName"));
        });
        const QRect paper = rectIn(state.value(QStringLiteral("inspector")).toObject().value(QStringLiteral("paperName")));
        ASSERT_FALSE(paper.isEmpty()) << "the inspector does not show the page";
        const QStringList papers{QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                                 QStringLiteral("A6"), QStringLiteral("Letter"), QStringLiteral("Legal"),
                                 QStringLiteral("Roll 80 mm"), QStringLiteral("Roll 58 mm"), QStringLiteral("Custom")};
        const int from80 = int(papers.indexOf(QStringLiteral("Roll 80 mm"))) -
                           int(std::max<qsizetype>(0, papers.indexOf(state.value(QStringLiteral("paper")).toString())));
        m_desktop.click(window, paper.center().x(), paper.center().y());
        QTest::qWait(500);
        for (int i = 0; i < std::abs(from80); ++i) {
            m_desktop.keys({from80 > 0 ? QStringLiteral("Down") : QStringLiteral("Up")});
        }
        m_desktop.keys({QStringLiteral("Return")});
        state = waitForState(statePath, [](const QJsonObject& s) {
            return s.value(QStringLiteral("paper")).toString() == QStringLiteral("Roll 80 mm");
        });
        EXPECT_EQ(state.value(QStringLiteral("paper")).toString(), QStringLiteral("Roll 80 mm"));
        state = waitForState(statePath, [](const QJsonObject& s) { return s.value(QStringLiteral("rulerTo")).toDouble() == 70; });
        EXPECT_EQ(state.value(QStringLiteral("rulerTo")).toDouble(), 70) << "the ruler still reads the old paper";
        EXPECT_FALSE(state.value(QStringLiteral("outside")).toArray().isEmpty()) << "nothing marked beyond the 80 mm sheet";
        QTest::qWait(300);
        keepScreenshot(QStringLiteral("hands-roll-80-") + QLatin1StringView(language.name));

        designer.signal(SIGTERM);
        EXPECT_GE(designer.waitForEnd(10000), 0);
    }
}

// The designer in Saudi Arabic by hand: every number it shows (inspector, rulers, zoom, status bar,
// check) in Arabic-Indic digits where English shows Western ones; the canvas's vertical scroll bar
// on the left; a Right typed in Arabic-Indic digits moves the memo's right edge under the ruler's
// mark for that number; an Arabic memo is edited right to left in place and in Edit Text.
TEST_F(DesktopTest, AnArabicLocaleShowsItsDigitsAndEditsRightToLeft)
{
    const struct Language {
        const char* name;
        const char* lang;
        char16_t zero;
    } languages[] = {{"English", "en_US.UTF-8", u'0'}, {"Arabic", "ar_SA.UTF-8", u'\u0660'}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        const bool arabic = language.zero != u'0';
        QDir(RecoveryStore::defaultFolder()).removeRecursively();
        const QString statePath = testsupport::freshFolder(QStringLiteral("digits-state")) + QStringLiteral("/state.json");
        QProcessEnvironment env = onDesktop(m_desktop, true);
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC"}) {
            env.remove(QLatin1StringView(name));
        }
        env.insert(QStringLiteral("LANG"), QLatin1StringView(language.lang));
        env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
        Designer designer;
        const QString window = startDesigner(designer, env);
        ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
        ASSERT_TRUE(m_desktop.activate(window));
        QJsonObject state = waitForState(statePath, [](const QJsonObject& s) {
            return !s.value(QStringLiteral("objects")).toObject().isEmpty();
        });
        state = settledState(statePath, state);

        // A memo with an Arabic caption, selected by a click: the inspector then shows its numbers.
        const QString memo = QStringLiteral("mmTicketNumber");
        const QRect memoRect = objectRect(state, memo);
        ASSERT_FALSE(memoRect.isEmpty()) << "no " << memo.toStdString() << " on the sheet";
        m_desktop.click(window, memoRect.center().x(), memoRect.center().y());
        state = waitForState(statePath, [&](const QJsonObject& s) {
            return firstSelected(s).value(QStringLiteral("name")).toString() == memo;
        });
        ASSERT_EQ(firstSelected(state).value(QStringLiteral("name")).toString(), memo);
        m_desktop.keys({QStringLiteral("F7")});
        state = settledState(statePath, waitForState(statePath, [](const QJsonObject& s) {
                                 return !s.value(QStringLiteral("numbers")).toArray().isEmpty();
                             }));

        // One digit system on the whole screen: the texts that show numbers, names left out.
        static const QRegularExpression names(QStringLiteral("\"[^\"]*\"|«[^»]*»|[A-Za-z_+]*[A-Za-z][A-Za-z0-9_+]*"));
        QStringList texts;
        for (const QJsonValue& text : state.value(QStringLiteral("numbers")).toArray()) {
            texts.append(text.toString());
        }
        for (const QJsonValue& mark : state.value(QStringLiteral("rulerMarks")).toArray()) {
            texts.append(mark.toArray().at(2).toString());
        }
        int digits = 0;
        for (QString text : texts) {
            text.remove(names);
            for (const QChar c : text) {
                if (c.isDigit()) {
                    ++digits;
                    EXPECT_EQ(c.unicode() - c.digitValue(), language.zero) << text.toStdString();
                }
            }
        }
        EXPECT_GT(digits, 20) << texts.join(QStringLiteral(" | ")).toStdString();
        keepScreenshot(QStringLiteral("digits-") + QLatin1StringView(language.name));

        // The vertical scroll bar stands on the side where lines start.
        const QRect bar = rectIn(state.value(QStringLiteral("verticalScrollBar")));
        const QRect sheet = rectIn(state.value(QStringLiteral("canvasViewport")));
        ASSERT_FALSE(bar.isEmpty()) << "no vertical scroll bar";
        if (arabic) {
            EXPECT_LE(bar.right(), sheet.left());
        } else {
            EXPECT_GE(bar.left(), sheet.right());
        }
        if (!arabic) {
            designer.signal(SIGTERM);
            EXPECT_GE(designer.waitForEnd(10000), 0);
            continue;
        }

        // Right ٢٠: the memo's right edge lands under the ruler's ٢٠.
        const QRect right = rectIn(state.value(QStringLiteral("inspector")).toObject().value(QStringLiteral("right")));
        ASSERT_FALSE(right.isEmpty()) << "no Right field in the inspector";
        typeIntoField(window, right, QStringLiteral("٢٠"));
        state = waitForState(statePath, [](const QJsonObject& s) {
            return std::abs(firstSelected(s).value(QStringLiteral("right")).toDouble() - 20 * report::kUnitsPerMm) < 0.01;
        });
        EXPECT_NEAR(firstSelected(state).value(QStringLiteral("right")).toDouble(), 20 * report::kUnitsPerMm, 0.01);
        state = settledState(statePath, state);
        int markX = -1;
        for (const QJsonValue& mark : state.value(QStringLiteral("rulerMarks")).toArray()) {
            if (mark.toArray().at(1).toDouble() == 20) {
                markX = mark.toArray().at(0).toInt();
                EXPECT_EQ(mark.toArray().at(2).toString(), QStringLiteral("٢٠"));
            }
        }
        ASSERT_GE(markX, 0) << "the ruler shows no 20";
        const QRect moved = objectRect(state, memo);
        EXPECT_NEAR(moved.left() + moved.width(), markX, 2) << "the memo's right edge is not under the ruler's 20";
        keepScreenshot(QStringLiteral("arabic-right-20"));

        // Edited in place, right to left.
        doubleClick(window, moved.center());
        state = waitForState(statePath, [](const QJsonObject& s) { return s.value(QStringLiteral("editing")).toBool(); });
        ASSERT_TRUE(state.value(QStringLiteral("editing")).toBool()) << "no memo is edited";
        EXPECT_EQ(state.value(QStringLiteral("editorDirection")).toString(), QStringLiteral("rtl"));
        QTest::qWait(300);
        keepScreenshot(QStringLiteral("arabic-in-place-editor"));
        m_desktop.keys({QStringLiteral("Escape")});
        state = waitForState(statePath, [](const QJsonObject& s) { return !s.value(QStringLiteral("editing")).toBool(); });

        // And in Edit Text (Ctrl+E).
        m_desktop.keys({QStringLiteral("ctrl+e")});
        state = waitForState(statePath, [](const QJsonObject& s) {
            return !s.value(QStringLiteral("textDialogDirection")).toString().isEmpty();
        });
        EXPECT_EQ(state.value(QStringLiteral("textDialogDirection")).toString(), QStringLiteral("rtl"));
        QTest::qWait(500);
        keepScreenshot(QStringLiteral("arabic-edit-text"));
        m_desktop.keys({QStringLiteral("Escape")});

        designer.signal(SIGTERM);
        EXPECT_GE(designer.waitForEnd(10000), 0);
    }
}

// The stored weighing's view is the printed ticket: at 100 % the screen shows the QR symbol that
// prints, as large as it prints at the screen's 96 dots per inch and holding the same payload, as a
// reader decodes both.
TEST_F(DesktopTest, TheStoredWeighingViewShowsTheQrThatPrints)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("qr-on-screen"));
    const testsupport::ProgramRun render = testsupport::runProgram(
        testsupport::binDir() + QStringLiteral("/morvenda-cli"),
        {QStringLiteral("render"), QStringLiteral("--builtin"), QStringLiteral("single"), QStringLiteral("--ticket"),
         QStringLiteral("1"), QStringLiteral("--png"), folder + QStringLiteral("/ticket.png"), QStringLiteral("--dpi"),
         QStringLiteral("96")});
    ASSERT_EQ(render.exitCode, 0) << render.errors.toStdString();
    const testsupport::DecodedQr paper = testsupport::decodeQr(QImage(folder + QStringLiteral("/ticket.png")));
    ASSERT_TRUE(paper.valid);

    Designer designer;
    const QString window = startDesigner(designer, false);
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    ASSERT_TRUE(m_desktop.activate(window));
    const QSize size = m_desktop.windowSize(window);
    m_desktop.click(window, size.width() / 2, size.height() / 2);
    m_desktop.keys({QStringLiteral("ctrl+0"), QStringLiteral("ctrl+3")});
    const QString ask = m_desktop.waitForWindow(QStringLiteral("^Stored Weighing$"), 15000);
    ASSERT_FALSE(ask.isEmpty()) << "Show Stored Weighing asked for no ticket number";
    ASSERT_TRUE(m_desktop.activate(ask));
    m_desktop.keys({QStringLiteral("ctrl+a")});
    m_desktop.type(QStringLiteral("1"));
    m_desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.findWindow(QStringLiteral("^Stored Weighing$")).isEmpty(); },
                                15000));
    ASSERT_TRUE(m_desktop.activate(window));
    // The symbol lies low on the sheet: the wheel scrolls down to it, a few notches at a time.
    testsupport::DecodedQr screen;
    for (int attempt = 0; attempt < 12 && !screen.valid; ++attempt) {
        QTest::qWait(500);
        const QString shot = keepScreenshot(QStringLiteral("stored-weighing-qr"));
        ASSERT_FALSE(shot.isEmpty());
        screen = testsupport::decodeQr(QImage(shot));
        if (!screen.valid) {
            m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                               QString::number(size.width() / 2), QString::number(size.height() / 2),
                               QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                               QStringLiteral("5")});
        }
    }
    ASSERT_TRUE(screen.valid) << "no readable QR symbol on the screen";
    EXPECT_EQ(screen.bytes, paper.bytes);
    EXPECT_NEAR(screen.box.width(), paper.box.width(), 3);
    EXPECT_NEAR(screen.box.height(), paper.box.height(), 3);
    EXPECT_GT(paper.box.width(), 200) << "the ticket's payload takes a large symbol, not the 84-unit placeholder";
    designer.signal(SIGTERM);
    EXPECT_GE(designer.waitForEnd(10000), 0);
}

// A logo put beside the QR by hand, as an operator puts one: dragged out with the Picture tool a few
// millimetres right of the symbol and saved. On paper the symbol keeps clear of it and still scans.
TEST_F(DesktopTest, ALogoPutBesideTheQrByHandNeverPrintsUnderIt)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("logo-beside-qr"));
    const QString statePath = folder + QStringLiteral("/state.json");
    const QString saved = folder + QStringLiteral("/logo.tkt");
    QProcessEnvironment env = onDesktop(m_desktop, true);
    env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
    Designer designer;
    const QString window = startDesigner(designer, env);
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    ASSERT_TRUE(m_desktop.activate(window));
    QJsonObject state = waitForState(statePath, [](const QJsonObject& s) {
        return !objectRect(s, QStringLiteral("TicketBarcode")).isEmpty();
    });
    state = settledState(statePath, state);
    const QRect qr = objectRect(state, QStringLiteral("TicketBarcode"));
    ASSERT_FALSE(qr.isEmpty()) << "the QR symbol is not in view";
    const QRect button =
        rectIn(state.value(QStringLiteral("buttons")).toObject().value(QStringLiteral("actionInsertPicture")));
    ASSERT_FALSE(button.isEmpty()) << "no Picture button";
    m_desktop.click(window, button.center().x(), button.center().y());
    QTest::qWait(300);
    const QPoint from(qr.right() + 20, qr.top() + 2);
    dragBy(window, from, from + QPoint(qr.width(), qr.height()));
    state = waitForState(statePath, [](const QJsonObject& s) {
        return firstSelected(s).value(QStringLiteral("name")).toString().startsWith(QStringLiteral("Picture"));
    });
    const QString logo = firstSelected(state).value(QStringLiteral("name")).toString();
    ASSERT_TRUE(logo.startsWith(QStringLiteral("Picture"))) << "no picture inserted";

    m_desktop.keys({QStringLiteral("ctrl+shift+s")});
    const QString dialog = m_desktop.waitForWindow(QStringLiteral("Save Template As"), 15000);
    ASSERT_FALSE(dialog.isEmpty()) << "no Save As dialog";
    ASSERT_TRUE(m_desktop.activate(dialog));
    m_desktop.keys({QStringLiteral("ctrl+a")});
    m_desktop.type(saved);
    QTest::qWait(300);
    m_desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 15000)) << "the template was not saved";
    designer.signal(SIGTERM);
    EXPECT_GE(designer.waitForEnd(10000), 0);

    const testsupport::ProgramRun render = testsupport::runProgram(
        testsupport::binDir() + QStringLiteral("/morvenda-cli"),
        {QStringLiteral("render"), QStringLiteral("--template"), saved, QStringLiteral("--ticket"), QStringLiteral("1"),
         QStringLiteral("--png"), folder + QStringLiteral("/ticket.png"), QStringLiteral("--dpi"), QStringLiteral("300"),
         QStringLiteral("--items"), folder + QStringLiteral("/items")});
    ASSERT_EQ(render.exitCode, 0) << render.errors.toStdString();
    QFile itemsFile(folder + QStringLiteral("/items"));
    ASSERT_TRUE(itemsFile.open(QIODevice::ReadOnly));
    std::map<QString, QRectF> printed;
    for (const QByteArray& line : itemsFile.readAll().split('\n')) {
        const QJsonObject item = QJsonDocument::fromJson(line).object();
        const QString name = item.value(QStringLiteral("name")).toString();
        if (!name.isEmpty() && !printed.count(name)) {
            printed[name] = QRectF(item.value(QStringLiteral("left")).toDouble(), item.value(QStringLiteral("top")).toDouble(),
                                   item.value(QStringLiteral("width")).toDouble(),
                                   item.value(QStringLiteral("height")).toDouble());
        }
    }
    ASSERT_TRUE(printed.count(QStringLiteral("TicketBarcode")) && printed.count(logo));
    const QRectF common = printed[QStringLiteral("TicketBarcode")].intersected(printed[logo]);
    EXPECT_TRUE(common.width() < 0.1 || common.height() < 0.1) << "the symbol prints under the logo";
    EXPECT_TRUE(testsupport::decodeQr(QImage(folder + QStringLiteral("/ticket.png"))).valid);
}

namespace {

// The texts the shown menu or dialog holds, each as one string (a table row's cells joined by tabs).
QStringList popupTexts(const QJsonObject& state)
{
    QStringList texts;
    for (const QJsonValue& value :
         state.value(QStringLiteral("popup")).toObject().value(QStringLiteral("texts")).toArray()) {
        if (value.isObject()) {
            texts.append(value.toObject().value(QStringLiteral("text")).toString() + QLatin1Char('\t') +
                         value.toObject().value(QStringLiteral("keys")).toString());
        } else if (value.isArray()) {
            QStringList cells;
            for (const QJsonValue& cell : value.toArray()) {
                cells.append(cell.toString());
            }
            texts.append(cells.join(QLatin1Char('\t')));
        } else {
            texts.append(value.toString());
        }
    }
    return texts;
}

// Where the open menu's entry with this text lies in the window; (-1, -1) when it has none.
QPoint entryOf(const QJsonObject& popup, const QString& text)
{
    for (const QJsonValue& value : popup.value(QStringLiteral("texts")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("text")).toString() == text) {
            return {entry.value(QStringLiteral("x")).toInt(), entry.value(QStringLiteral("y")).toInt()};
        }
    }
    return {-1, -1};
}

bool holds(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.contains(part); });
}

} // namespace

// The Arabic interface as an Arabic reader meets it, through the mouse and keys: every menu of the
// menu bar, Keyboard Shortcuts, About, Edit Text, a template that cannot be opened, the question
// before a file is replaced and the offer of unsaved work all come up right to left, and what they
// show of paths, keys and expressions keeps its own order (read back from what the widgets hold:
// paths and keys in left-to-right isolates, the boxes' lines isolated). Each is kept as a picture.
TEST_F(DesktopTest, TheArabicInterfaceReadsAsWrittenWithPathsKeysAndExpressionsInTheirOwnOrder)
{
    const QChar lri(0x2066);
    const QChar pdi(0x2069);
    const QString folder =
        testsupport::freshFolder(QStringLiteral("arabic texts")) + QStringLiteral("/ticket_templates");
    QDir().mkpath(folder);
    const QString broken = folder + QStringLiteral("/broken-number.tkt");
    ASSERT_TRUE(QFile::copy(
        testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/broken-bad-number.tkt"), broken));
    const QString existing = folder + QStringLiteral("/existing.tkt");
    ASSERT_TRUE(
        QFile::copy(testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/landscape-a5.tkt"), existing));
    const QString statePath =
        testsupport::freshFolder(QStringLiteral("arabic-texts-state")) + QStringLiteral("/state.json");
    QProcessEnvironment env = onDesktop(m_desktop, false);
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ar_SA.UTF-8"));
    env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
    const auto start = [&](Designer& designer) {
        designer.process.setProcessEnvironment(env);
        designer.process.start(testsupport::binDir() + QStringLiteral("/morvenda"), {});
        EXPECT_TRUE(designer.process.waitForStarted());
        return m_desktop.waitForWindow(kDesignerWindow, 60000, [&] { return designer.running(); });
    };
    const auto popupOf = [&](const std::function<bool(const QJsonObject&)>& wanted) {
        return waitForState(statePath,
                            [&](const QJsonObject& s) {
                                return s.contains(QStringLiteral("popup")) &&
                                       wanted(s.value(QStringLiteral("popup")).toObject());
                            })
            .value(QStringLiteral("popup"))
            .toObject();
    };
    const auto popupGone = [&]() -> testing::AssertionResult {
        const QJsonObject last =
            waitForState(statePath, [](const QJsonObject& s) { return !s.contains(QStringLiteral("popup")); });
        if (!last.contains(QStringLiteral("popup"))) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "still shown: "
                                           << QJsonDocument(last.value(QStringLiteral("popup")).toObject())
                                                  .toJson(QJsonDocument::Compact)
                                                  .toStdString();
    };

    Designer designer;
    const QString window = start(designer);
    ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
    ASSERT_TRUE(m_desktop.activate(window));
    const QJsonObject first = settledState(statePath, waitForState(statePath, [](const QJsonObject& s) {
                                               return !s.value(QStringLiteral("menus")).toArray().isEmpty();
                                           }));
    const QJsonArray menus = first.value(QStringLiteral("menus")).toArray();
    ASSERT_EQ(menus.size(), 7);

    // Every menu, opened by a click on its title: right to left, its keys as written ("Ctrl++").
    QStringList keysSeen;
    for (qsizetype i = 0; i < menus.size(); ++i) {
        const QJsonObject menu = menus.at(i).toObject();
        const QString title = menu.value(QStringLiteral("title")).toString();
        SCOPED_TRACE(title.toStdString());
        m_desktop.click(window, menu.value(QStringLiteral("x")).toInt(), menu.value(QStringLiteral("y")).toInt());
        const QJsonObject popup =
            popupOf([&](const QJsonObject& p) { return p.value(QStringLiteral("title")) == title; });
        ASSERT_EQ(popup.value(QStringLiteral("title")).toString(), title);
        EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl"));
        keysSeen += popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
        QTest::qWait(200);
        EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-menu-%1").arg(i + 1)).isEmpty());
        // A second click on the title closes the menu.
        m_desktop.click(window, menu.value(QStringLiteral("x")).toInt(), menu.value(QStringLiteral("y")).toInt());
        ASSERT_TRUE(popupGone());
    }
    EXPECT_TRUE(holds(keysSeen, QStringLiteral("\tCtrl++"))) << keysSeen.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(holds(keysSeen, QStringLiteral("\tCtrl+]")));

    // Help: Keyboard Shortcuts, then About, by the keys.
    const QJsonObject help = menus.last().toObject();
    const auto chooseFromHelp = [&](const QString& entry) {
        m_desktop.click(window, help.value(QStringLiteral("x")).toInt(), help.value(QStringLiteral("y")).toInt());
        const QPoint at = entryOf(
            popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("kind")) == QStringLiteral("QMenu"); }),
            entry);
        ASSERT_GE(at.x(), 0) << "no entry " << entry.toStdString();
        m_desktop.click(window, at.x(), at.y());
    };
    chooseFromHelp(QStringLiteral("&اختصارات لوحة المفاتيح"));
    QJsonObject popup = popupOf([](const QJsonObject& p) {
        return p.value(QStringLiteral("title")) == QStringLiteral("اختصارات لوحة المفاتيح");
    });
    EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl"));
    const QStringList rows = popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
    EXPECT_TRUE(holds(rows, QStringLiteral("\t") + lri + QStringLiteral("Ctrl++") + pdi))
        << rows.join(QLatin1Char('\n')).toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-keyboard-shortcuts")).isEmpty());
    m_desktop.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(popupGone());
    chooseFromHelp(QStringLiteral("&حول Morvenda"));
    popup =
        popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("kind")) == QStringLiteral("QMessageBox"); });
    EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl")) << "About";
    EXPECT_TRUE(holds(popupTexts(QJsonObject{{QStringLiteral("popup"), popup}}), QStringLiteral("مصمم بطاقات")));
    QTest::qWait(300);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-about")).isEmpty());
    m_desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(popupGone());

    // Edit Text on the selected memo: its expressions left to right in the right-to-left list.
    const QSize size = m_desktop.windowSize(window);
    const QRect plate = objectRect(first, QStringLiteral("mmTrkPlate"));
    ASSERT_TRUE(plate.isValid()) << "the plate's memo is not on the sheet";
    ASSERT_TRUE(m_desktop.activate(window));
    m_desktop.click(window, plate.center().x(), plate.center().y());
    QTest::qWait(500);
    m_desktop.keys({QStringLiteral("ctrl+e")});
    popup =
        popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("title")) == QStringLiteral("تحرير النص"); });
    if (!popup.isEmpty()) {
        EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl"));
        const QStringList fields = popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
        EXPECT_TRUE(holds(fields, lri + QStringLiteral("[frxDBDataset1.\"")))
            << fields.join(QLatin1Char('\n')).toStdString();
        QTest::qWait(300);
        EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-edit-text")).isEmpty());
        m_desktop.keys({QStringLiteral("Escape")});
        ASSERT_TRUE(popupGone());
    } else {
        ADD_FAILURE() << "the click selected no text to edit";
    }

    // A template that cannot be opened: the box names the path whole, left to right.
    ASSERT_TRUE(m_desktop.activate(window));
    m_desktop.keys({QStringLiteral("ctrl+o")});
    // The file dialog takes the focus; it is told by its caption, read back from the window system.
    const auto dialogNamed = [&](const QString& caption) {
        QString dialog;
        const bool up = QTest::qWaitFor(
            [&] {
                dialog = m_desktop.xdotool({QStringLiteral("getactivewindow")});
                return !dialog.isEmpty() && dialog != window && m_desktop.windowName(dialog) == caption;
            },
            30000);
        return up ? dialog : QString();
    };
    ASSERT_FALSE(dialogNamed(QStringLiteral("فتح قالب")).isEmpty());
    QTest::qWait(500);
    m_desktop.type(broken);
    m_desktop.keys({QStringLiteral("Return")});
    popup =
        popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("kind")) == QStringLiteral("QMessageBox"); });
    EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl")) << "cannot open";
    QStringList texts = popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
    EXPECT_TRUE(holds(texts, QStringLiteral("تعذر فتح القالب ") + lri + broken + pdi))
        << texts.join(QLatin1Char('\n')).toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-cannot-open")).isEmpty());
    m_desktop.keys({QStringLiteral("Return")});
    ASSERT_TRUE(popupGone());

    // Save As onto an existing file: the question names it whole; No goes back to the dialog.
    ASSERT_TRUE(m_desktop.activate(window));
    m_desktop.keys({QStringLiteral("ctrl+shift+s")});
    ASSERT_FALSE(dialogNamed(QStringLiteral("حفظ القالب باسم")).isEmpty());
    QTest::qWait(500);
    m_desktop.type(existing);
    m_desktop.keys({QStringLiteral("Return")});
    popup =
        popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("kind")) == QStringLiteral("QMessageBox"); });
    EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl")) << "overwrite question";
    texts = popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
    EXPECT_TRUE(holds(texts, lri + existing + pdi)) << texts.join(QLatin1Char('\n')).toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-overwrite-question")).isEmpty());
    m_desktop.keys({QStringLiteral("Escape")});
    QTest::qWait(500);
    m_desktop.keys({QStringLiteral("Escape")});
    ASSERT_TRUE(popupGone());

    // Unsaved work, kept when the session ends and offered at the next start.
    ASSERT_TRUE(m_desktop.activate(window));
    m_desktop.click(window, size.width() * 45 / 100, size.height() * 45 / 100);
    m_desktop.keys({QStringLiteral("ctrl+a"), QStringLiteral("Right"), QStringLiteral("Right")});
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !RecoveryStore(RecoveryStore::defaultFolder()).copies().isEmpty(); }, 20000))
        << "no recovery copy was kept";
    designer.signal(SIGTERM);
    EXPECT_GE(designer.waitForEnd(10000), 0);
    QFile::remove(statePath);
    Designer again;
    again.process.setProcessEnvironment(env);
    again.process.start(testsupport::binDir() + QStringLiteral("/morvenda"), {});
    ASSERT_TRUE(again.process.waitForStarted());
    popup =
        popupOf([](const QJsonObject& p) { return p.value(QStringLiteral("kind")) == QStringLiteral("QMessageBox"); });
    EXPECT_EQ(popup.value(QStringLiteral("direction")).toString(), QStringLiteral("rtl")) << "recovery question";
    texts = popupTexts(QJsonObject{{QStringLiteral("popup"), popup}});
    EXPECT_TRUE(holds(texts, QStringLiteral("لا: حذف هذه النسخة"))) << texts.join(QLatin1Char('\n')).toStdString();
    QTest::qWait(500);
    EXPECT_FALSE(keepScreenshot(QStringLiteral("arabic-recovery-question")).isEmpty());
    m_desktop.keys({QStringLiteral("Escape")}); // Cancel: kept for a later start
    QTest::qWait(500);
    again.signal(SIGTERM);
    EXPECT_GE(again.waitForEnd(10000), 0);
    QDir(RecoveryStore::defaultFolder()).removeRecursively();
}

// F1 through the keyboard, in English and in Arabic: with the keyboard on the sheet, in the
// properties, in the check panel and in the Edit Text dialog, the desktop's opener is asked for the
// manual of the interface's language at that part's section. Without an opener the user is told
// where the manual is, in a box that shows on the desktop.
TEST_F(DesktopTest, F1OpensTheManualAtTheSectionOfWhatHasTheKeyboard)
{
    const struct Language {
        const char* name;
        const char* lang;
    } languages[] = {{"en", "en_US.UTF-8"}, {"ar", "ar_SA.UTF-8"}};
    const QString manualFolder =
        QDir::cleanPath(testsupport::binDir() + QStringLiteral("/../share/doc/morvenda/manual"));
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        const QString folder = testsupport::freshFolder(QStringLiteral("f1-") + QLatin1StringView(language.name));
        const QString statePath = folder + QStringLiteral("/shown.json");
        // Stands in for the desktop's opener: it writes down every page it is handed.
        const QString opened = folder + QStringLiteral("/opened.txt");
        QDir().mkpath(folder + QStringLiteral("/bin"));
        {
            QFile opener(folder + QStringLiteral("/bin/xdg-open"));
            ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + QFile::encodeName(opened) + "\"\n");
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QProcessEnvironment env = onDesktop(m_desktop, true);
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QLatin1StringView(language.lang));
        env.insert(QStringLiteral("MORVENDA_SHOWN_STATE"), statePath);
        env.insert(QStringLiteral("PATH"), folder + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
        Designer designer;
        const QString window = startDesigner(designer, env);
        ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
        QJsonObject state = waitForState(
            statePath, [](const QJsonObject& s) { return !objectRect(s, QStringLiteral("mmTicketNumber")).isEmpty(); });
        state = settledState(statePath, state);
        ASSERT_TRUE(m_desktop.activate(window));

        // Presses F1 once the keyboard is where the case put it; the page the opener was handed.
        int asked = 0;
        const auto pressF1 = [&](const char* section) -> QUrl {
            state = waitForState(statePath, [section](const QJsonObject& s) {
                return s.value(QStringLiteral("helpSection")).toString() == QLatin1StringView(section);
            });
            m_desktop.keys({QStringLiteral("F1")});
            QStringList lines;
            (void)QTest::qWaitFor(
                [&] {
                    QFile file(opened);
                    lines = file.open(QIODevice::ReadOnly)
                                ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                : QStringList();
                    return lines.size() > asked;
                },
                15000);
            if (lines.size() <= asked) {
                return {};
            }
            asked = int(lines.size());
            return QUrl(lines.last());
        };
        const QString manual =
            manualFolder + QLatin1Char('/') + QLatin1StringView(language.name) + QStringLiteral("/index.html");
        const auto expectSection = [&](const QUrl& url, const char* section) {
            EXPECT_EQ(url.toLocalFile(), manual) << url.toString().toStdString();
            EXPECT_EQ(url.fragment(), QLatin1StringView(section));
        };

        // The sheet: an object clicked.
        const QRect memo = objectRect(state, QStringLiteral("mmTicketNumber"));
        m_desktop.click(window, memo.center().x(), memo.center().y());
        expectSection(pressF1("editing"), "editing");

        // The properties: a field clicked into.
        const QRect nameField =
            rectIn(state.value(QStringLiteral("inspector")).toObject().value(QStringLiteral("name")));
        ASSERT_FALSE(nameField.isEmpty());
        m_desktop.click(window, nameField.center().x(), nameField.center().y());
        expectSection(pressF1("inspector"), "inspector");
        m_desktop.keys({QStringLiteral("Escape")});

        // The check panel, opened with F7 and clicked into.
        m_desktop.click(window, memo.center().x(), memo.center().y());
        m_desktop.keys({QStringLiteral("F7")});
        state = waitForState(statePath, [](const QJsonObject& s) {
            return s.value(QStringLiteral("docks")).toObject().contains(QStringLiteral("checkDock"));
        });
        const QRect check = rectIn(state.value(QStringLiteral("docks")).toObject().value(QStringLiteral("checkDock")));
        ASSERT_FALSE(check.isEmpty());
        m_desktop.click(window, check.center().x(), check.bottom() - 10);
        expectSection(pressF1("check"), "check");
        keepScreenshot(QStringLiteral("f1-check-panel-") + QLatin1StringView(language.name));

        // A dialog: Edit Text on the selected caption (where it lies now that the panel is open). The
        // window's own F1 does not reach a modal dialog; the dialog's does.
        const QRect memoNow = objectRect(readState(statePath), QStringLiteral("mmTicketNumber"));
        m_desktop.click(window, memoNow.center().x(), memoNow.center().y());
        QTest::qWait(300);
        m_desktop.keys({QStringLiteral("ctrl+e")});
        QString dialog;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = m_desktop.xdotool({QStringLiteral("getactivewindow")});
                return !dialog.isEmpty() && dialog != window;
            },
            15000))
            << "no Edit Text dialog";
        QTest::qWait(300);
        m_desktop.keys({QStringLiteral("F1")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QFile file(opened);
                return file.open(QIODevice::ReadOnly) &&
                       QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > asked;
            },
            15000))
            << "F1 in the dialog asked for nothing";
        {
            QFile file(opened);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            expectSection(QUrl(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).last()),
                          "edit-text");
        }
        keepScreenshot(QStringLiteral("f1-edit-text-") + QLatin1StringView(language.name));
        m_desktop.keys({QStringLiteral("Escape")});
        designer.signal(SIGTERM);
        EXPECT_GE(designer.waitForEnd(10000), 0);
    }

    // No opener at all: a box says where the manual is (shown on the desktop, its text selectable),
    // and what it says names the manual of the interface's language.
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "a box");
        QProcessEnvironment env = onDesktop(m_desktop, unattended);
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ar_SA.UTF-8"));
        env.insert(QStringLiteral("PATH"), testsupport::freshFolder(QStringLiteral("f1-no-opener")));
        Designer designer;
        const QString window = startDesigner(designer, env);
        ASSERT_FALSE(window.isEmpty()) << designer.said().toStdString();
        QTest::qWait(1500);
        ASSERT_TRUE(m_desktop.activate(window));
        m_desktop.keys({QStringLiteral("F1")});
        if (unattended) {
            QString said;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    said += designer.said();
                    return said.contains(manualFolder + QStringLiteral("/ar/index.html"));
                },
                15000))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("information: "))) << said.toStdString();
        } else {
            QString box;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    box = m_desktop.xdotool({QStringLiteral("getactivewindow")});
                    return !box.isEmpty() && box != window;
                },
                15000))
                << "no box came up";
            QTest::qWait(500);
            EXPECT_FALSE(keepScreenshot(QStringLiteral("f1-no-opener-box")).isEmpty());
            m_desktop.keys({QStringLiteral("Return")});
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return m_desktop.xdotool({QStringLiteral("getactivewindow")}) == window; }, 15000))
                << "the box did not close";
        }
        designer.signal(SIGTERM);
        EXPECT_GE(designer.waitForEnd(10000), 0);
    }
}
