// The six small lookup lists that the module fills when it is created.

#include "data/firebirddatamodule.h"

#include "common/messages.h"
#include "platform/sql/clientdataset.h"

namespace data {

using common::Msg;

// Each list gets exactly two rows keyed 0 and 1, so a stored 0 shows the first message and 1 the
// second; for example, cdsEnabledStatus maps stID 0 to the No text and stID 1 to the Yes text.
void TFirebirdDataModule::fillLookupLists()
{
    const struct {
        const char* name;
        const char* key;
        const char* text;
        Msg first;
        Msg second;
    } lists[] = {
        {"cdsDumpAutoCompleteField", "id", "Text", Msg::No, Msg::Yes},
        {"cdsEnabledStatus", "stID", "Status", Msg::No, Msg::Yes},
        {"cdsValidityTypes", "vtID", "ValidityType", Msg::ValidityPermanent, Msg::ValidityTemporary},
        {"cdsStockMovementTypes", "mtID", "MovementType", Msg::MovementWeightTicket, Msg::MovementManual},
        {"cdsBackupFieldType", "id", "Text", Msg::FieldTypeText, Msg::FieldTypeNumber},
        // The display labels of the stock movement's STOCKADD and STOCKREMOVE.
        {"cdsStockMovementNature", "mnID", "MovementNature", Msg::CapStockAdd, Msg::CapStockRemove},
    };
    for (const auto& l : lists) {
        sql::ClientDataSet& ds = clientDataSet(QString::fromLatin1(l.name));
        // The in-memory table is built empty before any row is appended; an unknown list name
        // throws in clientDataSet before this point.
        ds.createDataSet();
        int key = 0;
        for (Msg text : {l.first, l.second}) {
            ds.append();
            ds.fieldByName(QString::fromLatin1(l.key)).setValue(key++);
            ds.fieldByName(QString::fromLatin1(l.text)).setValue(common::message(text));
            ds.post();
        }
        // Each list is left on its first row, the one with key 0.
        ds.first();
    }
}

} // namespace data
