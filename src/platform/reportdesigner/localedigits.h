#pragma once
// Numbers typed in a locale that has digits of its own. Saudi Arabia writes twelve and a half as
// ١٢٫٥, and number fields show numbers that way, while keyboards often give 12.5: both are read.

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

// Keys typed into any number field of the application (the toolkit's own dialogs' too) arrive as
// the field's locale writes digits, so that a field that shows ١٢ takes 12 from the keyboard.
void readTypedDigitsInTheLocale(QCoreApplication* application);

} // namespace reportdesigner
