/*
 * Implements the render, inspect and check commands, which drive the ticket form's report,
 * frxReport1, from the command line. Each command takes all of its options through Options and
 * calls finish() before any other work. It then opens a CliPresenter scope and a
 * TFirebirdDataModule, builds the ticket form with or without the database, and loads a template
 * through loadTemplate. render prepares a demo or stored ticket, sends it to a PDF, a PNG or a
 * printer, and can also list the drawn items as JSON lines; inspect lists the template's objects
 * as JSON lines on stdout; check prints findings for a prepared ticket. Anything thrown on the way
 * becomes a failure exit through fail.
 */
#include "cli/ticketcommands.h"

#include "cli/clisupport.h"
#include "common/error.h"
#include "common/installation.h"
#include "data/firebirddatamodule.h"
#include "platform/report/check/templatecheck.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/qrview.h"
#include "ticket/checkdata.h"
#include "ticket/ticketcontentcheck.h"
#include "ticket/ticketforms.h"
#include "ticket/ticketpreparation.h"
#include "ticket/ticketprinting.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <type_traits>
#include <variant>

namespace cli {

namespace {

// After takeTemplate returns, exactly one of the two fields is non-empty, and builtin can then
// only be single or multi, so callers test one field and treat the other as the choice.
struct TemplateChoice {
    QString builtin; // "single" or "multi"
    QString file;
};

// Reads "--builtin single|multi" or "--template FILE" from the options.
TemplateChoice takeTemplate(Options& options)
{
    TemplateChoice choice;
    choice.builtin = options.take(QStringLiteral("--builtin"));
    choice.file = options.take(QStringLiteral("--template"));
    // Giving neither option and giving both make the two tests equal, so this one comparison
    // refuses both cases.
    if (choice.builtin.isEmpty() == choice.file.isEmpty()) {
        throw common::Error(QStringLiteral("give either --builtin single|multi or --template FILE"));
    }
    if (!choice.builtin.isEmpty() && choice.builtin != QStringLiteral("single") &&
        choice.builtin != QStringLiteral("multi")) {
        throw common::Error(QStringLiteral("--builtin takes single or multi, not \"%1\"").arg(choice.builtin));
    }
    return choice;
}

// The option's text must parse as an int within minimum to maximum, both ends included. An empty
// text fails toInt, so callers test has() first for an option that may be left out. For example,
// --dpi 2400 with the range 24 to 1200 throws.
int takeCount(Options& options, const QString& name, int minimum, int maximum)
{
    const QString text = options.take(name);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        throw common::Error(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                                .arg(name)
                                .arg(minimum)
                                .arg(maximum)
                                .arg(text));
    }
    return value;
}

// Loads the chosen template into the form's frxReport1, where the ticket routines act, with the
// installation's custom fields applied to the built-in single template as the designer does.
void loadTemplate(ticket::TRepWeightTicketSample1& form, const TemplateChoice& choice, std::optional<int> customFields)
{
    // Only the multi template and a file are loaded here; the built-in single is used as the form
    // already holds it.
    if (choice.builtin == QStringLiteral("multi")) {
        form.frxReport1.loadFromData(ticket::builtinMultiTemplate());
    } else if (!choice.file.isEmpty()) {
        form.frxReport1.loadFromFile(choice.file);
    }
    // When the form has a multi-weights data set, it is bound as the report's row source under the
    // name from multiWeightsDataSetName.
    if (form.dsMultiWeights) {
        form.frxReport1.setRowSource(ticket::multiWeightsDataSetName(), form.dsMultiWeights.get());
    }
    // Custom fields are laid out only on the built-in single template; a multi or file template
    // keeps its layout even when a count is given. adjustQrPostion runs after PrepareCustomFields,
    // so it works on the layout the fields leave.
    if (customFields && choice.builtin == QStringLiteral("single")) {
        form.PrepareCustomFields(*customFields);
        form.adjustQrPostion();
    }
}

QString jsonText(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    return out + QLatin1Char('"');
}

// The shortest form that reads back to the same value, so 12.5 gives 12.5 and 3.0 gives 3, both
// valid JSON numbers.
QString jsonNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Maps each ObjectKind to the kind word of the inspect output; the final return covers a value
// outside the listed enumerators.
QString kindName(report::ObjectKind kind)
{
    switch (kind) {
    case report::ObjectKind::DataPage:
        return QStringLiteral("datapage");
    case report::ObjectKind::ReportPage:
        return QStringLiteral("page");
    case report::ObjectKind::Band:
        return QStringLiteral("band");
    case report::ObjectKind::Memo:
        return QStringLiteral("memo");
    case report::ObjectKind::Picture:
        return QStringLiteral("picture");
    case report::ObjectKind::Qr:
        return QStringLiteral("qr");
    case report::ObjectKind::Line:
        return QStringLiteral("line");
    case report::ObjectKind::Rect:
        return QStringLiteral("rect");
    }
    return QStringLiteral("object");
}

// Only memos and QR codes carry text; any other object gives the empty text.
QString objectText(const report::ReportObject& object)
{
    if (const auto* memo = dynamic_cast<const report::MemoView*>(&object)) {
        return memo->text();
    }
    if (const auto* qr = dynamic_cast<const report::QrView*>(&object)) {
        return qr->text();
    }
    return {};
}

// Isolate controls are drawing instructions for the values inside memo text; a reader of the
// item list wants the characters that print.
QString withoutIsolates(QString text)
{
    // Removes every U+2068 (first strong isolate) and U+2069 (pop directional isolate), wherever
    // they occur in the text.
    text.remove(QChar(0x2068));
    text.remove(QChar(0x2069));
    return text;
}

// Formats one drawn item as a JSON line. The visitor fills in name, kind and text for whichever
// alternative the item holds: a QR gives its encoded content, and a picture, line or rect gives no
// text. Warnings are matched by object name, so an unnamed item never gets any, and items that
// share a name get the same ones.
QString itemLine(int page, const report::PreparedItem& item, const std::vector<report::PreparationWarning>& warnings)
{
    QString name;
    QString kind;
    QString text;
    const QRectF rect = report::itemRect(item);
    std::visit(
        [&](const auto& drawn) {
            using Item = std::decay_t<decltype(drawn)>;
            name = drawn.name;
            if constexpr (std::is_same_v<Item, report::TextItem>) {
                kind = QStringLiteral("memo");
                text = withoutIsolates(drawn.text);
            } else if constexpr (std::is_same_v<Item, report::QrItem>) {
                kind = QStringLiteral("qr");
                text = drawn.encoded;
            } else if constexpr (std::is_same_v<Item, report::ImageItem>) {
                kind = QStringLiteral("picture");
            } else if constexpr (std::is_same_v<Item, report::LineItem>) {
                kind = QStringLiteral("line");
            } else {
                // Any alternative not tested above is reported as rect.
                kind = QStringLiteral("rect");
            }
        },
        item);
    QString named;
    if (!name.isEmpty()) {
        for (const report::PreparationWarning& warning : warnings) {
            if (warning.object == name) {
                // Joins the matching warnings with commas, forming the body of the array that the
                // format places between brackets.
                named += (named.isEmpty() ? QString() : QStringLiteral(",")) + jsonText(warning.line());
            }
        }
    }
    return QStringLiteral("{\"page\":%1,\"name\":%2,\"kind\":%3,\"left\":%4,\"top\":%5,\"width\":%6,"
                          "\"height\":%7,\"text\":%8,\"warnings\":[%9]}\n")
        .arg(QString::number(page), jsonText(name), jsonText(kind), jsonNumber(rect.left()), jsonNumber(rect.top()),
             jsonNumber(rect.width()), jsonNumber(rect.height()), jsonText(text), named);
}

// Pages are numbered from 1 in their prepared order. All lines are built first and then written
// through QSaveFile, so the file is replaced only when commit succeeds.
void writeItems(const QString& path, const report::PreparedReport& prepared)
{
    QString out;
    int page = 0;
    for (const report::PreparedPage& preparedPage : prepared.pages) {
        ++page;
        for (const report::PreparedItem& item : preparedPage.items) {
            out += itemLine(page, item, prepared.warnings);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit()) {
        throw common::Error(QStringLiteral("cannot write the items to \"%1\": %2").arg(path, file.errorString()));
    }
}

// Resolutions a picture may be asked for: from a coarse preview to a fine photo printer.
constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 1200;
// The dpi a --mono output uses when no --dpi is given.
constexpr int kThermalDpi = 203;

// Any integer passes, including zero and negatives; only non-numeric text is refused.
int ticketNumber(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) {
        throw common::Error(QStringLiteral("--ticket takes a ticket number, not \"%1\"").arg(text));
    }
    return number;
}

// "--offset X,Y" in millimetres.
QPointF takeOffset(const QString& text)
{
    // Both parts must pass parsePrintOffset. A text without exactly one comma, such as "3" or
    // "1,2,3", throws.
    const QStringList parts = text.split(QLatin1Char(','));
    double mm[2] = {0, 0};
    if (parts.size() != 2 || !common::parsePrintOffset(parts[0], &mm[0]) ||
        !common::parsePrintOffset(parts[1], &mm[1])) {
        throw common::Error(QStringLiteral("--offset takes X,Y in millimetres from -100 to 100, not \"%1\"").arg(text));
    }
    return QPointF(mm[0], mm[1]);
}

// What a print queue lists the job as: the ticket and the template it was printed with, so that an
// operator looking at the queue can tell the jobs apart.
QString jobName(const TemplateChoice& choice, int ticket)
{
    // A file template is named by its file name without the last suffix, so forms/wide.frx gives
    // wide.
    const QString form = choice.file.isEmpty() ? choice.builtin : QFileInfo(choice.file).completeBaseName();
    // The caller passes 0 for a demo. For example, ticket 42 with --builtin single gives "Ticket
    // 42 – single".
    return ticket > 0 ? QStringLiteral("Ticket %1 \u2013 %2").arg(ticket).arg(form)
                      : QStringLiteral("Demo ticket \u2013 %1").arg(form);
}

} // namespace

// Takes every option first and checks how they combine afterwards. Exactly one of --demo and
// --ticket, and exactly one of --pdf, --png and --print, must be given; the remaining checks tie
// --printer, --vector, --wait, --mono and --copies to the outputs they apply to. Returns 1 when
// the presenter recorded errors or a step threw, and 0 otherwise.
int render(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const TemplateChoice choice = takeTemplate(options);
        const bool demo = options.takeFlag(QStringLiteral("--demo"));
        const QString ticketText = options.take(QStringLiteral("--ticket"));
        std::optional<int> customFields;
        if (options.has(QStringLiteral("--custom-fields"))) {
            customFields = takeCount(options, QStringLiteral("--custom-fields"), 0, 16);
        }
        const QString pdf = options.take(QStringLiteral("--pdf"));
        const QString png = options.take(QStringLiteral("--png"));
        const bool print = options.takeFlag(QStringLiteral("--print"));
        const QString printer = options.take(QStringLiteral("--printer"));
        const QString itemsFile = options.take(QStringLiteral("--items"));
        std::optional<QPointF> offset;
        if (options.has(QStringLiteral("--offset"))) {
            offset = takeOffset(options.take(QStringLiteral("--offset")));
        }
        const bool mono = options.takeFlag(QStringLiteral("--mono"));
        const bool dpiGiven = options.has(QStringLiteral("--dpi"));
        // A one-bit picture is for a thermal printer, whose common resolution is 203 dpi.
        double dpi = mono ? kThermalDpi : 96;
        // An explicit --dpi replaces either default, within 24 to 1200.
        if (dpiGiven) {
            dpi = takeCount(options, QStringLiteral("--dpi"), kMinDpi, kMaxDpi);
        }
        const bool vector = options.takeFlag(QStringLiteral("--vector"));
        // A job not printed by then is cancelled: a minute covers a printer warming up or feeding.
        int waitSeconds = 60;
        if (options.has(QStringLiteral("--wait"))) {
            waitSeconds = takeCount(options, QStringLiteral("--wait"), 1, 3600);
        }
        // Zero means no --copies was given; preparedCopies and the print options read it that way.
        int copies = 0;
        if (options.has(QStringLiteral("--copies"))) {
            copies = takeCount(options, QStringLiteral("--copies"), 1, report::Report::kMaxCopies);
        }
        // Every option this command knows has been taken by now, before any combination check or
        // database work.
        options.finish();
        // --demo together with a ticket number, or neither of them, makes both sides equal, and
        // both cases are refused.
        if (demo == !ticketText.isEmpty()) {
            throw common::Error(QStringLiteral("give either --demo or --ticket NUMBER"));
        }
        // Counts the outputs given; for example, --pdf a.pdf --print counts 2 and is refused.
        if (int(!pdf.isEmpty()) + int(!png.isEmpty()) + int(print) != 1) {
            throw common::Error(QStringLiteral("give one of --pdf OUT, --png OUT or --print"));
        }
        if (!printer.isEmpty() && !print) {
            throw common::Error(QStringLiteral("--printer NAME goes with --print"));
        }
        if ((vector || options.has(QStringLiteral("--wait"))) && !print) {
            throw common::Error(QStringLiteral("--vector and --wait go with --print"));
        }
        if (vector && (mono || dpiGiven)) {
            throw common::Error(QStringLiteral("--vector prints the pages as drawn: give it without --mono and --dpi"));
        }
        if (mono && !pdf.isEmpty()) {
            throw common::Error(QStringLiteral("--mono goes with --png OUT or --print"));
        }
        // Several copies make several pages. Without %d only the first page would be written (see
        // pageIndex below), so the name must number them.
        if (!png.isEmpty() && copies > 1 && !png.contains(QStringLiteral("%d"))) {
            throw common::Error(QStringLiteral("--png OUT with --copies needs %d in OUT, which takes the number of "
                                               "each page of the copies (from 1)"));
        }

        CliPresenter presenter;
        PresenterScope scope(&presenter);
        data::TFirebirdDataModule module;
        // The second argument is true only for a stored ticket. haveDatabase says whether the
        // database opened, and the form gets nullptr without it.
        const bool haveDatabase = openInstallationDatabase(module, !demo);
        ticket::TRepWeightTicketSample1 form(haveDatabase ? &module : nullptr);
        if (!offset) {
            // Read with the installation settings by openInstallationDatabase, database or not.
            const common::InstallationSettings& settings = common::installationSettings();
            offset = QPointF(settings.printOffsetXMm, settings.printOffsetYMm);
        }
        // An explicit --offset takes precedence over the user's saved offset. Either way it is set
        // before the ticket is prepared or printed.
        form.frxReport1.setPrintOffsetMm(*offset);
        // A print job holds the copies asked for, else the template's; a file one copy unless asked.
        const auto preparedCopies = [&] {
            return print ? form.frxReport1.printCopies(copies) : std::max(1, copies);
        };

        if (demo) {
            // A demo without --custom-fields uses the installation's count, with nullptr passed
            // when no database opened.
            if (!customFields) {
                customFields = ticket::InstallationCustomFieldCount(haveDatabase ? &module : nullptr);
            }
            loadTemplate(form, choice, customFields);
            // Sample rows are opened only for a template with a multi-weights data set, and only
            // when a database is present.
            if (haveDatabase && form.dsMultiWeights) {
                ticket::openSubWeighings(module, 1); // the designer's sample rows
            }
            ticket::PrepareTicket(form, ticket::DemoTicket{*customFields}, ticket::TicketStage::Printable,
                                  preparedCopies());
        } else {
            const int number = ticketNumber(ticketText);
            const int installed = ticket::InstallationCustomFieldCount(&module);
            // An explicit --custom-fields count takes precedence over the installed one.
            loadTemplate(form, choice, customFields ? *customFields : installed);
            // When printing, the ticket is not prepared here; PrintStoredTicket is given the
            // number further down instead.
            if (!print) {
                ticket::PrepareTicket(form, ticket::StoredTicket{number}, ticket::TicketStage::Printable,
                                      preparedCopies());
            }
        }

        // A title built from toInt drops leading zeros, so --ticket 0042 gives the title 42.
        if (!pdf.isEmpty()) {
            // Archived tickets are found by their number; a demo names the template it shows.
            const QString title = !demo                   ? QString::number(ticketText.toInt())
                                  : choice.file.isEmpty() ? form.frxReport1.name()
                                                          : QFileInfo(choice.file).completeBaseName();
            form.frxReport1.exportPdf(pdf, title);
        } else if (!png.isEmpty()) {
            report::PngOptions pngOptions;
            pngOptions.dpi = dpi;
            // A name containing %d asks for every page (index -1), numbered into the name;
            // otherwise only the first page is written.
            pngOptions.pageIndex = png.contains(QStringLiteral("%d")) ? -1 : 0;
            pngOptions.mono = mono;
            form.frxReport1.exportPng(png, pngOptions);
        }
        QString job;
        if (print) {
            report::PrintOptions printOptions;
            printOptions.printerName = printer;
            printOptions.copies = copies;
            // Without --dpi a one-bit picture takes the queue's own resolution.
            printOptions.dpi = dpiGiven ? dpi : 0;
            printOptions.mono = mono;
            printOptions.vector = vector;
            // Seconds become milliseconds, so the default 60 gives 60000.
            printOptions.waitMs = waitSeconds * 1000;
            // The ticket text already passed ticketNumber for a stored ticket, so parsing it again
            // here and below does not throw.
            printOptions.jobName = jobName(choice, demo ? 0 : ticketNumber(ticketText));
            // The demo was prepared above and is printed as it is; a stored ticket goes to
            // PrintStoredTicket. Either call gives the job text, which may be empty.
            job = demo ? form.frxReport1.print(printOptions)
                       : ticket::PrintStoredTicket(form, ticketNumber(ticketText), printOptions);
        }
        // Written after the output, so a failure here is reported only once the ticket has already
        // been exported or printed.
        if (!itemsFile.isEmpty()) {
            writeItems(itemsFile, form.frxReport1.prepared());
        }
        // Warnings go to stderr and leave the exit code alone; only presenter errors change it.
        for (const QString& warning : form.frxReport1.warnings()) {
            printLine(stderr, QStringLiteral("warning: ") + warning);
        }
        // Printing refuses an offset that cuts the ticket (nothing is sent); a file is only a picture
        // of the paper, for a look on the screen or a printer of another offset, so it is written and
        // says what the paper would lose.
        for (const report::OffsetOverrun& overrun : form.frxReport1.offsetOverruns()) {
            printLine(stderr, QStringLiteral("warning: ") + overrun.sentence());
        }
        // For example, --print --printer Lab with job 17 reports to the printer "Lab" as job 17.
        QString target = !pdf.isEmpty() ? pdf : png;
        if (print) {
            target = printer.isEmpty() ? QStringLiteral("the default printer")
                                       : QStringLiteral("the printer \"%1\"").arg(printer);
            if (!job.isEmpty()) {
                target += QStringLiteral(" as job %1").arg(job);
            }
        }
        printLine(stdout,
                  QStringLiteral("rendered %1 page(s) to %2").arg(form.frxReport1.prepared().pages.size()).arg(target));
        return presenter.errors == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("render: ") + common::errorText(e));
    }
}

// Writes each object that objects() returns for the loaded template as one JSON line on stdout:
// its name, its kind word, its parent's name (empty when it has no parent), its geometry, its tag,
// and its text from objectText. Returns 0 unless a step throws.
int inspect(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const TemplateChoice choice = takeTemplate(options);
        std::optional<int> customFields;
        if (options.has(QStringLiteral("--custom-fields"))) {
            customFields = takeCount(options, QStringLiteral("--custom-fields"), 0, 16);
        }
        options.finish();

        CliPresenter presenter;
        PresenterScope scope(&presenter);
        data::TFirebirdDataModule module;
        // The database is opened, with false as the second argument, only when --custom-fields is
        // given, because loadTemplate lays out custom fields only then.
        const bool haveDatabase = customFields && openInstallationDatabase(module, false);
        ticket::TRepWeightTicketSample1 form(haveDatabase ? &module : nullptr);
        loadTemplate(form, choice, customFields);

        QString out;
        for (const report::ReportObject* object : form.frxReport1.objects()) {
            out +=
                QStringLiteral("{\"name\":%1,\"kind\":%2,\"parent\":%3,\"left\":%4,\"top\":%5,\"width\":%6,"
                               "\"height\":%7,\"tag\":%8,\"text\":%9}\n")
                    .arg(jsonText(object->name()), jsonText(kindName(object->kind())),
                         jsonText(object->parent() ? object->parent()->name() : QString()), jsonNumber(object->left()),
                         jsonNumber(object->top()), jsonNumber(object->width()), jsonNumber(object->height()),
                         QString::number(object->tag()), jsonText(objectText(*object)));
        }
        const QByteArray bytes = out.toUtf8();
        // The whole list goes out as UTF-8 bytes in a single fwrite, not through printLine.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("inspect: ") + common::errorText(e));
    }
}

// Prepares the ticket at the Check stage and prints the template findings, then the content
// findings. The source is the stored ticket with --ticket and the demo with --demo. Otherwise it
// is the widest values, from the database's declared lengths, or from its longest stored values
// with --longest, or from a default FieldLengths when no database opened.
int check(const QStringList& arguments)
{
    try {
        Options options(arguments);
        const TemplateChoice choice = takeTemplate(options);
        const bool demo = options.takeFlag(QStringLiteral("--demo"));
        const bool longest = options.takeFlag(QStringLiteral("--longest"));
        const QString ticketText = options.take(QStringLiteral("--ticket"));
        std::optional<int> customFields;
        if (options.has(QStringLiteral("--custom-fields"))) {
            customFields = takeCount(options, QStringLiteral("--custom-fields"), 0, 16);
        }
        options.finish();
        // Unlike render, giving none of the three is allowed and means the widest values.
        if (int(demo) + int(longest) + int(!ticketText.isEmpty()) > 1) {
            throw common::Error(QStringLiteral("give at most one of --demo, --ticket NUMBER or --longest"));
        }

        CliPresenter presenter;
        PresenterScope scope(&presenter);
        data::TFirebirdDataModule module;
        // The database is requested as required only for --longest or --ticket.
        const bool haveDatabase = openInstallationDatabase(module, longest || !ticketText.isEmpty());
        ticket::TRepWeightTicketSample1 form(haveDatabase ? &module : nullptr);
        // The check judges the ticket as this station prints it: the user's offset is read with the
        // installation settings by openInstallationDatabase, database or not.
        const common::InstallationSettings& settings = common::installationSettings();
        form.frxReport1.setPrintOffsetMm(QPointF(settings.printOffsetXMm, settings.printOffsetYMm));
        const int installed = ticket::InstallationCustomFieldCount(haveDatabase ? &module : nullptr);
        // Without a database the demo ticket has no custom fields, as it renders; the widest data
        // is checked with all sixteen.
        const int count = customFields ? *customFields : haveDatabase ? installed : demo ? 0 : 16;
        loadTemplate(form, choice, count);

        // Sample rows are opened only when no stored ticket is being checked.
        if (haveDatabase && form.dsMultiWeights && ticketText.isEmpty()) {
            ticket::openSubWeighings(module, 1); // the designer's sample rows
        }
        // Starts as the demo with the same count the template was laid out with, and is replaced
        // below unless --demo was given.
        ticket::TicketSource source = ticket::DemoTicket{count};
        if (!ticketText.isEmpty()) {
            source = ticket::StoredTicket{ticketNumber(ticketText)};
        } else if (!demo) {
            ticket::FieldLengths lengths;
            if (haveDatabase) {
                lengths = ticket::storedFieldLengths(module, longest ? ticket::LengthSource::Longest
                                                                     : ticket::LengthSource::Declared);
            }
            source = ticket::widestValues(lengths);
        }
        // Preparation runs before both checks, which receive the report in its prepared state.
        ticket::PrepareTicket(form, source, ticket::TicketStage::Check);

        std::vector<report::Finding> findings = report::checkTemplate(form.frxReport1);
        for (report::Finding& finding : ticket::checkTicketContent(form.frxReport1)) {
            findings.push_back(std::move(finding));
        }
        QString out;
        for (const report::Finding& finding : findings) {
            out += finding.line() + QLatin1Char('\n');
        }
        const QByteArray bytes = out.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        // Exits with 1 only when hasErrors finds an error among the findings; findings that are
        // not errors still give 0.
        return report::hasErrors(findings) ? 1 : 0;
    } catch (const std::exception& e) {
        return fail(QStringLiteral("check: ") + common::errorText(e));
    }
}

} // namespace cli
