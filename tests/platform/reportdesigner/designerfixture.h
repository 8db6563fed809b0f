#pragma once
// What the designer's tests share: scripted file dialogs, a small report to edit, and a shown
// designer window with the recording message presenter in place.

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/window/designerwindow.h"
#include "platform/reportdesigner/window/filedialogprovider.h"
#include "platform/reportdesigner/dialogs/scripteditor.h"
#include "platform/reportdesigner/window/templatefiles.h"
#include "support/recordingpresenter.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failures for names.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace designertest {

// Answers each dialog with the next prepared path ("" = cancel) and records how it was asked.
class ScriptedDialogs final : public reportdesigner::FileDialogProvider {
public:
    struct Call {
        bool save;
        QString dir;
        QString filter;
        QString suffix;
    };
    QString openFileName(QWidget*, const QString&, const QString& dir, const QString& filter) override
    {
        calls.append({false, dir, filter, {}});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFileName(QWidget*, const QString&, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override
    {
        calls.append({true, dir, filter, defaultSuffix});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QList<Call> calls;
};

// A page with one master data band holding two memos and a QR code (Arabic and Latin text).
void fillSampleReport(report::Report& report);

reportdesigner::DesignerSettings hostSettings(const QString& folder);

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new designer on a new report (the previous ones stay alive until the test ends).
    reportdesigner::DesignerWindow* openDesigner(bool sample = true);
    report::ReportObject* object(const QString& name) const { return m_report->findObject(name); }
    reportdesigner::DesignCanvas* canvas() const { return m_window->canvas(); }
    QWidget* viewport() const;
    QPoint centreOf(const QString& name) const;
    // Saves a picture of the window next to the test program, for people to look at.
    void keepScreenshot(const QString& name) const;
    // Lets queued refreshes of the panels run.
    static void settle();
    // Every text in which the window shows numbers, by where it shows it: the inspector's fields and
    // lists (of the page and of mmTitle), both rulers, the zoom box, the status bar and the check
    // panel after Check Template. Names are left out of the texts: quoted ones and words with Latin
    // letters ("mmTitle", "A4", "U+0627"), whose digits are not numbers.
    std::map<QString, QStringList> shownNumbers();
    // Opens a designer in the locale with a memo whose text the check finds cut, and expects every
    // place above to show numbers, each in the locale's digits only (zero: the locale's zero).
    void expectOneDigitSystem(const QLocale& locale);

    testsupport::RecordingPresenter m_messages;
    ScriptedDialogs m_dialogs;
    QString m_folder;
    std::vector<std::unique_ptr<report::Report>> m_reports;
    std::vector<std::unique_ptr<reportdesigner::DesignerWindow>> m_windows;
    report::Report* m_report = nullptr;
    reportdesigner::DesignerWindow* m_window = nullptr;
};

} // namespace designertest
