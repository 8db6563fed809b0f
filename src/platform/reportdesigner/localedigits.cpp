#include "platform/reportdesigner/localedigits.h"
#include "common/textutil.h"

#include "platform/reportdesigner/designertexts.h"

#include "common/help.h"
#include "common/messagedialog.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <optional>

namespace reportdesigner {

namespace {

constexpr QChar kArabicDecimalSign(0x066B);
constexpr QChar kArabicThousandsSign(0x066C);
constexpr QChar kArabicComma(0x060C);

// Marks that a locale's signs carry for the bidi algorithm (the Arabic minus sign is one with a
// hyphen); they say nothing about the number.
bool isBidiMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString withoutBidiMarks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isBidiMark(c)) {
            result.append(c);
        }
    }
    return result;
}

// A sign of the locale as one character; a null character when it is not one.
QChar oneCharacter(const QString& sign)
{
    const QString bare = withoutBidiMarks(sign);
    return bare.size() == 1 ? bare.at(0) : QChar();
}

// ',' and '.' are the decimal sign in some locales and the thousands separator in others.
bool isEitherSign(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isSeparator(QChar c)
{
    return isEitherSign(c) || c == kArabicDecimalSign || c == kArabicThousandsSign || c == kArabicComma;
}

// The signs a locale's numbers take: the locale's own, the Arabic decimal sign everywhere (it
// means nothing else), and where the locale writes the Arabic signs, the Western pair as well,
// which keyboards give.
struct Signs {
    QList<QChar> decimal;
    QList<QChar> group;
};

Signs signsOf(const QLocale& locale)
{
    Signs signs;
    const QChar decimal = oneCharacter(locale.decimalPoint());
    const QChar group = oneCharacter(locale.groupSeparator());
    if (!decimal.isNull()) {
        signs.decimal.append(decimal);
    }
    if (!group.isNull()) {
        signs.group.append(group);
    }
    if (decimal != kArabicDecimalSign) {
        signs.decimal.append(kArabicDecimalSign);
    } else {
        signs.decimal.append(QLatin1Char('.'));
        signs.group.append(QLatin1Char(','));
    }
    return signs;
}

// Thousands separators in their places: a first group of one to three digits, then groups of three.
bool groupedInThousands(const QString& whole, QChar sign)
{
    const QStringList parts = whole.split(sign);
    if (parts.constFirst().isEmpty() || parts.constFirst().size() > 3) {
        return false;
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).size() != 3) {
            return false;
        }
    }
    return true;
}

// The locale without thousands separators, as the fields write numbers.
QLocale plainLocale(const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain;
}

QString quoted(QChar sign)
{
    return QStringLiteral("“") + sign + QStringLiteral("”");
}

// The message comes once the field's own handling of the key or the focus is over, and once for
// one refusal however often the toolkit asks the field to fix its text up.
void refuseLater(QObject* field, const QString& why, bool* pending)
{
    if (why.isEmpty() || *pending) {
        return;
    }
    *pending = true;
    QPointer<QObject> alive(field);
    QTimer::singleShot(0, QCoreApplication::instance(), [alive, why, pending] {
        if (alive) {
            *pending = false;
        }
        common::AppMessageDlg(why, common::MessageKind::Error, {common::Button::OK}, common::hcNumbers);
    });
}

QString withoutAffixes(QString text, const QString& prefix, const QString& suffix)
{
    if (!prefix.isEmpty() && text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    if (!suffix.isEmpty() && text.endsWith(suffix)) {
        text.chop(suffix.size());
    }
    return text.trimmed();
}

QValidator::State stateOf(const TypedNumber& number, int decimals, double minimum, double maximum)
{
    switch (number.reading) {
    case TypedNumber::Reading::Foreign:
        return QValidator::Invalid;
    case TypedNumber::Reading::Number:
        // More decimals than the field shows are not typed at all, as in the toolkit's own fields.
        if (decimals > 0 && number.decimals > decimals) {
            return QValidator::Invalid;
        }
        if ((decimals == 0 && number.decimals > 0) || number.value < minimum || number.value > maximum) {
            return QValidator::Intermediate;
        }
        return QValidator::Acceptable;
    case TypedNumber::Reading::Empty:
    case TypedNumber::Reading::Ambiguous:
    case TypedNumber::Reading::Malformed:
        // Typing goes on; what is left when editing ends is refused with its reason.
        return QValidator::Intermediate;
    }
    return QValidator::Invalid;
}

// What a number field of any kind holds, as readTypedNumber and numberRefusal need it.
struct FieldText {
    QString number; // without prefix and suffix
    bool special = false; // the field's special value text ("(mixed)")
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
};

std::optional<FieldText> fieldText(QAbstractSpinBox* box)
{
    const QLineEdit* edit = box->findChild<QLineEdit*>();
    if (!edit) {
        return std::nullopt;
    }
    FieldText field;
    const QString text = edit->text();
    field.special = !box->specialValueText().isEmpty() && text == box->specialValueText();
    if (auto* real = qobject_cast<QDoubleSpinBox*>(box)) {
        field.number = withoutAffixes(text, real->prefix(), real->suffix());
        field.decimals = real->decimals();
        field.minimum = real->minimum();
        field.maximum = real->maximum();
        return field;
    }
    if (auto* whole = qobject_cast<QSpinBox*>(box)) {
        field.number = withoutAffixes(text, whole->prefix(), whole->suffix());
        field.minimum = whole->minimum();
        field.maximum = whole->maximum();
        return field;
    }
    return std::nullopt; // dates and times read themselves
}

QString numberOfField(QAbstractSpinBox* box, const QString& text)
{
    if (auto* real = qobject_cast<QDoubleSpinBox*>(box)) {
        return withoutAffixes(text, real->prefix(), real->suffix());
    }
    if (auto* whole = qobject_cast<QSpinBox*>(box)) {
        return withoutAffixes(text, whole->prefix(), whole->suffix());
    }
    return text.trimmed();
}

// Stands in for the keystroke check of the toolkit's number fields, which drops a separator it
// cannot place (in Arabic, "12,5" becomes 125 as it is typed): such a separator stays, for the
// field to refuse with its reason when editing ends.
class SeparatorKeepingValidator final : public QValidator {
public:
    SeparatorKeepingValidator(QAbstractSpinBox* box, QObject* parent) : QValidator(parent), m_box(box) {}

    State validate(QString& input, int& position) const override
    {
        if (!m_box) {
            return Invalid;
        }
        const State state = m_box->validate(input, position);
        if (state != Invalid) {
            return state;
        }
        const TypedNumber number = readTypedNumber(numberOfField(m_box, input), m_box->locale());
        const bool separators =
            number.reading == TypedNumber::Reading::Ambiguous || number.reading == TypedNumber::Reading::Malformed;
        return separators ? Intermediate : Invalid;
    }
    // Nothing is put right: a text the field cannot take leaves it at its value.
    void fixup(QString&) const override {}

private:
    QPointer<QAbstractSpinBox> m_box;
};

// Swaps the text of key presses into number fields for the field's own digits, and refuses what
// the toolkit's own number fields would read as another number.
class TypedDigitsFilter final : public QObject {
public:
    explicit TypedDigitsFilter(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("typedDigitsFilter")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::FocusOut && type != QEvent::FocusIn) {
            return false;
        }
        // Keys reach the field itself or, sent to it directly, its line.
        auto* box = qobject_cast<QAbstractSpinBox*>(watched);
        QLineEdit* line = box ? box->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(watched);
        if (!box && line) {
            box = qobject_cast<QAbstractSpinBox*>(line->parentWidget());
        }
        if (!box || !line) {
            return false;
        }
        // The designer's own fields refuse by themselves; the toolkit's read a ',' or '.' out of
        // place as a thousands separator, or drop it.
        const bool toolkits = !dynamic_cast<NumberField*>(box) && !dynamic_cast<WholeNumberField*>(box) &&
                              (qobject_cast<QSpinBox*>(box) || qobject_cast<QDoubleSpinBox*>(box));
        if (toolkits && !dynamic_cast<const SeparatorKeepingValidator*>(line->validator())) {
            line->setValidator(new SeparatorKeepingValidator(box, line));
            // Otherwise the field would take every keystroke's reading ("12,5": 125) as its value
            // before Enter or leaving it lets the text be refused.
            box->setKeyboardTracking(false);
        }
        if (type == QEvent::FocusIn) {
            return false;
        }
        if (type == QEvent::FocusOut) {
            if (toolkits && watched == box) {
                refuseOnLeaving(box);
            }
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (toolkits && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            return refuseTheText(box);
        }
        const QString text = inLocaleDigits(key->text(), box->locale());
        if (text == key->text()) {
            return false;
        }
        QKeyEvent local(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                        key->nativeModifiers(), text, key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &local);
        return true;
    }

private:
    QString refusalOf(QAbstractSpinBox* box) const
    {
        const std::optional<FieldText> field = fieldText(box);
        if (!field || field->special) {
            return {};
        }
        return numberRefusal(field->number, box->locale(), field->decimals, field->minimum, field->maximum);
    }

    // Enter with a number the field cannot take: the field keeps the text to be put right.
    bool refuseTheText(QAbstractSpinBox* box)
    {
        const QString why = refusalOf(box);
        if (why.isEmpty()) {
            return false;
        }
        box->selectAll();
        refuseLater(this, why, &m_pending);
        return true;
    }

    // Leaving the field: it goes back to its value before the toolkit reads the text.
    void refuseOnLeaving(QAbstractSpinBox* box)
    {
        const QString why = refusalOf(box);
        if (why.isEmpty()) {
            return;
        }
        // Setting the value it holds writes its text again.
        if (auto* real = qobject_cast<QDoubleSpinBox*>(box)) {
            real->setValue(real->value());
        } else if (auto* whole = qobject_cast<QSpinBox*>(box)) {
            whole->setValue(whole->value());
        }
        refuseLater(this, why, &m_pending);
    }

    bool m_pending = false;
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

QString shownNumber(double value, int decimals, const QLocale& locale)
{
    const QLocale plain = plainLocale(locale);
    // -0.0 would show a minus sign.
    const double shown = value == 0 ? 0.0 : value;
    return plain.toString(shown, 'f', decimals < 0 ? QLocale::FloatingPointShortest : decimals);
}

QString shownNumber(qint64 value, const QLocale& locale)
{
    return plainLocale(locale).toString(value);
}

QString shownPercent(double percent, const QLocale& locale)
{
    return shownNumber(percent, -1, locale) + locale.percent();
}

QString shownDigits(const QString& text, const QLocale& locale)
{
    const QString zero = locale.zeroDigit();
    const QString decimal = locale.decimalPoint();
    const QString percent = locale.percent();
    if (zero == QLatin1String("0") && decimal == QLatin1String(".") && percent == QLatin1String("%")) {
        return text;
    }
    const auto isDigit = [](QChar c) { return c.isDigit() && c.digitValue() >= 0; };
    const auto isLatinLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    // A word: what a name or a number is made of ("mmMemo1", "U+0627", "12.5").
    const auto inWord = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('.') ||
               c.category() == QChar::Mark_NonSpacing;
    };
    QString result;
    result.reserve(text.size());
    QChar closing; // the quotation mark that ends the quoted name we are in
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (!closing.isNull()) {
            result.append(c);
            if (c == closing) {
                closing = QChar();
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char('"') || c == QChar(0x201C) || c == QChar(0x00AB)) {
            closing = c == QLatin1Char('"') ? c : c == QChar(0x201C) ? QChar(0x201D) : QChar(0x00BB);
            result.append(c);
            ++i;
            continue;
        }
        if (!inWord(c)) {
            result.append(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        bool latin = false;
        while (end < text.size() && inWord(text.at(end))) {
            latin = latin || isLatinLetter(text.at(end));
            ++end;
        }
        const QString word = text.mid(i, end - i);
        if (latin) {
            result.append(word);
        } else {
            for (qsizetype k = 0; k < word.size(); ++k) {
                const QChar w = word.at(k);
                if (isDigit(w)) {
                    result.append(zero.size() == 1 ? QChar(char16_t(zero.at(0).unicode() + w.digitValue())) : w);
                } else if (w == QLatin1Char('.') && k > 0 && k + 1 < word.size() && isDigit(word.at(k - 1)) &&
                           isDigit(word.at(k + 1))) {
                    result.append(decimal);
                } else {
                    result.append(w);
                }
            }
            if (end < text.size() && text.at(end) == QLatin1Char('%') && !word.isEmpty() && isDigit(word.back())) {
                result.append(percent);
                ++end;
            }
        }
        i = end;
    }
    return result;
}

TypedNumber readTypedNumber(const QString& text, const QLocale& locale)
{
    using Reading = TypedNumber::Reading;
    TypedNumber result;
    const Signs signs = signsOf(locale);
    const QChar group = oneCharacter(locale.groupSeparator());
    QString rest = withoutBidiMarks(text).trimmed();

    bool negative = false;
    if (!rest.isEmpty()) {
        const QChar first = rest.at(0);
        const QChar minus = oneCharacter(locale.negativeSign());
        const QChar plus = oneCharacter(locale.positiveSign());
        if (first == QLatin1Char('-') || first == QChar(0x2212) || (!minus.isNull() && first == minus)) {
            negative = true;
            rest.remove(0, 1);
        } else if (first == QLatin1Char('+') || (!plus.isNull() && first == plus)) {
            rest.remove(0, 1);
        }
    }

    // Western digits and the separators, where they stand.
    QString plain;
    QList<qsizetype> separators;
    bool anyDigit = false;
    for (QChar c : rest) {
        if (c.isDigit() && c.digitValue() >= 0) {
            plain.append(QChar(char16_t(u'0' + c.digitValue())));
            anyDigit = true;
            continue;
        }
        if (c == kArabicComma) {
            c = QLatin1Char(',');
        } else if (c.isSpace() && !group.isNull() && group.isSpace()) {
            c = group; // a blank typed for the locale's narrow or no-break space
        }
        if (!isSeparator(c) && !signs.group.contains(c)) {
            result.reading = Reading::Foreign;
            return result;
        }
        separators.append(plain.size());
        plain.append(c);
    }
    if (!anyDigit) {
        const bool startOfFraction = plain.size() == 1 && signs.decimal.contains(plain.at(0));
        result.reading = plain.isEmpty() || startOfFraction ? Reading::Empty : Reading::Malformed;
        return result;
    }

    // The decimal sign is the last separator, when it is one and stands once.
    qsizetype decimalAt = -1;
    if (!separators.isEmpty()) {
        const QChar last = plain.at(separators.constLast());
        if (signs.decimal.contains(last) && plain.count(last) == 1) {
            decimalAt = separators.constLast();
        }
    }
    const QString whole = decimalAt < 0 ? plain : plain.left(decimalAt);
    const QString fraction = decimalAt < 0 ? QString() : plain.mid(decimalAt + 1);
    const qsizetype groupSigns = separators.size() - (decimalAt < 0 ? 0 : 1);

    QChar groupSign;
    bool grouped = true;
    for (const QChar c : whole) {
        if (c.isDigit()) {
            continue;
        }
        if (!signs.group.contains(c) || (!groupSign.isNull() && c != groupSign)) {
            grouped = false;
        }
        groupSign = c;
    }
    if (groupSigns > 0 && grouped) {
        grouped = groupedInThousands(whole, groupSign);
    }
    // A lone ',' or '.' that cannot be a thousands separator where it stands, or can be nothing
    // else: other locales read it as the decimal sign.
    const bool lone = decimalAt < 0 && separators.size() == 1 && isEitherSign(plain.at(separators.constFirst()));
    if (!grouped || lone) {
        result.reading = lone ? Reading::Ambiguous : Reading::Malformed;
        return result;
    }

    QString digits = whole;
    if (!groupSign.isNull()) {
        digits.remove(groupSign);
    }
    QString number = (negative ? QStringLiteral("-") : QString()) + (digits.isEmpty() ? QStringLiteral("0") : digits);
    if (!fraction.isEmpty()) {
        number += QLatin1Char('.') + fraction;
    }
    bool ok = false;
    result.value = number.toDouble(&ok);
    result.decimals = int(fraction.size());
    result.reading = ok ? Reading::Number : Reading::Malformed;
    return result;
}

QString numberRefusal(const QString& typed, const QLocale& locale, int decimals, double minimum, double maximum)
{
    const TypedNumber number = readTypedNumber(typed, locale);
    const QString shown = typed.trimmed();
    const QLocale plain = plainLocale(locale);
    switch (number.reading) {
    case TypedNumber::Reading::Empty:
        return {};
    case TypedNumber::Reading::Ambiguous: {
        const QChar own = oneCharacter(locale.decimalPoint());
        const QString taken =
            own == kArabicDecimalSign
                ? texts::numberSignsOr().arg(common::isolated(quoted(own)), common::isolated(quoted(QLatin1Char('.'))))
                : quoted(own.isNull() ? QLatin1Char('.') : own);
        return texts::numberAmbiguous().arg(common::isolated(shown), common::isolated(taken),
                                            common::isolated(plain.toString(1234.5, 'f', 1)));
    }
    case TypedNumber::Reading::Malformed:
    case TypedNumber::Reading::Foreign:
        return texts::numberMalformed().arg(common::isolated(shown));
    case TypedNumber::Reading::Number:
        if (decimals == 0 && number.decimals > 0) {
            return texts::numberNotWhole().arg(common::isolated(shown));
        }
        if (number.value < minimum || number.value > maximum) {
            return texts::numberOutOfRange().arg(common::isolated(shown),
                                                 common::isolated(plain.toString(minimum, 'f', decimals)),
                                                 common::isolated(plain.toString(maximum, 'f', decimals)));
        }
        return {};
    }
    return {};
}

void readTypedDigitsInTheLocale(QCoreApplication* application)
{
    // Once: a second filter would swap digits and refuse twice.
    if (!application->findChild<QObject*>(QStringLiteral("typedDigitsFilter"), Qt::FindDirectChildrenOnly)) {
        application->installEventFilter(new TypedDigitsFilter(application));
    }
}

// ---- the designer's number fields

QValidator::State NumberField::validate(QString& text, int&) const
{
    text = inLocaleDigits(text, locale());
    if (!specialValueText().isEmpty() && text == specialValueText()) {
        return QValidator::Acceptable;
    }
    const TypedNumber number = readTypedNumber(withoutAffixes(text, prefix(), suffix()), locale());
    return stateOf(number, decimals(), minimum(), maximum());
}

double NumberField::valueFromText(const QString& text) const
{
    const TypedNumber number = readTypedNumber(withoutAffixes(text, prefix(), suffix()), locale());
    if (number.reading != TypedNumber::Reading::Number) {
        return value();
    }
    const double scale = std::pow(10.0, decimals());
    return std::round(number.value * scale) / scale;
}

QString NumberField::textFromValue(double value) const
{
    return shownNumber(value, decimals(), locale());
}

void NumberField::fixup(QString& input) const
{
    // The text stays as it is, so that the field goes back to its value instead of reading the
    // text some other way (the toolkit would drop the thousands separators).
    const QString why = numberRefusal(withoutAffixes(inLocaleDigits(input, locale()), prefix(), suffix()), locale(),
                                      decimals(), minimum(), maximum());
    refuseLater(const_cast<NumberField*>(this), why, &m_refusing);
}

QValidator::State WholeNumberField::validate(QString& text, int&) const
{
    text = inLocaleDigits(text, locale());
    if (!specialValueText().isEmpty() && text == specialValueText()) {
        return QValidator::Acceptable;
    }
    const TypedNumber number = readTypedNumber(withoutAffixes(text, prefix(), suffix()), locale());
    return stateOf(number, 0, minimum(), maximum());
}

int WholeNumberField::valueFromText(const QString& text) const
{
    const TypedNumber number = readTypedNumber(withoutAffixes(text, prefix(), suffix()), locale());
    return number.reading == TypedNumber::Reading::Number && number.decimals == 0 ? int(number.value) : value();
}

QString WholeNumberField::textFromValue(int value) const
{
    return shownNumber(value, locale());
}

void WholeNumberField::fixup(QString& input) const
{
    const QString why = numberRefusal(withoutAffixes(inLocaleDigits(input, locale()), prefix(), suffix()), locale(), 0,
                                      minimum(), maximum());
    refuseLater(const_cast<WholeNumberField*>(this), why, &m_refusing);
}

} // namespace reportdesigner
