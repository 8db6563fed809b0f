/*
 * Runs the designer's template file commands and the recovery of unsaved work for one window.
 * Opening, starting anew and closing all pass through confirmDiscard, which first commits pending
 * editor text through the callback and then offers to save a modified document. Loads record the
 * path in the recent list and emit fileChanged; saves also record the report's file name and emit
 * saved when the write succeeds. A RecoveryKeeper, created or replaced by applySettings when the
 * recovery folder changes, writes copies of unsaved work; offerRecovery reads them at start, and
 * endSession and closing decide whether the copy is kept or discarded at shutdown.
 */
#include "platform/reportdesigner/window/templatefiles.h"
#include "common/textutil.h"

#include "platform/reportdesigner/localedigits.h"

#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/recovery/recoverykeeper.h"
#include "platform/reportdesigner/recovery/recoverystore.h"
#include "platform/reportdesigner/window/designerhelp.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"

#include "common/help.h"
#include "common/messagedialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace reportdesigner {

// This is the name for captions: the file name alone, or the untitled base with the extension, so
// a base of Untitled with "tkt" would give "Untitled.tkt".
QString shownFileName(const QString& path, const QString& extension)
{
    return path.isEmpty() ? texts::untitledBase() + QLatin1Char('.') + extension : QFileInfo(path).fileName();
}

QString fileNameInSentence(const QString& path, const QString& extension)
{
    if (!path.isEmpty()) {
        return QFileInfo(path).fileName();
    }
    // English names the template as the caption does; a translation in its own words, without a
    // file name that does not exist.
    const QString untitled = texts::untitledInSentence();
    return untitled == texts::untitledBase() ? shownFileName(path, extension) : untitled;
}

// The recent list is read here, under the settings' organization and application names.
TemplateFiles::TemplateFiles(DesignerWindow& window, std::function<void()> commitEdits)
    : m_window(window), m_commitEdits(std::move(commitEdits)),
      m_recent(window.settings().settingsOrganization, window.settings().settingsApplication)
{
}

TemplateFiles::~TemplateFiles()
{
    // First, with its pending writes finished: the document's undo history reports itself clean
    // as it is torn down, which the keeper must not take for a save and remove the copy.
    delete m_recovery;
    m_recovery = nullptr;
}

// ---- files

QString TemplateFiles::askSavePath()
{
    const DesignerSettings& settings = m_window.settings();
    const QString filter = toQtFilter(settings.fileFilter);
    // Loops until the user cancels, picks a path that does not exist, or agrees to replace an
    // existing file.
    for (;;) {
        const HelpSectionScope help(&m_window, common::helpsection::kSaving);
        QString path = m_window.fileDialogs()->saveFileName(&m_window, texts::saveCaption(), settings.saveDir, filter,
                                                            settings.templatesExt);
        if (path.isEmpty()) {
            return {};
        }
        // The suffix is added here as well, because a provider may return a name without it, and
        // the existence check must see the final name.
        path = withDefaultSuffix(path, settings.templatesExt);
        if (!QFile::exists(path)) {
            return path;
        }
        const int answer =
            common::AppMessageDlg(texts::overwriteQuestion().arg(common::leftToRight(QDir::toNativeSeparators(path))),
                                  common::MessageKind::Confirmation, {common::Button::Yes, common::Button::No},
                                  common::hcTemplateFiles);
        // Any other answer shows the save dialog again.
        if (answer == common::mrYes) {
            return path;
        }
        // "No": choose another name.
    }
}

bool TemplateFiles::save(bool saveAs)
{
    report::Report* report = m_window.document()->report();
    // The script editor's text and the time of this change go into the report first.
    m_commitEdits();
    report->setLastChange(QDateTime::currentDateTime());

    QString path;
    // A plain save reuses the report's file name; Save As, or a report without a name, asks for a
    // path.
    if (!saveAs && !report->fileName().isEmpty()) {
        path = report->fileName();
    } else {
        path = askSavePath();
    }
    // A cancelled dialog leaves the path empty, so nothing is written and the result is false.
    bool written = false;
    if (!path.isEmpty()) {
        try {
            m_window.document()->save(path);
            written = true;
        } catch (const std::exception& error) {
            common::ShowErrorMessage(texts::cannotSave().arg(common::leftToRight(QDir::toNativeSeparators(path)),
                                                             common::isolated(common::errorText(error))),
                                     common::hcTemplateFiles);
        }
    }
    // The name is remembered whenever the report has one, even after a failed write; fileChanged
    // is emitted every time, and saved only after a successful write.
    if (!report->fileName().isEmpty()) {
        remember(report->fileName());
    }
    emit fileChanged();
    if (written) {
        emit saved();
    }
    return written;
}

bool TemplateFiles::confirmDiscard()
{
    // Pending edits are committed first so that they count in isModified.
    m_commitEdits();
    if (!m_window.document()->isModified()) {
        return true;
    }
    const QString shown =
        fileNameInSentence(m_window.document()->report()->fileName(), m_window.settings().templatesExt);
    const int answer = common::AppMessageDlg(texts::saveChangesQuestion().arg(common::isolated(shown)),
                                             common::MessageKind::Confirmation,
                                             {common::Button::Yes, common::Button::No, common::Button::Cancel},
                                             common::hcTemplateFiles);
    // Yes returns the outcome of the save, so a failed or cancelled save stops the discard; No
    // allows it, and any other answer gives false.
    if (answer == common::mrYes) {
        return save(false);
    }
    return answer == common::mrNo;
}

bool TemplateFiles::open()
{
    // Discarding is confirmed before the file dialog, so cancelling the dialog afterwards still
    // leaves any save just made.
    if (!confirmDiscard()) {
        return false;
    }
    const DesignerSettings& settings = m_window.settings();
    const HelpSectionScope help(&m_window, common::helpsection::kSaving);
    const QString path = m_window.fileDialogs()->openFileName(&m_window, texts::openCaption(), settings.openDir,
                                                              toQtFilter(settings.fileFilter));
    if (path.isEmpty()) {
        return false;
    }
    return load(path);
}

bool TemplateFiles::openFile(const QString& path)
{
    if (!confirmDiscard()) {
        return false;
    }
    return load(path);
}

bool TemplateFiles::load(const QString& path)
{
    try {
        // On failure the error names the path, and the shown page, recent list and signals stay
        // untouched.
        m_window.document()->load(path);
    } catch (const std::exception& error) {
        common::ShowErrorMessage(texts::cannotOpen().arg(common::leftToRight(QDir::toNativeSeparators(path)),
                                                         common::isolated(common::errorText(error))),
                                 common::hcTemplateFiles);
        return false;
    }
    // Shows the first page of the loaded report.
    m_window.canvas()->setPageIndex(0);
    remember(path);
    emit fileChanged();
    return true;
}

void TemplateFiles::remember(const QString& path)
{
    m_recent.add(path);
    emit recentFilesChanged();
}

void TemplateFiles::newReport()
{
    if (!confirmDiscard()) {
        return;
    }
    report::Report* report = m_window.document()->report();
    // reset runs the callback, which gives every report page the configured page defaults.
    m_window.document()->reset([&] {
        for (report::ReportPage* page : report->reportPages()) {
            applyPageDefaults(*page, m_window.settings());
        }
    });
    m_window.canvas()->setPageIndex(0);
    emit fileChanged();
}

// ---- unsaved work

void TemplateFiles::applySettings()
{
    const DesignerSettings& settings = m_window.settings();
    // A different recovery folder needs a new keeper, so the old one is deleted first; a cleared
    // folder leaves recovery off.
    if (m_recovery && m_recovery->store().folder() != settings.recoveryFolder) {
        delete m_recovery;
        m_recovery = nullptr;
    }
    if (!m_recovery && !settings.recoveryFolder.isEmpty()) {
        // The keeper is parented to this object; a failure shows on the status bar, and the next
        // successful write clears that message.
        m_recovery = new RecoveryKeeper(m_window.document(), RecoveryStore(settings.recoveryFolder), this);
        connect(m_recovery, &RecoveryKeeper::failed, this, [this](const QString& cause) {
            m_window.statusBar()->showMessage(texts::statusRecoveryFailed().arg(common::isolated(cause)));
        });
        connect(m_recovery, &RecoveryKeeper::written, this, [this] { m_window.statusBar()->clearMessage(); });
    }
    if (m_recovery) {
        // Delays and template name are applied on every call, including to a keeper kept from
        // before.
        m_recovery->setDelays(settings.recoveryDelay, settings.recoveryLongestDelay);
        m_recovery->setTemplateName(settings.recoveryTemplate);
    }
}

bool TemplateFiles::offerRecovery()
{
    if (!m_recovery) {
        return false;
    }
    const DesignerSettings& settings = m_window.settings();
    const RecoveryStore& store = m_recovery->store();
    const auto shownName = [&settings](const RecoveryCopy& copy) {
        const QString file = fileNameInSentence(copy.originalFile, settings.templatesExt);
        return settings.recoveryTemplateTitle.isEmpty()
                   ? file
                   : texts::recoveredFileOfTemplate().arg(common::isolated(file),
                                                          common::isolated(settings.recoveryTemplateTitle));
    };
    // The other template's work waits for a start in its own mode, untouched.
    const auto belongsHere = [&settings](const RecoveryCopy& copy) {
        // A copy with no template name belongs here only when the settings accept unnamed copies,
        // and a named copy only under the same template name.
        return copy.templateName.isEmpty() ? settings.recoveryTakesUnnamedCopies
                                           : copy.templateName == settings.recoveryTemplate;
    };
    const auto shownTime = [](const RecoveryCopy& copy) {
        // The date uses a fixed C-locale pattern and then shownDigits; an invalid time shows the
        // unknown-time text instead.
        return copy.time.isValid() ? shownDigits(QLocale::c().toString(copy.time.toLocalTime(),
                                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                   : texts::unknownTime();
    };
    for (const QString& path : store.copies()) {
        const RecoveryCopy copy = store.read(path);
        // Foreign copies and copies of another template are skipped without asking and without
        // being touched.
        if (copy.problem == RecoveryCopy::Problem::Foreign || !belongsHere(copy)) {
            continue;
        }
        if (copy.problem != RecoveryCopy::Problem::None) {
            // An unusable copy is set aside and reported with its new location, or with its old
            // path when setAside returns nothing.
            const QString kept = RecoveryStore::setAside(path);
            common::AppMessageDlg(texts::recoveryUnusable().arg(
                                      common::isolated(shownName(copy)), common::isolated(shownTime(copy)),
                                      common::isolated(copy.problemText),
                                      common::leftToRight(QDir::toNativeSeparators(kept.isEmpty() ? path : kept))),
                                  common::MessageKind::Warning, {common::Button::OK}, common::hcRecovery);
            continue;
        }
        const int answer = common::AppMessageDlg(
            texts::recoveryOffer().arg(common::isolated(shownName(copy)), common::isolated(shownTime(copy))),
            common::MessageKind::Confirmation, {common::Button::Yes, common::Button::No, common::Button::Cancel},
            common::hcRecovery);
        // No deletes the copy and Cancel keeps it; a restore that fails moves on to the next copy.
        if (answer == common::mrYes) {
            // One window continues one copy; any others wait for a later start.
            if (restoreRecovered(copy)) {
                return true;
            }
        } else if (answer == common::mrNo) {
            RecoveryStore::remove(path);
        }
    }
    return false;
}

bool TemplateFiles::restoreRecovered(const RecoveryCopy& copy)
{
    try {
        m_window.document()->restoreRecovered(copy.templateBytes, copy.originalFile, texts::stepRestoreRecovered());
    } catch (const std::exception& error) {
        common::ShowErrorMessage(texts::recoveryNotRestored().arg(
            common::isolated(copy.originalFile.isEmpty() ? texts::untitledInSentence()
                                                         : QFileInfo(copy.originalFile).fileName()),
            common::isolated(common::errorText(error))),
            common::hcRecovery);
        return false;
    }
    if (m_recovery) {
        m_recovery->takeOver(copy.path);
    }
    // After a successful restore the first page is shown, and the window is told the file changed.
    m_window.canvas()->setPageIndex(0);
    emit fileChanged();
    return true;
}

void TemplateFiles::endSession()
{
    // A second call while the close is pending does nothing; closing reads the same flag.
    if (m_ending) {
        return;
    }
    m_ending = true;
    // Both editors commit before the check, so their text counts in isModified and ends up in the
    // written copy.
    m_window.canvas()->commitTextEdit();
    m_commitEdits();
    if (m_recovery && m_window.document()->isModified()) {
        // Only a modified document gets an immediate recovery write.
        m_recovery->writeNow();
    }
    // Closed from the event loop: a dialog's own loop may be what is running now.
    QTimer::singleShot(0, &m_window, [window = &m_window] { window->close(); });
}

bool TemplateFiles::closing()
{
    if (m_ending) {
        // The recovery copy holds the unsaved work; there is nobody left to ask.
        if (m_recovery) {
            m_recovery->flush();
        }
        return true;
    }
    // The canvas text edit is committed before asking, so that it counts as a change.
    m_window.canvas()->commitTextEdit();
    if (!confirmDiscard()) {
        return false;
    }
    // Changes the user chose to give up leave nothing to recover.
    if (m_recovery && m_window.document()->isModified()) {
        m_recovery->discard();
        m_recovery->flush();
    }
    return true;
}

} // namespace reportdesigner
