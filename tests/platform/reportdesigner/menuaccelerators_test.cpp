// Every menu of the designer, in the language the test program runs in (English here, Arabic in
// reportdesigner_arabic_test): each entry with a text has one accelerator, and no two entries of one
// menu share a letter, so that Alt+letter always reaches the entry it names. The menu bar, its menus
// and submenus, the canvas's context menu in every state it has, and the inspector's picture menu.

#include "designerfixture.h"

#include "platform/report/model/pictureview.h"
#include "platform/reportdesigner/canvas/samplevalues.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/window/contextmenu.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <map>

namespace designertest {

using namespace reportdesigner;

namespace {

// The host's stored-weighing command, in the host's own words.
class WeighingSampleHost final : public SampleDataProvider {
public:
    SampleRows rows(CanvasContent, int) override { return {}; }
    std::optional<SampleCommand> sampleCommand() const override
    {
        return SampleCommand{QStringLiteral("actionShowStoredWeighing"),
                             QCoreApplication::translate("designer", "Show Stored &Weighing..."),
                             QKeySequence(Qt::CTRL | Qt::Key_3)};
    }
};

// The letters an entry's text marks ("&&" is a plain ampersand), folded so that "s" and "S" are one.
QList<QChar> acceleratorsOf(const QString& text)
{
    QList<QChar> found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            continue;
        }
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        found.append(text.at(i + 1).toCaseFolded());
    }
    return found;
}

// "" when the entries are fine, else one line per fault.
QString faultsOf(const QString& menuName, const QList<QAction*>& actions)
{
    QString faults;
    std::map<char16_t, QString> taken;
    for (const QAction* act : actions) {
        if (act->isSeparator() || act->text().isEmpty() || !act->isVisible()) {
            continue;
        }
        const QList<QChar> letters = acceleratorsOf(act->text());
        if (letters.size() != 1) {
            faults += QStringLiteral("%1: \"%2\" has %3 accelerators\n").arg(menuName, act->text()).arg(letters.size());
            continue;
        }
        const auto [at, fresh] = taken.emplace(letters.constFirst().unicode(), act->text());
        if (!fresh) {
            faults += QStringLiteral("%1: \"%2\" and \"%3\" share %4\n")
                          .arg(menuName, at->second, act->text(), QString(letters.constFirst()));
        }
    }
    return faults;
}

class MenuAcceleratorsTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        m_window->setSampleDataProvider(&m_host);
        auto* band = static_cast<report::Band*>(object(QStringLiteral("MasterData1")));
        band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Picture1")))->setGeometry(16, 120, 64, 64);
        m_window->document()->resync();
        settle();
    }
    // The context menu with these objects selected, opened over the sheet or from the report tree.
    QString contextFaults(const QStringList& selected, bool overSheet)
    {
        canvas()->setSelectedNames(selected);
        settle();
        const std::unique_ptr<QMenu> menu =
            buildContextMenu(*m_window, overSheet ? std::optional<QPointF>(QPointF(20, 20)) : std::nullopt);
        const QString name = QStringLiteral("context menu (%1)").arg(selected.join(QStringLiteral(", ")));
        QString faults = faultsOf(name, menu->actions());
        for (const QMenu* sub : menu->findChildren<QMenu*>()) {
            faults += faultsOf(name + QStringLiteral(" > ") + sub->title(), sub->actions());
        }
        return faults;
    }

    WeighingSampleHost m_host;
};

} // namespace

TEST_F(MenuAcceleratorsTest, EveryMenuEntryHasOneAcceleratorOfItsOwn)
{
    QString faults = faultsOf(QStringLiteral("menu bar"), m_window->menuBar()->actions());
    int menus = 0;
    for (const QMenu* menu : m_window->menuBar()->findChildren<QMenu*>()) {
        if (menu->title().isEmpty()) {
            continue; // the menu bar's overflow menu repeats the others
        }
        ++menus;
        faults += faultsOf(menu->title(), menu->actions());
    }
    EXPECT_GE(menus, 10) << "the menu bar's menus and submenus";

    const struct {
        QStringList selected;
        bool overSheet;
    } states[] = {
        {{}, true},
        {{}, false},
        {{QStringLiteral("mmTitle")}, true},
        {{QStringLiteral("Picture1")}, true},
        {{QStringLiteral("mmTitle"), QStringLiteral("mmPlate")}, true},
        {{QStringLiteral("mmTitle"), QStringLiteral("mmPlate"), QStringLiteral("QRCode1")}, false},
        {{QStringLiteral("MasterData1")}, true},
    };
    for (const auto& state : states) {
        faults += contextFaults(state.selected, state.overSheet);
    }

    // The picture's value in the inspector opens a menu of its own.
    canvas()->setSelectedNames({QStringLiteral("Picture1")});
    settle();
    int pictureMenus = 0;
    for (const QToolButton* button : m_window->inspector()->findChildren<QToolButton*>()) {
        if (button->menu()) {
            ++pictureMenus;
            faults += faultsOf(QStringLiteral("inspector picture menu"), button->menu()->actions());
        }
    }
    EXPECT_EQ(pictureMenus, 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
}

} // namespace designertest
