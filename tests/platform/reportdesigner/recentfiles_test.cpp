// The recent-file list kept in the user's settings.

#include "platform/reportdesigner/window/recentfiles.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace designertest {

using namespace reportdesigner;

// The settings are cleared first, so entries from earlier runs cannot count. After twelve adds the
// newest, 11, comes first and the oldest one kept is 4, eight entries in all. A second instance
// reads back the same list from the settings.
TEST(RecentFilesList, DropsTheOldestBeyondEight)
{
    const QString org = QStringLiteral("MorvendaTest");
    const QString app = QStringLiteral("RecentOnly");
    QSettings(QSettings::IniFormat, QSettings::UserScope, org, app).clear();
    RecentFiles recent(org, app);
    for (int i = 0; i < 12; ++i) {
        recent.add(QStringLiteral("/t/%1.tkt").arg(i));
    }
    ASSERT_EQ(recent.files().size(), RecentFiles::kMaxEntries);
    EXPECT_EQ(recent.files().first(), QStringLiteral("/t/11.tkt"));
    EXPECT_EQ(recent.files().last(), QStringLiteral("/t/4.tkt"));
    EXPECT_EQ(RecentFiles(org, app).files(), recent.files());
}

} // namespace designertest
