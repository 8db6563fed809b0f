// The designer program and the end of a session, as separate processes: SIGTERM, SIGINT and SIGHUP
// keep the unsaved work and end with exit code 0 (also with a dialog open), SIGKILL leaves the copy
// made a moment before, the next start restores it exactly, and the window system shows the
// caption exactly as the designer sets it.

#include "common/terminationsignals.h"
#include "data/firebirddatamodule.h"
#include "designer/designerlaunch.h"
#include "platform/report/model/memoview.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "platform/reportdesigner/window/templatefiles.h"
#include "support/programrun.h"
#include "support/recordingpresenter.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace {

using reportdesigner::RecoveryCopy;
using reportdesigner::RecoveryStore;

QString recoveryFolder()
{
    return RecoveryStore::defaultFolder();
}

QStringList copies()
{
    return RecoveryStore().copies();
}

// A text of exactly n characters of Arabic, as long as the column it comes from allows.
QString arabicOfLength(int n)
{
    const QString words = QStringLiteral("مؤسسة الخليج العربي للنقل والتجارة العامة والمقاولات ");
    QString text;
    while (text.size() < n) {
        text += words;
    }
    return text.left(n);
}

// The single-weighing template readied for an installation with 16 custom fields, its titles at the
// full width of their column (50) and a company name at the full width of its column (100): the
// work a previous session left unsaved.
QByteArray unsavedWork()
{
    ticket::TRepWeightTicketSample1 form(nullptr);
    form.PrepareCustomFields(16);
    report::Report& r = form.frxReport1;
    for (int i = 1; i <= 16; ++i) {
        if (auto* memo = dynamic_cast<report::MemoView*>(r.findObject(QStringLiteral("mmCustomField%1").arg(i)))) {
            memo->setText(arabicOfLength(50));
        }
    }
    for (report::ReportObject* object : r.objects()) {
        if (auto* memo = dynamic_cast<report::MemoView*>(object); memo && memo->text().contains(QStringLiteral("Company"))) {
            memo->setText(arabicOfLength(100));
            break;
        }
    }
    return r.saveToData();
}

const QString kOriginal = QStringLiteral("/srv/kestrova/ticket_templates/تذكرة-الميزان.tkt");

// Leaves the unsaved work as an earlier session would have, an hour ago.
QString plantCopy(const QByteArray& bytes)
{
    RecoveryStore store;
    const QString path = store.newCopyPath();
    store.write(path, kOriginal, QDateTime::currentDateTimeUtc().addSecs(-3600), bytes);
    return path;
}

struct Program {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    void start(bool interactive, const QString& platform = QStringLiteral("offscreen"), const QString& display = {},
               const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        if (interactive) {
            env.remove(QStringLiteral("MORVENDA_NONINTERACTIVE"));
        } else {
            env.insert(QStringLiteral("MORVENDA_NONINTERACTIVE"), QStringLiteral("1"));
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        process->setProcessEnvironment(env);
        process->start(testsupport::binDir() + QStringLiteral("/morvenda"), {});
        ASSERT_TRUE(process->waitForStarted());
    }
    void signal(int number) const { ::kill(pid_t(process->processId()), number); }
    // Milliseconds until it ended, or -1 when it did not within the limit.
    qint64 waitForEnd(int limitMs) const
    {
        QElapsedTimer timer;
        timer.start();
        return process->waitForFinished(limitMs) ? timer.elapsed() : -1;
    }
    QString errors() const { return QString::fromUtf8(process->readAllStandardError()); }
    ~Program()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
};

// True once the process has a file open whose path ends with suffix.
bool holdsFile(const QProcess& process, const QString& suffix)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(process.processId()));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget().endsWith(suffix)) {
            return true;
        }
    }
    return false;
}

// True once the running program has written its own copy over the planted one: it restored the
// work and keeps it.
bool waitUntilRewritten(const QString& path, const QDateTime& after, int timeoutMs = 30000)
{
    return QTest::qWaitFor(
        [&] {
            const RecoveryCopy copy = RecoveryStore().read(path);
            return copy.problem == RecoveryCopy::Problem::None && copy.time > after;
        },
        timeoutMs);
}

class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::createDemoDatabaseWithTheProgram();
    }
    static void TearDownTestSuite() { QFile::remove(data::TFirebirdDataModule::localDatabaseFile()); }
    void SetUp() override { QDir(recoveryFolder()).removeRecursively(); }
    void TearDown() override
    {
        designer::ReleaseTicketForm();
        common::TerminationSignals::resetForTesting();
    }
};

} // namespace

TEST_F(SessionTest, TerminationKeepsTheUnsavedWorkAndEndsWithExitCodeZero)
{
    const QByteArray work = unsavedWork();
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(recoveryFolder()).removeRecursively();
        const QString planted = plantCopy(work);
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        Program program;
        program.start(false); // answers the offer with its default: restore
        ASSERT_TRUE(waitUntilRewritten(planted, started)) << program.errors().toStdString();

        program.signal(c.signal);
        const qint64 took = program.waitForEnd(10000);
        ASSERT_GE(took, 0) << "still running 10 s after " << c.name;
        EXPECT_LT(took, 5000);
        EXPECT_EQ(program.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process->exitCode(), 0);

        ASSERT_EQ(copies(), QStringList{planted});
        const RecoveryCopy kept = RecoveryStore().read(planted);
        EXPECT_EQ(kept.problem, RecoveryCopy::Problem::None) << kept.problemText.toStdString();
        EXPECT_EQ(kept.templateBytes, work);
        EXPECT_EQ(kept.originalFile, kOriginal);
        // The database was closed: it opens again at once in this process.
        auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
        EXPECT_TRUE(module->DBConnection.isConnected());
    }
}

TEST_F(SessionTest, TheNextStartOffersTheWorkAndRestoresTheExactTemplate)
{
    const QByteArray work = unsavedWork();
    const QString planted = plantCopy(work);
    {
        Program program;
        program.start(false);
        ASSERT_TRUE(waitUntilRewritten(planted, QDateTime::currentDateTimeUtc().addSecs(-1)));
        program.signal(SIGTERM);
        ASSERT_GE(program.waitForEnd(10000), 0);
    }

    // The next start, in this process with the real launch: the user answers "restore" and saves.
    testsupport::RecordingPresenter presenter;
    presenter.answer = common::mrYes;
    struct SaveAs final : reportdesigner::FileDialogProvider {
        QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
        QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
        {
            return path;
        }
        QString path;
    } dialogs;
    dialogs.path = testsupport::freshFolder(QStringLiteral("restored")) + QStringLiteral("/restored.tkt");
    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    QString title;
    designer::DesignOptions options;
    options.fileDialogs = &dialogs;
    options.drive = [&](reportdesigner::DesignerWindow& window) {
        title = window.windowTitle();
        EXPECT_TRUE(window.document()->isModified());
        EXPECT_TRUE(window.files()->save(true));
    };
    designer::LaunchDesigner(*module, {}, options);

    ASSERT_EQ(presenter.messages.size(), 1);
    EXPECT_TRUE(presenter.messages[0].text.contains(QStringLiteral("تذكرة-الميزان.tkt")))
        << presenter.messages[0].text.toStdString();
    EXPECT_TRUE(presenter.messages[0].text.contains(
        QLocale::c().toString(RecoveryStore().read(planted).time.toLocalTime(), QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(title, QStringLiteral("Morvenda - تذكرة-الميزان.tkt"));
    report::Report saved;
    saved.loadFromFile(dialogs.path);
    report::Report expected;
    expected.loadFromData(work);
    expected.setLastChange(saved.lastChange()); // the save stamps its own time
    QFile file(dialogs.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected.saveToData());
    EXPECT_TRUE(copies().isEmpty()) << "the save removed the copy";
}

TEST_F(SessionTest, SigkillLeavesTheCopyMadeAfterTheLastChange)
{
    const QByteArray work = unsavedWork();
    const QString planted = plantCopy(work);
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
    Program program;
    program.start(false);
    ASSERT_TRUE(waitUntilRewritten(planted, started));
    program.signal(SIGKILL);
    ASSERT_GE(program.waitForEnd(10000), 0);
    EXPECT_EQ(program.process->exitStatus(), QProcess::CrashExit);

    ASSERT_EQ(copies(), QStringList{planted});
    const RecoveryCopy kept = RecoveryStore().read(planted);
    EXPECT_EQ(kept.problem, RecoveryCopy::Problem::None) << kept.problemText.toStdString();
    EXPECT_EQ(kept.templateBytes, work);
    EXPECT_GE(kept.time, started) << "written by the killed program, not the planted copy";
    // No half-written file beside it.
    EXPECT_EQ(QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SessionTest, TerminationWithADialogOpenStillEndsAtOnce)
{
    const QByteArray work = unsavedWork();
    const QString planted = plantCopy(work);
    Program program;
    program.start(true); // the offer waits in a real message box
    // The box is up once the designer holds the database and has had a moment to open it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return holdsFile(*program.process, data::TFirebirdDataModule::localDatabaseFile()); }, 30000));
    QTest::qWait(2000);
    ASSERT_EQ(program.process->state(), QProcess::Running);

    program.signal(SIGTERM);
    const qint64 took = program.waitForEnd(10000);
    ASSERT_GE(took, 0) << "the open dialog kept the program running";
    EXPECT_LT(took, 5000);
    EXPECT_EQ(program.process->exitCode(), 0);
    // The question was never answered: the work stays for the next start, untouched.
    ASSERT_EQ(copies(), QStringList{planted});
    const RecoveryCopy kept = RecoveryStore().read(planted);
    EXPECT_EQ(kept.templateBytes, work);
    EXPECT_LT(kept.time, QDateTime::currentDateTimeUtc().addSecs(-600)) << "the planted copy, never restored";
}

TEST_F(SessionTest, TerminationAtAStartUpMessageEndsTheProgram)
{
    // No database in this shared folder: the start-up says so in a box and waits for OK.
    QProcessEnvironment elsewhere;
    elsewhere.insert(QStringLiteral("MORVENDA_COMMON_DOCUMENTS"), testsupport::freshFolder(QStringLiteral("empty")));
    Program program;
    program.start(true, QStringLiteral("offscreen"), {}, elsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsFile(*program.process, QStringLiteral(".lock")); }, 30000));
    QTest::qWait(2000);
    ASSERT_EQ(program.process->state(), QProcess::Running) << "the box did not wait";

    program.signal(SIGTERM);
    const qint64 took = program.waitForEnd(10000);
    ASSERT_GE(took, 0) << "the start-up message kept the program running";
    EXPECT_LT(took, 5000);
    EXPECT_EQ(program.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process->exitCode(), 0);
}

TEST_F(SessionTest, TheProgramTakesTheSignalsBackFromTheDatabaseEngine)
{
    common::TerminationSignals* termination = common::TerminationSignals::install();
    int seen = 0;
    QObject::connect(termination, &common::TerminationSignals::requested, [&](int number) { seen = number; });
    auto module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    ASSERT_TRUE(module->DBConnection.isConnected());
    common::TerminationSignals::reclaim();
    ::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen != 0; }, 5000));
    EXPECT_EQ(seen, SIGTERM);
    EXPECT_EQ(common::TerminationSignals::received(), SIGTERM);
    EXPECT_TRUE(module->DBConnection.isConnected()) << "the engine did not shut the connection down";
    common::TerminationSignals::resetForTesting();
}

// ---- the caption as the X window system shows it

namespace {

// A private X server for one test.
struct XServer {
    QProcess server;
    QString display;

    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            return false;
        }
        for (int number = 90 + int(QCoreApplication::applicationPid() % 50); number < 400; number += 7) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            display = QStringLiteral(":%1").arg(number);
            // -noreset: the server would otherwise start over each time its last client leaves, and
            // the next program of the test could find it, for that moment, not answering.
            server.start(xvfb, {display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
            if (QTest::qWaitFor(
                    [&] {
                        return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                               server.state() == QProcess::NotRunning;
                    },
                    10000) &&
                server.state() == QProcess::Running) {
                return true;
            }
        }
        return false;
    }
    ~XServer()
    {
        server.terminate();
        server.waitForFinished(5000);
    }

    QString run(const QString& program, const QStringList& arguments) const
    {
        // The tools print names outside ASCII as they are only in a UTF-8 locale.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return testsupport::runProgram(program, QStringList{QStringLiteral("-display"), display} + arguments, 10000, env)
            .output;
    }

    // The window whose name starts with prefix; empty while there is none.
    QString windowId(const QString& prefix) const
    {
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"") + QRegularExpression::escape(prefix),
                                      QRegularExpression::MultilineOption);
        return line.match(tree).captured(1);
    }
};

} // namespace

TEST_F(SessionTest, TheTitleIsExactlyTheCaptionAsTheWindowSystemShowsIt)
{
    XServer x;
    if (!x.start()) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    struct Case {
        const char* name;
        bool restoreNamedWork;
        QString title;
    };
    const Case cases[] = {
        {"a template without a file name", false, QStringLiteral("Morvenda - Untitled.tkt")},
        {"restored work on a named file", true, QStringLiteral("Morvenda - تذكرة-الميزان.tkt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(recoveryFolder()).removeRecursively();
        if (c.restoreNamedWork) {
            plantCopy(unsavedWork());
        }
        Program program;
        program.start(false, QStringLiteral("xcb"), x.display);
        QString id;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                id = x.windowId(QStringLiteral("Morvenda - "));
                return !id.isEmpty() || program.process->state() != QProcess::Running;
            },
            30000))
            << program.errors().toStdString();
        ASSERT_FALSE(id.isEmpty()) << program.errors().toStdString();
        const QString expected = QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"\n").arg(c.title);
        QString names;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                names = x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")});
                return names == expected;
            },
            15000))
            << names.toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral(" — "))) << names.toStdString();
        program.signal(SIGTERM);
        EXPECT_GE(program.waitForEnd(10000), 0);
        EXPECT_EQ(program.process->exitCode(), 0);
    }
}
