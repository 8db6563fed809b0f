#include "designerfixture.h"

#include "platform/report/model/qrview.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

namespace designertest {

using namespace report;

void fillSampleReport(Report& report)
{
    report.setDataSetNames({QStringLiteral("frxDBDataset1")});
    report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("'Owner'"));
    ReportPage* page = report.reportPages().front();
    auto* band = page->addChild(std::make_unique<Band>(QStringLiteral("MasterData1"), Band::Type::MasterData));
    band->setDataSet(QStringLiteral("frxDBDataset1"));
    band->setGeometry(0, 16, page->contentWidth(), 320);
    auto* title = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmTitle")));
    title->setGeometry(16, 16, 200, 24);
    title->setText(QStringLiteral("بطاقة الوزن"));
    title->setFrameLines(View::FrameAll);
    auto* plate = band->addChild(std::make_unique<MemoView>(QStringLiteral("mmPlate")));
    plate->setGeometry(16, 64, 160, 24);
    plate->setText(QStringLiteral("Plate: [frxDBDataset1.\"TrkPlate\"]"));
    auto* qr = band->addChild(std::make_unique<QrView>(QStringLiteral("QRCode1")));
    qr->setGeometry(400, 160, 96, 96);
    qr->setText(QStringLiteral("TICKET-1"));
}

reportdesigner::DesignerSettings hostSettings(const QString& folder)
{
    reportdesigner::DesignerSettings settings;
    settings.captionPrefix = QStringLiteral("Morvenda - ");
    settings.fileFilter = QStringLiteral("Kestrova Ticket(*.tkt)|*.tkt");
    settings.templatesExt = QStringLiteral("tkt");
    settings.openDir = folder;
    settings.saveDir = folder;
    settings.settingsOrganization = QStringLiteral("MorvendaTest");
    settings.settingsApplication = QStringLiteral("Designer");
    settings.gridStep = 8;
    return settings;
}

void DesignerTest::SetUp()
{
    m_folder = testsupport::freshFolder(QStringLiteral("templates"));
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MorvendaTest"), QStringLiteral("Designer"))
        .clear();
    m_messages.answer = common::mrNo;
    openDesigner();
}

void DesignerTest::TearDown()
{
    for (auto& window : m_windows) {
        // Nothing may ask a question while the test cleans up.
        window->document()->undoStack()->setClean();
        window->hide();
    }
    m_windows.clear();
    m_reports.clear();
}

reportdesigner::DesignerWindow* DesignerTest::openDesigner(bool sample)
{
    m_reports.push_back(std::make_unique<Report>());
    m_report = m_reports.back().get();
    if (sample) {
        fillSampleReport(*m_report);
    }
    m_windows.push_back(std::make_unique<reportdesigner::DesignerWindow>(m_report, hostSettings(m_folder)));
    m_window = m_windows.back().get();
    m_window->setFileDialogProvider(&m_dialogs);
    m_window->resize(1200, 800);
    m_window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window));
    canvas()->setZoom(1);
    canvas()->centerOn(0, 0);
    settle();
    return m_window;
}

QWidget* DesignerTest::viewport() const
{
    return canvas()->viewport();
}

QPoint DesignerTest::centreOf(const QString& name) const
{
    return canvas()->viewportRectOf(object(name)).center();
}

void DesignerTest::keepScreenshot(const QString& name) const
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/designer-screenshots");
    QDir().mkpath(folder);
    settle();
    m_window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void DesignerTest::settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace designertest
