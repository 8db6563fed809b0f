#include "ticket/ticketforms.h"

#include "common/installation.h"
#include "common/messages.h"
#include "data/firebirddatamodule.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/reporterror.h"
#include "platform/sql/field.h"
#include "ticket/ticketpreparation.h"
#include "ticket/ticketprinting.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace ticket {

using common::Msg;
using report::MemoView;

int CustomFieldCount = 0;

namespace {

constexpr int kMaxCustomFields = 16;
constexpr int kQrSize = 2048;

struct FieldDef {
    const char* name;
    int size;
};

// The ticket record: every field a display text, except TicketType.
constexpr FieldDef kTicketFields[] = {
    {"TBLID", 50},
    {"TICKETNUMBER", 50},
    {"FIRSTWEIGHT", 50},
    {"FIRSTWEIGHTDATETIME", 50},
    {"SECONDWEIGHT", 50},
    {"SECONDWEIGHTDATETIME", 50},
    {"NETWEIGHT", 50},
    {"NOTES", 500},
    {"TrkPlate", 200},
    {"Product", 200},
    {"Driver", 200},
    {"Company", 200},
    {"username", 200},
    {"Warehouse", 200},
    {"CargoCount", 200},
    {"ProductUnitPrice", 50},
    {"ProductTotalPrice", 50},
    {"Price", 50},
    {"CustomField1", 400},
    {"CustomField2", 400},
    {"CustomField3", 400},
    {"CustomField4", 400},
    {"CustomField5", 400},
    {"CustomField6", 400},
    {"CustomField7", 400},
    {"CustomField8", 400},
    {"WeightDiscount", 100},
    {"CustomField9", 400},
    {"CustomField10", 400},
    {"CustomField11", 400},
    {"CustomField12", 400},
    {"CustomField13", 400},
    {"CustomField14", 400},
    {"CustomField15", 400},
    {"CustomField16", 400},
    {"QR", kQrSize},
    {"CompanyAddress", 1024},
    {"CompanyPhone", 200},
    {"CompanyFax", 200},
    {"CompanyVatNumber", 200},
    {"TruckNotes", 500},
    {"ClientCode", 1024},
    {"NETWEIGHTBEFOREDISCOUNT", 128},
    {"DiscountClassName", 256},
    {"TicketType", 0},
    {"VehicleType", 128},
    {"FirstUser", 100},
    {"SecondUser", 100},
};

// The QR payload's keys and the ticket-record fields they carry, in payload order.
struct QrKey {
    const char* key;
    const char* field;
};
constexpr QrKey kQrKeys[] = {
    {"NO", "TICKETNUMBER"},
    {"W1", "FIRSTWEIGHT"},
    {"D1", "FIRSTWEIGHTDATETIME"},
    {"W2", "SECONDWEIGHT"},
    {"D2", "SECONDWEIGHTDATETIME"},
    {"NW", "NETWEIGHT"},
    {"NT", "NOTES"},
    {"PN", "TrkPlate"},
    {"PD", "Product"},
    {"DV", "Driver"},
    {"CO", "Company"},
    {"UN", "username"},
    {"WH", "Warehouse"},
    {"CC", "CargoCount"},
    {"UP", "ProductUnitPrice"},
    {"TP", "ProductTotalPrice"},
    {"PR", "Price"},
    {"CAD", "CompanyAddress"},
    {"CTL", "CompanyPhone"},
    {"CFX", "CompanyFax"},
    {"CVT", "CompanyVatNumber"},
    {"VN", "TruckNotes"},
};

QStringList captionMemoNames()
{
    return QStringLiteral("mmCustomField1,mmCustomField2,mmCustomField3,mmCustomField4,mmCustomField5,"
                          "mmCustomField6,mmCustomField7,mmCustomField8,mmCustomField9,mmCustomField10,"
                          "mmCustomField11,mmCustomField12,mmCustomField13,mmCustomField14,mmCustomField15,"
                          "mmCustomField16")
        .split(QLatin1Char(','));
}

QStringList dataMemoNames()
{
    return QStringLiteral("frxDBDataset1CustomField1,frxDBDataset1CustomField2,frxDBDataset1CustomField3,"
                          "frxDBDataset1CustomField4,frxDBDataset1CustomField5,frxDBDataset1CustomField6,"
                          "frxDBDataset1CustomField7,frxDBDataset1CustomField8,frxDBDataset1CustomField9,"
                          "frxDBDataset1CustomField10,frxDBDataset1CustomField11,frxDBDataset1CustomField12,"
                          "frxDBDataset1CustomField13,frxDBDataset1CustomField14,frxDBDataset1CustomField15,"
                          "frxDBDataset1CustomField16")
        .split(QLatin1Char(','));
}

// A text expression for a report variable: between single quotes, inner quotes doubled.
QString quotedExpression(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Opens an in-memory table empty: created on first use, emptied afterwards.
void openEmpty(sql::ClientDataSet& table)
{
    table.close();
    table.createDataSet();
}

// Stores a text cut to the field's size; an empty text stays an empty text, not null.
void putText(sql::ClientDataSet& table, const char* fieldName, const QString& text)
{
    sql::Field& field = table.fieldByName(QString::fromLatin1(fieldName));
    field.setValue(text.isNull() ? QString(QLatin1String("")) : text.left(field.size()));
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw report::ReportError(QStringLiteral("The built-in template %1 is missing.").arg(path));
    }
    return file.readAll();
}

} // namespace

QString ticketDataSetName()
{
    return QStringLiteral("frxDBDataset1");
}

QString snapshotsDataSetName()
{
    return QStringLiteral("frxDBDataset2");
}

QString multiWeightsDataSetName()
{
    return QStringLiteral("MultiWeights");
}

QByteArray builtinSingleTemplate()
{
    return resource(QStringLiteral(":/ticket/single.tkt"));
}

QByteArray builtinMultiTemplate()
{
    return resource(QStringLiteral(":/ticket/multi.tkt"));
}

// ---------------------------------------------------------------------------------------------

TRepBasicWeightTicketForm::TRepBasicWeightTicketForm(data::TFirebirdDataModule* module) : m_module(module)
{
    for (const FieldDef& def : kTicketFields) {
        const QString name = QString::fromLatin1(def.name);
        if (def.size == 0) {
            cdsWeightsTable.addDataField(name, sql::FieldType::Integer);
        } else {
            cdsWeightsTable.addDataField(name, sql::FieldType::String, def.size);
        }
    }
    cdsSnapshots.addDataField(QStringLiteral("ImageData"), sql::FieldType::Blob);
    // Every ticket knows ReprintLabel; only a reprint gives it a text.
    frxReport1.setRunValue(reprintLabelVariable(), {});
    // The base container's own report is empty, on US Letter paper with 10 mm margins.
    report::ReportPage* page = frxReport1.reportPages().front();
    page->setPaperName(QStringLiteral("Letter"));
    page->setMarginsMm(10, 10, 10, 10);
    frxReport1.setName(QStringLiteral("frxReport1"));
}

TRepBasicWeightTicketForm::~TRepBasicWeightTicketForm() = default;

sql::ClientDataSet* TRepBasicWeightTicketForm::customFieldTable()
{
    if (!m_module) {
        return nullptr;
    }
    sql::ClientDataSet& table = m_module->clientDataSet(QStringLiteral("cdsBackupFields"));
    if (!table.isActive()) {
        table.open();
    }
    return &table;
}

QStringList TRepBasicWeightTicketForm::customFieldTitles(int rows)
{
    // Row n of the table titles custom field n. The end of the table is not tested: past the last
    // row the cursor stays there, so missing rows repeat the last title (an empty table: no title).
    QStringList titles;
    sql::ClientDataSet* table = customFieldTable();
    if (table) {
        table->first();
    }
    for (int i = 0; i < rows; ++i) {
        titles.append(table && !table->isEmpty() ? table->fieldByName(QStringLiteral("FIELDTITLE")).asString()
                                                 : QString());
        if (table) {
            table->next();
        }
    }
    return titles;
}

void TRepBasicWeightTicketForm::fillTicketRecord(const TicketValues& v, int ticketType, TPrintTicketMession mission)
{
    using M = TPrintTicketMession;
    const bool first = mission == M::ptmFirstWeight;
    const bool second = mission == M::ptmSecondWeight;
    const bool all = mission == M::ptmAll;
    sql::ClientDataSet& t = cdsWeightsTable;

    openEmpty(t);
    t.append();
    t.fieldByName(QStringLiteral("TicketType")).setValue(ticketType);

    const auto put = [&](bool when, const char* field, const QString& value) {
        if (when) {
            putText(t, field, value);
        }
    };
    put(first || all, "TBLID", v.tblId);
    put(first || all, "TICKETNUMBER", v.ticketNumber);
    put(first || all, "VehicleType", v.VehicleType);
    put(first || all, "FirstUser", v.firstUser);
    put(second || all, "SecondUser", v.secondUser);
    put(true, "FIRSTWEIGHT", v.firstWeight);
    put(true, "FIRSTWEIGHTDATETIME", v.firstWeightDateTime);
    put(true, "SECONDWEIGHT", v.secondWeight);
    put(true, "SECONDWEIGHTDATETIME", v.secondWeightDateTime);
    put(second || all, "NETWEIGHT", v.netWeight);
    put(first || all, "TrkPlate", v.trckPlate);
    put(first || all, "NOTES", v.note);
    put(first || all, "Driver", v.driverName);
    put(first || all, "Company", v.company);
    put(first || all, "username", v.userName);
    const bool product = second || all || !v.secondWeight.isEmpty();
    put(product, "Product", v.product);
    put(product, "CargoCount", v.CargoCount);
    put(true, "Warehouse", v.Warehouse);
    put(first || all, "CompanyAddress", v.CompanyAddress);
    put(first || all, "CompanyPhone", v.CompanyPhone);
    put(first || all, "CompanyFax", v.CompanyFax);
    put(first || all, "CompanyVatNumber", v.CompanyVatNumber);
    put(first || all, "TruckNotes", v.TruckNotes);
    put(first || all, "ClientCode", v.CompanyCode);
    put(second || all, "ProductUnitPrice", v.ProductUnitPrice);
    put(second || all, "ProductTotalPrice", v.ProductTotalPrice);
    put(second || all || common::appState().PriceSetting != 2, "Price", v.price);
    put(true, "WeightDiscount", v.WeightDiscount);
    put(true, "NETWEIGHTBEFOREDISCOUNT", v.NetWeightBeforeDiscount);
    put(true, "DiscountClassName", v.DiscountClassName);
    for (int i = 0; i < kMaxCustomFields; ++i) {
        put(first || all, QStringLiteral("CustomField%1").arg(i + 1).toLatin1().constData(), v.CustomField[size_t(i)]);
    }
    t.post();
}

void TRepBasicWeightTicketForm::PrepareReport(const TicketValues& v, int ticketType, TPrintTicketMession mission)
{
    const bool second = mission == TPrintTicketMession::ptmSecondWeight;
    fillTicketRecord(v, ticketType, mission);

    // A second-weighing ticket is printed on a sheet that already carries the captions: they are
    // blanked for this preparation. The template gets them back afterwards, so that a later ticket
    // of another mission is not printed without its captions.
    QList<QPair<MemoView*, QString>> blanked;
    if (second) {
        for (report::ReportObject* object : frxReport1.objects()) {
            auto* memo = dynamic_cast<MemoView*>(object);
            if (object->tag() == 1 && memo) {
                blanked.append({memo, memo->text()});
                memo->setText(QString());
            }
        }
    }
    const auto restore = [&] {
        for (const auto& [memo, text] : blanked) {
            memo->setText(text);
        }
    };
    try {
        frxReport1.setVariable(QStringLiteral("vOwnerName"), quotedExpression(common::appState().OwnerName));
        frxReport1.setVariable(QStringLiteral("vOwnerAddress"), quotedExpression(common::appState().OwnerAddress));
        frxReport1.prepare();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TRepBasicWeightTicketForm::prepareQRField()
{
    sql::ClientDataSet& t = cdsWeightsTable;
    sql::Field& qr = t.fieldByName(QStringLiteral("QR"));
    const auto present = [&](const QString& field) {
        const sql::Field& f = t.fieldByName(field);
        return !f.isNull() && !f.asString().isEmpty();
    };
    QString payload = QStringLiteral("KV");
    qr.setValue(payload);
    const auto add = [&](const QString& key, const QString& field) {
        if (present(field)) {
            payload =
                (payload + QLatin1Char(';') + key + QLatin1Char(';') + t.fieldByName(field).asString()).left(kQrSize);
            qr.setValue(payload);
        }
    };
    for (const QrKey& entry : kQrKeys) {
        add(QString::fromLatin1(entry.key), QString::fromLatin1(entry.field));
    }
    for (int i = 1; i <= kMaxCustomFields; ++i) {
        add(QStringLiteral("C%1").arg(i), QStringLiteral("CustomField%1").arg(i));
    }
}

void TRepBasicWeightTicketForm::PrepareDemoReport(int customFieldCount)
{
    for (report::ReportObject* object : frxReport1.objects()) {
        if (auto* memo = dynamic_cast<MemoView*>(object)) {
            memo->setWordWrap(false);
        }
    }
    PrepareReport(DemoValues(customFieldCount), 0, TPrintTicketMession::ptmAll);
}

TicketValues TRepBasicWeightTicketForm::DemoValues(int customFieldCount)
{
    TicketValues v;
    const QStringList titles = customFieldTitles(kMaxCustomFields);
    for (int i = 1; i <= kMaxCustomFields; ++i) {
        v.CustomField[size_t(i - 1)] =
            i <= customFieldCount ? QLatin1Char('<') + titles[i - 1] + QLatin1Char('>') : QString(QLatin1String(""));
    }
    using common::message;
    v.tblId = message(Msg::PhTicketId);
    v.ticketNumber = message(Msg::PhTicketNumber);
    v.trckPlate = message(Msg::PhTruckPlate);
    v.driverName = message(Msg::PhDriverName);
    v.product = message(Msg::PhProduct);
    v.company = message(Msg::PhCompany);
    v.userName = message(Msg::PhUserName);
    v.note = message(Msg::PhNotes);
    v.firstWeight = message(Msg::PhFirstWeight);
    v.secondWeight = message(Msg::PhSecondWeight);
    v.netWeight = message(Msg::PhNetWeight);
    v.firstWeightDateTime = message(Msg::PhFirstWeightDate);
    v.secondWeightDateTime = message(Msg::PhSecondWeightDate);
    v.Warehouse = message(Msg::PhWarehouse);
    v.CargoCount = message(Msg::PhCargoCount);
    v.WeightUnit = message(Msg::PhWeightUnit);
    v.ProductUnitPrice = message(Msg::PhProductUnitPrice);
    v.ProductTotalPrice = message(Msg::PhProductTotalPrice);
    v.price = message(Msg::PhPrice);
    v.WeightDiscount = message(Msg::PhWeightDiscount);
    v.CompanyAddress = message(Msg::PhCompanyAddress);
    v.CompanyPhone = message(Msg::PhCompanyPhone);
    v.CompanyFax = message(Msg::PhCompanyFax);
    v.CompanyVatNumber = message(Msg::PhCompanyVatNumber);
    v.TruckNotes = message(Msg::PhTruckNotes);
    v.CompanyCode = message(Msg::PhCompanyCode);
    v.NetWeightBeforeDiscount = message(Msg::PhNetBeforeDiscount);
    v.DiscountClassName = message(Msg::PhDiscountClassName);
    v.VehicleType = v.firstUser = v.secondUser = QLatin1String("");
    return v;
}

QVariantMap TicketRecordRow(const TicketValues& values)
{
    // The record is filled exactly as a printed ticket fills it, in a form of its own, so that the
    // caller's ticket record stays untouched.
    TRepBasicWeightTicketForm scratch;
    PrepareTicket(scratch, values, TicketStage::Record);
    QVariantMap row;
    const sql::ClientDataSet& record = scratch.cdsWeightsTable;
    for (int i = 0; i < record.fieldCount(); ++i) {
        row.insert(record.field(i).fieldName(), record.field(i).value());
    }
    return row;
}

void TRepBasicWeightTicketForm::prepareSnapshotsTable(const std::optional<QList<QImage>>& imgList)
{
    openEmpty(cdsSnapshots);
    if (!imgList) {
        return;
    }
    for (const QImage& image : *imgList) {
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        if (!image.save(&stream, "JPG")) {
            throw report::ReportError(QStringLiteral("A snapshot picture could not be saved as JPEG data."));
        }
        cdsSnapshots.append();
        cdsSnapshots.fieldByName(QStringLiteral("ImageData")).setValue(bytes);
        cdsSnapshots.post();
    }
}

void TRepBasicWeightTicketForm::PrepareCustomFields(int fieldsCounts)
{
    // The template has memos for 16 custom fields: a count outside 0 to 16 is taken as the
    // nearest of them.
    const int count = std::clamp(fieldsCounts, 0, kMaxCustomFields);
    const QStringList captions = captionMemoNames();
    const QStringList values = dataMemoNames();
    const QStringList titles = customFieldTitles(count);
    for (int i = 0; i < count; ++i) {
        if (auto* memo = frxReport1.findObject<MemoView>(captions[i])) {
            memo->setText(titles[i]);
        }
    }
    for (const QStringList* names : {&captions, &values}) {
        for (int i = count; i < kMaxCustomFields; ++i) {
            if (report::ReportObject* object = frxReport1.findObject((*names)[i])) {
                frxReport1.removeObject(object);
            }
        }
    }
}

void TRepBasicWeightTicketForm::adjustQrPostion()
{
    double lowest = 0;
    for (report::ReportObject* object : frxReport1.objects()) {
        if (dynamic_cast<MemoView*>(object) && object->top() > lowest) {
            lowest = object->top();
        }
    }
    report::ReportObject* barcode = frxReport1.findObject(QStringLiteral("TicketBarcode"));
    if (!barcode) {
        return; // without a QR code the band keeps its height
    }
    barcode->setTop(lowest + 30);
    if (report::ReportObject* band = frxReport1.findObject(QStringLiteral("TicketFieldBand"))) {
        band->setHeight(lowest + 30 + barcode->height() + 10);
    }
}

// ---------------------------------------------------------------------------------------------

TRepWeightTicketSample1::TRepWeightTicketSample1(data::TFirebirdDataModule* module)
    : TRepBasicWeightTicketForm(module), frxDBDataset1(cdsWeightsTable), SnapshotsDataset(cdsSnapshots)
{
    frxReport1.loadFromData(builtinSingleTemplate());
    repMultiWeightsTicket.loadFromData(builtinMultiTemplate());
    repMultiWeightsTicket.setRunValue(reprintLabelVariable(), {});
    if (module) {
        dsMultiWeights = std::make_unique<DataSetRowSource>(module->clientDataSet(QStringLiteral("cdsPosSubWeightsTemp")));
    }
    for (report::Report* r : {&frxReport1, &repMultiWeightsTicket}) {
        r->setRowSource(ticketDataSetName(), &frxDBDataset1);
        r->setRowSource(snapshotsDataSetName(), &SnapshotsDataset);
    }
    if (dsMultiWeights) {
        repMultiWeightsTicket.setRowSource(multiWeightsDataSetName(), dsMultiWeights.get());
    }
}

TRepWeightTicketSample1::~TRepWeightTicketSample1() = default;

void ReadCustomFieldCount(data::TFirebirdDataModule& module)
{
    module.readConfigInteger(QStringLiteral("BACKUP_FIELDS_COUNT"), CustomFieldCount);
}

int InstallationCustomFieldCount(data::TFirebirdDataModule* module)
{
    CustomFieldCount = 0;
    if (module) {
        ReadCustomFieldCount(*module);
    }
    return CustomFieldCount;
}

} // namespace ticket
