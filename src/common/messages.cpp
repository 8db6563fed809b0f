/*
 * Maps each Msg id to its fixed user-facing text through one switch and builds a new QString on
 * every call. Most texts are Arabic, and a few, mainly those about startup, the display and
 * pending data updates, are English. Texts holding %1 expect the caller to fill the gap with
 * QString::arg, and several use \r\n to break a line inside a message box. Nothing is looked up at
 * run time, so an id without a case here yields an empty text.
 */
#include "common/messages.h"

#include <QHash>

namespace common {

// Returns by value, so each caller gets its own string to call arg() on.
QString message(Msg id)
{
    switch (id) {
    // Neither startup text takes an argument.
    case Msg::AlreadyRunning:
        return QStringLiteral("please make sure that Kestrova or Morvenda is not running and retry again");
    case Msg::VersionRequired:
        return QStringLiteral("Kestrova version 3.0 is required");
    case Msg::ConnectFailed:
        return QStringLiteral("لم يتمكن البرنامج من الاتصال بقاعدة البيانات.");
    case Msg::CloseFailed:
        return QStringLiteral("لم يتمكن البرنامج من إغلاق قاعدة البيانات");
    case Msg::CreateFailed:
        return QStringLiteral("لم يتمكن البرنامج من انشاء قاعدة البيانات");
    case Msg::DatabaseMissing:
        return QStringLiteral("قاعدة البيانات مفقودة");
    // %1 follows on a line of its own after the \r\n.
    case Msg::FileNotFound:
        return QStringLiteral("لم يتم العثور على الملف\r\n%1");
    case Msg::ScriptDone:
        return QStringLiteral("تمت تنفيذ الملف بنجاح");
    case Msg::BackupDone:
        return QStringLiteral("تمت عملية النسخ الاحتياطي بنجاح");
    case Msg::BackupFailed:
        return QStringLiteral("فشلت عملية النسخ الاحتياطي");
    case Msg::RestoreDone:
        return QStringLiteral("تمت عملية استعادة قاعدة البيانات بنجاح");
    case Msg::RestoreFailed:
        return QStringLiteral("فشلت عملية استعادة قاعدة البيانات");
    // No placeholder: the text itself lists the environment variables to set.
    case Msg::NeedsDisplay:
        return QStringLiteral("The ticket designer needs a graphical display: no display was found "
                              "(set DISPLAY or WAYLAND_DISPLAY, or run it under Xvfb).");
    // %1 receives the display name that could not be opened, shown inside quotes.
    case Msg::DisplayUnreachable:
        return QStringLiteral("The ticket designer cannot open the display \"%1\": no display server answers there "
                              "(start it, correct DISPLAY, or run the designer under Xvfb).");
    case Msg::No:
        return QStringLiteral("لا");
    case Msg::Yes:
        return QStringLiteral("نعم");
    case Msg::ValidityPermanent:
        return QStringLiteral("دائمة");
    case Msg::ValidityTemporary:
        return QStringLiteral("مؤقتة");
    // Movement, field type and stock kinds each map to one word; MovementManual and SaveTypeManual
    // share the same text, as do StockAdd and CapStockAdd, and StockRemove and CapStockRemove.
    case Msg::MovementWeightTicket:
        return QStringLiteral("بطاقة وزن");
    case Msg::MovementManual:
        return QStringLiteral("يدوي");
    case Msg::FieldTypeText:
        return QStringLiteral("نص");
    case Msg::FieldTypeNumber:
        return QStringLiteral("رقم");
    case Msg::StockAdd:
        return QStringLiteral("إضافة");
    case Msg::StockRemove:
        return QStringLiteral("نقص");
    // MustApplyUpdates and RecordChanged stay English, unlike the data messages around them.
    case Msg::MustApplyUpdates:
        return QStringLiteral("Must apply updates before refreshing data");
    case Msg::RecordChanged:
        return QStringLiteral("Record not found or changed by another user");
    case Msg::ChangesNotSaved:
        return QStringLiteral("لم يتم حفظ التغييرات في قاعدة البيانات");
    // Each of the four field messages takes one %1; EnterOneOfFields places it inside the
    // parentheses and the other three embed it in the sentence, two of them in quotes.
    case Msg::InvalidFieldValue:
        return QStringLiteral("قيمة غير مقبولة في الحقل %1");
    case Msg::EnterFieldValue:
        return QStringLiteral("أدخل قيمة الحقل \"%1\"");
    case Msg::ValueAlreadyEntered:
        return QStringLiteral("القيمة \"%1\" مدخلة مسبقاً");
    case Msg::EnterOneOfFields:
        return QStringLiteral("أدخل قيمة في أحد الحقول(%1)");
    case Msg::ConfirmDeleteRecord:
        return QStringLiteral("هل تريد حذف هذا السجل؟");
    // %1 starts on the third line, after two \r\n breaks, so a multi-line argument lines up
    // beneath the text.
    case Msg::RecordInUse:
        return QStringLiteral("لا يمكن حذف هذ السجل\r\nالبيانات مستخدمة في البطاقات:\r\n%1");
    case Msg::SaveTypeAutomatic:
        return QStringLiteral("آلي");
    case Msg::SaveTypeManual:
        return QStringLiteral("يدوي");
    case Msg::SaveTypeEdited:
        return QStringLiteral("معدّل");
    // Captions; some come in pairs with distinct texts (FirstWeight and FirstWeightReport,
    // CompanyName and CompanyNameReport, DriverName and DriverNameReport), so a caller chooses
    // which variant to show.
    case Msg::CapTicketNumber:
        return QStringLiteral("رقم بطاقة الوزن");
    case Msg::CapCardNumber:
        return QStringLiteral("رقم البطاقة");
    case Msg::CapSaveType:
        return QStringLiteral("نوع الوزن");
    case Msg::CapFirstWeight:
        return QStringLiteral("الوزن فارغ");
    case Msg::CapFirstWeightReport:
        return QStringLiteral("الوزن الفارغ");
    case Msg::CapFirstWeightDate:
        return QStringLiteral("تاريخ الوزن الفارغ");
    case Msg::CapSecondWeight:
        return QStringLiteral("الوزن القائم");
    case Msg::CapSecondWeightDate:
        return QStringLiteral("تاريخ الوزن القائم");
    case Msg::CapNetWeight:
        return QStringLiteral("الوزن الصافي");
    case Msg::CapNetBeforeDiscount:
        return QStringLiteral("الصافي قبل الخصم");
    case Msg::CapNetBeforeDiscountSub:
        return QStringLiteral("الوزن الصافي قبل الحصم");
    case Msg::CapWeightDiscount:
        return QStringLiteral("خصم الوزن");
    case Msg::CapUnit:
        return QStringLiteral("الوحدة");
    case Msg::CapProductUnitPrice:
        return QStringLiteral("سعر المادة");
    case Msg::CapProductTotalPrice:
        return QStringLiteral("السعر الإجمالي");
    case Msg::CapPrice:
        return QStringLiteral("الأجرة");
    case Msg::CapCargoCount:
        return QStringLiteral("العدد");
    case Msg::CapNotes:
        return QStringLiteral("ملاحظات");
    case Msg::CapTruckNotes:
        return QStringLiteral("ملاحظات السيارة");
    case Msg::CapClassName:
        return QStringLiteral("التصنيف");
    case Msg::CapDiscountPercent:
        return QStringLiteral("نسبة الخصم");
    case Msg::CapDiscountAmount:
        return QStringLiteral("قيمة الخصم");
    case Msg::CapFieldTitle:
        return QStringLiteral("عنوان الحقل");
    case Msg::CapDeletedDate:
        return QStringLiteral("تاريخ الحذف");
    case Msg::CapMovementDate:
        return QStringLiteral("التاريخ");
    case Msg::CapStockAdd:
        return QStringLiteral("إضافة");
    case Msg::CapStockRemove:
        return QStringLiteral("نقص");
    case Msg::CapDescription:
        return QStringLiteral("الشرح");
    case Msg::CapSummaryWeight:
        return QStringLiteral("الوزن");
    case Msg::CapSummaryCount:
        return QStringLiteral("العدد");
    case Msg::CapCompanyName:
        return QStringLiteral("اسم العميل");
    case Msg::CapCompanyNameReport:
        return QStringLiteral("سم الشركة");
    case Msg::CapDriverName:
        return QStringLiteral("اسم الساق");
    case Msg::CapDriverNameReport:
        return QStringLiteral("اسم السائق");
    case Msg::CapTruckPlate:
        return QStringLiteral("رقم السيارة");
    case Msg::CapTruckType:
        return QStringLiteral("نوع السيارة");
    case Msg::CapProductName:
        return QStringLiteral("مادة التحميل");
    case Msg::CapWarehouseName:
        return QStringLiteral("المستودع");
    case Msg::CapLoadClass:
        return QStringLiteral("تصنيف الحمولة");
    case Msg::CapScaleName:
        return QStringLiteral("جهاز الوزن");
    case Msg::CapUser:
        return QStringLiteral("المستخدم");
    case Msg::CapUserName:
        return QStringLiteral("اسم المستخدم");
    case Msg::CapMovementType:
        return QStringLiteral("نوع الحركة");
    // Placeholder texts, each wrapped in angle brackets; PhTicketId and PhTicketNumber return
    // identical text.
    case Msg::PhTicketId:
        return QStringLiteral("<رقم البطاقة>");
    case Msg::PhTicketNumber:
        return QStringLiteral("<رقم البطاقة>");
    case Msg::PhTruckPlate:
        return QStringLiteral("<رقم السيارة>");
    case Msg::PhDriverName:
        return QStringLiteral("<اسم السائق>");
    case Msg::PhProduct:
        return QStringLiteral("<المادة>");
    case Msg::PhCompany:
        return QStringLiteral("<العميل>");
    case Msg::PhUserName:
        return QStringLiteral("<اسم المستخدم>");
    case Msg::PhNotes:
        return QStringLiteral("<ملاحظات>");
    case Msg::PhFirstWeight:
        return QStringLiteral("<الوزن الفارغ>");
    case Msg::PhSecondWeight:
        return QStringLiteral("<الوزن القائم>");
    case Msg::PhNetWeight:
        return QStringLiteral("<الوزن الصافي>");
    case Msg::PhFirstWeightDate:
        return QStringLiteral("<تاريخ الوزن الفارغ>");
    case Msg::PhSecondWeightDate:
        return QStringLiteral("<تاريخ الوزن القائم>");
    case Msg::PhWarehouse:
        return QStringLiteral("<المستودع>");
    case Msg::PhCargoCount:
        return QStringLiteral("<العدد>");
    // The only placeholder with Latin letters inside its brackets.
    case Msg::PhWeightUnit:
        return QStringLiteral("<KG>");
    case Msg::PhProductUnitPrice:
        return QStringLiteral("<سعر المادة>");
    case Msg::PhProductTotalPrice:
        return QStringLiteral("<السعر الاجمالي>");
    case Msg::PhPrice:
        return QStringLiteral("<الأجرة>");
    case Msg::PhWeightDiscount:
        return QStringLiteral("<خصم الوزن>");
    case Msg::PhCompanyAddress:
        return QStringLiteral("<عنوان العميل>");
    case Msg::PhCompanyPhone:
        return QStringLiteral("<هاتف العميل>");
    case Msg::PhCompanyFax:
        return QStringLiteral("<فاكس العميل>");
    case Msg::PhCompanyVatNumber:
        return QStringLiteral("<رقم العميل الضريبي>");
    case Msg::PhTruckNotes:
        return QStringLiteral("<ملاحظات السيارة>");
    case Msg::PhCompanyCode:
        return QStringLiteral("<كود العميل>");
    case Msg::PhNetBeforeDiscount:
        return QStringLiteral("<الصافي قبل الخصم>");
    case Msg::PhDiscountClassName:
        return QStringLiteral("<التصنيف>");
    case Msg::PhSaveType:
        return QStringLiteral("<نوع الوزن>");
    // Command and data errors; UnknownTableOrColumn and InvalidOrdering append the rejected name
    // or ordering after a colon through %1.
    case Msg::CommandFailed:
        return QStringLiteral("خطأ أثناء تنفيذ الأمر");
    case Msg::RequiredDataMissing:
        return QStringLiteral("البيانات المطلوبة مفقودة");
    case Msg::UnknownTableOrColumn:
        return QStringLiteral("اسم جدول أو حقل غير معروف: %1");
    case Msg::InvalidOrdering:
        return QStringLiteral("ترتيب غير مقبول: %1");
    }
    // Reached only by a value without a case above; the caller then gets an empty string rather
    // than a failure.
    return {};
}

} // namespace common
