/*
 * Loads the built-in single ticket template, adds two memos for the copy label and reprint label
 * to the band named TicketFieldBand, and saves the result as labelled.tkt in the given folder,
 * returning that path.
 */
#include "labelledtemplate.h"

#include "platform/report/model/band.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/report.h"
#include "ticket/ticketforms.h"

#include <memory>

namespace clitest {

QString labelledTemplate(const QString& folder)
{
    report::Report labelled;
    labelled.loadFromData(ticket::builtinSingleTemplate());
    auto* band = labelled.findObject<report::Band>(QStringLiteral("TicketFieldBand"));
    const auto add = [&](const QString& name, const QString& text, double top) {
        auto* memo = band->addChild(std::make_unique<report::MemoView>(name));
        memo->setGeometry(420, top, 310, 24); // beside the QR symbol, which grows to 340 wide
        memo->setFontFamily(QStringLiteral("Arial"));
        memo->setFontHeight(-19);
        memo->setText(text);
    };
    // The labels share one column; tops 30 apart with heights of 24 leave 6 units between them.
    add(QStringLiteral("mmCopyLabel"), QStringLiteral("[CopyLabel]"), 810);
    add(QStringLiteral("mmReprintLabel"), QStringLiteral("[ReprintLabel]"), 840);
    const QString path = folder + QStringLiteral("/labelled.tkt");
    // The caller gets the path back to hand to the print command.
    labelled.saveToFile(path);
    return path;
}

} // namespace clitest
