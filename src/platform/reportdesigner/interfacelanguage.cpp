/*
 * Keeps the user's interface language in the per-user INI preferences and applies it when the
 * designer starts. The choice is stored as the entry of kStoredNames at the enum's value, so
 * storedLanguage and storeLanguage rely on that array following InterfaceLanguage's order.
 * applyLanguage resolves Automatic from the LC_ALL, LC_MESSAGES and LANG variables, installs the
 * program's Arabic translation and the toolkit's, and switches the layout to right to left with
 * RightToLeftStyle. The menu actions from setUpLanguageActions only store a new choice and tell
 * the user; the running interface is left as it is.
 */
#include "platform/reportdesigner/interfacelanguage.h"

#include "common/help.h"
#include "common/messagedialog.h"
#include "common/textutil.h"
#include "platform/reportdesigner/designertexts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleOptionMenuItem>
#include <QTranslator>

#include <iterator>

namespace reportdesigner {

namespace {

// The preferences key read by storedLanguage and written by storeLanguage.
constexpr auto kLanguageKey = "language";
// The kept values, by InterfaceLanguage.
constexpr const char* kStoredNames[] = {"auto", "en", "ar"};

// Wraps a base style and changes only two things: dialog buttons' icons and the key part of menu
// items.
class RightToLeftStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Answering 0 to this hint turns off icons on the buttons of every dialog button box,
        // whatever the widget.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // A menu item carries its key sequence after a tab, and the style draws that part as one more
    // text of the right-to-left menu: "Ctrl++" came out as "++Ctrl", "Ctrl+[" as "[+Ctrl". Keys are
    // written left to right, so that part goes in a left-to-right isolate.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
                // Skipped when there is no tab, when the tab ends the text, or when the key part
                // already starts with U+2066, the left-to-right isolate, so a text that is already
                // isolated is not wrapped again.
                if (tab >= 0 && tab + 1 < item->text.size() && item->text.at(tab + 1) != QChar(0x2066)) {
                    // A copy of the option is drawn, so the menu item's own text is left
                    // unchanged.
                    QStyleOptionMenuItem keysLeftToRight(*item);
                    keysLeftToRight.text = item->text.left(tab + 1) + common::leftToRight(item->text.mid(tab + 1));
                    QProxyStyle::drawControl(element, &keysLeftToRight, painter, widget);
                    return;
                }
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

bool loadInto(QTranslator* translator, const QString& file, const QString& folder)
{
    // On failure the translator is deleted here, so the caller hands over a new one and must not
    // touch it after false; on success it stays with its parent.
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

InterfaceLanguage storedLanguage(const QString& organization, const QString& application)
{
    const QSettings preferences(QSettings::IniFormat, QSettings::UserScope, organization, application);
    const QString value = preferences.value(QLatin1String(kLanguageKey)).toString();
    // The index in kStoredNames is the enum value: "en" gives English (1); a missing or unknown
    // value falls back to Automatic.
    for (int i = 0; i < int(std::size(kStoredNames)); ++i) {
        if (value == QLatin1String(kStoredNames[i])) {
            return InterfaceLanguage(i);
        }
    }
    return InterfaceLanguage::Automatic;
}

void storeLanguage(const QString& organization, const QString& application, InterfaceLanguage language)
{
    QSettings preferences(QSettings::IniFormat, QSettings::UserScope, organization, application);
    // Stores the name at the enum's index: Arabic (2) is kept as "ar".
    preferences.setValue(QLatin1String(kLanguageKey), QLatin1String(kStoredNames[int(language)]));
}

bool localeIsArabic()
{
    // Only the first variable that is set and not empty decides: LC_ALL=C with LANG=ar_SA gives
    // false.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            // "ar", "ar_EG" and "ar.UTF-8" count as Arabic; "arn" does not.
            return value == QLatin1String("ar") || value.startsWith(QLatin1String("ar_")) ||
                   value.startsWith(QLatin1String("ar."));
        }
    }
    return false;
}

InterfaceLanguage effectiveLanguage(InterfaceLanguage choice)
{
    if (choice == InterfaceLanguage::Automatic) {
        return localeIsArabic() ? InterfaceLanguage::Arabic : InterfaceLanguage::English;
    }
    return choice;
}

InterfaceLanguage applyLanguage(InterfaceLanguage choice)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object nothing can be loaded, so English is applied; the layout is
    // still set to left to right.
    if (effectiveLanguage(choice) != InterfaceLanguage::Arabic || !application) {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        return InterfaceLanguage::English;
    }
    // Built into the program (translations/CMakeLists.txt), so no installed file can be missing.
    if (!loadInto(new QTranslator(application), QStringLiteral("morvenda_ar"), QStringLiteral(":/i18n"))) {
        // When the program's own translation fails, the toolkit's is not tried and the whole
        // interface stays English.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        return InterfaceLanguage::English;
    }
    // The toolkit's standard buttons and dialogs; without its translations they stay English.
    loadInto(new QTranslator(application), QStringLiteral("qtbase_ar"),
             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The style is set only for a widget application; any other application gets just the layout
    // direction.
    if (qobject_cast<QApplication*>(application)) {
        QApplication::setStyle(rightToLeftStyle());
    }
    return InterfaceLanguage::Arabic;
}

QStyle* rightToLeftStyle(QStyle* base)
{
    // With a null base, QProxyStyle works over the application's style; the caller owns the
    // returned style.
    return base ? new RightToLeftStyle(base) : new RightToLeftStyle;
}

void setUpLanguageActions(QObject* owner, const QList<QAction*>& actions, const QString& organization,
                          const QString& application)
{
    // The group is exclusive by default, so checking one entry unchecks the others; it belongs to
    // owner.
    auto* group = new QActionGroup(owner);
    const InterfaceLanguage kept = storedLanguage(organization, application);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* act = actions[i];
        act->setCheckable(true);
        // Action i stands for InterfaceLanguage(i), so the list must follow the enum's order.
        act->setChecked(int(i) == int(kept));
        group->addAction(act);
        // The lambda holds copies of the two names and the index; owner as context ends the
        // connection when owner is destroyed.
        QObject::connect(act, &QAction::triggered, owner, [organization, application, i] {
            // Choosing the entry that is already kept writes nothing and shows no message.
            if (storedLanguage(organization, application) == InterfaceLanguage(i)) {
                return;
            }
            storeLanguage(organization, application, InterfaceLanguage(i));
            common::AppMessageDlg(texts::languageAtNextStart(), common::MessageKind::Information, {common::Button::OK},
                                  common::hcLanguage);
        });
    }
}

} // namespace reportdesigner
