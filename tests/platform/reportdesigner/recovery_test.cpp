// Unsaved work in the designer: the recovery copy kept while there are changes, removed when they
// are saved or given up, written at once when the session ends, and offered at the next start.

#include "common/textutil.h"
#include "designerfixture.h"

#include "platform/reportdesigner/recovery/recoverykeeper.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "common/error.h"
#include "support/otheruser.h"
#include "support/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUndoStack>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using designertest::DesignerTest;
using reportdesigner::RecoveryCopy;
using reportdesigner::RecoveryStore;

// lstat() reports on the path itself without following a link. Masking with 07777 keeps the
// permission bits together with the setuid, setgid and sticky bits, which the tests compare with
// 0700 and 0600.
int modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return int(st.st_mode & 07777);
}

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing copy compares like an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the worker's queue and the event loop until nothing is pending.
void drain(reportdesigner::DesignerWindow* window)
{
    // The worker's queue is flushed before posted events are delivered, so that whatever the
    // worker posts back is handled in the same drain.
    window->files()->recovery()->flush();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class RecoveryTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Only the parent folder is made fresh. The recovery folder below it is left to the
        // designer, and the first test checks the mode it gets there.
        m_recoveryFolder = testsupport::freshFolder(QStringLiteral("recovery-parent")) + QStringLiteral("/recovery");
    }

    // A designer that keeps recovery copies, with delays short enough for a test.
    reportdesigner::DesignerWindow* openKeepingDesigner(int delay = 20, int longest = 200)
    {
        // The designer opens first, then its settings are changed and applied. recoveryDelay and
        // recoveryLongestDelay are passed straight through from the delay and longest arguments.
        reportdesigner::DesignerWindow* window = openDesigner();
        reportdesigner::DesignerSettings settings = window->settings();
        settings.recoveryFolder = m_recoveryFolder;
        settings.recoveryDelay = delay;
        settings.recoveryLongestDelay = longest;
        window->setSettings(settings);
        return window;
    }

    // One real edit: the Arabic title memo moves and gets a longer text.
    void edit(int step = 8)
    {
        // One change, so one undo step. Moving by +8 and then -8 alternately, as the continuous
        // test does, keeps the memo's position bounded.
        m_window->document()->change(QStringLiteral("Edit"), [&] {
            auto* memo = static_cast<report::MemoView*>(object(QStringLiteral("mmTitle")));
            memo->setGeometry(memo->left() + step, memo->top(), memo->width(), memo->height());
            memo->setText(memo->text() + QStringLiteral(" - شركة النقل"));
        });
    }

    // A new store is opened on each call, so the list always reflects the folder as it is now. The
    // last test shows that another user's copy is left out.
    QStringList copies() const { return RecoveryStore(m_recoveryFolder).copies(); }

    bool waitForCopy(int timeoutMs = 5000) const
    {
        return QTest::qWaitFor([&] { return !copies().isEmpty(); }, timeoutMs);
    }

    // A copy of the sample report with an edit, as a previous session would have left it.
    QByteArray plantCopy(const QString& originalFile, QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600),
                         const QString& templateName = {})
    {
        // The sample report gets a different plate text, so a restored template can be told from
        // the one the designer opens. The copy is written with the given original file name, a
        // time an hour back by default, and the template name; the template bytes are returned for
        // comparison.
        report::Report earlier;
        designertest::fillSampleReport(earlier);
        static_cast<report::MemoView*>(earlier.findObject(QStringLiteral("mmPlate")))
            ->setText(QStringLiteral("اللوحة: [frxDBDataset1.\"TrkPlate\"] - مؤسسة الخليج للنقل والتجارة العامة"));
        const QByteArray bytes = earlier.saveToData();
        RecoveryStore store(m_recoveryFolder);
        store.write(store.newCopyPath(), originalFile, time, bytes, templateName);
        return bytes;
    }

    // A designer of one of the host's two templates, as the launch sets it up.
    reportdesigner::DesignerWindow* openTemplateDesigner(bool multi)
    {
        // The multi designer does not take copies that name no template, while the single designer
        // does. The test of copies from before template names relies on this.
        reportdesigner::DesignerWindow* window = openKeepingDesigner(20, 200);
        reportdesigner::DesignerSettings settings = window->settings();
        settings.recoveryTemplate = multi ? QStringLiteral("multi") : QStringLiteral("single");
        settings.recoveryTemplateTitle = multi ? QStringLiteral("multi-weighing ticket")
                                               : QStringLiteral("single-weighing ticket");
        settings.recoveryTakesUnnamedCopies = !multi;
        window->setSettings(settings);
        return window;
    }

    QString m_recoveryFolder;
};

} // namespace

TEST_F(RecoveryTest, AChangeIsKeptInAPrivateCopyAndASaveRemovesIt)
{
    openKeepingDesigner();
    EXPECT_TRUE(copies().isEmpty()) << "nothing to keep before the first change";
    edit();
    ASSERT_TRUE(waitForCopy());
    drain(m_window);

    ASSERT_EQ(copies().size(), 1);
    const QString path = copies().first();
    EXPECT_EQ(path, m_window->files()->recovery()->copyPath());
    // The folder is private to its owner (0700) and so is each copy (0600).
    EXPECT_EQ(modeOf(m_recoveryFolder), 0700);
    EXPECT_EQ(modeOf(path), 0600);
    const RecoveryCopy copy = RecoveryStore(m_recoveryFolder).read(path);
    EXPECT_EQ(copy.problem, RecoveryCopy::Problem::None) << copy.problemText.toStdString();
    // The copy holds exactly the current template. An empty original file name means the document
    // has never been saved.
    EXPECT_EQ(copy.templateBytes, m_report->saveToData());
    EXPECT_TRUE(copy.originalFile.isEmpty());
    EXPECT_EQ(copy.format, RecoveryStore::kFormatVersion);
    // The owner is the current user id, and the time lies within a minute of now.
    EXPECT_EQ(copy.owner, ::getuid());
    EXPECT_LE(qAbs(copy.time.secsTo(QDateTime::currentDateTimeUtc())), 60);

    // The save dialog's answer gives the file name, and saving takes away the reason to keep a
    // copy.
    m_dialogs.answers = {m_folder + QStringLiteral("/ticket.tkt")};
    ASSERT_TRUE(m_window->files()->save());
    drain(m_window);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(RecoveryTest, ChangesGivenUpLeaveNoCopy)
{
    struct Case {
        const char* name;
        std::function<void()> giveUp;
    };
    const Case cases[] = {
        {"close and answer No to saving",
         [this] {
             // The answer No to the save question closes the window and drops the changes.
             m_messages.answer = common::mrNo;
             EXPECT_TRUE(m_window->close());
         }},
        {"undo back to the unchanged template", [this] { m_window->document()->undoStack()->undo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh designer, so the second case does not inherit the first case's
        // closed window.
        openKeepingDesigner();
        edit();
        ASSERT_TRUE(waitForCopy());
        c.giveUp();
        drain(m_window);
        EXPECT_TRUE(copies().isEmpty());
    }
}

TEST_F(RecoveryTest, ClosingAndCancellingKeepsTheCopy)
{
    openKeepingDesigner();
    edit();
    ASSERT_TRUE(waitForCopy());
    m_messages.answer = common::mrCancel;
    // Cancel keeps the window open, and the unsaved work stays in its copy.
    EXPECT_FALSE(m_window->close());
    drain(m_window);
    EXPECT_EQ(copies().size(), 1);
}

TEST_F(RecoveryTest, ContinuousEditingIsKeptByTheLongestDelay)
{
    // The delay after the last change never runs out while the user keeps editing.
    openKeepingDesigner(60000, 300);
    QElapsedTimer editing;
    editing.start();
    int step = 0;
    while (editing.elapsed() < 3000 && copies().isEmpty()) {
        edit(++step % 2 ? 8 : -8);
        QTest::qWait(40);
    }
    EXPECT_FALSE(copies().isEmpty()) << "no copy after " << editing.elapsed() << " ms of editing";
}

TEST_F(RecoveryTest, EndingTheSessionWritesTheCopyAtOnceAndClosesWithoutAsking)
{
    // Both delays are a minute long, so a copy present right after endSession() can only have been
    // written by the call itself.
    openKeepingDesigner(60000, 60000);
    edit();
    bool closed = false;
    QObject::connect(m_window, &reportdesigner::DesignerWindow::closed, [&] { closed = true; });
    m_window->files()->endSession();
    // Checked before any event processing, so the write cannot come from the timers or the worker.
    ASSERT_EQ(copies().size(), 1) << "written before endSession returns";
    const RecoveryCopy copy = RecoveryStore(m_recoveryFolder).read(copies().first());
    EXPECT_EQ(copy.templateBytes, m_report->saveToData());
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
    EXPECT_TRUE(m_messages.messages.isEmpty()) << "nobody is asked at the end of a session";
    EXPECT_EQ(copies().size(), 1) << "the copy outlives the window";
}

TEST_F(RecoveryTest, RestoringGivesTheExactTemplateUnderItsOwnFileName)
{
    const QByteArray planted = plantCopy(QStringLiteral("/srv/tickets/تذكرة-الوزن.tkt"));
    const QString plantedPath = copies().first();
    openKeepingDesigner(60000, 60000);
    m_messages.answer = common::mrYes;
    // A restore answers true. The question shown names the original file and spells out what each
    // answer does.
    ASSERT_TRUE(m_window->files()->offerRecovery());

    ASSERT_EQ(m_messages.messages.size(), 1);
    const QString question = m_messages.messages.first().text;
    EXPECT_TRUE(question.contains(QStringLiteral("تذكرة-الوزن.tkt"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Yes: restore it. No: discard it. Cancel: keep it")));
    EXPECT_EQ(m_messages.messages.first().kind, common::MessageKind::Confirmation);
    EXPECT_EQ(m_report->saveToData(), planted);
    // The restored work counts as unsaved, and the window title shows the original file's name.
    EXPECT_TRUE(m_window->document()->isModified());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Morvenda - تذكرة-الوزن.tkt"));
    // The copy is continued rather than replaced by a second one.
    EXPECT_EQ(m_window->files()->recovery()->copyPath(), plantedPath) << "the window continues the copy it restored";

    // Undo goes back to the template the designer had opened with.
    m_window->document()->undoStack()->undo();
    EXPECT_FALSE(m_window->document()->isModified());
    m_window->document()->undoStack()->redo();
    EXPECT_EQ(m_report->saveToData(), planted);

    m_dialogs.answers = {m_folder + QStringLiteral("/restored.tkt")};
    ASSERT_TRUE(m_window->files()->save(true));
    drain(m_window);
    EXPECT_TRUE(copies().isEmpty());
    report::Report reopened;
    reopened.loadFromFile(m_folder + QStringLiteral("/restored.tkt"));
    report::Report expected;
    expected.loadFromData(planted);
    // The save stamps its own time into the template. That time is copied into the expected
    // template so the comparison is about content alone.
    expected.setLastChange(reopened.lastChange()); // the save stamps its own time
    EXPECT_EQ(reopened.saveToData(), expected.saveToData());
}

TEST_F(RecoveryTest, TheAnswerDiscardsOrKeepsTheCopy)
{
    struct Case {
        const char* name;
        int answer;
        bool kept;
    };
    const Case cases[] = {{"No discards it", common::mrNo, false}, {"Cancel keeps it for later", common::mrCancel, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer starts from its own folder, so a copy kept by the Cancel case cannot reach
        // the next case.
        m_recoveryFolder = testsupport::freshFolder(QStringLiteral("recovery-answers"));
        plantCopy(QString());
        openKeepingDesigner(60000, 60000);
        const QByteArray before = m_report->saveToData();
        m_messages.messages.clear();
        m_messages.answer = c.answer;
        // Neither answer restores anything, so both return false. A copy that names no original
        // file is shown as Untitled.tkt.
        EXPECT_FALSE(m_window->files()->offerRecovery());
        EXPECT_EQ(m_messages.messages.size(), 1);
        EXPECT_TRUE(m_messages.messages.value(0).text.contains(QStringLiteral("Untitled.tkt")));
        EXPECT_EQ(m_report->saveToData(), before);
        EXPECT_FALSE(m_window->document()->isModified());
        EXPECT_EQ(copies().size(), c.kept ? 1 : 0);
    }
}

TEST_F(RecoveryTest, UnusableCopiesAreReportedNotLoadedAndSetAside)
{
    const auto rewriteHeader = [](QByteArray copy, const QByteArray& from, const QByteArray& to) {
        // A copy is a first line, a header line and then the template. headerEnd is the second
        // line break, so replacing text in the first two lines never touches the template bytes.
        const qsizetype headerEnd = copy.indexOf('\n', copy.indexOf('\n') + 1);
        QByteArray header = copy.left(headerEnd);
        header.replace(from, to);
        return header + copy.mid(headerEnd);
    };
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"older format", [&](const QByteArray& c) { return rewriteHeader(c, "\"format\":1", "\"format\":0"); },
         "older version"},
        {"newer format", [&](const QByteArray& c) { return rewriteHeader(c, "\"format\":1", "\"format\":7"); },
         "newer version"},
        {"cut short", [](const QByteArray& c) { return c.left(c.size() - 100); }, "cut short"},
        {"altered", [](const QByteArray& c) { return QByteArray(c).replace("TICKET-1", "TICKET-9"); },
         "does not match its checksum"},
        {"not a recovery copy", [](const QByteArray&) { return QByteArray("<?xml version=\"1.0\"?>\n<report/>\n"); },
         "not a recovery copy"},
        {"damaged description", [&](const QByteArray& c) { return rewriteHeader(c, "{\"", "{"); },
         "description cannot be read"},
        {"template that is no template",
         [&](const QByteArray& c) {
             // Gives the copy bytes that are no template, but fixes the header so that the
             // checksum and size both agree with them. Only reading the template itself can then
             // fail. The offset of 10 skips "sha256":" and the 64 characters that follow are the
             // hex digest.
             const QByteArray garbage = "<report version=";
             const QByteArray sum = QCryptographicHash::hash(garbage, QCryptographicHash::Sha256).toHex();
             const qsizetype headerEnd = c.indexOf('\n', c.indexOf('\n') + 1);
             QByteArray header = c.left(headerEnd);
             header.replace(header.mid(header.indexOf("\"sha256\":\"") + 10, 64), sum);
             // The old size is the count of bytes after the header's line break; the new size is
             // the length of the replacement bytes.
             const QByteArray size = "\"size\":" + QByteArray::number(c.size() - headerEnd - 1);
             header.replace(size, "\"size\":" + QByteArray::number(garbage.size()));
             return header + '\n' + garbage;
         },
         "the template in it cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recoveryFolder = testsupport::freshFolder(QStringLiteral("recovery-unusable"));
        plantCopy(QStringLiteral("/srv/tickets/single.tkt"));
        const QString path = copies().first();
        const QByteArray damaged = c.damage(readAll(path));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }
        openKeepingDesigner(60000, 60000);
        const QByteArray before = m_report->saveToData();
        m_messages.messages.clear();
        m_messages.answer = common::mrYes;
        // Even the answer Yes loads nothing from an unusable copy. A single warning names the
        // reason and says the copy cannot be restored.
        EXPECT_FALSE(m_window->files()->offerRecovery());
        ASSERT_EQ(m_messages.messages.size(), 1);
        const QString text = m_messages.messages.first().text;
        EXPECT_EQ(m_messages.messages.first().kind, common::MessageKind::Warning);
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("cannot be restored"))) << text.toStdString();
        EXPECT_EQ(m_report->saveToData(), before) << "nothing was loaded";
        EXPECT_FALSE(m_window->document()->isModified());
        // Kept for inspection, reported once.
        EXPECT_TRUE(text.contains(path + QStringLiteral(".unused"))) << text.toStdString();
        EXPECT_EQ(readAll(path + QStringLiteral(".unused")), damaged);
        m_messages.messages.clear();
        EXPECT_FALSE(m_window->files()->offerRecovery());
        EXPECT_TRUE(m_messages.messages.isEmpty());
    }
}

TEST_F(RecoveryTest, WorkIsOfferedOnlyToTheDesignerOfItsOwnTemplate)
{
    struct Case {
        const char* name;
        bool madeInMulti;
        bool offeredInMulti;
    };
    const Case cases[] = {
        {"multi-weighing work, then the single-weighing designer", true, false},
        {"single-weighing work, then the multi-weighing designer", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recoveryFolder = testsupport::freshFolder(QStringLiteral("recovery-templates"));
        // The copy records which template the work belongs to, and the session then ends keeping
        // the work.
        openTemplateDesigner(c.madeInMulti);
        edit();
        ASSERT_TRUE(waitForCopy());
        drain(m_window);
        const QString path = copies().first();
        EXPECT_EQ(RecoveryStore(m_recoveryFolder).read(path).templateName,
                  c.madeInMulti ? QStringLiteral("multi") : QStringLiteral("single"));
        // The session ends keeping the work.
        m_window->files()->endSession();

        // The other template's designer neither offers, reports, removes nor sets the copy aside.
        const QByteArray untouched = readAll(path);
        openTemplateDesigner(c.offeredInMulti);
        m_messages.messages.clear();
        m_messages.answer = common::mrYes;
        // The other template's designer leaves the copy byte for byte as it was and says nothing
        // about it.
        EXPECT_FALSE(m_window->files()->offerRecovery());
        EXPECT_TRUE(m_messages.messages.isEmpty());
        EXPECT_FALSE(m_window->document()->isModified());
        EXPECT_EQ(readAll(path), untouched);

        // Its own designer offers it, naming the template.
        openTemplateDesigner(c.madeInMulti);
        // Cancel keeps the copy, so the folder still holds exactly that one file afterwards.
        m_messages.answer = common::mrCancel;
        EXPECT_FALSE(m_window->files()->offerRecovery());
        ASSERT_EQ(m_messages.messages.size(), 1);
        const QString offer = common::withoutDirectionMarks(m_messages.messages.first().text);
        EXPECT_TRUE(offer.contains(c.madeInMulti ? QStringLiteral("Untitled.tkt (multi-weighing ticket)")
                                                 : QStringLiteral("Untitled.tkt (single-weighing ticket)")))
            << offer.toStdString();
        EXPECT_EQ(copies(), QStringList{path});
    }
}

TEST_F(RecoveryTest, ACopyFromBeforeCopiesNamedTheirTemplateIsTheSingleTicketsWork)
{
    // Exactly as earlier versions wrote it: no "template" in the header.
    report::Report earlier;
    designertest::fillSampleReport(earlier);
    const QByteArray bytes = earlier.saveToData();
    // The header is built by hand without a "template" key: the original file, format 1, the
    // current user as owner, and the checksum and size of the template bytes.
    const QByteArray header = QStringLiteral(R"({"file":"/srv/tickets/old.tkt","format":1,"owner":%1,)"
                                             R"("sha256":"%2","size":%3,"time":"2026-03-01T08:00:00.000Z",)"
                                             R"("user":"someone"})")
                                  .arg(::getuid())
                                  .arg(QString::fromLatin1(
                                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
                                  .arg(bytes.size())
                                  .toUtf8();
    QDir().mkpath(m_recoveryFolder);
    // The folder is made private, like the folders the store makes itself.
    ASSERT_EQ(::chmod(QFile::encodeName(m_recoveryFolder).constData(), 0700), 0);
    const QString path = m_recoveryFolder + QStringLiteral("/earlier.recovery");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as a first line, the header line and then the template bytes, matching the
        // layout that rewriteHeader relies on.
        file.write("MORVENDA-RECOVERY\n" + header + '\n' + bytes);
    }
    const RecoveryCopy copy = RecoveryStore(m_recoveryFolder).read(path);
    EXPECT_EQ(copy.problem, RecoveryCopy::Problem::None) << copy.problemText.toStdString();
    EXPECT_TRUE(copy.templateName.isEmpty());
    EXPECT_EQ(copy.originalFile, QStringLiteral("/srv/tickets/old.tkt"));
    EXPECT_EQ(copy.templateBytes, bytes);

    // The multi designer does not take work that names no template. The single designer takes it
    // and restores exactly the planted template.
    openTemplateDesigner(true);
    m_messages.answer = common::mrYes;
    EXPECT_FALSE(m_window->files()->offerRecovery());
    EXPECT_TRUE(m_messages.messages.isEmpty()) << "not the multi-weighing ticket's";

    openTemplateDesigner(false);
    ASSERT_TRUE(m_window->files()->offerRecovery());
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_TRUE(common::withoutDirectionMarks(m_messages.messages.first().text)
                    .contains(QStringLiteral("old.tkt (single-weighing ticket)")));
    EXPECT_EQ(m_report->saveToData(), bytes);
}

TEST_F(RecoveryTest, AnotherUsersCopyIsNeverOfferedNorRead)
{
    // Only root can give a file to another user, so without root the test is skipped.
    if (!testsupport::runningAsRoot()) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    plantCopy(QStringLiteral("/srv/tickets/theirs.tkt"));
    const QString theirs = copies().first();
    // Theirs by the file system, whatever its name and header say.
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), testsupport::kOtherUserId, testsupport::kOtherUserId), 0);
    const QByteArray untouched = readAll(theirs);
    // The copy is not listed, reading it reports Foreign, and no template bytes are returned.
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(RecoveryStore(m_recoveryFolder).read(theirs).problem, RecoveryCopy::Problem::Foreign);
    EXPECT_TRUE(RecoveryStore(m_recoveryFolder).read(theirs).templateBytes.isEmpty());

    openKeepingDesigner(60000, 60000);
    m_messages.answer = common::mrYes;
    // The designer neither offers, reports nor changes the copy, and neither removes it nor moves
    // it aside.
    EXPECT_FALSE(m_window->files()->offerRecovery());
    EXPECT_TRUE(m_messages.messages.isEmpty());
    EXPECT_FALSE(m_window->document()->isModified());
    EXPECT_EQ(readAll(theirs), untouched);
    EXPECT_TRUE(QFileInfo::exists(theirs)) << "neither removed nor set aside";

    // A folder of another user is not written into either.
    ASSERT_EQ(::chown(QFile::encodeName(m_recoveryFolder).constData(), testsupport::kOtherUserId,
                      testsupport::kOtherUserId), 0);
    // Writing into a folder that belongs to another user throws common::Error.
    EXPECT_THROW(RecoveryStore(m_recoveryFolder).write(m_recoveryFolder + QStringLiteral("/mine.recovery"), {},
                                                         QDateTime::currentDateTimeUtc(), "x"),
                 common::Error);
}
