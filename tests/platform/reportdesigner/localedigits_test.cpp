// Numbers typed in the interface's locale: what each locale reads, what it refuses and why, in
// the inspector, the zoom box and the toolkit's number dialogs, typed key by key.

#include "common/textutil.h"
#include "designerfixture.h"

#include "platform/reportdesigner/inspector/objectinspector.h"
#include "platform/reportdesigner/localedigits.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

namespace designertest {

using namespace reportdesigner;
using Reading = TypedNumber::Reading;

namespace {

const char* readingName(Reading reading)
{
    switch (reading) {
    case Reading::Number:
        return "number";
    case Reading::Empty:
        return "empty";
    case Reading::Ambiguous:
        return "ambiguous";
    case Reading::Malformed:
        return "malformed";
    case Reading::Foreign:
        return "foreign";
    }
    return "?";
}

// Types into the field's line key by key, as a keyboard does, and ends with Enter.
void typeInto(QAbstractSpinBox* field, const QString& typed)
{
    QLineEdit* line = field->findChild<QLineEdit*>();
    field->setFocus();
    line->selectAll();
    for (const QChar c : typed) {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Every locale the designer runs in reads its own way of writing a number and the keyboard's
// Western digits; a separator the locale does not settle is never read as a thousands separator.
TEST(TypedNumbers, EachLocaleReadsItsOwnNumbersAndNeverAnotherValue)
{
    const struct Case {
        const char* locale;
        const char* typed; // UTF-8
        Reading reading;
        double value;
        int decimals;
    } cases[] = {
        // English: a point; a comma only as a thousands separator that a point settles.
        {"en_US", "12.5", Reading::Number, 12.5, 1},
        {"en_US", "12,5", Reading::Ambiguous, 0, 0},
        {"en_US", "1,234", Reading::Ambiguous, 0, 0},
        {"en_US", "1,234.5", Reading::Number, 1234.5, 1},
        {"en_US", "1,234,567", Reading::Number, 1234567, 0},
        {"en_US", "12,50.5", Reading::Malformed, 0, 0},
        {"en_US", "1.234,5", Reading::Malformed, 0, 0},
        {"en_US", "1.2.3", Reading::Malformed, 0, 0},
        {"en_US", "-7.25", Reading::Number, -7.25, 2},
        {"en_US", "\u2212" "3", Reading::Number, -3, 0},
        {"en_US", " 40 ", Reading::Number, 40, 0},
        {"en_US", "12.", Reading::Number, 12, 0},
        {"en_US", ".5", Reading::Number, 0.5, 1},
        {"en_US", "١٢.٥", Reading::Number, 12.5, 1},
        {"en_US", "12٫5", Reading::Number, 12.5, 1},
        {"en_US", "", Reading::Empty, 0, 0},
        {"en_US", "-", Reading::Empty, 0, 0},
        {"en_US", ".", Reading::Empty, 0, 0},
        {"en_US", "12a", Reading::Foreign, 0, 0},
        {"en_US", "1e3", Reading::Foreign, 0, 0},
        // German: the other way round.
        {"de_DE", "12,5", Reading::Number, 12.5, 1},
        {"de_DE", "12.5", Reading::Ambiguous, 0, 0},
        {"de_DE", "1.234", Reading::Ambiguous, 0, 0},
        {"de_DE", "1.234,5", Reading::Number, 1234.5, 1},
        {"de_DE", "1,234.5", Reading::Malformed, 0, 0},
        // Saudi Arabia: its own signs and the keyboard's point; a comma is either sign somewhere.
        {"ar_SA", "١٢٫٥", Reading::Number, 12.5, 1},
        {"ar_SA", "12.5", Reading::Number, 12.5, 1},
        {"ar_SA", "1٢.٥", Reading::Number, 12.5, 1},
        {"ar_SA", "12,5", Reading::Ambiguous, 0, 0},
        {"ar_SA", "١٢,٥", Reading::Ambiguous, 0, 0},
        {"ar_SA", "١٢،٥", Reading::Ambiguous, 0, 0},
        {"ar_SA", "1,234", Reading::Ambiguous, 0, 0},
        {"ar_SA", "١٬٢٣٤", Reading::Number, 1234, 0},
        {"ar_SA", "١٬٢٣٤٫٥", Reading::Number, 1234.5, 1},
        {"ar_SA", "1,234.5", Reading::Number, 1234.5, 1},
        {"ar_SA", "١٢٫٥.٥", Reading::Malformed, 0, 0},
        {"ar_SA", "\u061C-٥", Reading::Number, -5, 0},
        {"ar_SA", "١٢س", Reading::Foreign, 0, 0},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.typed + "\"");
        const TypedNumber number = readTypedNumber(typed, QLocale(QLatin1StringView(c.locale)));
        EXPECT_STREQ(readingName(number.reading), readingName(c.reading));
        if (c.reading == Reading::Number) {
            EXPECT_DOUBLE_EQ(number.value, c.value);
            EXPECT_EQ(number.decimals, c.decimals);
        }
    }
}

// The reason a number is not taken names what was typed and, for a separator the locale does not
// settle, the decimal signs the field takes with an example written as the locale writes it.
TEST(TypedNumbers, ARefusalSaysWhyAndHowToWriteTheNumber)
{
    const struct Case {
        const char* locale;
        const char* typed;
        int decimals;
        const char* says; // UTF-8, every part must be in the text
    } cases[] = {
        {"en_US", "12,5", 2, "“12,5”|“.”|1234.5"},
        {"de_DE", "12.5", 2, "“12.5”|“,”|1234,5"},
        {"ar_SA", "١٢,٥", 2, "“١٢,٥”|“٫”|“.”|١٢٣٤٫٥"},
        {"en_US", "1.2.3", 2, "“1.2.3”|not a number"},
        {"en_US", "2.5", 0, "“2.5”|whole numbers"},
        {"en_US", "250", 2, "“250”|1.00|96.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        const QString why =
            numberRefusal(QString::fromUtf8(c.typed), QLocale(QLatin1StringView(c.locale)), c.decimals, 1, 96);
        for (const QString& part : QString::fromUtf8(c.says).split(QLatin1Char('|'))) {
            EXPECT_TRUE(common::withoutDirectionMarks(why).contains(part))
                << why.toStdString() << " lacks " << part.toStdString();
        }
    }
    EXPECT_TRUE(numberRefusal(QStringLiteral("12.5"), QLocale(QStringLiteral("en_US")), 2, 1, 96).isEmpty());
    EXPECT_TRUE(numberRefusal(QString(), QLocale(QStringLiteral("en_US")), 2, 1, 96).isEmpty());
}

// The inspector in English and in German: Left takes what the locale writes, and a number it does
// not settle is refused with a message whether Enter or a click elsewhere ends the typing. The
// object keeps its place; nothing becomes 125 mm.
TEST_F(DesignerTest, TheInspectorTakesNumbersAsTheLocaleWritesThemAndRefusesTheRest)
{
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    const struct Case {
        const char* locale;
        const char* typed;
        bool byClick; // the typing ends with a click on the canvas instead of Enter
        double left;  // mm; 0: refused, the memo keeps its place
    } cases[] = {
        {"en_US", "12.5", false, 12.5},  {"en_US", "12,5", false, 0}, {"en_US", "12,5", true, 0},
        {"en_US", "1,2,3", false, 0},    {"en_US", "1,00.5", false, 0}, {"en_US", "1,000.5", false, 1000.5},
        {"de_DE", "12,5", false, 12.5},  {"de_DE", "12.5", false, 0}, {"de_DE", "12.5", true, 0},
        {"de_DE", "1.000,5", false, 1000.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.typed + "\"" + (c.byClick ? " then a click" : ""));
        QLocale::setDefault(QLocale(QLatin1StringView(c.locale)));
        openDesigner();
        m_messages.messages.clear();
        const double designed = object(QStringLiteral("mmTitle"))->left();
        canvas()->setSelectedNames({QStringLiteral("mmTitle")});
        settle();
        auto* left = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_left"));
        ASSERT_NE(left, nullptr);
        QLineEdit* line = left->findChild<QLineEdit*>();
        left->setFocus();
        line->selectAll();
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QTest::sendKeyEvent(QTest::Click, left, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_TRUE(line->text().startsWith(QString::fromUtf8(c.typed))) << "the field dropped a sign";
        if (c.byClick) {
            // On the empty page beside the band, which selects nothing.
            QTest::mouseClick(viewport(), Qt::LeftButton, {},
                              canvas()->viewportRectOf(object(QStringLiteral("MasterData1"))).bottomLeft() +
                                  QPoint(20, 30));
        } else {
            QTest::keyClick(left, Qt::Key_Return);
        }
        settle();
        const double now = object(QStringLiteral("mmTitle"))->left();
        if (c.left > 0) {
            EXPECT_NEAR(now / report::kUnitsPerMm, c.left, 1e-9);
            EXPECT_TRUE(m_messages.messages.isEmpty());
        } else {
            EXPECT_DOUBLE_EQ(now, designed) << "read as " << now / report::kUnitsPerMm << " mm";
            ASSERT_EQ(m_messages.messages.size(), 1);
            EXPECT_EQ(m_messages.messages[0].kind, common::MessageKind::Error);
            EXPECT_TRUE(m_messages.messages[0].text.contains(QString::fromUtf8(c.typed)))
                << m_messages.messages[0].text.toStdString();
        }
    }
}

// Whole numbers (the tag) take no decimals, and a '.' is never dropped to make 125 of 12.5.
TEST_F(DesignerTest, WholeNumberFieldsRefuseDecimalsInsteadOfDroppingTheSign)
{
    canvas()->setSelectedNames({QStringLiteral("mmTitle")});
    settle();
    auto* tag = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_tag"));
    ASSERT_NE(tag, nullptr);
    for (const char* typed : {"12.5", "12,5", "1,234"}) {
        SCOPED_TRACE(typed);
        m_messages.messages.clear();
        typeInto(tag, QString::fromLatin1(typed));
        settle();
        EXPECT_EQ(object(QStringLiteral("mmTitle"))->tag(), 0);
        EXPECT_EQ(m_messages.messages.size(), 1);
        tag = m_window->inspector()->findChild<QAbstractSpinBox*>(QStringLiteral("property_tag"));
    }
    typeInto(tag, QStringLiteral("1234"));
    settle();
    EXPECT_EQ(object(QStringLiteral("mmTitle"))->tag(), 1234);
}

// The zoom box and the toolkit's number dialogs (grid step, ticket number) in English: "150,5" and
// "12,5" are refused with a message, the zoom stays and the dialog stays open to be put right.
TEST_F(DesignerTest, TheZoomBoxAndToolkitNumberDialogsRefuseWhatTheLocaleDoesNotSettle)
{
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    openDesigner();
    readTypedDigitsInTheLocale(QCoreApplication::instance());

    auto* zoom = m_window->findChild<QComboBox*>(QStringLiteral("zoomBox"));
    ASSERT_NE(zoom, nullptr);
    const struct ZoomCase {
        const char* typed;
        double zoom;
        bool refused;
    } zooms[] = {{"150", 1.5, false}, {"150,5", 1.5, true}, {"1,500", 1.5, true}, {"125.5%", 1.255, false},
                 {"abc", 1.255, true}};
    for (const ZoomCase& c : zooms) {
        SCOPED_TRACE(c.typed);
        m_messages.messages.clear();
        zoom->lineEdit()->setText(QString::fromLatin1(c.typed));
        emit zoom->lineEdit()->editingFinished();
        settle();
        EXPECT_NEAR(canvas()->zoom(), c.zoom, 1e-9);
        EXPECT_EQ(m_messages.messages.size(), c.refused ? 1 : 0);
    }

    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole number" : "decimal");
        m_messages.messages.clear();
        QInputDialog dialog(m_window);
        dialog.setInputMode(whole ? QInputDialog::IntInput : QInputDialog::DoubleInput);
        dialog.setIntRange(1, 999999);
        dialog.setIntValue(7);
        dialog.setDoubleRange(0.5, 100);
        dialog.setDoubleDecimals(1);
        dialog.setDoubleValue(8);
        dialog.show();
        settle();
        auto* field = dialog.findChild<QAbstractSpinBox*>();
        typeInto(field, QStringLiteral("12,5"));
        settle();
        EXPECT_EQ(dialog.result(), 0) << "the dialog took 12,5";
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(m_messages.messages.size(), 1);
        EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("12,5")));
        // Leaving the field with it goes back to the value, with the same message.
        m_messages.messages.clear();
        field->findChild<QLineEdit*>()->setText(QStringLiteral("12,5"));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
        settle();
        EXPECT_EQ(field->findChild<QLineEdit*>()->text(), whole ? QStringLiteral("7") : QStringLiteral("8.0"));
        EXPECT_EQ(m_messages.messages.size(), 1);
        // Put right, it is taken.
        typeInto(field, whole ? QStringLiteral("125") : QStringLiteral("12.5"));
        settle();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (whole) {
            EXPECT_EQ(dialog.intValue(), 125);
        } else {
            EXPECT_DOUBLE_EQ(dialog.doubleValue(), 12.5);
        }
    }
}

// What the designer shows a number as: in the locale's digits and signs, one system per locale,
// with the numbers inside translated texts and messages too; names (quoted, or words with Latin
// letters) keep their digits.
TEST(ShownNumbers, EachLocaleWritesEveryNumberInItsOwnDigits)
{
    const QLocale saudi(QStringLiteral("ar_SA"));
    const QString percent = saudi.percent();
    const struct Case {
        const char* locale;
        const char* text; // UTF-8
        QString shown;
    } cases[] = {
        {"en_US", "Roll 80 mm", QStringLiteral("Roll 80 mm")},
        {"en_US", "Zoom 70%", QStringLiteral("Zoom 70%")},
        {"ar_SA", "لفافة 80 مم", QStringLiteral("لفافة ٨٠ مم")},
        {"ar_SA", "A4", QStringLiteral("A4")},
        {"ar_SA", "/96 بوصة", QStringLiteral("/٩٦ بوصة")},
        {"ar_SA", "التكبير 70%", QStringLiteral("التكبير ٧٠") + percent},
        {"ar_SA", "PNG، 120 × 80 بكسل", QStringLiteral("PNG، ١٢٠ × ٨٠ بكسل")},
        {"ar_SA", "تحذير: mmCustomField1: يُقطع النص: 3 من 5 أسطر.",
         QStringLiteral("تحذير: mmCustomField1: يُقطع النص: ٣ من ٥ أسطر.")},
        {"ar_SA", "خط عرضه 12.5 مم في نص عرضه 40 مم", QStringLiteral("خط عرضه ١٢٫٥ مم في نص عرضه ٤٠ مم")},
        {"ar_SA", "يُطبع فوق \"Memo12\" في الصفحة 2", QStringLiteral("يُطبع فوق \"Memo12\" في الصفحة ٢")},
        {"ar_SA", "لم تُقبل «12,5»", QStringLiteral("لم تُقبل «12,5»")},
        {"ar_SA", "U+0627 عند 203 نقطة", QStringLiteral("U+0627 عند ٢٠٣ نقطة")},
        {"ar_SA", "2024-01-31 10:05", QStringLiteral("٢٠٢٤-٠١-٣١ ١٠:٠٥")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shownDigits(QString::fromUtf8(c.text), QLocale(QLatin1StringView(c.locale))), c.shown);
    }

    const struct Number {
        const char* locale;
        double value;
        int decimals;
        QString shown;
    } numbers[] = {
        {"en_US", 167.63, 2, QStringLiteral("167.63")}, {"ar_SA", 167.63, 2, QStringLiteral("١٦٧٫٦٣")},
        {"ar_SA", 1234.5, -1, QStringLiteral("١٢٣٤٫٥")}, {"en_US", 1234.5, -1, QStringLiteral("1234.5")},
        {"ar_SA", -0.0, 2, QStringLiteral("٠٫٠٠")},     {"ar_SA", 70, -1, QStringLiteral("٧٠")},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(std::string(n.locale) + " " + std::to_string(n.value));
        const QLocale locale(QLatin1StringView(n.locale));
        EXPECT_EQ(shownNumber(n.value, n.decimals, locale), n.shown);
        // What is shown reads back as the same number.
        EXPECT_NEAR(readTypedNumber(n.shown, locale).value, n.value, 1e-9);
    }
    EXPECT_EQ(shownPercent(70, saudi), QStringLiteral("٧٠") + percent);
    EXPECT_EQ(shownNumber(qint64(12345), saudi), QStringLiteral("١٢٣٤٥"));
}

// English shows every number in Western digits: the inspector's fields and paper list, the
// rulers, the zoom box, the status bar and the check panel.
TEST_F(DesignerTest, EveryNumberShownInEnglishHasWesternDigits)
{
    expectOneDigitSystem(QLocale(QStringLiteral("en_US")));
}

} // namespace designertest
