/*
 * Renders every page of a prepared report once, in the constructor, and shows the pages stacked in
 * a scrolling column. Each page is drawn by PagePainter into its own white image, which is then
 * shown as a label's pixmap. Later changes to the report do not show up in an open dialog.
 */
#include "platform/reportdesigner/dialogs/previewdialog.h"

#include "common/help.h"
#include "platform/report/layout/preparedreport.h"
#include "platform/report/output/pagepainter.h"
#include "platform/reportdesigner/designertexts.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace reportdesigner {

PreviewDialog::PreviewDialog(const report::PreparedReport& prepared, QWidget* parent) : QDialog(parent)
{
    setProperty(common::kHelpSectionProperty, QString::fromLatin1(common::helpsection::kPreview));
    setWindowTitle(texts::previewCaption());
    auto* pages = new QWidget;
    auto* column = new QVBoxLayout(pages);
    for (const report::PreparedPage& page : prepared.pages) {
        // The size is rounded up so that a fractional page, such as 595.3 units wide, gets 596
        // pixels and its last column is kept.
        QImage image(QSize(int(std::ceil(page.width)), int(std::ceil(page.height))), QImage::Format_RGB32);
        // A new RGB32 image's pixels are not initialised, so the page background is filled
        // explicitly.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        report::PagePainter::paint(painter, page);
        // The painter is ended before the image is converted, so all drawing is finished when the
        // pixmap is made.
        painter.end();
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        column->addWidget(label);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    resize(900, 800);
}

} // namespace reportdesigner
