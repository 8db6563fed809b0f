// Help > Manual on a desktop without a working opener: the user is told in a box where the manual
// is and that no program to open it was found, instead of a line on standard error.

#include "common/textutil.h"
#include "designerfixture.h"

#include "platform/reportdesigner/designertexts.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace designertest {

using namespace reportdesigner;

TEST_F(DesignerTest, TheManualWithoutAWorkingOpenerSaysWhereItIs)
{
    const QString manual = testsupport::writeTestFile(QStringLiteral("manual.html"), "<h1>Morvenda</h1>\n");
    DesignerSettings settings = m_window->settings();
    settings.manualFile = manual;
    m_window->setSettings(settings);

    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    const QString handed = m_folder + QStringLiteral("/handed.txt");
    const struct Case {
        const char* name;
        const char* opener; // the desktop opener's script; nullptr: there is none
        bool told;
    } cases[] = {
        {"no opener", nullptr, true},
        {"an opener that fails", "#!/bin/sh\nexit 3\n", true},
        {"an opener that cannot be started", "not a program\n", true},
        {"an opener that opens it", "#!/bin/sh\nprintf '%s' \"$1\" > \"$HANDED\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = testsupport::freshFolder(QStringLiteral("opener-bin"));
        if (c.opener) {
            QFile script(bin + QStringLiteral("/xdg-open"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin));
        qputenv("HANDED", QFile::encodeName(handed));
        QFile::remove(handed);
        m_messages.messages.clear();

        // Nothing has the keyboard: the manual is handed over without a section.
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        m_window->action(QStringLiteral("actionManual"))->trigger();
        if (c.told) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m_messages.messages.isEmpty(); }, 10000)) << "nothing was said";
            ASSERT_EQ(m_messages.messages.size(), 1);
            // The path whole, left to right, in a sentence of either direction.
            EXPECT_EQ(m_messages.messages[0].text,
                      texts::noManualOpener().arg(common::leftToRight(QDir::toNativeSeparators(manual))));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(handed); }, 10000)) << "the opener was not started";
            QTest::qWait(200);
            EXPECT_TRUE(m_messages.messages.isEmpty());
            QFile file(handed);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QUrl(QString::fromUtf8(file.readAll())), QUrl::fromLocalFile(manual));
        }
    }
}

} // namespace designertest
