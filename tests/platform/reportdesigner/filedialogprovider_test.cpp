// The file dialogs' filter in the toolkit's form.

#include "platform/reportdesigner/window/filedialogprovider.h"

#include <gtest/gtest.h>

namespace designertest {

using namespace reportdesigner;

// Each case feeds toQtFilter pipe-separated description and pattern pairs. Patterns are joined by
// spaces in parentheses, and pairs are joined by ";;". A description that already names patterns
// has them rewritten, so "Images (*.png)|*.png;*.jpg" gives "Images (*.png *.jpg)".
TEST(FileFilter, ConvertsPairsToTheToolkitForm)
{
    struct Case {
        const char* name;
        const char* pairs;
        const char* expected;
    };
    const Case cases[] = {
        {"ticket filter, exactly as the host writes it", "Kestrova Ticket(*.tkt)|*.tkt", "Kestrova Ticket(*.tkt)"},
        {"description naming other patterns", "Images (*.png)|*.png;*.jpg", "Images (*.png *.jpg)"},
        {"description without patterns", "Templates|*.tkt", "Templates (*.tkt)"},
        {"several patterns and pairs", "Reports|*.tkt;*.xml|All files|*.*", "Reports (*.tkt *.xml);;All files (*.*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toQtFilter(QString::fromUtf8(c.pairs)), QString::fromUtf8(c.expected)) << c.name;
    }
}

} // namespace designertest
