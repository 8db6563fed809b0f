/*
 * Makes deep copies of report objects and gives the copies names that do not clash with a report.
 * cloneObject uses shallowCopy to build a new object of the same kind with that kind's own
 * settings. It then adds the tag, geometry, extra attributes and elements, and a recursive clone
 * of each child. The copy keeps the source's names, so a caller that puts it into a report runs
 * makeNamesUnique first. That function walks the detached tree in pre-order and renames every
 * object whose name is already in the report, or already used earlier in the same tree, comparing
 * names case-folded.
 */
#include "platform/reportdesigner/objectclone.h"

#include "platform/report/band.h"
#include "platform/report/lineview.h"
#include "platform/report/memoview.h"
#include "platform/report/page.h"
#include "platform/report/pictureview.h"
#include "platform/report/qrview.h"
#include "platform/report/rectview.h"
#include "platform/report/report.h"

#include <QRegularExpression>
#include <QSet>

namespace reportdesigner {

using namespace report;

namespace {

// Settings shared by every View kind. Each view case of shallowCopy calls this before copying its
// own settings.
void copyView(const View& from, View& to)
{
    to.setFrameLines(from.frameLines());
    to.setFrameWidth(from.frameWidth());
    to.setFrameColor(from.frameColor());
    to.setFillColor(from.fillColor());
    to.setVisible(from.isVisible());
    to.setShiftMode(from.shiftMode());
}

// Copies only the settings that belong to the object's kind. The tag, geometry, extra data and
// children are left to cloneObject. A kind the switch does not list gives nullptr.
std::unique_ptr<ReportObject> shallowCopy(const ReportObject& source)
{
    const QString& name = source.name();
    switch (source.kind()) {
    case ObjectKind::DataPage:
        return std::make_unique<DataPage>(name);
    case ObjectKind::ReportPage: {
        const auto& from = static_cast<const ReportPage&>(source);
        auto to = std::make_unique<ReportPage>(name);
        to->setPaperName(from.paperName());
        to->setPaperSizeMm(from.paperWidthMm(), from.paperHeightMm());
        to->setOrientation(from.orientation());
        to->setMarginsMm(from.leftMarginMm(), from.topMarginMm(), from.rightMarginMm(), from.bottomMarginMm());
        return to;
    }
    case ObjectKind::Band: {
        const auto& from = static_cast<const Band&>(source);
        auto to = std::make_unique<Band>(name, from.type());
        to->setDataSet(from.dataSet());
        to->setMaster(from.master());
        to->setRowCount(from.rowCount());
        to->setColumns(from.columns());
        to->setColumnWidth(from.columnWidth());
        to->setColumnGap(from.columnGap());
        return to;
    }
    case ObjectKind::Memo: {
        const auto& from = static_cast<const MemoView&>(source);
        auto to = std::make_unique<MemoView>(name);
        copyView(from, *to);
        to->setText(from.text());
        to->setDataSet(from.dataSet());
        to->setDataField(from.dataField());
        to->setFontFamily(from.fontFamily());
        to->setFontHeight(from.fontHeight());
        to->setFontStyle(from.fontStyle());
        to->setTextColor(from.textColor());
        to->setHAlign(from.hAlign());
        to->setVAlign(from.vAlign());
        to->setWordWrap(from.wordWrap());
        to->setDirection(from.direction());
        to->setStretch(from.stretch());
        to->setShrinkToFit(from.shrinkToFit());
        to->setMinFontHeight(from.minFontHeight());
        return to;
    }
    case ObjectKind::Picture: {
        const auto& from = static_cast<const PictureView&>(source);
        auto to = std::make_unique<PictureView>(name);
        copyView(from, *to);
        to->setDataSet(from.dataSet());
        to->setDataField(from.dataField());
        to->setImageData(from.imageData());
        to->setStretch(from.stretch());
        to->setKeepAspect(from.keepAspect());
        to->setTransparent(from.isTransparent());
        to->setTransparentColor(from.transparentColor());
        to->setHighQuality(from.highQuality());
        return to;
    }
    case ObjectKind::Qr: {
        const auto& from = static_cast<const QrView&>(source);
        auto to = std::make_unique<QrView>(name);
        copyView(from, *to);
        to->setText(from.text());
        to->setDataSet(from.dataSet());
        to->setDataField(from.dataField());
        to->setErrorLevel(from.errorLevel());
        to->setMode(from.mode());
        to->setQuietZone(from.quietZone());
        to->setModuleSize(from.moduleSize());
        to->setShowText(from.showText());
        to->setRotation(from.rotation());
        to->setZoom(from.zoom());
        to->setColor(from.color());
        return to;
    }
    case ObjectKind::Line: {
        const auto& from = static_cast<const LineView&>(source);
        auto to = std::make_unique<LineView>(name);
        copyView(from, *to);
        to->setLineWidth(from.lineWidth());
        to->setColor(from.color());
        return to;
    }
    case ObjectKind::Rect: {
        auto to = std::make_unique<RectView>(name);
        // A rectangle has no settings here beyond the View ones.
        copyView(static_cast<const View&>(source), *to);
        return to;
    }
    }
    return nullptr;
}

// Adds the case-folded names of the object and of every object below it, at any depth.
void collectNames(const ReportObject& object, QSet<QString>& names)
{
    names.insert(object.name().toCaseFolded());
    for (const auto& child : object.children()) {
        collectNames(*child, names);
    }
}

// A name changes when the report already finds an object by it, or when an earlier object in this
// tree took it, compared case-folded. Trailing digits are stripped and numbers are tried from 1. A
// clashing "Memo12" becomes "Memo1", or "Memo2" if "Memo1" is taken too. A name made only of
// digits, such as "42", strips to nothing and takes the kind's stem, so a memo becomes "Memo1".
void rename(ReportObject& object, const Report& report, QSet<QString>& taken)
{
    const QString key = object.name().toCaseFolded();
    if (report.findObject(object.name()) || taken.contains(key)) {
        QString stem = object.name();
        static const QRegularExpression digits(QStringLiteral("\\d+$"));
        stem.remove(digits);
        if (stem.isEmpty()) {
            stem = nameStem(object);
        }
        // Counts up until a candidate is free in both the report and this tree.
        for (int n = 1;; ++n) {
            const QString candidate = stem + QString::number(n);
            if (!report.findObject(candidate) && !taken.contains(candidate.toCaseFolded())) {
                object.setName(candidate);
                break;
            }
        }
    }
    // The name is recorded even when it was kept. A later sibling or descendant with the same name
    // is then renamed, not this object. Parents are recorded before their children.
    taken.insert(object.name().toCaseFolded());
    for (const auto& child : object.children()) {
        rename(*child, report, taken);
    }
}

} // namespace

// Recursive: children are cloned and appended in source order. Names are copied as they are.
std::unique_ptr<ReportObject> cloneObject(const ReportObject& source)
{
    std::unique_ptr<ReportObject> copy = shallowCopy(source);
    copy->setTag(source.tag());
    copy->setGeometry(source.left(), source.top(), source.width(), source.height());
    copy->extraAttributes() = source.extraAttributes();
    copy->extraElements() = source.extraElements();
    for (const auto& child : source.children()) {
        copy->addChild(cloneObject(*child));
    }
    return copy;
}

void makeNamesUnique(ReportObject& object, const Report& report)
{
    // Names inside the detached object must stay unique among themselves while it is renamed: a
    // detached object has no report, so setName does not check them.
    QSet<QString> taken;
    // The taken set starts empty for each call, so names are checked against the report and
    // against this one tree only.
    rename(object, report, taken);
}

// The base for generated names. A band takes its type's name, or "Band" for a type value the inner
// switch does not list. An unlisted kind gives "Object".
QString nameStem(const ReportObject& object)
{
    switch (object.kind()) {
    case ObjectKind::DataPage:
        return QStringLiteral("Data");
    case ObjectKind::ReportPage:
        return QStringLiteral("Page");
    case ObjectKind::Band: {
        switch (static_cast<const Band&>(object).type()) {
        case Band::Type::ReportTitle:
            return QStringLiteral("ReportTitle");
        case Band::Type::PageHeader:
            return QStringLiteral("PageHeader");
        case Band::Type::MasterData:
            return QStringLiteral("MasterData");
        case Band::Type::DetailData:
            return QStringLiteral("DetailData");
        case Band::Type::PageFooter:
            return QStringLiteral("PageFooter");
        case Band::Type::ReportSummary:
            return QStringLiteral("ReportSummary");
        }
        return QStringLiteral("Band");
    }
    case ObjectKind::Memo:
        return QStringLiteral("Memo");
    case ObjectKind::Picture:
        return QStringLiteral("Picture");
    case ObjectKind::Qr:
        return QStringLiteral("QRCode");
    case ObjectKind::Line:
        return QStringLiteral("Line");
    case ObjectKind::Rect:
        return QStringLiteral("Rect");
    }
    return QStringLiteral("Object");
}

} // namespace reportdesigner
