/*
 * Builds the report forms that print a weighing ticket. The base form makes an in-memory ticket
 * record with one column per recorded row of ticketFields(), plus a snapshots table of JPEG blobs.
 * fillTicketRecord writes the record's single row according to the ticket's mission, and
 * PrepareReport then sets the owner variables and prepares the report. prepareQRField and
 * TicketRecordRow read that filled record. Custom-field titles come from the data module's
 * cdsBackupFields table, and the installation's custom-field count is kept in the shared
 * CustomFieldCount. The sample form loads the built-in templates and binds both of its reports to
 * the record and snapshot row sources.
 */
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

using report::MemoView;

// The installation's custom-field count, shared by every caller; InstallationCustomFieldCount sets
// it to 0 before reading, so without a module it stays 0.
int CustomFieldCount = 0;

namespace {

// The memos of the custom fields in the built-in templates: their captions, then their values.
QStringList customFieldMemoNames(bool captions)
{
    // PrepareCustomFields indexes this list from 0 to 15, so it relies on ticketFields() holding
    // all 16 custom fields in number order.
    QStringList names;
    for (const TicketField& field : ticketFields()) {
        if (field.customField > 0) {
            names.append(captions ? field.captionMemo : dataMemoName(field));
        }
    }
    return names;
}

// Whether a ticket of this mission puts the field's value into the record.
bool filledBy(const TicketField& field, TPrintTicketMession mission, const TicketValues& values)
{
    // ptmAll counts as both first and second, so a complete ticket fills every First, Second,
    // Loaded and Priced field.
    const bool first = mission == TPrintTicketMession::ptmFirstWeight || mission == TPrintTicketMession::ptmAll;
    const bool second = mission == TPrintTicketMession::ptmSecondWeight || mission == TPrintTicketMession::ptmAll;
    switch (field.filledOn) {
    case FilledOn::None:
        return false;
    case FilledOn::First:
        return first;
    case FilledOn::Second:
        return second;
    case FilledOn::Every:
        return true;
    case FilledOn::Loaded:
        // A first-weighing ticket fills a Loaded field only when values.secondWeight is not empty.
        return second || !values.secondWeight.isEmpty();
    case FilledOn::Priced:
        return second || common::appState().PriceSetting != 2;
    }
    // Reached only for a filledOn value outside the enumeration.
    return false;
}

// A text expression for a report variable: between single quotes, inner quotes doubled.
QString quotedExpression(const QString& text)
{
    // For example, O'Brien becomes 'O''Brien', so a quote inside the text does not end the
    // expression.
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
void putText(sql::ClientDataSet& table, const QString& fieldName, const QString& text)
{
    sql::Field& field = table.fieldByName(fieldName);
    // A field of size 10 given a 15-character text keeps its first 10. A null text is stored as
    // empty, which prepareQRField's check still treats as absent.
    field.setValue(text.isNull() ? QString(QLatin1String("")) : text.left(field.size()));
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A template that cannot be opened stops the form with an error naming its path.
        throw report::ReportError(QStringLiteral("The built-in template %1 is missing.").arg(path));
    }
    return file.readAll();
}

} // namespace

QByteArray builtinSingleTemplate()
{
    return resource(QStringLiteral(":/ticket/single.tkt"));
}

QByteArray builtinMultiTemplate()
{
    return resource(QStringLiteral(":/ticket/multi.tkt"));
}

QByteArray builtinRollTemplate()
{
    return resource(QStringLiteral(":/ticket/roll-80mm.tkt"));
}

// ---------------------------------------------------------------------------------------------

TRepBasicWeightTicketForm::TRepBasicWeightTicketForm(data::TFirebirdDataModule* module) : m_module(module)
{
    for (const TicketField& field : ticketFields()) {
        // Width 0 gives an Integer column and a positive width a string column of that size, while
        // kNotRecorded rows get no column at all.
        if (field.width == kIntegerField) {
            cdsWeightsTable.addDataField(field.name, sql::FieldType::Integer);
        } else if (field.width > 0) {
            cdsWeightsTable.addDataField(field.name, sql::FieldType::String, field.width);
        }
    }
    // The snapshots table holds one JPEG blob per row; prepareSnapshotsTable fills it.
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
    // Without a module there is no table, and every title customFieldTitles returns is empty.
    if (!m_module) {
        return nullptr;
    }
    sql::ClientDataSet& table = m_module->clientDataSet(QStringLiteral("cdsBackupFields"));
    // The table is opened on first use and left open for later calls.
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
    sql::ClientDataSet& t = cdsWeightsTable;
    // Emptying the table first makes the record hold exactly one row, the current ticket.
    openEmpty(t);
    t.append();
    t.fieldByName(QStringLiteral("TicketType")).setValue(ticketType);
    for (const TicketField& field : ticketFields()) {
        const QString* value = valueOf(v, field);
        // A field with no value member, or one this mission does not fill, stays null; for
        // example, a First field on a second-weighing ticket.
        if (value && filledBy(field, mission, v)) {
            putText(t, field.name, *value);
        }
    }
    // Posting commits the row that the report, prepareQRField and TicketRecordRow read.
    t.post();
}

void TRepBasicWeightTicketForm::PrepareReport(const TicketValues& v, int ticketType, TPrintTicketMession mission)
{
    // Only ptmSecondWeight blanks captions; ptmAll, a complete ticket, prints them.
    const bool second = mission == TPrintTicketMession::ptmSecondWeight;
    fillTicketRecord(v, ticketType, mission);

    // A second-weighing ticket is printed on a sheet that already carries the captions: they are
    // blanked for this preparation. The template gets them back afterwards, so that a later ticket
    // of another mission is not printed without its captions.
    QList<QPair<MemoView*, QString>> blanked;
    if (second) {
        for (report::ReportObject* object : frxReport1.objects()) {
            auto* memo = dynamic_cast<MemoView*>(object);
            // Each tag-1 memo's text is saved in blanked before it is cleared, so that restore can
            // put it back.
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
        // The owner's name and address are passed as quoted text expressions, because the report
        // evaluates variables as expressions.
        frxReport1.setVariable(QStringLiteral("vOwnerName"), quotedExpression(common::appState().OwnerName));
        frxReport1.setVariable(QStringLiteral("vOwnerAddress"), quotedExpression(common::appState().OwnerAddress));
        frxReport1.prepare();
    } catch (...) {
        // The captions are restored before the error is passed on, so a failed preparation leaves
        // the template intact.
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
    // The payload starts with KV and gains ";key;value" for each present field; key N with value
    // 12 gives KV;N;12. Once the payload reaches 2048 characters, later entries add nothing.
    QString payload = QStringLiteral("KV");
    qr.setValue(payload);
    const auto add = [&](const QString& key, const QString& field) {
        if (present(field)) {
            payload = (payload + QLatin1Char(';') + key + QLatin1Char(';') + t.fieldByName(field).asString())
                          .left(kQrPayloadWidth);
            // The QR field is rewritten after each addition, so it always holds the payload built
            // so far.
            qr.setValue(payload);
        }
    };
    // The entries follow the record's order, the custom fields' after all others.
    for (const bool custom : {false, true}) {
        for (const TicketField& field : ticketFields()) {
            // The first pass adds the ordinary fields and the second the custom ones, which puts
            // the custom entries last.
            if (!field.qrKey.isEmpty() && (field.customField > 0) == custom) {
                add(field.qrKey, field.name);
            }
        }
    }
}

void TRepBasicWeightTicketForm::PrepareDemoReport(int customFieldCount)
{
    // Word wrap stays off on every memo after the demo, because nothing turns it back on.
    for (report::ReportObject* object : frxReport1.objects()) {
        if (auto* memo = dynamic_cast<MemoView*>(object)) {
            memo->setWordWrap(false);
        }
    }
    // Ticket type 0 with ptmAll fills every field that a complete ticket fills.
    PrepareReport(DemoValues(customFieldCount), 0, TPrintTicketMession::ptmAll);
}

TicketValues TRepBasicWeightTicketForm::DemoValues(int customFieldCount)
{
    TicketValues v;
    // All 16 titles are read, even when customFieldCount is smaller.
    const QStringList titles = customFieldTitles(kCustomFieldCount);
    for (const TicketField& field : ticketFields()) {
        QString* value = valueOf(v, field);
        if (!value) {
            continue;
        }
        // The placeholder wins. Custom fields within the count show their title in angle brackets,
        // and the rest are empty, not null; with a count of 2, fields 1 and 2 show <title> and
        // fields 3 to 16 are empty.
        if (field.placeholder) {
            *value = common::message(*field.placeholder);
        } else if (field.customField > 0 && field.customField <= customFieldCount) {
            *value = QLatin1Char('<') + titles[field.customField - 1] + QLatin1Char('>');
        } else {
            *value = QLatin1String("");
        }
    }
    return v;
}

QVariantMap TicketRecordRow(const TicketValues& values)
{
    // The record is filled exactly as a printed ticket fills it, in a form of its own, so that the
    // caller's ticket record stays untouched.
    TRepBasicWeightTicketForm scratch;
    // The keys of the returned map are the record's column names, filled by PrepareTicket at the
    // Record stage.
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
    // The table is emptied first, so no list leaves no snapshots and the previous ticket's
    // pictures are gone.
    openEmpty(cdsSnapshots);
    if (!imgList) {
        return;
    }
    for (const QImage& image : *imgList) {
        QByteArray bytes;
        QBuffer stream(&bytes);
        stream.open(QIODevice::WriteOnly);
        // A failed encoding throws, and the rows already appended stay in the table.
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
    const int count = std::clamp(fieldsCounts, 0, kCustomFieldCount);
    const QStringList captions = customFieldMemoNames(true);
    const QStringList values = customFieldMemoNames(false);
    const QStringList titles = customFieldTitles(count);
    for (int i = 0; i < count; ++i) {
        // A caption memo missing from the template is skipped.
        if (auto* memo = frxReport1.findObject<MemoView>(captions[i])) {
            memo->setText(titles[i]);
        }
    }
    for (const QStringList* names : {&captions, &values}) {
        // With count 3, the caption and value memos of fields 4 to 16 are removed from this report
        // for good.
        for (int i = count; i < kCustomFieldCount; ++i) {
            if (report::ReportObject* object = frxReport1.findObject((*names)[i])) {
                frxReport1.removeObject(object);
            }
        }
    }
}

QHash<QString, QString> TRepBasicWeightTicketForm::fieldTitles(int customFieldCount)
{
    const int count = std::clamp(customFieldCount, 0, kCustomFieldCount);
    const QStringList custom = customFieldTitles(count);
    QHash<QString, QString> titles;
    for (const TicketField& field : ticketFields()) {
        // A custom field takes its title only within the count; other fields take their caption.
        // Titles that are blank after trimming are not added.
        const QString title = field.customField > 0 ? (field.customField <= count ? custom[field.customField - 1] : QString())
                                                    : field.caption;
        if (!title.trimmed().isEmpty()) {
            titles.insert(field.name, title.trimmed());
        }
    }
    return titles;
}

void TRepBasicWeightTicketForm::adjustQrPostion()
{
    // Finds the greatest top of any memo, starting from 0 when there are none.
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
    // For example, a lowest memo top of 200 and a barcode 100 high give a barcode top of 230 and a
    // band height of 340.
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
    // Like the single-ticket report, the multi-weights report knows ReprintLabel with an empty
    // value.
    repMultiWeightsTicket.setRunValue(reprintLabelVariable(), {});
    if (module) {
        // The multi-weights row source exists only with a module, so without one the multi report
        // has no MultiWeights source.
        dsMultiWeights = std::make_unique<DataSetRowSource>(module->clientDataSet(QStringLiteral("cdsPosSubWeightsTemp")));
    }
    // Both reports share one ticket record and one snapshots source, so filling the record serves
    // either template.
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
    // The configured value is read straight into the shared CustomFieldCount.
    module.readConfigInteger(QStringLiteral("BACKUP_FIELDS_COUNT"), CustomFieldCount);
}

int InstallationCustomFieldCount(data::TFirebirdDataModule* module)
{
    // Reset first so that a call without a module returns 0, not a count left by an earlier read.
    CustomFieldCount = 0;
    if (module) {
        ReadCustomFieldCount(*module);
    }
    return CustomFieldCount;
}

} // namespace ticket
