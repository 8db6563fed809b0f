#include "platform/reportdesigner/localedigits.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace reportdesigner {

namespace {

constexpr QChar kArabicDecimalSign(0x066B);

// Swaps the text of key presses into number fields for the field's own digits.
class TypedDigitsFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || !qobject_cast<QAbstractSpinBox*>(field->parentWidget())) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = inLocaleDigits(key->text(), field->parentWidget()->locale());
        if (text == key->text()) {
            return false;
        }
        QKeyEvent local(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                        key->nativeModifiers(), text, key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(field, &local);
        return true;
    }
};

} // namespace

QString inLocaleDigits(const QString& text, const QLocale& locale)
{
    const QString zero = locale.zeroDigit();
    if (zero == QLatin1String("0") || zero.size() != 1) {
        return text;
    }
    QString result = text;
    for (QChar& c : result) {
        if (c.isDigit() && c.digitValue() >= 0) {
            c = QChar(char16_t(zero.at(0).unicode() + c.digitValue()));
        } else if (c == QLatin1Char('.') && locale.decimalPoint().size() == 1) {
            c = locale.decimalPoint().at(0);
        }
    }
    return result;
}

QString inWesternDigits(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c.isDigit() && c.digitValue() >= 0) {
            c = QChar(char16_t(u'0' + c.digitValue()));
        } else if (c == kArabicDecimalSign) {
            c = QLatin1Char('.');
        }
    }
    return result;
}

void readTypedDigitsInTheLocale(QCoreApplication* application)
{
    application->installEventFilter(new TypedDigitsFilter(application));
}

} // namespace reportdesigner
