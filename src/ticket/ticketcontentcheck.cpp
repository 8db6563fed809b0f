#include "ticket/ticketcontentcheck.h"

#include "platform/report/model/memoview.h"
#include "platform/report/model/report.h"
#include "ticket/ticketforms.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ticket {

namespace {

// What must print, and the ticket-record fields that print it (any one of them will do).
struct Required {
    const char* what;
    std::initializer_list<const char*> fields;
};

const Required kRequired[] = {
    {"ticket number", {"TICKETNUMBER"}},
    {"date and time", {"FIRSTWEIGHTDATETIME", "SECONDWEIGHTDATETIME"}},
    {"gross weight", {"SECONDWEIGHT"}},
    {"tare weight", {"FIRSTWEIGHT"}},
    {"net weight", {"NETWEIGHT"}},
    {"vehicle plate", {"TrkPlate"}},
};

const char* const kNetWeightField = "NETWEIGHT";

// The fields that say how a weighing's weights were taken; a ticket that prints neither passes a
// weighing entered by hand or edited afterwards off as one read from the scale.
const std::initializer_list<const char*> kSaveTypeFields = {"SaveTypeMark", "SaveTypeName"};

// A memo that prints, with the ticket record's fields it prints (case folded): the one it is bound
// to and those its text names.
struct PrintedMemo {
    const report::MemoView* memo;
    QSet<QString> fields;

    bool prints(const char* field) const { return fields.contains(QString::fromLatin1(field).toCaseFolded()); }
};

std::vector<PrintedMemo> printedMemos(const report::Report& report)
{
    const QString dataSet = ticketDataSetName();
    static const QRegularExpression reference(
        QStringLiteral("\\b%1\\s*\\.\\s*\"([^\"]*)\"").arg(QRegularExpression::escape(ticketDataSetName())),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<PrintedMemo> memos;
    for (const report::ReportObject* object : report.objects()) {
        const auto* memo = dynamic_cast<const report::MemoView*>(object);
        if (!memo || !memo->isVisible()) {
            continue;
        }
        PrintedMemo printed{memo, {}};
        if (memo->dataSet().compare(dataSet, Qt::CaseInsensitive) == 0) {
            printed.fields.insert(memo->dataField().toCaseFolded());
        }
        for (auto it = reference.globalMatch(memo->text()); it.hasNext();) {
            printed.fields.insert(it.next().captured(1).toCaseFolded());
        }
        memos.push_back(std::move(printed));
    }
    return memos;
}

// The memo's top and bottom on its page: bands lie on the page, views in their band.
std::pair<double, double> verticalExtent(const report::ReportObject& object)
{
    double top = object.top();
    for (const report::ReportObject* up = object.parent(); up && up->parent(); up = up->parent()) {
        top += up->top();
    }
    return {top, top + object.height()};
}

// Two memos are on one row when they share at least half the height of the lower one.
bool sameRow(const report::MemoView& a, const report::MemoView& b)
{
    const auto [aTop, aBottom] = verticalExtent(a);
    const auto [bTop, bBottom] = verticalExtent(b);
    const double shared = std::min(aBottom, bBottom) - std::max(aTop, bTop);
    return shared > 0 && shared >= 0.5 * std::min(a.height(), b.height());
}

// A caption of the net weight: the built-in caption memo, or a fixed text that says net weight.
bool isNetCaption(const report::MemoView& memo)
{
    // The caption memo of the net weight in the built-in templates.
    if (memo.name().compare(ticketField(QString::fromLatin1(kNetWeightField))->captionMemo, Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QString text = memo.text();
    if (text.contains(QLatin1Char('['))) {
        return false;
    }
    static const QRegularExpression caption(QStringLiteral("\u0635\u0627\u0641\u064a|\\bnet\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return text.contains(caption);
}

} // namespace

std::vector<report::Finding> checkTicketContent(const report::Report& report)
{
    using report::Finding;
    const std::vector<PrintedMemo> memos = printedMemos(report);
    std::vector<Finding> findings;
    for (const Required& required : kRequired) {
        const bool printed = std::any_of(memos.begin(), memos.end(), [&](const PrintedMemo& memo) {
            return std::any_of(required.fields.begin(), required.fields.end(),
                               [&](const char* field) { return memo.prints(field); });
        });
        if (!printed) {
            QStringList fields;
            for (const char* field : required.fields) {
                fields << QStringLiteral("%1.\"%2\"").arg(ticketDataSetName(), QString::fromLatin1(field));
            }
            findings.push_back(Finding{Finding::Severity::Warning, Finding::Kind::MissingContent, QString(),
                                       QStringLiteral("the ticket prints no %1 (%2)")
                                           .arg(QString::fromLatin1(required.what), fields.join(QStringLiteral(" or "))),
                                       QString()});
        }
    }
    const bool showsSaveType = std::any_of(memos.begin(), memos.end(), [](const PrintedMemo& memo) {
        return std::any_of(kSaveTypeFields.begin(), kSaveTypeFields.end(),
                           [&](const char* field) { return memo.prints(field); });
    });
    if (!showsSaveType) {
        QStringList fields;
        for (const char* field : kSaveTypeFields) {
            fields << QStringLiteral("%1.\"%2\"").arg(ticketDataSetName(), QString::fromLatin1(field));
        }
        findings.push_back(Finding{Finding::Severity::Warning, Finding::Kind::MissingContent, QString(),
                                   QStringLiteral("a weighing entered by hand or edited prints without saying so "
                                                  "(the ticket prints neither %1)")
                                       .arg(fields.join(QStringLiteral(" nor "))),
                                   QString()});
    }
    for (const PrintedMemo& net : memos) {
        if (!net.prints(kNetWeightField)) {
            continue;
        }
        const bool captioned = std::any_of(memos.begin(), memos.end(), [&](const PrintedMemo& other) {
            return other.memo != net.memo && isNetCaption(*other.memo) && sameRow(*net.memo, *other.memo);
        });
        if (!captioned) {
            findings.push_back(Finding{Finding::Severity::Warning, Finding::Kind::MissingContent, net.memo->name(),
                                       QStringLiteral("the net weight prints without its caption on the same row"),
                                       QString()});
        }
    }
    return findings;
}

} // namespace ticket
