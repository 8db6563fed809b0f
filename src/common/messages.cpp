#include "common/messages.h"

#include <QHash>

namespace common {

QString message(Msg id)
{
    switch (id) {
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
    case Msg::NeedsDisplay:
        return QStringLiteral("The ticket designer needs a graphical display: no display was found "
                              "(set DISPLAY or WAYLAND_DISPLAY, or run it under Xvfb).");
    case Msg::No:
        return QStringLiteral("لا");
    case Msg::Yes:
        return QStringLiteral("نعم");
    case Msg::ValidityPermanent:
        return QStringLiteral("دائمة");
    case Msg::ValidityTemporary:
        return QStringLiteral("مؤقتة");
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
    }
    return {};
}

} // namespace common
