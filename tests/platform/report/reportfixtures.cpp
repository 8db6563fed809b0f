/*
 * Builds the reports the engine tests work on: bands go onto the report's first page at full
 * content width, memos go onto any parent, and buildEveryKind sets every property of every object
 * kind to a value off its default. The builders hand back raw pointers to objects that the parent
 * owns after addChild, so tests can go on configuring them. pngBytes makes small in-memory images
 * for picture views, fixturePath points at template files under the source tree, and readFile
 * reads such files, recording a test failure when one cannot be opened.
 */
#include "reportfixtures.h"

#include "support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace reporttest {

using namespace report;

ReportPage* firstPage(Report& report)
{
    return report.reportPages().front();
}

Band* addBand(Report& report, const QString& name, Band::Type type, double top, double height, const QString& dataSet)
{
    auto band = std::make_unique<Band>(name, type);
    // Bands start at the left edge and span the page's content width as it stands when the band is
    // added.
    band->setGeometry(0, top, firstPage(report)->contentWidth(), height);
    band->setDataSet(dataSet);
    // The page takes ownership of the band; the pointer addChild returns is what callers keep.
    return firstPage(report)->addChild(std::move(band));
}

MemoView* addMemo(ReportObject* parent, const QString& name, const QString& text, double left, double top, double width,
                  double height)
{
    auto memo = std::make_unique<MemoView>(name);
    memo->setGeometry(left, top, width, height);
    memo->setText(text);
    return parent->addChild(std::move(memo));
}

QByteArray pngBytes(int width, int height, QColor color)
{
    // RGB32 has no alpha channel, so the filled image is opaque and one colour throughout.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes into bytes, so the PNG data ends up in the returned array.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString fixturePath(const QString& name)
{
    return testsupport::sourceDir() + QStringLiteral("/tests/fixtures/templates/") + name;
}

// Values lie away from their defaults so that a lost property shows: a negative tag, a UTC time
// with milliseconds, a line at top 1e-7, and a rectangle with a negative left and a height of
// 1e20.
void buildEveryKind(Report& report)
{
    report.setName(QStringLiteral("Every kind"));
    report.setLastChange(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
    report.setScript(QStringLiteral("begin\n  ShowMessage('never run');\nend."));
    report.settings().showPrintDialog = true;
    report.settings().showProgress = true;
    report.settings().copies = 2;
    report.settings().printerName = QStringLiteral("Office");
    report.settings().previewZoom = 1.5;
    report.settings().previewButtons = QStringLiteral("print,export");
    report.addDataSetName(QStringLiteral("frxDBDataset1"));
    report.addDataSetName(QStringLiteral("frxDBDataset2"));
    report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"));
    report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerAddress"),
                           QStringLiteral("'Main St'"));
    report.variables().add(QString(), QStringLiteral("vLoose"), QStringLiteral("1 + 2"));

    ReportPage* page = firstPage(report);
    page->setTag(7);
    page->setPaperName(QStringLiteral("Custom"));
    page->setPaperSizeMm(100.5, 150.25);
    page->setOrientation(ReportPage::Orientation::Landscape);
    page->setMarginsMm(1, 2, 3, 4.5);

    Band* band = addBand(report, QStringLiteral("MasterBand"), Band::Type::MasterData, 18.89765, 895.74861,
                         QStringLiteral("frxDBDataset1"));
    band->setTag(-3);
    band->setRowCount(4);
    band->setColumns(2);
    band->setColumnWidth(264.56693);
    band->setColumnGap(75.59055);
    Band* detail = addBand(report, QStringLiteral("DetailBand"), Band::Type::DetailData, 939, 41.57483,
                           QStringLiteral("frxDBDataset2"));
    // The detail band refers to its master by name.
    detail->setMaster(QStringLiteral("MasterBand"));
    for (Band::Type type :
         {Band::Type::ReportTitle, Band::Type::PageHeader, Band::Type::PageFooter, Band::Type::ReportSummary}) {
        // uniqueName gives each band a fresh name, and adding the type's number to 1000 gives each
        // of the four bands its own top.
        addBand(report, report.uniqueName(QStringLiteral("Band")), type, 1000 + int(type), 10);
    }

    // The memo text mixes Arabic, an expression, a newline, and the characters &, <, > and a
    // double quote.
    MemoView* memo =
        addMemo(band, QStringLiteral("Memo1"), QStringLiteral("رقم [frxDBDataset1.\"TrkPlate\"]\nline 2 & <x> \"q\""),
                633.57483, 96.89765, 105, 24.18897638);
    memo->setTag(1);
    memo->setDataSet(QStringLiteral("frxDBDataset1"));
    memo->setDataField(QStringLiteral("TrkPlate"));
    memo->setFontFamily(QStringLiteral("Arial"));
    memo->setFontHeight(-21);
    memo->setFontStyle(MemoView::Bold | MemoView::Italic | MemoView::Underline | MemoView::StrikeOut);
    memo->setTextColor(QColor(10, 20, 30));
    memo->setHAlign(MemoView::HAlign::Right);
    memo->setVAlign(MemoView::VAlign::Center);
    memo->setWordWrap(false);
    memo->setDirection(MemoView::Direction::RightToLeft);
    memo->setFrameLines(View::FrameLeft | View::FrameBottom);
    memo->setFrameWidth(0.5);
    memo->setFrameColor(QColor(255, 0, 0));
    memo->setFillColor(QColor(1, 2, 3, 128));
    memo->setVisible(false);
    memo->setShiftMode(View::ShiftMode::Never);
    memo->setStretch(true);
    memo->setShrinkToFit(true);
    memo->setMinFontHeight(11);

    auto picture = std::make_unique<PictureView>(QStringLiteral("Picture1"));
    picture->setGeometry(6.77953, 11.33859, 245.66945, 143.62214);
    picture->setDataSet(QStringLiteral("frxDBDataset2"));
    picture->setDataField(QStringLiteral("ImageData"));
    picture->setImageData(pngBytes(3, 2, Qt::green));
    picture->setStretch(false);
    picture->setKeepAspect(false);
    picture->setTransparent(true);
    picture->setTransparentColor(QColor(0, 255, 0));
    picture->setHighQuality(true);
    picture->setShiftMode(View::ShiftMode::WhenOverlapped);
    // The picture sits on the detail band, the QR and the rectangle on the master band, and the
    // line directly on the page.
    detail->addChild(std::move(picture));

    auto qr = std::make_unique<QrView>(QStringLiteral("TicketBarcode"));
    qr->setGeometry(49.13389, 805.15801, 84, 84);
    qr->setText(QStringLiteral("12345678"));
    qr->setDataSet(QStringLiteral("frxDBDataset1"));
    qr->setDataField(QStringLiteral("QR"));
    qr->setErrorLevel(QrView::ErrorLevel::H);
    qr->setMode(QrView::Mode::Byte);
    qr->setQuietZone(2);
    qr->setModuleSize(3.5);
    qr->setShowText(true);
    qr->setRotation(270);
    qr->setZoom(1.25);
    qr->setColor(QColor(0, 0, 128));
    band->addChild(std::move(qr));

    auto line = std::make_unique<LineView>(QStringLiteral("Line1"));
    line->setGeometry(0, 1e-7, 793.7013, 0);
    line->setLineWidth(2.5);
    line->setColor(QColor(0, 128, 0));
    page->addChild(std::move(line));

    auto rect = std::make_unique<RectView>(QStringLiteral("Rect1"));
    rect->setGeometry(-5, 0.1, 0.3, 1e20);
    rect->setFrameLines(View::FrameTop);
    rect->setFillColor(QColor(200, 200, 200));
    band->addChild(std::move(rect));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT: the failure is recorded and the function still returns whatever
    // readAll gives for the unopened file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace reporttest
