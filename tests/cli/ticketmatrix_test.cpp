// Printed tickets judged by what holds on every sheet, over a matrix of real tickets from a real
// demo database: both built-in templates and the sample roll ticket, five kinds of data, 0, 3 or 16 custom fields, 0 to 40
// sub-weighings and QR payloads below, at and over what a QR symbol can hold. Each ticket is
// rendered in this process by the same routines as `morvenda-cli render` and `check`, then read
// back from outside: the PDF's text layer (pdftotext), the PDF printed at 300 dpi (pdftoppm), the
// 96 dpi PNG, and the drawn items the render lists.
//
// Invariants on every ticket:
//   overlap       no two drawn items (memos with text, QR symbols, pictures) overlap
//   pageBody      every drawn item lies within the page margins and 4.2 mm clear of the sheet edge
//   caption       every caption (a memo with fixed text) reads back whole from the text layer
//   value         every value reads back whole, or as its start ending with "…"
//   qr300, qr96   the QR symbol decodes from the 300 dpi print and from the 96 dpi PNG to the
//                 payload or to a prefix of its whole ";key;value" entries
//   edgeInk       no ink within 4.2 mm of the sheet's edge on any page
//   subWeighings  every sub-weighing prints once, in the table's order, on one page
//   check         the pre-flight check names exactly the memos that printing reports as cut
//   marks         the copy label and how the weights were taken (nothing for weights read from the
//                 scale) print, and read back from the text layer as the letters they are
//
// Copies and reprints are judged on a table of their own (TicketMarksTest below): every copy
// labelled, every copy of a reprint a duplicate and none the original.

#include "clirun.h"

#include "cli/ticketcommands.h"
#include "data/enginelockfolder.h"
#include "data/firebirddatamodule.h"
#include "platform/report/model/qrview.h"
#include "platform/report/layout/viewlayout.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/sql/sqlquery.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/storedweighing.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"
#include "ticket/ticketprinting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>

namespace {

using clitest::Item;
using clitest::readItems;

constexpr double kUnitsPerMm = 96 / 25.4;
constexpr double kEdgeMm = 4.2;
constexpr int kPrintDpi = 300;
// Bytes a QR symbol holds at all: version 40, level L, byte mode (ISO/IEC 18004, table 7).
constexpr int kQrCapacityBytes = 2953;

enum class Template { Single, Multi, Roll };
enum class Data { Demo, Ticket1, Arabic, Latin, Empty };
enum class Payload { Short, AtCapacity, OverCapacity };

// One ticket of the matrix. Stored weighings (Arabic, Latin, Empty) are inserted for the test with
// `subWeighings` rows in the sub-weighing table; the single template does not print them, the demo
// ticket and ticket 1 bring their own three. Arabic weighings were entered by hand, Latin ones
// edited, the others read from the scale.
struct Case {
    const char* name;
    Template tpl;
    Data data;
    int customFields;
    int subWeighings;
    Payload payload;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The covering set. The full product (2 × 5 × 3 × 4 × 3) is far too slow to render and read back,
// so every value of every axis appears and every template meets every value of the other axes:
// each template with each data kind and each custom-field count (3 × 5 less what the data kind
// cannot carry), the multi template with each sub-weighing count under three data kinds, and each
// template with each payload size. The data decides the payload: the demo ticket, ticket 1, Latin
// and empty data are short; Arabic at full width is over capacity (two bytes a letter), and tuned
// by the notes to exactly the capacity with up to three custom fields (16 Arabic custom values alone
// pass it). 37 tickets.
const Case kCases[] = {
    {"single_demo_cf0", Template::Single, Data::Demo, 0, 0, Payload::Short},
    {"single_demo_cf3", Template::Single, Data::Demo, 3, 0, Payload::Short},
    {"single_demo_cf16", Template::Single, Data::Demo, 16, 0, Payload::Short},
    {"single_ticket1_cf0", Template::Single, Data::Ticket1, 0, 3, Payload::Short},
    {"single_ticket1_cf3", Template::Single, Data::Ticket1, 3, 3, Payload::Short},
    {"single_ticket1_cf16", Template::Single, Data::Ticket1, 16, 3, Payload::Short},
    {"single_arabic_over_cf0", Template::Single, Data::Arabic, 0, 0, Payload::OverCapacity},
    {"single_arabic_over_cf3", Template::Single, Data::Arabic, 3, 6, Payload::OverCapacity},
    {"single_arabic_over_cf16", Template::Single, Data::Arabic, 16, 40, Payload::OverCapacity},
    {"single_arabic_atcap_cf0", Template::Single, Data::Arabic, 0, 1, Payload::AtCapacity},
    {"single_arabic_atcap_cf3", Template::Single, Data::Arabic, 3, 40, Payload::AtCapacity},
    {"single_latin_cf0", Template::Single, Data::Latin, 0, 1, Payload::Short},
    {"single_latin_cf3", Template::Single, Data::Latin, 3, 40, Payload::Short},
    {"single_latin_cf16", Template::Single, Data::Latin, 16, 0, Payload::Short},
    {"single_empty_cf0", Template::Single, Data::Empty, 0, 6, Payload::Short},
    {"single_empty_cf3", Template::Single, Data::Empty, 3, 0, Payload::Short},
    {"single_empty_cf16", Template::Single, Data::Empty, 16, 1, Payload::Short},
    {"multi_demo_cf0", Template::Multi, Data::Demo, 0, 3, Payload::Short},
    {"multi_demo_cf3", Template::Multi, Data::Demo, 3, 3, Payload::Short},
    {"multi_demo_cf16", Template::Multi, Data::Demo, 16, 3, Payload::Short},
    {"multi_ticket1_cf0", Template::Multi, Data::Ticket1, 0, 3, Payload::Short},
    {"multi_ticket1_cf3", Template::Multi, Data::Ticket1, 3, 3, Payload::Short},
    {"multi_ticket1_cf16", Template::Multi, Data::Ticket1, 16, 3, Payload::Short},
    {"multi_arabic_over_cf0_subs0", Template::Multi, Data::Arabic, 0, 0, Payload::OverCapacity},
    {"multi_arabic_over_cf3_subs6", Template::Multi, Data::Arabic, 3, 6, Payload::OverCapacity},
    {"multi_arabic_over_cf3_subs1", Template::Multi, Data::Arabic, 3, 1, Payload::OverCapacity},
    {"multi_arabic_over_cf16_subs40", Template::Multi, Data::Arabic, 16, 40, Payload::OverCapacity},
    {"multi_arabic_atcap_cf0_subs1", Template::Multi, Data::Arabic, 0, 1, Payload::AtCapacity},
    {"multi_arabic_atcap_cf3_subs40", Template::Multi, Data::Arabic, 3, 40, Payload::AtCapacity},
    {"multi_latin_cf0_subs1", Template::Multi, Data::Latin, 0, 1, Payload::Short},
    {"multi_latin_cf3_subs40", Template::Multi, Data::Latin, 3, 40, Payload::Short},
    {"multi_latin_cf16_subs0", Template::Multi, Data::Latin, 16, 0, Payload::Short},
    {"multi_latin_cf16_subs6", Template::Multi, Data::Latin, 16, 6, Payload::Short},
    {"multi_empty_cf0_subs6", Template::Multi, Data::Empty, 0, 6, Payload::Short},
    {"multi_empty_cf3_subs0", Template::Multi, Data::Empty, 3, 0, Payload::Short},
    {"multi_empty_cf3_subs40", Template::Multi, Data::Empty, 3, 40, Payload::Short},
    {"multi_empty_cf16_subs1", Template::Multi, Data::Empty, 16, 1, Payload::Short},
    // The roll prints no custom fields: its cases vary the data and the sub-weighings.
    {"roll_demo", Template::Roll, Data::Demo, 0, 3, Payload::Short},
    {"roll_ticket1", Template::Roll, Data::Ticket1, 0, 3, Payload::Short},
    {"roll_arabic_over_subs6", Template::Roll, Data::Arabic, 3, 6, Payload::OverCapacity},
    {"roll_latin_subs1", Template::Roll, Data::Latin, 0, 1, Payload::Short},
    {"roll_empty_subs0", Template::Roll, Data::Empty, 0, 0, Payload::Short},
};

QString templateName(Template tpl)
{
    return tpl == Template::Single ? QStringLiteral("single") : tpl == Template::Multi ? QStringLiteral("multi") : QStringLiteral("roll");
}

QByteArray templateData(Template tpl)
{
    switch (tpl) {
    case Template::Single:
        return ticket::builtinSingleTemplate();
    case Template::Multi:
        return ticket::builtinMultiTemplate();
    case Template::Roll:
        break;
    }
    return ticket::builtinRollTemplate();
}

// The template on the command line: a built-in one by name, the roll as the file a demo installs.
QStringList templateChoice(Template tpl, const QString& rollFile)
{
    return tpl == Template::Roll ? QStringList{QStringLiteral("--template"), rollFile}
                                 : QStringList{QStringLiteral("--builtin"), templateName(tpl)};
}

// How a weighing of the data kind was taken (RECORDSAVETYPE), and the mark its ticket prints.
int saveTypeOf(Data data)
{
    return data == Data::Arabic ? 1 : data == Data::Latin ? 2 : 0;
}

QString saveTypeMarkOf(Data data)
{
    switch (data) {
    case Data::Demo:
        return QStringLiteral("<نوع الوزن>");
    case Data::Arabic:
        return QStringLiteral("يدوي");
    case Data::Latin:
        return QStringLiteral("معدّل");
    case Data::Ticket1:
    case Data::Empty:
        break;
    }
    return {};
}

bool isStored(Data data)
{
    return data == Data::Arabic || data == Data::Latin || data == Data::Empty;
}

// ---------------------------------------------------------------------------------------------
// The data of the stored weighings.

const QStringList kArabicWords = {
    QStringLiteral("حمولة"),  QStringLiteral("رمل"),    QStringLiteral("مغسول"),  QStringLiteral("شاحنة"),
    QStringLiteral("الميزان"), QStringLiteral("مستودع"), QStringLiteral("الطريق"), QStringLiteral("الدائري"),
    QStringLiteral("الرياض"), QStringLiteral("تسليم"),  QStringLiteral("بحص"),    QStringLiteral("مشروع")};

// Arabic words filling exactly `length` characters, led by a word that tells the fields apart.
QString arabicText(const QString& lead, int length)
{
    QString text = lead;
    for (int i = 0; text.size() < length; ++i) {
        text += QLatin1Char(' ') + kArabicWords.at(i % kArabicWords.size());
    }
    text.truncate(length);
    if (text.endsWith(QLatin1Char(' '))) {
        text[length - 1] = QChar(0x0628);
    }
    return text;
}

// Arabic words taking exactly `bytes` bytes in UTF-8 (letters two, spaces one).
QString arabicBytes(int bytes)
{
    QString text;
    int left = bytes;
    for (int i = 0;; ++i) {
        const QString word = kArabicWords.at(i % kArabicWords.size());
        const int cost = int(word.toUtf8().size()) + (text.isEmpty() ? 0 : 1);
        if (cost > left) {
            break;
        }
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        left -= cost;
    }
    text += QString(left / 2, QChar(0x0627)); // alef
    if (left % 2 == 1) {
        text += QLatin1Char('.');
    }
    return text;
}

QString productName(int i)
{
    static const QStringList first = {QStringLiteral("رمل"),   QStringLiteral("بحص"),   QStringLiteral("حصى"),
                                      QStringLiteral("إسمنت"), QStringLiteral("جبس"),   QStringLiteral("طين"),
                                      QStringLiteral("حديد"),  QStringLiteral("خرسانة")};
    static const QStringList second = {QStringLiteral("مغسول"), QStringLiteral("ناعم"), QStringLiteral("خشن"),
                                       QStringLiteral("أبيض"), QStringLiteral("أحمر")};
    return first.at(i % first.size()) + QLatin1Char(' ') + second.at(i / first.size());
}

// A sub-weighing as the ticket should print it.
struct SubRow {
    QString net;
    int productId = 0;
};

struct StoredWeighing {
    int ticket = 0;
    int tblId = 0;
    QList<SubRow> subs;
};

class Database {
public:
    explicit Database(data::TFirebirdDataModule& module) : m_module(module)
    {
        // Character widths come from the system tables; Qt reports bytes.
        sql::SqlQuery q(m_module.DBConnection);
        q.setSql(QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH "
                                "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                "where f.RDB$CHARACTER_LENGTH is not null"));
        for (q.open(); !q.eof(); q.next()) {
            m_widths.insert((q.value(0).toString() + QLatin1Char('.') + q.value(1).toString()).toUpper(),
                            q.value(2).toInt());
        }
    }

    int width(const QString& table, const QString& column) const
    {
        const int w = m_widths.value((table + QLatin1Char('.') + column).toUpper());
        EXPECT_GT(w, 0) << table.toStdString() << "." << column.toStdString();
        return w;
    }

    void exec(const QString& statement, const QVariantMap& params = {})
    {
        testsupport::execSql(m_module, statement, params);
    }

    int lastKey(const QString& table, const QString& key)
    {
        return testsupport::scalar(m_module, QStringLiteral("select max(%1) from %2").arg(key, table)).toInt();
    }

    // Inserts a row of text columns and returns its key.
    int insert(const QString& table, const QString& key, const QVariantMap& columns, const QString& extraColumns = {},
               const QString& extraValues = {})
    {
        QStringList names;
        QStringList params;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key().toLower();
        }
        QVariantMap bound;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            bound.insert(it.key().toLower(), it.value());
        }
        exec(QStringLiteral("insert into %1 (%2%3) values (%4%5)")
                 .arg(table, names.join(QLatin1Char(',')), extraColumns, params.join(QLatin1Char(',')), extraValues),
             bound);
        return lastKey(table, key);
    }

private:
    data::TFirebirdDataModule& m_module;
    QHash<QString, int> m_widths;
};

// The text a column of a weighing holds for the data kind: Arabic words at the column's declared
// width, or an ordinary Latin value.
class Filler {
public:
    Filler(const Database& db, Data data, int ticket) : m_db(db), m_data(data), m_ticket(ticket) {}

    QString operator()(const QString& table, const QString& column, const QString& arabicLead,
                       const QString& latin) const
    {
        if (m_data == Data::Arabic) {
            return arabicText(arabicLead + QString::number(m_ticket), m_db.width(table, column));
        }
        return latin;
    }

private:
    const Database& m_db;
    Data m_data;
    int m_ticket;
};

QString payloadOf(data::TFirebirdDataModule& module, int ticket)
{
    return ticket::TicketRecordRow(ticket::readWeighing(module, ticket).values)
        .value(QStringLiteral("QR"))
        .toString();
}

// Adds one weighing of the data kind with the first `customFields` custom values filled and
// `subWeighings` rows, each of its own product so that the table's order (by product) is known.
StoredWeighing storeWeighing(data::TFirebirdDataModule& module, Database& db, const QList<int>& products, Data data,
                             int customFields, int subWeighings, Payload payload, int ticket)
{
    const Filler fill(db, data, ticket);
    QVariantMap w;
    QString columns;
    QString values;
    const auto reference = [&](const QString& column, int key) {
        columns += QStringLiteral(", ") + column;
        values += QStringLiteral(", ") + QString::number(key);
    };
    if (data != Data::Empty) {
        const int company = db.insert(
            QStringLiteral("tblCompanies"), QStringLiteral("CMPID"),
            {{QStringLiteral("NAME"), fill(QStringLiteral("tblCompanies"), QStringLiteral("NAME"), QStringLiteral("شركة"),
                                           QStringLiteral("Northern Aggregates Ltd %1").arg(ticket))},
             {QStringLiteral("ADDRESS"), fill(QStringLiteral("tblCompanies"), QStringLiteral("ADDRESS"),
                                              QStringLiteral("عنوان"), QStringLiteral("12 Harbour Road, Leeds"))},
             {QStringLiteral("PHONE"),
              fill(QStringLiteral("tblCompanies"), QStringLiteral("PHONE"), QStringLiteral("هاتف"), QStringLiteral("+44 113 496 0000"))},
             {QStringLiteral("FAX"),
              fill(QStringLiteral("tblCompanies"), QStringLiteral("FAX"), QStringLiteral("فاكس"), QStringLiteral("+44 113 496 0001"))},
             {QStringLiteral("VATNUMBER"), fill(QStringLiteral("tblCompanies"), QStringLiteral("VATNUMBER"),
                                                QStringLiteral("ضريبة"), QStringLiteral("GB123456789"))},
             {QStringLiteral("CODE"),
              fill(QStringLiteral("tblCompanies"), QStringLiteral("CODE"), QStringLiteral("كود"), QStringLiteral("C-%1").arg(ticket))}},
            QStringLiteral(", USRID, POSVISIBLE"), QStringLiteral(", 1, 1"));
        reference(QStringLiteral("CMPID"), company);
        reference(QStringLiteral("DRVID"),
                  db.insert(QStringLiteral("tblDrivers"), QStringLiteral("DRVID"),
                            {{QStringLiteral("NAME"), fill(QStringLiteral("tblDrivers"), QStringLiteral("NAME"),
                                                           QStringLiteral("سائق"), QStringLiteral("John Smith %1").arg(ticket))}},
                            QStringLiteral(", USRID, POSVISIBLE"), QStringLiteral(", 1, 1")));
        const int truckType =
            db.insert(QStringLiteral("tblTruckType"), QStringLiteral("TTID"),
                      {{QStringLiteral("TRUCKTYPE"), fill(QStringLiteral("tblTruckType"), QStringLiteral("TRUCKTYPE"),
                                                          QStringLiteral("نوع"), QStringLiteral("Tipper %1").arg(ticket))}},
                      QStringLiteral(", TICKETPRICE, POSVISIBLE, USRID"), QStringLiteral(", 10, 1, 1"));
        reference(QStringLiteral("TTID"), truckType);
        reference(QStringLiteral("TRKID"),
                  db.insert(QStringLiteral("tblTrucks"), QStringLiteral("TRKID"),
                            {{QStringLiteral("TRKPLATE"), fill(QStringLiteral("tblTrucks"), QStringLiteral("TRKPLATE"),
                                                               QStringLiteral("لوحة"), QStringLiteral("YX%1 ABC").arg(ticket))}},
                            QStringLiteral(", USRID, LOCKTARE, POSVISIBLE, TTID"),
                            QStringLiteral(", 1, 0, 1, %1").arg(truckType)));
        reference(QStringLiteral("PRDID"),
                  db.insert(QStringLiteral("tblProducts"), QStringLiteral("PRDID"),
                            {{QStringLiteral("NAME"), fill(QStringLiteral("tblProducts"), QStringLiteral("NAME"),
                                                           QStringLiteral("مادة"), QStringLiteral("Washed sand 0/4"))}},
                            QStringLiteral(", USRID, POSVISIBLE"), QStringLiteral(", 1, 1")));
        reference(QStringLiteral("WHSID"),
                  db.insert(QStringLiteral("tblWarehouses"), QStringLiteral("WHSID"),
                            {{QStringLiteral("NAME"), fill(QStringLiteral("tblWarehouses"), QStringLiteral("NAME"),
                                                           QStringLiteral("مخزن"), QStringLiteral("North yard"))}},
                            QStringLiteral(", USRID, POSVISIBLE"), QStringLiteral(", 1, 1")));
        reference(QStringLiteral("MDCID"),
                  db.insert(QStringLiteral("MaterialDiscountClass"), QStringLiteral("MDCID"),
                            {{QStringLiteral("CLASSNAME"),
                              fill(QStringLiteral("MaterialDiscountClass"), QStringLiteral("CLASSNAME"),
                                   QStringLiteral("فئة"), QStringLiteral("Wet load %1").arg(ticket))}},
                            QStringLiteral(", DISCOUNTPERCENT, POSVISIBLE"), QStringLiteral(", 2, 1")));
        reference(QStringLiteral("USRID"),
                  db.insert(QStringLiteral("tblUsers"), QStringLiteral("USRID"),
                            {{QStringLiteral("FULLNAME"), fill(QStringLiteral("tblUsers"), QStringLiteral("FULLNAME"),
                                                               QStringLiteral("مستخدم"), QStringLiteral("Mary Jones"))},
                             {QStringLiteral("USERNAME"), QStringLiteral("u%1").arg(ticket)},
                             {QStringLiteral("PWD"), QStringLiteral("-")}}));
        w.insert(QStringLiteral("notes"), fill(QStringLiteral("tblWeights"), QStringLiteral("NOTES"),
                                               QStringLiteral("ملاحظة"), QStringLiteral("Covered load, check the tarp")));
        w.insert(QStringLiteral("truckNotes"), fill(QStringLiteral("tblWeights"), QStringLiteral("TRUCKNOTES"),
                                                    QStringLiteral("سيارة"), QStringLiteral("Left mirror cracked")));
        columns += QStringLiteral(", NOTES, TRUCKNOTES, UNIT, PRICE, CARGOCOUNT, PRODUCTUNITPRICE, PRODUCTTOTALPRICE");
        values += QStringLiteral(", :notes, :truckNotes, 'kg', 50, 1, 35.5, 1016.01");
        for (int i = 1; i <= customFields; ++i) {
            const QString table = QStringLiteral("tblCustomField%1").arg(i);
            reference(QStringLiteral("CF%1ID").arg(i),
                      db.insert(table, QStringLiteral("CF%1ID").arg(i),
                                {{QStringLiteral("FIELDVALUE"),
                                  fill(table, QStringLiteral("FIELDVALUE"), QStringLiteral("قيمة%1_").arg(i),
                                       QStringLiteral("Value %1-%2").arg(i).arg(ticket))}},
                                QStringLiteral(", USRID, POSVISIBLE"), QStringLiteral(", 1, 1")));
        }
    } else {
        reference(QStringLiteral("USRID"), 1);
    }
    if (payload == Payload::AtCapacity) {
        // The notes are filled last, to the bytes that make the payload exactly the capacity.
        w.insert(QStringLiteral("notes"), QString());
        w.insert(QStringLiteral("truckNotes"), QString());
    }
    w.insert(QStringLiteral("ticket"), ticket);
    w.insert(QStringLiteral("saveType"), saveTypeOf(data));
    db.exec(QStringLiteral("insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, FIRSTWEIGHTDATETIME, "
                           "SECONDWEIGHT, SECONDWEIGHTDATETIME, NETWEIGHT, FIRSTWEIGHTRECORDED, SECONDWEIGHTRECORDED, "
                           "ONETIMEONLY, RECORDSAVETYPE, PCID%1) values (:ticket, '2026-03-02 09:40:00', 14250, "
                           "'2026-03-02 09:05:00', 42870, '2026-03-02 09:40:00', 28620, 'Y', 'Y', 'N', :saveType, 1%2)")
                .arg(columns, values),
            w);
    StoredWeighing stored;
    stored.ticket = ticket;
    stored.tblId = db.lastKey(QStringLiteral("tblWeights"), QStringLiteral("TBLID"));

    if (payload == Payload::AtCapacity) {
        const int bytes = int(payloadOf(module, ticket).toUtf8().size());
        const int notesBytes = kQrCapacityBytes - bytes - int(QByteArrayLiteral(";NT;").size());
        EXPECT_GT(notesBytes, 0) << "the payload is over capacity without notes: " << bytes << " bytes";
        db.exec(QStringLiteral("update tblWeights set NOTES = :notes where TBLID = :id"),
                {{QStringLiteral("notes"), arabicBytes(std::max(notesBytes, 1))}, {QStringLiteral("id"), stored.tblId}});
        EXPECT_EQ(payloadOf(module, ticket).toUtf8().size(), kQrCapacityBytes);
    }

    for (int i = 0; i < subWeighings; ++i) {
        SubRow row{QString::number(5000 + 37 * i), products.at(i)};
        db.exec(QStringLiteral("insert into tblSubWeights (TBLID, WEIGHTDATETIME, FIRSTWEIGHT, SECONDWEIGHT, NETWEIGHT, "
                               "UNIT, RECORDSAVETYPE, PRDID, USRID, PCID, SYNC) values (:id, '2026-03-02 09:20:00', "
                               "14250, :second, :net, 'kg', 0, :product, 1, 1, 0)"),
                {{QStringLiteral("id"), stored.tblId},
                 {QStringLiteral("second"), 14250 + 5000 + 37 * i},
                 {QStringLiteral("net"), 5000 + 37 * i},
                 {QStringLiteral("product"), row.productId}});
        stored.subs << row;
    }
    return stored;
}

// The sub-weighings of a weighing in the table's order, read back from the database.
QList<SubRow> subWeighingsOf(data::TFirebirdDataModule& module, int tblId)
{
    sql::SqlQuery q(module.DBConnection);
    q.setSql(QStringLiteral("select NETWEIGHT, PRDID from tblSubWeights where TBLID = :id order by PRDID"));
    q.setParam(QStringLiteral("id"), tblId);
    QList<SubRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        rows << SubRow{ticket::formatWeight(q.value(0), true), q.value(1).toInt()};
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// What a rendered ticket gives to read.

// Text as a reader compares it: compatibility forms folded (Arabic presentation forms back to
// letters), direction marks and isolates gone, white space single.
QString normalised(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.normalized(QString::NormalizationForm_KC).remove(marks).simplified();
}

// A line of the PDF's text layer with its box in page units.
struct TextLine {
    QRectF rect;
    QString text;
};

QString unescapeXml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

bool isArabic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
               (u >= 0xFE70 && u <= 0xFEFF);
    });
}

bool isLeftToRight(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// A word with Arabic in reading order, from its characters in visual order: reversed, except that
// numbers and Latin inside it (with the separators between their characters) keep their order.
QString readingOrder(const QString& visual)
{
    QStringList runs;
    for (qsizetype i = 0; i < visual.size();) {
        qsizetype end = i + 1;
        if (isLeftToRight(visual[i])) {
            while (end < visual.size() &&
                   (isLeftToRight(visual[end]) ||
                    (end + 1 < visual.size() && QStringLiteral(".,:/-+").contains(visual[end]) &&
                     isLeftToRight(visual[end + 1])))) {
                ++end;
            }
            runs.prepend(visual.mid(i, end - i));
        } else {
            runs.prepend(QString(visual[i]));
        }
        i = end;
    }
    return runs.join(QString());
}

// The demo's placeholders ("<حقل 4>") mix mirrored brackets and a number into Arabic; the order in
// which the text layer's reader puts those back is not the reading order, so such a value is judged
// by its characters.
bool sameLettersAroundBrackets(const QString& read, const QString& expected)
{
    if (!expected.contains(QLatin1Char('<')) && !expected.contains(QLatin1Char('>'))) {
        return false;
    }
    const auto letters = [](const QString& text) {
        QString sorted = text;
        sorted.remove(QLatin1Char(' '));
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    return letters(read) == letters(expected);
}

// A glyph run of the text layer, as pdftotext -bbox-layout lists it: Arabic comes a glyph or a few
// glyphs at a time, in visual order.
struct Token {
    double left = 0;
    double right = 0;
    QString text;
};

// The text of a line in reading order, from its runs: runs that touch form a word, words are read
// right to left on a line with Arabic, except that a sequence of words without Arabic (numbers,
// Latin) keeps its own left-to-right order.
QString lineText(std::vector<Token> tokens)
{
    std::sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) { return a.left < b.left; });
    struct Word {
        QString text;
        bool arabic = false;
    };
    std::vector<Word> words;
    QString visual;
    double right = 0;
    const auto close = [&] {
        if (!visual.isEmpty()) {
            const bool arabic = isArabic(visual);
            words.push_back({arabic ? readingOrder(visual) : visual, arabic});
            visual.clear();
        }
    };
    constexpr double kSpace = 1.0; // points; a space is about 3, touching glyphs about 0
    for (const Token& token : tokens) {
        if (!visual.isEmpty() && token.left - right > kSpace) {
            close();
        }
        visual += token.text;
        right = token.right;
    }
    close();
    const bool rightToLeft = std::any_of(words.begin(), words.end(), [](const Word& w) { return w.arabic; });
    QStringList ordered;
    if (!rightToLeft) {
        for (const Word& w : words) {
            ordered << w.text;
        }
        return ordered.join(QLatin1Char(' '));
    }
    for (int i = int(words.size()) - 1; i >= 0;) {
        if (words[size_t(i)].arabic) {
            ordered << words[size_t(i--)].text;
            continue;
        }
        int first = i;
        while (first > 0 && !words[size_t(first - 1)].arabic) {
            --first;
        }
        for (int j = first; j <= i; ++j) {
            ordered << words[size_t(j)].text;
        }
        i = first - 1;
    }
    return ordered.join(QLatin1Char(' '));
}

// pdftotext -bbox-layout output: per page, the lines with their boxes (in page units) and text.
std::vector<std::vector<TextLine>> readTextLayer(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression tag(
        QStringLiteral("<page |<line xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">|"
                       "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>|</line>"));
    constexpr double kUnitsPerPoint = 96.0 / 72.0;
    std::vector<std::vector<TextLine>> pages;
    std::vector<Token> tokens;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString whole = m.captured(0);
        if (whole.startsWith(QStringLiteral("<page"))) {
            pages.emplace_back();
        } else if (whole.startsWith(QStringLiteral("<line")) && !pages.empty()) {
            pages.back().push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kUnitsPerPoint,
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kUnitsPerPoint),
                                    QString()});
            tokens.clear();
        } else if (whole.startsWith(QStringLiteral("<word"))) {
            tokens.push_back({m.captured(5).toDouble(), m.captured(6).toDouble(), unescapeXml(m.captured(7))});
        } else if (!pages.empty() && !pages.back().empty()) {
            pages.back().back().text = lineText(tokens);
        }
    }
    return pages;
}

// Everything one ticket's checks need, prepared for all tickets at once before the checks run.
struct Rendered {
    QString folder;
    QStringList renderWarnings; // render's warning lines
    QStringList pngWarnings;    // and those of the 96 dpi picture
    QString renderErrors;
    QString checkOutput;
    int renderExit = -1;
    int pngExit = -1;
    QString payload;
    QList<SubRow> subs; // expected, in the table's order (multi only)
    QStringList rasters; // the 300 dpi pages
};

QRectF pageBody(const report::ReportPage& page)
{
    const double edge = kEdgeMm * kUnitsPerMm;
    const double left = std::max(page.leftMarginMm() * kUnitsPerMm, edge);
    const double top = std::max(page.topMarginMm() * kUnitsPerMm, edge);
    const double right = page.sheetWidth() - std::max(page.rightMarginMm() * kUnitsPerMm, edge);
    const double bottom = page.sheetHeight() - std::max(page.bottomMarginMm() * kUnitsPerMm, edge);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The first dark pixel within `margin` pixels of the image's edges, as "x,y".
QString inkNearEdge(const QImage& page, int margin)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        const bool band = y < margin || y >= grey.height() - margin;
        for (int x = 0; x < grey.width(); x = (band || x >= grey.width() - margin - 1) ? x + 1 : grey.width() - margin) {
            if (line[x] < 230) {
                return QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
    }
    return {};
}

// Why `decoded` is not the payload or a prefix of whole entries of it; empty when it is.
QString payloadMismatch(const QByteArray& decoded, const QString& payload)
{
    const QString carried = QString::fromUtf8(decoded);
    if (carried.isEmpty()) {
        return QStringLiteral("no QR symbol was read");
    }
    if (!payload.startsWith(carried)) {
        return QStringLiteral("reads \"%1\", not the start of the payload").arg(carried.left(60));
    }
    if (carried.size() < payload.size() && payload.at(carried.size()) != QLatin1Char(';')) {
        return QStringLiteral("ends inside an entry: \"…%1\"").arg(carried.right(30));
    }
    if (carried.count(QLatin1Char(';')) < 2) {
        return QStringLiteral("carries no entry: \"%1\"").arg(carried);
    }
    return {};
}

QImage cropped(const QImage& image, const QRectF& unitsRect, double dpi)
{
    const double scale = dpi / 96.0;
    const double pad = 5 * kUnitsPerMm * scale;
    const QRect area = QRectF(unitsRect.topLeft() * scale, unitsRect.size() * scale)
                           .adjusted(-pad, -pad, pad, pad)
                           .toAlignedRect()
                           .intersected(image.rect());
    return image.copy(area);
}

// Memo names of a prepared page that printing reports as cut or shrunk ("warning: \"NAME\": ...").
QSet<QString> cutByRender(const QStringList& warnings)
{
    static const QRegularExpression cut(QStringLiteral("^warning: \"([^\"]+)\": the text does not fit|"
                                                       "^warning: \"([^\"]+)\": the text prints smaller"));
    QSet<QString> names;
    for (const QString& line : warnings) {
        const auto m = cut.match(line);
        if (m.hasMatch()) {
            names << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
    }
    return names;
}

QSet<QString> cutByCheck(const QString& output)
{
    static const QRegularExpression cut(QStringLiteral("^warning: ([^:]+): the (text is cut|font shrinks)"),
                                        QRegularExpression::MultilineOption);
    QSet<QString> names;
    for (auto it = cut.globalMatch(output); it.hasNext();) {
        names << it.next().captured(1);
    }
    return names;
}

QString joined(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QStringLiteral(", "));
}

// Runs external readers two at a time (the machine's cores), writing to files only.
class ProcessPool {
public:
    void start(const QString& program, const QStringList& arguments)
    {
        while (m_running.size() >= 2) {
            finishOldest();
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        m_running.push_back(std::move(process));
    }
    void finish()
    {
        while (!m_running.empty()) {
            finishOldest();
        }
    }

private:
    void finishOldest()
    {
        QProcess& p = *m_running.front();
        EXPECT_TRUE(p.waitForFinished(120000)) << p.program().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.program().toStdString() << " " << p.arguments().join(u' ').toStdString();
        m_running.erase(m_running.begin());
    }
    std::vector<std::unique_ptr<QProcess>> m_running;
};

class TicketMatrixTest : public ::testing::TestWithParam<Case> {
public:
    static void SetUpTestSuite()
    {
        QElapsedTimer timer;
        timer.start();
        data::useEngineLockFolder(); // the lock folder morvenda-cli uses for the same file
        testsupport::createDemoDatabaseWithTheProgram();
        s_module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
        s_rollFile = testsupport::freshFolder(QStringLiteral("matrix-roll")) + QStringLiteral("/roll-80mm.tkt");
        {
            QFile roll(s_rollFile);
            EXPECT_TRUE(roll.open(QIODevice::WriteOnly) && roll.write(ticket::builtinRollTemplate()) > 0);
        }
        data::TFirebirdDataModule& module = *s_module;
        Database db(module);
        // One transaction: a commit a statement would cost a disk flush each.
        module.DBConnection.startTransaction();

        // Sixteen custom fields configured: the demo has titles for four, the rest get short ones.
        for (int i = 5; i <= 16; ++i) {
            db.exec(QStringLiteral("insert into tblBackupFields (TABLENAME, ACTIVE, FIELDTITLE, USEAUTOCOMPLETE, "
                                   "FIELDTYPE) values ('tblCustomField%1', 'Y', 'حقل %1', 0, 0)")
                        .arg(i));
        }
        db.exec(QStringLiteral("update tblConfig set CONFIGVALUE = '16' where CONFIGPARAM = 'BACKUP_FIELDS_COUNT'"));
        QList<int> products;
        for (int i = 0; i < 40; ++i) {
            products << db.insert(QStringLiteral("tblProducts"), QStringLiteral("PRDID"),
                                  {{QStringLiteral("NAME"), productName(i)}}, QStringLiteral(", USRID, POSVISIBLE"),
                                  QStringLiteral(", 1, 1"));
        }

        std::map<std::tuple<Data, int, int, Payload>, StoredWeighing> weighings;
        int nextTicket = 100;
        for (const Case& c : kCases) {
            const auto key = std::make_tuple(c.data, c.customFields, c.subWeighings, c.payload);
            if (isStored(c.data) && !weighings.count(key)) {
                weighings[key] =
                    storeWeighing(module, db, products, c.data, c.customFields, c.subWeighings, c.payload, nextTicket++);
            }
        }
        module.DBConnection.commit();
        const int ticket1Id = testsupport::scalar(module, QStringLiteral("select TBLID from tblWeights where TICKETNUMBER = 1")).toInt();
        std::printf("[matrix] database with %d stored weighings in %lld ms\n", int(weighings.size()),
                    qlonglong(timer.elapsed()));

        ProcessPool readers;
        for (const Case& c : kCases) {
            Rendered& r = s_rendered[QString::fromLatin1(c.name)];
            r.folder = testsupport::freshFolder(QStringLiteral("matrix/") + QLatin1String(c.name));
            QStringList source;
            int ticket = 0;
            int tblId = 0;
            if (c.data == Data::Demo) {
                source = {QStringLiteral("--demo")};
            } else {
                ticket = c.data == Data::Ticket1 ? 1 : weighings[std::make_tuple(c.data, c.customFields, c.subWeighings, c.payload)].ticket;
                tblId = c.data == Data::Ticket1 ? ticket1Id : weighings[std::make_tuple(c.data, c.customFields, c.subWeighings, c.payload)].tblId;
                source = {QStringLiteral("--ticket"), QString::number(ticket)};
            }
            source << QStringLiteral("--custom-fields") << QString::number(c.customFields);
            const QStringList choice = templateChoice(c.tpl, s_rollFile) + source;

            QElapsedTimer step;
            step.start();
            const clitest::CliRun pdf = clitest::runInProcess([&] {
                return cli::render(choice + QStringList{QStringLiteral("--pdf"), r.folder + QStringLiteral("/t.pdf"),
                                                        QStringLiteral("--items"), r.folder + QStringLiteral("/items")});
            });
            r.renderExit = pdf.exitCode;
            r.renderErrors = pdf.errors;
            r.renderWarnings = pdf.errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^warning: ")));
            s_phaseMs[0] += step.restart();
            const clitest::CliRun png = clitest::runInProcess([&] {
                return cli::render(choice + QStringList{QStringLiteral("--png"), r.folder + QStringLiteral("/t.png")});
            });
            r.pngExit = png.exitCode;
            r.pngWarnings = png.errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^warning: ")));
            s_phaseMs[1] += step.restart();
            r.checkOutput = clitest::runInProcess([&] { return cli::check(choice); }).output;
            s_phaseMs[2] += step.restart();

            readers.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kPrintDpi), QStringLiteral("-gray"),
                                                       r.folder + QStringLiteral("/t.pdf"),
                                                       r.folder + QStringLiteral("/print")});
            readers.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                        r.folder + QStringLiteral("/t.pdf"), r.folder + QStringLiteral("/text.txt")});
            readers.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                        r.folder + QStringLiteral("/t.pdf"), r.folder + QStringLiteral("/text.html")});

            if (c.data == Data::Demo) {
                ticket::TRepWeightTicketSample1 form(&module);
                r.payload = ticket::TicketRecordRow(form.DemoValues(c.customFields)).value(QStringLiteral("QR")).toString();
                tblId = ticket1Id; // the designer's sample rows
            } else {
                r.payload = payloadOf(module, ticket);
            }
            r.subs = subWeighingsOf(module, tblId);
            s_phaseMs[3] += step.restart();
        }
        readers.finish();
        for (auto it = s_rendered.begin(); it != s_rendered.end(); ++it) {
            QDir dir(it->folder);
            for (const QString& file : dir.entryList({QStringLiteral("print*.pgm")}, QDir::Files, QDir::Name)) {
                it->rasters << dir.filePath(file);
            }
        }
        std::printf("[matrix] %d tickets rendered and read back in %lld ms (PDF %lld, PNG %lld, check %lld, "
                    "payload and readers %lld)\n",
                    int(std::size(kCases)), qlonglong(timer.elapsed()), s_phaseMs[0], s_phaseMs[1], s_phaseMs[2],
                    s_phaseMs[3]);
    }

    static void TearDownTestSuite() { s_module.reset(); }

protected:
    void TearDown() override
    {
        // Failing tickets are kept where they outlive the test's own temporary folder; with
        // MORVENDA_MATRIX_KEEP set, every ticket is, to be looked at.
        if (!HasFailure() && qEnvironmentVariableIsEmpty("MORVENDA_MATRIX_KEEP")) {
            return;
        }
        const Rendered& r = s_rendered[QString::fromLatin1(GetParam().name)];
        const QString keep = QDir::tempPath() + QStringLiteral("/morvenda-ticketmatrix/") + QLatin1String(GetParam().name);
        QDir(keep).removeRecursively();
        QDir().mkpath(keep);
        for (const QString& file : {QStringLiteral("t.pdf"), QStringLiteral("t.png"), QStringLiteral("items")}) {
            QFile::copy(r.folder + QLatin1Char('/') + file, keep + QLatin1Char('/') + file);
        }
        std::printf("[matrix] %s: the ticket is kept in %s\n", GetParam().name, qPrintable(keep));
    }

    static std::unique_ptr<data::TFirebirdDataModule> s_module;
    static QMap<QString, Rendered> s_rendered;
    static inline QString s_rollFile;
    static inline qint64 s_phaseMs[4] = {};
};

std::unique_ptr<data::TFirebirdDataModule> TicketMatrixTest::s_module;
QMap<QString, Rendered> TicketMatrixTest::s_rendered;

} // namespace

TEST_P(TicketMatrixTest, PrintsWholeReadableAndClearOfTheEdge)
{
    const Case& c = GetParam();
    const Rendered& r = s_rendered[QString::fromLatin1(c.name)];
    const auto fail = [&](const char* invariant) {
        return ::testing::Message() << "[" << c.name << "] " << invariant << ": ";
    };
    ASSERT_EQ(r.renderExit, 0) << fail("render") << r.renderErrors.toStdString();
    ASSERT_EQ(r.pngExit, 0) << fail("render") << "the PNG was not rendered";
    ASSERT_FALSE(r.rasters.isEmpty()) << fail("render") << "pdftoppm gave no page";

    report::Report templ;
    templ.loadFromData(templateData(c.tpl));
    QRectF body = pageBody(*templ.reportPages().front());
    if (templ.reportPages().front()->isRoll()) {
        // A roll is cut where the ticket ends: its page is as long as the print shows.
        const double cut = QImage(r.rasters.front()).height() * 96.0 / kPrintDpi;
        body.setBottom(cut - std::max(templ.reportPages().front()->bottomMarginMm() * kUnitsPerMm, kEdgeMm * kUnitsPerMm));
    }
    const std::vector<Item> items = readItems(r.folder + QStringLiteral("/items"));
    const auto drawn = [](const Item& item) {
        return item.kind == QStringLiteral("qr") || item.kind == QStringLiteral("picture") ||
               (item.kind == QStringLiteral("memo") && !normalised(item.text).isEmpty());
    };

    // overlap, pageBody
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        const QRectF inner = a.rect.adjusted(0.01, 0.01, -0.01, -0.01);
        EXPECT_TRUE(body.contains(inner) || (a.kind == QStringLiteral("memo") && !drawn(a)))
            << fail("pageBody") << a.name.toStdString() << " (" << a.kind.toStdString() << ") on page " << a.page
            << " at " << a.rect.left() << "," << a.rect.top() << " " << a.rect.width() << "x" << a.rect.height()
            << ", body " << body.left() << "," << body.top() << " to " << body.right() << "," << body.bottom();
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& b = items[j];
            if (a.page != b.page || !drawn(a) || !drawn(b)) {
                continue;
            }
            const QRectF common = a.rect.intersected(b.rect);
            EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
                << fail("overlap") << a.name.toStdString() << " and " << b.name.toStdString() << " on page " << a.page
                << " share " << common.width() << "x" << common.height() << " at " << common.left() << ","
                << common.top();
        }
    }

    // caption, value: the text-layer lines whose centre lies in a memo belong to it.
    const auto textLayer = readTextLayer(r.folder + QStringLiteral("/text.html"));
    ASSERT_EQ(int(textLayer.size()), r.rasters.size()) << fail("render") << "pages of the text layer and of the print";
    for (const Item& item : items) {
        if (item.kind != QStringLiteral("memo") || normalised(item.text).isEmpty() || item.page > int(textLayer.size())) {
            continue;
        }
        const auto* memo = templ.findObject<report::MemoView>(item.name);
        const bool caption = memo && !memo->text().contains(QLatin1Char('['));
        QStringList lines;
        for (const TextLine& line : textLayer[size_t(item.page - 1)]) {
            if (item.rect.adjusted(-1, -1, 1, 1).contains(line.rect.center())) {
                lines << line.text;
            }
        }
        const QString read = normalised(lines.join(QLatin1Char(' ')));
        const QString expected = normalised(item.text);
        if (caption) {
            EXPECT_EQ(read.toStdString(), expected.toStdString()) << fail("caption") << item.name.toStdString();
        } else if (read != expected && !sameLettersAroundBrackets(read, expected)) {
            const QString start = QString(read).remove(QChar(0x2026)).trimmed();
            EXPECT_TRUE(read.endsWith(QChar(0x2026)) && expected.startsWith(start))
                << fail("value") << item.name.toStdString() << " reads \"" << read.toStdString() << "\" of \""
                << expected.toStdString() << "\"";
        }
    }

    // qr300, qr96
    const auto symbol = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.kind == QStringLiteral("qr"); });
    ASSERT_NE(symbol, items.end()) << fail("qr300") << "no QR symbol was drawn";
    const QImage printed(r.rasters.value(symbol->page - 1));
    const QString at300 = payloadMismatch(testsupport::decodeQr(cropped(printed, symbol->rect, kPrintDpi)).bytes, r.payload);
    EXPECT_TRUE(at300.isEmpty()) << fail("qr300") << at300.toStdString() << " (payload "
                                 << r.payload.toUtf8().size() << " bytes)";
    if (symbol->page == 1) {
        // Modules narrower than two pixels are drawn a pixel wide, whole and inside the symbol's box;
        // the picture says so, and then a reader may fail on it.
        const QImage screen(r.folder + QStringLiteral("/t.png"));
        const auto* qrView = templ.findObject<report::QrView>(symbol->name);
        ASSERT_NE(qrView, nullptr);
        const int modules = report::encodeQr(*qrView, symbol->text).size() + 2 * qrView->quietZone();
        // Units are pixels at 96 dpi.
        const bool thin = symbol->rect.width() / modules < 2;
        const bool warned = !r.pngWarnings.filter(QStringLiteral("\"TicketBarcode\": at 96 dpi")).isEmpty();
        EXPECT_EQ(warned, thin) << fail("qr96") << "the picture's warning about thin modules: "
                                << r.pngWarnings.join(QLatin1Char('|')).toStdString();
        const QString at96 = payloadMismatch(testsupport::decodeQr(cropped(screen, symbol->rect, 96)).bytes, r.payload);
        EXPECT_TRUE(at96.isEmpty() || thin) << fail("qr96") << at96.toStdString() << " (payload "
                                            << r.payload.toUtf8().size() << " bytes)";
    }

    // edgeInk
    const int margin = int(kEdgeMm / 25.4 * kPrintDpi);
    for (int page = 0; page < r.rasters.size(); ++page) {
        const QImage sheet = page == symbol->page - 1 ? printed : QImage(r.rasters[page]);
        const QString ink = inkNearEdge(sheet, margin);
        EXPECT_TRUE(ink.isEmpty()) << fail("edgeInk") << "page " << page + 1 << " pixel " << ink.toStdString()
                                   << " of " << sheet.width() << "x" << sheet.height();
    }

    // subWeighings: each row by its net weight, which is unique within a weighing's rows here and
    // in the demo data.
    if (c.tpl != Template::Single) {
        std::vector<const Item*> nets;
        for (const Item& item : items) {
            if (item.name == QStringLiteral("MultiWeightsNETWEIGHT")) {
                nets.push_back(&item);
            }
        }
        std::stable_sort(nets.begin(), nets.end(), [](const Item* a, const Item* b) {
            return std::make_pair(a->page, a->rect.top()) < std::make_pair(b->page, b->rect.top());
        });
        QStringList printedNets;
        for (const Item* net : nets) {
            printedNets << net->text;
        }
        QStringList expectedNets;
        for (const SubRow& row : r.subs) {
            expectedNets << row.net;
        }
        EXPECT_EQ(printedNets, expectedNets) << fail("subWeighings") << "printed " << printedNets.join(u' ').toStdString()
                                             << ", the table holds " << expectedNets.join(u' ').toStdString();
        for (const Item* net : nets) {
            const bool withProduct = std::any_of(items.begin(), items.end(), [&](const Item& other) {
                return other.name == QStringLiteral("MultiWeightslkProductName") && other.page == net->page &&
                       std::abs(other.rect.top() - net->rect.top()) < 0.5;
            });
            EXPECT_TRUE(withProduct) << fail("subWeighings") << "the row of " << net->text.toStdString()
                                     << " is split: its product is not beside it on page " << net->page;
        }
    }

    // check: the memos the pre-flight check finds cut or shrunk are those printing reports.
    EXPECT_EQ(joined(cutByCheck(r.checkOutput)).toStdString(), joined(cutByRender(r.renderWarnings)).toStdString())
        << fail("check") << "check (left) and render (right) disagree";

    // marks: the first print's copy label, and how the weights were taken, on the drawn page and as
    // the letters they are in the text layer (a search for them finds them).
    QFile rawFile(r.folder + QStringLiteral("/text.txt"));
    ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly)) << fail("marks") << "pdftotext wrote no text";
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    const QString raw = QString::fromUtf8(rawFile.readAll()).remove(controls);
    const auto markText = [&](const QString& name) {
        QStringList texts;
        for (const Item& item : items) {
            if (item.name == name && item.page == 1) {
                texts << item.text;
            }
        }
        return texts.join(QLatin1Char('|'));
    };
    const QString original = QStringLiteral("الأصل");
    const QString copyMark = c.tpl == Template::Roll ? QStringLiteral("mmCopyLabel") : QStringLiteral("mmCopyMark");
    EXPECT_EQ(markText(copyMark).toStdString(), original.toStdString()) << fail("marks") << "the copy label";
    EXPECT_TRUE(raw.contains(original)) << fail("marks") << "the text layer lacks the copy label";
    const QString saveType = saveTypeMarkOf(c.data);
    EXPECT_EQ(markText(QStringLiteral("mmSaveTypeMark")).toStdString(), saveType.toStdString())
        << fail("marks") << "the weight source";
    if (saveType.isEmpty()) {
        for (const QString& word : {QStringLiteral("يدوي"), QStringLiteral("معدّل")}) {
            EXPECT_FALSE(raw.contains(word)) << fail("marks") << "a weighing read from the scale";
        }
    } else {
        // The demo's placeholder has brackets, which come back where the reader puts them.
        const QString letters = QString(saveType).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        EXPECT_TRUE(raw.contains(letters)) << fail("marks") << "the text layer lacks " << letters.toStdString();
    }

    for (const QString& raster : r.rasters) {
        QFile::remove(raster); // 8.7 MB a page
    }
}

INSTANTIATE_TEST_SUITE_P(Tickets, TicketMatrixTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Copies and reprints: every copy says which it is, every copy of a reprint says it is a duplicate
// (and when the ticket first printed) and none reads as the original, and a weighing entered by hand
// or edited says so on every copy. Prepared as printing prepares them (the reprint's marks from the
// first print's time), written as PDF and pictures, and read back from both.

namespace {

// Demo tickets 1, 2 and 4: read from the scale, entered by hand, edited.
struct MarkCase {
    const char* name;
    Template tpl;
    int ticket;
    int copies;
    bool reprint;
    const char* saveType; // the mark the weighing's tickets print
};

void PrintTo(const MarkCase& c, std::ostream* out)
{
    *out << c.name;
}

const MarkCase kMarkCases[] = {
    {"single_scale_first_3copies", Template::Single, 1, 3, false, ""},
    {"single_manual_reprint_2copies", Template::Single, 2, 2, true, "يدوي"},
    {"single_edited_reprint_1copy", Template::Single, 4, 1, true, "معدّل"},
    {"multi_edited_first_2copies", Template::Multi, 4, 2, false, "معدّل"},
    {"multi_scale_reprint_3copies", Template::Multi, 1, 3, true, ""},
    {"roll_manual_first_2copies", Template::Roll, 2, 2, false, "يدوي"},
    {"roll_edited_reprint_2copies", Template::Roll, 4, 2, true, "معدّل"},
};

// The memos that say which copy a page is: one memo on the built-in tickets, a line each on the roll.
const QStringList kCopyMarkMemos = {QStringLiteral("mmCopyMark"), QStringLiteral("mmCopyLabel"),
                                    QStringLiteral("mmReprintLabel")};

QString withoutIsolates(QString text)
{
    static const QRegularExpression controls(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(controls);
}

// The text layer of one page as pdftotext reads it, bidi controls aside: no folding of any kind.
QString rawPageText(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                                          QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                                          QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return withoutIsolates(QString::fromUtf8(p.readAllStandardOutput()));
}

// Dark pixels of a 96 dpi page inside a rectangle in page units.
int inkIn(const QImage& page, const QRectF& rect)
{
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const QRect area = rect.toAlignedRect().intersected(grey.rect());
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            dark += line[x] < 128;
        }
    }
    return dark;
}

class TicketMarksTest : public ::testing::TestWithParam<MarkCase> {
public:
    static void SetUpTestSuite()
    {
        data::useEngineLockFolder();
        testsupport::createDemoDatabaseWithTheProgram();
        s_module = testsupport::connectModule(data::TFirebirdDataModule::localDatabaseFile());
    }
    static void TearDownTestSuite() { s_module.reset(); }

protected:
    static inline std::unique_ptr<data::TFirebirdDataModule> s_module;
};

} // namespace

TEST_P(TicketMarksTest, EveryCopySaysWhichItIsAndHowTheWeightsWereTaken)
{
    const MarkCase& c = GetParam();
    const QString folder = testsupport::freshFolder(QStringLiteral("marks/") + QLatin1String(c.name));
    const QDateTime firstPrint(QDate(2024, 5, 14), QTime(11, 5));

    ticket::TRepWeightTicketSample1 form(s_module.get());
    if (c.tpl != Template::Single) {
        form.frxReport1.loadFromData(templateData(c.tpl));
    }
    form.frxReport1.setRowSource(ticket::multiWeightsDataSetName(), form.dsMultiWeights.get());
    ticket::setPrintMarks(form.frxReport1, c.reprint ? firstPrint : QDateTime());
    ticket::PrepareTicket(form, ticket::StoredTicket{c.ticket}, ticket::TicketStage::Printable, c.copies);
    const QString pdf = folder + QStringLiteral("/t.pdf");
    form.frxReport1.exportPdf(pdf);
    report::PngOptions png;
    png.pageIndex = -1;
    form.frxReport1.exportPng(folder + QStringLiteral("/page-%d.png"), png);

    const auto& pages = form.frxReport1.prepared().pages;
    ASSERT_EQ(pages.size() % std::size_t(c.copies), 0u);
    const int perCopy = int(pages.size()) / c.copies;
    const QString duplicate = QStringLiteral("نسخة مكررة");
    const QString saveType = QString::fromUtf8(c.saveType);
    report::Report templ;
    templ.loadFromData(templateData(c.tpl));
    const report::ReportPage& design = *templ.reportPages().front();

    for (int copy = 1; copy <= c.copies; ++copy) {
        SCOPED_TRACE(copy);
        const int first = (copy - 1) * perCopy; // the copy's first page, from 0
        const QString label = copy == 1 ? QStringLiteral("الأصل") : QStringLiteral("نسخة %1").arg(copy);

        // The text layer: the marks as typed.
        const QString text = rawPageText(pdf, first + 1);
        if (c.reprint) {
            EXPECT_TRUE(text.contains(duplicate + QStringLiteral(" 2024-05-14 11:05"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("الأصل"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("نسخة %1").arg(copy))) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(label)) << text.toStdString();
            EXPECT_FALSE(text.contains(duplicate)) << text.toStdString();
        }
        for (const QString& word : {QStringLiteral("آلي"), QStringLiteral("يدوي"), QStringLiteral("معدّل")}) {
            EXPECT_EQ(text.contains(word), word == saveType) << word.toStdString() << " in " << text.toStdString();
        }

        // The drawn page: the marks hold those texts, ink where they print, and nothing on the page
        // overlaps or leaves the page body.
        const report::PreparedPage& page = pages[std::size_t(first)];
        QRectF body = pageBody(design);
        if (page.roll) {
            body.setBottom(page.height - std::max(design.bottomMarginMm() * kUnitsPerMm, kEdgeMm * kUnitsPerMm));
        }
        const QImage picture(folder + QStringLiteral("/page-%1.png").arg(first + 1));
        ASSERT_FALSE(picture.isNull());
        QStringList copyMarks;
        std::vector<std::pair<QString, QRectF>> drawn;
        for (const report::PreparedItem& item : page.items) {
            if (const auto* memo = std::get_if<report::TextItem>(&item)) {
                const QString shown = withoutIsolates(memo->text).trimmed();
                if (kCopyMarkMemos.contains(memo->name) && !shown.isEmpty()) {
                    copyMarks << shown;
                }
                if (memo->name == QStringLiteral("mmSaveTypeMark")) {
                    EXPECT_EQ(shown.toStdString(), saveType.toStdString());
                    EXPECT_EQ(inkIn(picture, memo->rect) > 0, !saveType.isEmpty()) << "ink of the weight-source mark";
                }
                if (kCopyMarkMemos.contains(memo->name)) {
                    EXPECT_EQ(inkIn(picture, memo->rect) > 0, !shown.isEmpty()) << memo->name.toStdString();
                }
                if (!shown.isEmpty()) {
                    drawn.emplace_back(memo->name, memo->rect);
                }
            } else if (const auto* qr = std::get_if<report::QrItem>(&item)) {
                drawn.emplace_back(qr->name, qr->rect);
            } else if (const auto* image = std::get_if<report::ImageItem>(&item)) {
                drawn.emplace_back(image->name, image->rect);
            }
        }
        EXPECT_EQ(copyMarks, QStringList(c.reprint ? duplicate + QStringLiteral(" 2024-05-14 11:05") : label));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(body.contains(drawn[i].second.adjusted(0.01, 0.01, -0.01, -0.01))) << drawn[i].first.toStdString();
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const QRectF common = drawn[i].second.intersected(drawn[j].second);
                EXPECT_FALSE(common.width() > 0.01 && common.height() > 0.01)
                    << drawn[i].first.toStdString() << " and " << drawn[j].first.toStdString();
            }
        }
    }
    EXPECT_TRUE(form.frxReport1.warnings().filter(QRegularExpression(QStringLiteral("Mark|Label"))).isEmpty())
        << form.frxReport1.warnings().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Marks, TicketMarksTest, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<MarkCase>& row) { return std::string(row.param.name); });
