// The designer with the Arabic translation loaded, as this whole test program runs it: the window is
// laid out right to left (scroll bars too), the sheet is not mirrored, the rulers and the inspector
// count from the right, and every inspector label reads whole at the panel's default width.

#include "designerfixture.h"

#include "platform/report/model/band.h"
#include "platform/report/model/lineview.h"
#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/reportdesigner/canvas/ruler.h"
#include "platform/reportdesigner/dialogs/templatecheckpanel.h"
#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/interfacelanguage.h"
#include "platform/reportdesigner/localedigits.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <algorithm>
#include <functional>

namespace designertest {

using namespace reportdesigner;

class ArabicDesignerTest : public DesignerTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(applyLanguage(InterfaceLanguage::Arabic), InterfaceLanguage::Arabic); }

    // Selects the named object for the inspector, or nothing (the inspector then shows the page).
    void inspect(const char* name)
    {
        if (*name) {
            canvas()->setSelectedNames({QString::fromLatin1(name)});
        } else {
            canvas()->clearSelection();
        }
        settle();
    }
};

TEST_F(ArabicDesignerTest, TheWindowIsLaidOutRightToLeftAndTheSheetIsNot)
{
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(m_window->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(canvas()->rulersFromRight());
    // The canvas's scroll bars are mirrored with the window: the vertical one on the sheet's left,
    // the vertical ruler on its right.
    m_window->showNormal();
    m_window->resize(900, 600);
    canvas()->setZoom(3);
    settle();
    const QScrollBar* vertical = canvas()->verticalScrollBar();
    ASSERT_TRUE(vertical->isVisible());
    const QRect sheetArea(viewport()->mapTo(m_window, QPoint(0, 0)), viewport()->size());
    const QRect bar(vertical->mapTo(m_window, QPoint(0, 0)), vertical->size());
    EXPECT_LE(bar.right(), sheetArea.left()) << "the vertical scroll bar is not on the left";
    const QWidget* verticalRuler = m_window->findChild<QWidget*>(QStringLiteral("verticalRuler"));
    ASSERT_NE(verticalRuler, nullptr);
    EXPECT_GE(verticalRuler->mapTo(m_window, QPoint(0, 0)).x(), sheetArea.right());
    keepScreenshot(QStringLiteral("arabic-scroll-bars"));
    canvas()->setZoom(1);
    canvas()->centerOn(0, 0);
    settle();

    // The translation is the one built into the program, menus and panels alike.
    const QList<QAction*> menus = m_window->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.constFirst()->text(), QStringLiteral("&ملف"));
    auto* inspectorDock = m_window->findChild<QDockWidget*>(QStringLiteral("inspectorDock"));
    ASSERT_NE(inspectorDock, nullptr);
    EXPECT_EQ(inspectorDock->windowTitle(), QStringLiteral("الخصائص"));

    // Mirrored: the first menu at the right-hand end, the panels the left-hand area holds in English
    // on the right of the page.
    const QRect first = m_window->menuBar()->actionGeometry(menus.constFirst());
    EXPECT_GT(first.center().x(), m_window->menuBar()->width() / 2);
    EXPECT_GT(inspectorDock->geometry().center().x(), canvas()->mapTo(m_window, canvas()->rect().center()).x());

    // The sheet keeps its geometry: an object lies where it lies in a left-to-right interface.
    const QRect title = canvas()->viewportRectOf(object(QStringLiteral("mmTitle")));
    const QRect plate = canvas()->viewportRectOf(object(QStringLiteral("mmPlate")));
    EXPECT_EQ(title.left(), plate.left()); // both 16 from the band's left
    EXPECT_GT(title.width(), plate.width());
    keepScreenshot(QStringLiteral("arabic-window"));
}

// Every kind's labels (with nothing selected: the page's) against the label column at the panel's
// default width, and the column leaves the values room.
TEST_F(ArabicDesignerTest, NoInspectorLabelIsCutAtTheDefaultPanelWidth)
{
    auto* band = static_cast<report::Band*>(object(QStringLiteral("MasterData1")));
    band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Picture1")))->setGeometry(16, 120, 64, 64);
    band->addChild(std::make_unique<report::LineView>(QStringLiteral("Line1")))->setGeometry(16, 200, 100, 0);
    band->addChild(std::make_unique<report::RectView>(QStringLiteral("Rect1")))->setGeometry(16, 220, 100, 40);
    m_window->document()->resync();
    settle();

    ObjectInspector* inspector = m_window->inspector();
    const int margin = inspector->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inspector) + 1;
    for (const char* name : {"", "MasterData1", "mmTitle", "QRCode1", "Picture1", "Line1", "Rect1"}) {
        SCOPED_TRACE(name);
        inspect(name);
        ASSERT_GT(inspector->rowCount(), 0);
        const int column = inspector->columnWidth(0);
        for (int row = 0; row < inspector->rowCount(); ++row) {
            const QString label = inspector->item(row, 0)->text();
            EXPECT_LE(inspector->fontMetrics().horizontalAdvance(label) + 2 * margin, column) << label.toStdString();
        }
        EXPECT_GE(inspector->viewport()->width() - column, 80) << "the values keep too little room";
    }
    keepScreenshot(QStringLiteral("arabic-inspector"));
}

// However narrow the user makes the panel, the inspector scrolls only up and down: each value's
// editor lies whole inside the panel (right to left, a sideways scroll would hide the values' ends).
TEST_F(ArabicDesignerTest, TheInspectorNeverScrollsSidewaysAtAnyPanelWidth)
{
    auto* inspectorDock = m_window->findChild<QDockWidget*>(QStringLiteral("inspectorDock"));
    ASSERT_NE(inspectorDock, nullptr);
    ObjectInspector* inspector = m_window->inspector();
    m_window->showNormal();
    m_window->resize(1100, 700);
    settle();
    for (const char* name : {"", "MasterData1", "mmTitle", "QRCode1"}) {
        for (const int width : {180, 220, 260, 300, 360}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(width));
            m_window->resizeDocks({inspectorDock}, {width}, Qt::Horizontal);
            inspect(name);
            ASSERT_GT(inspector->rowCount(), 0);
            EXPECT_FALSE(inspector->horizontalScrollBar()->isVisible());
            EXPECT_EQ(inspector->horizontalScrollBar()->maximum(), 0);
            const QRect inside = inspector->viewport()->rect();
            for (int row = 0; row < inspector->rowCount(); ++row) {
                const QWidget* editor = inspector->cellWidget(row, 1);
                if (!editor || !editor->isVisible()) {
                    continue;
                }
                const QRect at(editor->mapTo(inspector->viewport(), QPoint(0, 0)), editor->size());
                EXPECT_GE(at.left(), inside.left()) << inspector->item(row, 0)->text().toStdString();
                EXPECT_LE(at.right(), inside.right()) << inspector->item(row, 0)->text().toStdString();
            }
        }
    }
}

// In a locale with digits of its own (Saudi Arabia: ١٢٫٥), the inspector shows numbers in them and
// reads what the keyboard gives: Western digits, the locale's, or both mixed, with a point or the
// Arabic decimal sign. Whole numbers too. Letters are still refused.
TEST_F(ArabicDesignerTest, TheInspectorReadsWesternAndLocaleDigitsAlike)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("ar_SA")));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    openDesigner();
    inspect("mmTitle");
    const auto type = [&](const char* key, const QString& typed) {
        auto* spin =
            m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_") + QLatin1StringView(key));
        EXPECT_NE(spin, nullptr);
        if (!spin) {
            return QString();
        }
        auto* field = spin->findChild<QLineEdit*>();
        field->setFocus();
        field->selectAll();
        for (const QChar c : typed) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        const QString shown = field->text();
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        return shown;
    };
    const struct Case {
        const char* key;
        const char* typed; // UTF-8
        double value;      // millimetres for lengths
        const char* shown; // UTF-8: the field while typing (suffix left out)
    } cases[] = {
        {"right", "12.5", 12.5, "١٢٫٥"}, {"right", "١٣٫٥", 13.5, "١٣٫٥"}, {"right", "1٤.5", 14.5, "١٤٫٥"},
        {"width", "40", 40, "٤٠"},      {"tag", "27", 27, "٢٧"},        {"tag", "٣١", 31, "٣١"},
        {"tag", "x5", 5, "٥"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        const QString shown = type(c.key, QString::fromUtf8(c.typed));
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.shown))) << shown.toStdString();
        report::ReportObject* title = object(QStringLiteral("mmTitle"));
        // Right: from the printable area's right edge to the memo's (its band spans the area).
        const double fromRight = m_report->reportPages().front()->contentWidth() - title->parent()->left() -
                                 title->left() - title->width();
        const double value = QLatin1StringView(c.key) == QLatin1String("right")   ? fromRight / report::kUnitsPerMm
                             : QLatin1StringView(c.key) == QLatin1String("width") ? title->width() / report::kUnitsPerMm
                                                                                  : double(title->tag());
        EXPECT_NEAR(value, c.value, 1e-6);
    }
}

// In Arabic a comma is a decimal sign in some countries and a thousands separator in others:
// typed into Top (Western or Arabic-Indic digits, Western or Arabic comma) it stays in the field and
// is refused with a message in Arabic, never dropped to make 125; the point and the Arabic decimal
// sign are taken, and so is a comma that a point shows to be a thousands separator.
TEST_F(ArabicDesignerTest, ACommaInANumberIsRefusedInArabicNeverDropped)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("ar_SA")));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    readTypedDigitsInTheLocale(QCoreApplication::instance());
    const struct Case {
        const char* typed; // UTF-8
        double top;        // mm; 0: refused
    } cases[] = {
        {"12,5", 0}, {"١٢,٥", 0}, {"١٢،٥", 0}, {"1,234", 0}, {"12.5", 12.5}, {"١٢٫٥", 12.5}, {"1,234.5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openDesigner();
        m_messages.messages.clear();
        inspect("mmTitle");
        const double designed = object(QStringLiteral("mmTitle"))->top();
        auto* top = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_top"));
        ASSERT_NE(top, nullptr);
        auto* line = top->findChild<QLineEdit*>();
        top->setFocus();
        line->selectAll();
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QTest::sendKeyEvent(QTest::Click, top, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_EQ(line->text().size(), QString::fromUtf8(c.typed).size() + top->property("suffix").toString().size())
            << "a sign was dropped: " << line->text().toStdString();
        QTest::keyClick(top, Qt::Key_Return);
        settle();
        const double now = object(QStringLiteral("mmTitle"))->top();
        if (c.top > 0) {
            EXPECT_NEAR(now / report::kUnitsPerMm, c.top, 1e-9);
            EXPECT_TRUE(m_messages.messages.isEmpty());
        } else {
            EXPECT_DOUBLE_EQ(now, designed) << "read as " << now / report::kUnitsPerMm << " mm";
            ASSERT_EQ(m_messages.messages.size(), 1);
            // In the designer's language, naming what was typed and the Arabic decimal sign.
            EXPECT_TRUE(m_messages.messages[0].text.startsWith(QStringLiteral("لم تُقبل")))
                << m_messages.messages[0].text.toStdString();
            EXPECT_TRUE(m_messages.messages[0].text.contains(QChar(0x066B)));
        }
    }

    // The toolkit's input dialog drops a comma it cannot place; here it stays, and Enter refuses it.
    QInputDialog dialog(m_window);
    dialog.setLocale(QLocale(QStringLiteral("ar_SA")));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleRange(0.5, 100);
    dialog.setDoubleDecimals(1);
    dialog.setDoubleValue(8);
    dialog.show();
    settle();
    m_messages.messages.clear();
    auto* field = dialog.findChild<QAbstractSpinBox*>();
    field->setFocus();
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, QStringLiteral("12,5"));
    EXPECT_EQ(field->findChild<QLineEdit*>()->text(), QStringLiteral("١٢,٥"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(m_messages.messages.size(), 1);
}

// The toolkit's own number fields (the ticket number and grid step dialogs are its input dialog) and
// the zoom box take Western digits and the locale's alike, as the program sets them up.
TEST_F(ArabicDesignerTest, ToolkitNumberFieldsAndTheZoomBoxReadBothKindsOfDigits)
{
    readTypedDigitsInTheLocale(QCoreApplication::instance());
    const QLocale saudi(QStringLiteral("ar_SA"));
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole number" : "decimal");
        QInputDialog dialog(m_window);
        dialog.setLocale(saudi);
        dialog.setInputMode(whole ? QInputDialog::IntInput : QInputDialog::DoubleInput);
        dialog.setIntRange(1, 999999);
        dialog.setDoubleRange(0.5, 100);
        dialog.setDoubleDecimals(1);
        dialog.show();
        settle();
        auto* field = dialog.findChild<QAbstractSpinBox*>()->findChild<QLineEdit*>();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, whole ? QStringLiteral("1234") : QStringLiteral("2.5"));
        EXPECT_EQ(field->text(), whole ? QStringLiteral("١٢٣٤") : QStringLiteral("٢٫٥"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (whole) {
            EXPECT_EQ(dialog.intValue(), 1234);
        } else {
            EXPECT_DOUBLE_EQ(dialog.doubleValue(), 2.5);
        }
    }

    auto* zoom = m_window->findChild<QComboBox*>(QStringLiteral("zoomBox"));
    ASSERT_NE(zoom, nullptr);
    for (const char* typed : {"150", "١٥٠", "١٢٥٫٥%"}) {
        SCOPED_TRACE(typed);
        zoom->lineEdit()->setText(QString::fromUtf8(typed));
        emit zoom->lineEdit()->editingFinished();
        const double expected = QString::fromUtf8(typed).contains(QChar(0x066B)) ? 1.255 : 1.5;
        EXPECT_NEAR(canvas()->zoom(), expected, 1e-9);
    }
}

// The toolkit's dialogs right to left. A desktop theme gives their standard buttons icons (the test
// platform gives none, so a theme that does stands under the style here), and with an icon the
// toolkit draws a right-to-left button's text past its left edge. The designer's style leaves the
// icons out: every button of the Open and Save dialogs, a question and an input dialog shows its
// whole text inside the dialog. The theme's own answer is kept for everything else.
TEST_F(ArabicDesignerTest, DialogButtonsShowTheirWholeTextRightToLeft)
{
    class IconTheme final : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override
        {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
        }
    };
    // The designer's own style is in place since the program chose Arabic.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);

    const std::unique_ptr<QStyle> designer(rightToLeftStyle(new IconTheme));
    EXPECT_EQ(designer->styleHint(QStyle::SH_ToolButtonStyle, nullptr, nullptr, nullptr),
              IconTheme().styleHint(QStyle::SH_ToolButtonStyle, nullptr, nullptr, nullptr));
    const auto fileDialog = [this](bool save) {
        auto dialog = std::make_unique<QFileDialog>(m_window, QStringLiteral("قالب"), m_folder,
                                                    QStringLiteral("Kestrova Ticket (*.tkt)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        return std::unique_ptr<QDialog>(std::move(dialog));
    };
    const struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"open",
         [&] {
             return fileDialog(false);
         }},
        {"save",
         [&] {
             return fileDialog(true);
         }},
        {"question",
         [this] {
             return std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Morvenda"),
                                                  QStringLiteral("حفظ التغييرات؟"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_window);
         }},
        {"input",
         [this] {
             return std::make_unique<QInputDialog>(m_window);
         }},
    };
    for (const Case& c : cases) {
        for (const bool themeAlone : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (themeAlone ? " with the theme alone" : ""));
            // A widget takes its style when it is made; the dialog's buttons are made with the dialog.
            QApplication::setStyle(themeAlone ? new IconTheme : rightToLeftStyle(new IconTheme));
            const std::unique_ptr<QDialog> dialog = c.make();
            dialog->show();
            settle();
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            ASSERT_GE(buttons.size(), 2);
            for (const QPushButton* button : buttons) {
                if (!button->isVisible()) {
                    continue;
                }
                SCOPED_TRACE(button->text().toStdString());
                if (themeAlone) {
                    EXPECT_FALSE(button->icon().isNull()) << "the theme stand-in gives no icons";
                    continue;
                }
                EXPECT_TRUE(button->icon().isNull());
                QString text = button->text();
                text.remove(QLatin1Char('&'));
                EXPECT_LE(button->fontMetrics().horizontalAdvance(text), button->width());
                EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog.get(), QPoint(0, 0)), button->size())));
            }
        }
    }
    QApplication::setStyle(rightToLeftStyle());
}

// A right-to-left menu draws an entry's keys as one more right-to-left text ("Ctrl++" as "++Ctrl",
// "Ctrl+[" as "[+Ctrl"): the designer's style hands them to the platform's style in a left-to-right
// isolate, and what reaches the platform's style is recorded here as the menu draws itself.
TEST_F(ArabicDesignerTest, MenusDrawTheirKeysLeftToRight)
{
    class Recorder final : public QProxyStyle {
    public:
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && element == CE_MenuItem && !item->text.isEmpty()) {
                drawn->append(item->text);
            }
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        QStringList* drawn = nullptr;
    };
    QStringList drawn;
    auto* recorder = new Recorder;
    recorder->drawn = &drawn;
    const std::unique_ptr<QStyle> style(rightToLeftStyle(recorder));
    QMenu* view = nullptr;
    for (QMenu* menu : m_window->menuBar()->findChildren<QMenu*>()) {
        if (menu->menuAction()->text() == QCoreApplication::translate("reportdesigner", "&View")) {
            view = menu;
        }
    }
    ASSERT_NE(view, nullptr);
    QStyle* before = view->style();
    view->setStyle(style.get());
    view->grab();
    view->setStyle(before);
    const QString zoomIn = QCoreApplication::translate("reportdesigner", "Zoom &In");
    const QString keys =
        m_window->action(QStringLiteral("actionZoomIn"))->shortcut().toString(QKeySequence::NativeText);
    EXPECT_EQ(keys, QStringLiteral("Ctrl++"));
    EXPECT_TRUE(drawn.contains(zoomIn + QLatin1Char('\t') + QChar(0x2066) + keys + QChar(0x2069)))
        << drawn.join(QLatin1Char('\n')).toStdString();
    // Entries without keys are drawn as they are.
    EXPECT_TRUE(drawn.contains(QCoreApplication::translate("reportdesigner", "&Fit Width")));
}

// Check Template tells each finding in Arabic, those the expressions and preparation report as
// much as the check's own, and files it under the same group as in English: the group comes from
// what went wrong, not from the words that say it.
TEST_F(ArabicDesignerTest, TheCheckPanelTellsEveryFindingInArabic)
{
    using Setup = std::function<void(report::Report&)>;
    const auto memoText = [](const char* name, QString text) {
        return [name, text](report::Report& report) {
            report.findObject<report::MemoView>(QString::fromLatin1(name))->setText(text);
        };
    };
    const struct Case {
        const char* what;
        Setup setup;
        std::vector<const char*> groups; // the groups' names in English, translated as the panel shows them
    } cases[] = {
        {"unknown field", memoText("mmPlate", QStringLiteral("[frxDBDataset1.\"TrkPlat\"]")), {"Unknown names"}},
        {"unknown function", memoText("mmPlate", QStringLiteral("[Nothing(1)]")), {"Unknown names"}},
        {"unknown variable in a variable",
         [](report::Report& report) {
             report.setVariable(QStringLiteral("vOwnerName"), QStringLiteral("vNobody"));
             report.findObject<report::MemoView>(QStringLiteral("mmTitle"))->setText(QStringLiteral("[vOwnerName]"));
         },
         {"Unknown names"}},
        {"expression cut short", memoText("mmPlate", QStringLiteral("[1 +]")), {"Expressions"}},
        {"unclosed bracket", memoText("mmPlate", QStringLiteral("Plate: [1 + 2")), {"Expressions"}},
        {"QR text too long",
         [](report::Report& report) {
             report.findObject<report::QrView>(QStringLiteral("QRCode1"))->setText(QString(4000, QLatin1Char('x')));
         },
         {"QR payload"}},
        {"unreadable picture",
         [](report::Report& report) {
             auto* band = report.findObject<report::Band>(QStringLiteral("MasterData1"));
             auto* picture = band->addChild(std::make_unique<report::PictureView>(QStringLiteral("Picture1")));
             picture->setGeometry(16, 120, 64, 64);
             picture->setImageData(QByteArrayLiteral("not a picture"));
         },
         {"Preparation"}},
        {"text cut and shrunk",
         memoText("mmTitle", QStringLiteral("بطاقة الوزن للشاحنات الثقيلة والمتوسطة والخفيفة في المستودع الرئيسي "
                                            "والفرعي والمؤقت مع بيانات السائق والعميل والمادة")),
         {"Text cut", "Text shrunk"}},
    };
    // What is left once the object's name, quoted names and numbers are taken out must be Arabic.
    const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|U\\+[0-9A-F]+|QR"));
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    const QRegularExpression arabic(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDesigner();
        report::MemoryRowSource rows({QStringLiteral("TrkPlate")});
        rows.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("أ ب ج 1234")}});
        m_report->setRowSource(QStringLiteral("frxDBDataset1"), &rows);
        c.setup(*m_report);
        m_window->document()->resync();
        m_window->action(QStringLiteral("actionCheckTemplate"))->trigger();
        settle();

        QListWidget* list = m_window->checkPanel()->list();
        const QList<QListWidgetItem*> findings = m_window->checkPanel()->findingItems();
        QStringList headings;
        for (int i = 0; i < list->count(); ++i) {
            if (!findings.contains(list->item(i))) {
                headings.append(list->item(i)->text().section(QStringLiteral(" ("), 0, 0));
            }
        }
        QStringList groups;
        for (const char* group : c.groups) {
            groups.append(QCoreApplication::translate("reportdesigner", group));
            EXPECT_NE(groups.constLast(), QString::fromLatin1(group)) << "the group has no Arabic name";
        }
        EXPECT_EQ(headings, groups);
        ASSERT_FALSE(findings.isEmpty());
        for (const QListWidgetItem* finding : findings) {
            QString rest = finding->text();
            rest.remove(finding->data(Qt::UserRole).toString()).remove(quoted);
            for (const char* name : {"mmPlate", "mmTitle", "QRCode1", "Picture1", "MasterData1"}) {
                rest.remove(QString::fromLatin1(name));
            }
            EXPECT_TRUE(rest.contains(arabic)) << finding->text().toStdString();
            EXPECT_FALSE(rest.contains(latinWord)) << finding->text().toStdString();
        }
        m_report->setRowSource(QStringLiteral("frxDBDataset1"), nullptr);
    }
}

// View > Language: the kept choice is checked; another one is kept for the next start, which the
// designer says; choosing the one already kept says nothing.
TEST_F(ArabicDesignerTest, TheLanguageMenuKeepsTheChoiceForTheNextStart)
{
    const DesignerSettings& settings = m_window->settings();
    QAction* automatic = m_window->action(QStringLiteral("actionLanguageAutomatic"));
    QAction* english = m_window->action(QStringLiteral("actionLanguageEnglish"));
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(english->text(), QStringLiteral("&English")); // each language named in its own words

    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(storedLanguage(settings.settingsOrganization, settings.settingsApplication), InterfaceLanguage::English);
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Information);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("يظهر المصمم باللغة التي اخترتها عند تشغيله في المرة القادمة."));
    // This run stays as it started.
    EXPECT_EQ(m_window->layoutDirection(), Qt::RightToLeft);

    english->trigger();
    EXPECT_EQ(m_messages.messages.size(), 1);
}

// Right to left the inspector places a view as the rulers count: "يمين" is the distance from the
// printable area's right edge to the view's right edge. A value typed in Arabic-Indic digits puts
// the view's edge under the ruler's mark for that number, each of several views with their own
// widths; the template keeps Left. With the rulers counting from the left, the row is Left again.
TEST_F(ArabicDesignerTest, TheInspectorPlacesViewsFromTheRightAsTheRulersCount)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("ar_SA")));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    openDesigner();
    ASSERT_TRUE(canvas()->rulersFromRight());
    const report::ReportPage* page = m_report->reportPages().front();
    auto* ruler = m_window->findChild<Ruler*>(QStringLiteral("horizontalRuler"));
    ASSERT_NE(ruler, nullptr);
    // The window's x of the ruler's mark that reads a number, and of a view's right edge on screen.
    const auto markAt = [&](const QString& label) {
        for (const Ruler::Mark& mark : ruler->marks()) {
            if (mark.label == label) {
                return ruler->mapTo(m_window, QPoint(mark.position, 0)).x();
            }
        }
        return -1;
    };
    const auto rightEdgeOf = [&](const char* name) {
        const QRect drawn = canvas()->viewportRectOf(object(QString::fromLatin1(name)));
        return viewport()->mapTo(m_window, QPoint(drawn.left() + drawn.width(), 0)).x();
    };
    const auto gapOf = [&](const char* name) {
        const report::ReportObject* view = object(QString::fromLatin1(name));
        return (page->contentWidth() - view->parent()->left() - view->left() - view->width()) / report::kUnitsPerMm;
    };
    const auto typeIntoRight = [&](const QString& typed) {
        auto* field = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_right"));
        EXPECT_NE(field, nullptr) << "no Right field";
        if (!field) {
            return;
        }
        field->setFocus();
        field->findChild<QLineEdit*>()->selectAll();
        for (const QChar c : typed) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // The inspector is built anew with the value taken, without this field.
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    };

    inspect("mmTitle");
    const int row = m_window->inspector()->rowOf(QStringLiteral("left"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(m_window->inspector()->item(row, 0)->text(), QStringLiteral("يمين"));
    EXPECT_EQ(m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_left")), nullptr);
    const double width = object(QStringLiteral("mmTitle"))->width();
    typeIntoRight(QStringLiteral("٢٠"));
    EXPECT_NEAR(gapOf("mmTitle"), 20, 1e-9);
    EXPECT_DOUBLE_EQ(object(QStringLiteral("mmTitle"))->width(), width);
    // The template writes Left, as it always did.
    report::Report reread;
    reread.loadFromData(m_report->saveToData());
    EXPECT_DOUBLE_EQ(reread.findObject(QStringLiteral("mmTitle"))->left(), object(QStringLiteral("mmTitle"))->left());
    canvas()->centerOn(report::kUnitsPerMm * page->leftMarginMm() + page->contentWidth(), 0);
    settle();
    ASSERT_GE(markAt(QStringLiteral("٢٠")), 0) << "no mark reads ٢٠";
    EXPECT_NEAR(rightEdgeOf("mmTitle"), markAt(QStringLiteral("٢٠")), 1);
    keepScreenshot(QStringLiteral("arabic-right-20"));

    // Two views of different widths: the field shows "(mixed)" until a number is typed, which puts
    // both right edges there.
    canvas()->setSelectedNames({QStringLiteral("mmTitle"), QStringLiteral("mmPlate")});
    settle();
    auto* both = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_right"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->text(), QCoreApplication::translate("reportdesigner", "(mixed)"));
    typeIntoRight(QStringLiteral("3٠"));
    EXPECT_NEAR(gapOf("mmTitle"), 30, 1e-9);
    EXPECT_NEAR(gapOf("mmPlate"), 30, 1e-9);
    EXPECT_NEAR(rightEdgeOf("mmPlate"), markAt(QStringLiteral("٣٠")), 1);
    EXPECT_NEAR(rightEdgeOf("mmTitle"), markAt(QStringLiteral("٣٠")), 1);
    // One undo step takes both back.
    m_window->action(QStringLiteral("actionUndo"))->trigger();
    settle();
    EXPECT_NEAR(gapOf("mmTitle"), 20, 1e-9);

    // Counting from the left again: the row is Left, in the same digits.
    m_window->action(QStringLiteral("actionRulersFromRight"))->trigger();
    inspect("mmTitle");
    auto* left = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_left"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(m_window->inspector()->item(row, 0)->text(), QCoreApplication::translate("reportdesigner", "Left"));
    EXPECT_TRUE(left->text().startsWith(shownNumber(object(QStringLiteral("mmTitle"))->left() / report::kUnitsPerMm, 2)))
        << left->text().toStdString();
}

// Saudi Arabic shows every number in its own digits (١٢٫٥): the inspector's fields and paper list,
// the rulers, the zoom box, the status bar and the check panel alike.
TEST_F(ArabicDesignerTest, EveryNumberShownInArabicHasArabicIndicDigits)
{
    expectOneDigitSystem(QLocale(QStringLiteral("ar_SA")));
}

} // namespace designertest
