#pragma once
// Numbers typed in the interface's locale. Saudi Arabia writes twelve and a half as ١٢٫٥, and number
// fields show numbers that way, while keyboards often give 12.5: both are read. A number is never
// read as another one: "12,5" in an English field is refused, not taken as 125, and the user is
// told why.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>

class QCoreApplication;
class QLocale;

namespace reportdesigner {

// The text with its digits as `locale` writes them, and a point as the locale's decimal sign. Text
// in a locale that writes Western digits comes back unchanged.
QString inLocaleDigits(const QString& text, const QLocale& locale);

// The text with every decimal digit (Arabic-Indic and others) as a Western one, and the Arabic
// decimal sign as a point: for numbers read without a locale.
QString inWesternDigits(const QString& text);

// How the designer shows a number, wherever it shows one (inspector, rulers, zoom, status bar,
// check panel, paper list, messages): in the digits and signs of the locale, which is the user's
// (QLocale()), so one screen never mixes two digit systems. Saudi Arabia writes ١٢٫٥, English 12.5.
// `decimals` fixes the digits after the decimal sign; a negative count gives the fewest that
// say the value. Never a thousands separator: fields read the number back.
QString shownNumber(double value, int decimals = -1, const QLocale& locale = QLocale());
QString shownNumber(qint64 value, const QLocale& locale = QLocale());
inline QString shownNumber(int value, const QLocale& locale = QLocale())
{
    return shownNumber(qint64(value), locale);
}
// A percentage as the locale writes it: "70%", "٧٠٪".
QString shownPercent(double percent, const QLocale& locale = QLocale());
// A text that holds numbers (a translated label with its numbers filled in, a message, a paper's
// name) with those numbers as shownNumber writes them, and a percent sign after a number as the
// locale's. Names stay as they are: digits that are part of a word with Latin letters (mmMemo1,
// A4, U+0627) and anything between quotation marks.
QString shownDigits(const QString& text, const QLocale& locale = QLocale());

// What a typed number comes to in a locale. Digits may be Western or any others. The decimal sign
// is the locale's, or the Arabic one (٫); where the locale writes ٫ a point is one too. Thousands
// separators count only in their places (1,234.5): a ',' or '.' that is a decimal sign in some
// locales and a thousands separator in others is read only where the other sign settles which one
// it is, so "12,5" and "1,234" in English and "12.5" in German are ambiguous, never 125 or 1234.
struct TypedNumber {
    enum class Reading {
        Number,    // `value` holds it
        Empty,     // nothing yet: blanks, or a sign alone
        Ambiguous, // a separator that the locale does not settle
        Malformed, // digits and separators that make no number ("1.2.3", "1,23,4")
        Foreign,   // a character that no number has (a letter)
    };
    Reading reading = Reading::Empty;
    double value = 0;
    int decimals = 0; // digits after the decimal sign
};
TypedNumber readTypedNumber(const QString& text, const QLocale& locale);

// Why a typed number is not taken, in the designer's language, for a field that takes numbers with
// up to `decimals` decimals (0: whole numbers) between minimum and maximum; empty when it is taken,
// or when nothing was typed.
QString numberRefusal(const QString& typed, const QLocale& locale, int decimals, double minimum, double maximum);

// Keys typed into any number field of the application (the toolkit's own dialogs' too) arrive as
// the field's locale writes digits, so that a field that shows ١٢ takes 12 from the keyboard. A
// number the field's locale does not settle ("12,5" in English) is refused with a message when the
// field would end with it (Enter, leaving the field), and a separator the field would drop without
// a word is refused as it is typed; the field keeps its value.
void readTypedDigitsInTheLocale(QCoreApplication* application);

// The designer's number fields: they read what readTypedNumber reads in their locale, typed or
// pasted, in any host; a number they cannot take is refused with a message when editing ends, and
// the field goes back to its value.
class NumberField final : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& input) const override;

private:
    mutable bool m_refusing = false;
};

class WholeNumberField final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& input) const override;

private:
    mutable bool m_refusing = false;
};

} // namespace reportdesigner
