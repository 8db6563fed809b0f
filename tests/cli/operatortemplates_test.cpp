// Templates made the way operators make them: the three templates an installation starts from (the
// built-in single and multi tickets and the 80 mm roll sample that a demo installation gets) edited
// as hands edit them in the designer, at random from a seed: a logo put a few millimetres beside the
// QR symbol, a memo nudged onto its neighbour, a memo widened past the sheet, an A4 ticket switched
// to roll paper, a QR box drawn small, the QR moved to its band's foot. Every variant is printed with
// the demo ticket and with stored weighing 1 by the routines of `morvenda-cli render` (PDF with its
// drawn items, PNG at 300 dpi), in this process for speed, checked by those of `morvenda-cli check`,
// and read back from outside (poppler, ZXing). Then it either prints whole or the check names what
// breaks:
//
//   no two drawn items (memos with text, QR symbols, pictures) of different views overlap, none lies
//   off the sheet or outside the page's body (its margins, and 4.2 mm clear of the sheet's edge),
//   and every QR symbol decodes from the 300 dpi picture to what it holds;
//   or else every view of every such fault is a finding's object or named in its message.
//
// The seed is printed; MORVENDA_OPERATOR_SEED runs another one.

#include "clirun.h"

#include "cli/ticketcommands.h"
#include "common/folders.h"
#include "data/enginelockfolder.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/page.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/report.h"
#include "support/readers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "ticket/ticketforms.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace {

using clitest::CliRun;
using clitest::Item;
using clitest::readItems;
using clitest::runInProcess;

constexpr double kUnitsPerMm = 96 / 25.4;
constexpr double kEdgeMm = 4.2;
// Rounding noise of stored coordinates is no overlap and no reach, for the check as for this test.
constexpr double kTolerance = 0.1;
constexpr int kDpi = 300;
constexpr int kVariants = 30;
constexpr quint32 kDefaultSeed = 20261214;

quint32 seed()
{
    bool ok = false;
    const quint32 given = qEnvironmentVariable("MORVENDA_OPERATOR_SEED").toUInt(&ok);
    return ok ? given : kDefaultSeed;
}

enum class Base { Single, Multi, Roll };
enum class Edit { PictureBesideQr, MemoOntoNeighbour, MemoPastSheet, ToRoll, SmallQrBox, QrToBandFoot };
constexpr int kEdits = 6;

const char* baseName(Base base)
{
    return base == Base::Single ? "single" : base == Base::Multi ? "multi" : "roll-80mm";
}

QString mm(double units)
{
    return QString::number(units / kUnitsPerMm, 'f', 1);
}

// A variant's template and what was done to it.
struct Variant {
    int index = 0;
    Base base = Base::Single;
    std::vector<Edit> edits;
    QStringList done;
    QString path;
};

// Edits a template as a person does in the designer, with the choices drawn from `random`.
class Hands {
public:
    // `printed`: the memos that print on the template as it was, the ones a person sees and moves.
    Hands(report::Report& report, std::mt19937& random, const QSet<QString>& printed)
        : m_report(report), m_random(random), m_printed(printed)
    {}

    QString apply(Edit edit)
    {
        switch (edit) {
        case Edit::PictureBesideQr:
            return pictureBesideQr();
        case Edit::MemoOntoNeighbour:
            return memoOntoNeighbour();
        case Edit::MemoPastSheet:
            return memoPastSheet();
        case Edit::ToRoll:
            m_report.reportPages().front()->applyRollPreset(QStringLiteral("Roll 80 mm"));
            return QStringLiteral("paper switched to Roll 80 mm");
        case Edit::SmallQrBox: {
            report::QrView* qr = symbol();
            const double side = between(8, 15) * kUnitsPerMm;
            qr->setWidth(side);
            qr->setHeight(side);
            return QStringLiteral("\"%1\" drawn %2 mm square").arg(qr->name(), mm(side));
        }
        case Edit::QrToBandFoot: {
            report::QrView* qr = symbol();
            const report::ReportObject& band = *qr->parent();
            // Dropped flush with the band's foot, or hanging out of it as a careless drag leaves it.
            const double hanging = coin() ? 0 : between(0.25, 0.75) * qr->height();
            qr->setTop(band.height() - qr->height() + hanging);
            return QStringLiteral("\"%1\" moved to the foot of \"%2\" (%3 mm below it)")
                .arg(qr->name(), band.name(), mm(hanging));
        }
        }
        return {};
    }

private:
    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    bool coin() { return std::bernoulli_distribution(0.5)(m_random); }
    template <class T> T pick(const std::vector<T>& from)
    {
        if (from.empty()) {
            throw std::runtime_error("nothing to pick from");
        }
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    }

    report::QrView* symbol()
    {
        for (report::ReportObject* object : m_report.objects()) {
            if (auto* qr = dynamic_cast<report::QrView*>(object)) {
                return qr;
            }
        }
        throw std::runtime_error("the template has no QR symbol");
    }

    // Memos that print, in bands that hold another memo.
    std::vector<report::MemoView*> memos()
    {
        std::vector<report::MemoView*> out;
        for (report::ReportObject* object : m_report.objects()) {
            auto* memo = dynamic_cast<report::MemoView*>(object);
            if (!memo || !m_printed.contains(memo->name()) || !memo->parent()->isBand()) {
                continue;
            }
            const auto& siblings = memo->parent()->children();
            if (std::count_if(siblings.begin(), siblings.end(), [](const auto& c) { return c->isMemo(); }) > 1) {
                out.push_back(memo);
            }
        }
        return out;
    }

    static QRectF box(const report::ReportObject& view)
    {
        return QRectF(view.left(), view.top(), view.width(), view.height());
    }

    static QByteArray logo(int side)
    {
        // A dark mark on white, as company logos are.
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 40, 90));
        painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.8, side * 0.8));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(side * 0.42, side * 0.2, side * 0.16, side * 0.6));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QString pictureBesideQr()
    {
        report::QrView* qr = symbol();
        report::ReportObject* band = qr->parent();
        const double side = between(12, 25) * kUnitsPerMm;
        const double gap = between(2, 8) * kUnitsPerMm;
        bool right = coin();
        const auto leftFor = [&](bool toTheRight) {
            return toTheRight ? qr->left() + qr->width() + gap : qr->left() - gap - side;
        };
        // Where the band has no room on the side chosen, the logo goes on the other.
        if (leftFor(right) < 0 || leftFor(right) + side > band->width()) {
            right = !right;
        }
        auto picture = std::make_unique<report::PictureView>(m_report.uniqueName(QStringLiteral("Logo")));
        picture->setGeometry(leftFor(right), qr->top() + between(0, 0.5) * qr->height(), side, side);
        picture->setImageData(logo(120));
        const QString name = picture->name();
        band->addChild(std::move(picture));
        return QStringLiteral("picture \"%1\" %2 mm square put %3 mm %4 of \"%5\"")
            .arg(name, mm(side), mm(gap), right ? QStringLiteral("right") : QStringLiteral("left"), qr->name());
    }

    QString memoOntoNeighbour()
    {
        report::MemoView* memo = pick(memos());
        const QRectF own = box(*memo);
        // The nearest memo of its band is the one a slip of the mouse reaches.
        const report::ReportObject* neighbour = nullptr;
        double nearest = 0;
        for (const auto& child : memo->parent()->children()) {
            if (child.get() == memo || !child->isMemo()) {
                continue;
            }
            const QPointF d = box(*child).center() - own.center();
            const double distance = std::hypot(d.x(), d.y());
            if (!neighbour || distance < nearest) {
                neighbour = child.get();
                nearest = distance;
            }
        }
        const QRectF other = box(*neighbour);
        const double share = between(0.2, 0.7);
        const QPointF d = other.center() - own.center();
        if (std::abs(d.x()) >= std::abs(d.y())) {
            // Side by side: onto the neighbour's near side, on its line.
            const double reach = share * std::min(own.width(), other.width());
            memo->setLeft(d.x() > 0 ? other.left() + reach - own.width() : other.right() - reach);
            memo->setTop(other.top());
        } else {
            const double reach = share * std::min(own.height(), other.height());
            memo->setTop(d.y() > 0 ? other.top() + reach - own.height() : other.bottom() - reach);
        }
        return QStringLiteral("memo \"%1\" nudged by %2 mm, %3 mm onto \"%4\"")
            .arg(memo->name(), mm(memo->left() - own.left()), mm(memo->top() - own.top()), neighbour->name());
    }

    QString memoPastSheet()
    {
        report::MemoView* memo = pick(memos());
        const report::ReportPage& page = *m_report.reportPages().front();
        const double sheetRight = page.sheetWidth() - page.leftMarginMm() * kUnitsPerMm - memo->parent()->left();
        const double beyond = between(2, 20) * kUnitsPerMm;
        memo->setWidth(sheetRight + beyond - memo->left());
        return QStringLiteral("memo \"%1\" widened %2 mm past the sheet").arg(memo->name(), mm(beyond));
    }

    report::Report& m_report;
    std::mt19937& m_random;
    const QSet<QString>& m_printed;
};

QByteArray baseTemplate(Base base)
{
    switch (base) {
    case Base::Single:
        return ticket::builtinSingleTemplate();
    case Base::Multi:
        return ticket::builtinMultiTemplate();
    case Base::Roll: {
        // As the demo installation wrote it.
        QFile file(common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return file.readAll();
    }
    }
    return {};
}

// The variants: every template meets every edit twice, first alone or with a second edit, then with
// a second edit always (a roll is not switched to a roll: it gets another edit); any beyond those
// take a template and two edits at random.
Variant makeVariant(quint32 runSeed, int index, const QString& folder, const QSet<QString> (&printed)[3])
{
    std::mt19937 random(runSeed * 1000003U + quint32(index));
    Variant variant;
    variant.index = index;
    const auto anyEdit = [&] {
        return Edit(std::uniform_int_distribution<int>(0, kEdits - 1)(random));
    };
    const auto fits = [&](Edit edit) {
        return !(variant.base == Base::Roll && edit == Edit::ToRoll) &&
               std::find(variant.edits.begin(), variant.edits.end(), edit) == variant.edits.end();
    };
    const int combinations = 3 * kEdits;
    std::size_t wanted = 2;
    if (index < 2 * combinations) {
        const int combination = index % combinations;
        variant.base = Base(combination % 3);
        Edit first = Edit(combination / 3);
        while (!fits(first)) {
            first = anyEdit();
        }
        variant.edits.push_back(first);
        if (index < combinations && std::bernoulli_distribution(0.5)(random)) {
            wanted = 1;
        }
    } else {
        variant.base = Base(std::uniform_int_distribution<int>(0, 2)(random));
    }
    while (variant.edits.size() < wanted) {
        const Edit edit = anyEdit();
        if (fits(edit)) {
            variant.edits.push_back(edit);
        }
    }
    // The paper goes last, as the edits before it are made on the template as it was.
    std::stable_partition(variant.edits.begin(), variant.edits.end(), [](Edit e) { return e != Edit::ToRoll; });

    report::Report report;
    report.loadFromData(baseTemplate(variant.base));
    Hands hands(report, random, printed[int(variant.base)]);
    for (const Edit edit : variant.edits) {
        variant.done << hands.apply(edit);
    }
    variant.path = folder + QStringLiteral("/variant.tkt");
    report.saveToFile(variant.path);
    return variant;
}

// ---------------------------------------------------------------------------------------------
// Reading a printed variant back.

struct Fault {
    QString what;
    QStringList objects;
};

bool isDrawn(const Item& item)
{
    return item.kind == QStringLiteral("qr") || item.kind == QStringLiteral("picture") ||
           (item.kind == QStringLiteral("memo") && !item.text.trimmed().isEmpty());
}

QString where(const QRectF& rect)
{
    return QStringLiteral("%1,%2 mm %3x%4 mm")
        .arg(mm(rect.left()), mm(rect.top()), mm(rect.width()), mm(rect.height()));
}

QImage cropped(const QImage& image, const QRectF& unitsRect)
{
    const double scale = kDpi / 96.0;
    const double pad = 3 * kUnitsPerMm * scale;
    const QRect area = QRectF(unitsRect.topLeft() * scale, unitsRect.size() * scale)
                           .adjusted(-pad, -pad, pad, pad)
                           .toAlignedRect()
                           .intersected(image.rect());
    return image.copy(area);
}

// What a printed variant shows wrong: items over each other, off the sheet or out of its body, and
// symbols that do not decode.
std::vector<Fault> faultsOf(const std::vector<Item>& items, const QSizeF& sheet, const report::ReportPage& page,
                            const QString& pngPattern)
{
    std::vector<Fault> faults;
    const double edge = kEdgeMm * kUnitsPerMm;
    const QRectF body(
        QPointF(std::max(page.leftMarginMm() * kUnitsPerMm, edge), std::max(page.topMarginMm() * kUnitsPerMm, edge)),
        QPointF(sheet.width() - std::max(page.rightMarginMm() * kUnitsPerMm, edge),
                sheet.height() - std::max(page.bottomMarginMm() * kUnitsPerMm, edge)));
    const QRectF whole(QPointF(0, 0), sheet);
    QSet<QString> pairs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        if (!isDrawn(a)) {
            continue;
        }
        const QRectF inner = a.rect.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
        if (!whole.contains(inner)) {
            faults.push_back(
                {QStringLiteral("%1 lies off the sheet on page %2 at %3").arg(a.name).arg(a.page).arg(where(a.rect)),
                 {a.name}});
        } else if (!body.contains(inner)) {
            faults.push_back({QStringLiteral("%1 lies outside the page's body on page %2 at %3 (body %4)")
                                  .arg(a.name)
                                  .arg(a.page)
                                  .arg(where(a.rect), where(body)),
                              {a.name}});
        }
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Item& b = items[j];
            if (b.page != a.page || b.name == a.name || !isDrawn(b)) {
                continue;
            }
            const QRectF common = a.rect.intersected(b.rect);
            const QString key = a.name < b.name ? a.name + u'|' + b.name : b.name + u'|' + a.name;
            if (common.width() > kTolerance && common.height() > kTolerance && !pairs.contains(key)) {
                pairs.insert(key);
                faults.push_back({QStringLiteral("%1 and %2 overlap on page %3 by %4 x %5 mm")
                                      .arg(a.name, b.name)
                                      .arg(a.page)
                                      .arg(mm(common.width()), mm(common.height())),
                                  {a.name, b.name}});
            }
        }
    }
    for (const Item& symbol : items) {
        if (symbol.kind != QStringLiteral("qr") || symbol.text.isEmpty()) {
            continue;
        }
        const QString png = QString(pngPattern).replace(QStringLiteral("%d"), QString::number(symbol.page));
        const QImage picture(png);
        if (picture.isNull()) {
            faults.push_back({QStringLiteral("page %1 has no picture %2").arg(symbol.page).arg(png), {symbol.name}});
            continue;
        }
        const testsupport::DecodedQr read = testsupport::decodeQr(cropped(picture, symbol.rect));
        const QString carried = QString::fromUtf8(read.bytes);
        if (!read.valid || carried != symbol.text) {
            faults.push_back({QStringLiteral("%1 on page %2 does not decode at %3 dpi (%4)")
                                  .arg(symbol.name)
                                  .arg(symbol.page)
                                  .arg(kDpi)
                                  .arg(read.valid ? QStringLiteral("reads \"%1\"").arg(carried.left(40))
                                                  : QStringLiteral("no symbol read")),
                              {symbol.name}});
        }
    }
    return faults;
}

// Every name the check's findings give: their objects and the names they quote.
QSet<QString> namedBy(const QString& checkOutput)
{
    static const QRegularExpression finding(QStringLiteral("^(?:warning|error): ([^:]+): (.*)$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QSet<QString> names;
    for (auto it = finding.globalMatch(checkOutput); it.hasNext();) {
        const auto m = it.next();
        names << m.captured(1).toLower();
        for (auto q = quoted.globalMatch(m.captured(2)); q.hasNext();) {
            names << q.next().captured(1).toLower();
        }
    }
    return names;
}

class OperatorTemplatesTest : public ::testing::TestWithParam<int> {
public:
    static void SetUpTestSuite()
    {
        data::useEngineLockFolder(); // the lock folder morvenda-cli uses for the same file
        QFile::remove(common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt"));
        testsupport::createDemoDatabaseWithTheProgram();
        std::printf("[operator templates] seed %u (MORVENDA_OPERATOR_SEED=%u reruns it), %d variants\n", seed(), seed(),
                    kVariants);
        s_timer.start();
        // What each template prints before it is touched.
        const QString folder = testsupport::freshFolder(QStringLiteral("operator/bases"));
        for (const Base base : {Base::Single, Base::Multi, Base::Roll}) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(baseName(base));
            QFile file(path + QStringLiteral(".tkt"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(baseTemplate(base));
            file.close();
            const CliRun run = runInProcess([&] {
                return cli::render({QStringLiteral("--template"), file.fileName(), QStringLiteral("--demo"),
                                    QStringLiteral("--pdf"), path + QStringLiteral(".pdf"), QStringLiteral("--items"),
                                    path + QStringLiteral(".items")});
            });
            ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
            for (const Item& item : readItems(path + QStringLiteral(".items"))) {
                if (item.kind == QStringLiteral("memo") && !item.text.trimmed().isEmpty()) {
                    s_printed[int(base)].insert(item.name);
                }
            }
        }
    }

    static void TearDownTestSuite()
    {
        std::printf("[operator templates] %d variants printed, read back and checked in %lld ms\n", kVariants,
                    qlonglong(s_timer.elapsed()));
    }

protected:
    static inline QElapsedTimer s_timer;
    static inline QSet<QString> s_printed[3];
};

} // namespace

TEST_P(OperatorTemplatesTest, PrintsWholeOrTheCheckNamesWhatBreaks)
{
    QElapsedTimer timer;
    timer.start();
    const QString folder = testsupport::freshFolder(QStringLiteral("operator/%1").arg(GetParam()));
    const Variant variant = makeVariant(seed(), GetParam(), folder, s_printed);
    report::Report edited;
    edited.loadFromFile(variant.path);
    const report::ReportPage& page = *edited.reportPages().front();
    const std::string about = QStringLiteral("[seed %1, variant %2: %3: %4] ")
                                  .arg(seed())
                                  .arg(variant.index)
                                  .arg(QLatin1String(baseName(variant.base)), variant.done.join(QStringLiteral("; ")))
                                  .toStdString();

    const struct {
        const char* name;
        QStringList source;
    } data[] = {
        {"demo", {QStringLiteral("--demo")}},
        {"ticket1", {QStringLiteral("--ticket"), QStringLiteral("1")}},
    };
    bool failed = false;
    QStringList tally;
    for (const auto& d : data) {
        const QString stem = folder + QLatin1Char('/') + QLatin1String(d.name);
        const QStringList choice = QStringList{QStringLiteral("--template"), variant.path} + d.source;
        const CliRun pdf = runInProcess([&] {
            return cli::render(choice + QStringList{QStringLiteral("--pdf"), stem + QStringLiteral(".pdf"),
                                                    QStringLiteral("--items"), stem + QStringLiteral(".items")});
        });
        ASSERT_EQ(pdf.exitCode, 0) << about << d.name << ": " << pdf.errors.toStdString();
        const QString pngPattern = stem + QStringLiteral("-%d.png");
        const CliRun png = runInProcess([&] {
            return cli::render(choice + QStringList{QStringLiteral("--png"), pngPattern, QStringLiteral("--dpi"),
                                                    QString::number(kDpi)});
        });
        ASSERT_EQ(png.exitCode, 0) << about << d.name << ": " << png.errors.toStdString();
        const CliRun check = runInProcess([&] { return cli::check(choice); });
        ASSERT_TRUE(check.exitCode == 0 || check.exitCode == 1)
            << about << d.name << ": " << check.errors.toStdString();

        const testsupport::PdfPages pages = testsupport::pdfPages(stem + QStringLiteral(".pdf"));
        ASSERT_GT(pages.pages, 0) << about << d.name;
        const QSizeF sheet(pages.width * 96 / 72, pages.height * 96 / 72);
        const std::vector<Item> items = readItems(stem + QStringLiteral(".items"));
        ASSERT_FALSE(items.empty()) << about << d.name;

        const QSet<QString> named = namedBy(check.output);
        const std::vector<Fault> faults = faultsOf(items, sheet, page, pngPattern);
        tally << QStringLiteral("%1 %2 fault(s)").arg(QLatin1String(d.name)).arg(faults.size());
        for (const Fault& fault : faults) {
            QStringList unnamed;
            for (const QString& object : fault.objects) {
                if (!named.contains(object.toLower())) {
                    unnamed << object;
                }
            }
            if (!unnamed.isEmpty()) {
                failed = true;
                ADD_FAILURE() << about << d.name << ": " << fault.what.toStdString() << "; the check does not name "
                              << unnamed.join(QStringLiteral(", ")).toStdString() << "; it says:\n"
                              << check.output.toStdString();
            }
        }
    }
    std::printf("[operator templates] variant %d, %s: %s: %s (%lld ms)\n", variant.index, baseName(variant.base),
                qPrintable(variant.done.join(QStringLiteral("; "))), qPrintable(tally.join(QStringLiteral(", "))),
                qlonglong(timer.elapsed()));
    if (failed) {
        // Kept where it outlives the test's own temporary folder, to be opened in the designer.
        const QString keep = QDir::tempPath() + QStringLiteral("/morvenda-operatortemplates");
        QDir().mkpath(keep);
        const QString copy = keep + QStringLiteral("/seed%1-variant%2.tkt").arg(seed()).arg(variant.index);
        QFile::remove(copy);
        QFile::copy(variant.path, copy);
        std::printf("[operator templates] variant %d is kept as %s\n", variant.index, qPrintable(copy));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, OperatorTemplatesTest, ::testing::Range(0, kVariants));
