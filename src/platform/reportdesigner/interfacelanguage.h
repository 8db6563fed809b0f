#pragma once
// The language of the designer's interface: English (the texts as the sources write them) or Arabic
// (the translation built from translations/morvenda_ar.ts into the program). The user's choice is
// kept with the designer's preferences and applies from the next start; "Automatic" follows the
// locale. Arabic lays the whole interface out right to left.

#include <QList>
#include <QString>

class QAction;
class QObject;
class QStyle;

namespace reportdesigner {

enum class InterfaceLanguage { Automatic, English, Arabic };

// The per-user choice (Automatic when none is kept or the kept one is unknown).
InterfaceLanguage storedLanguage(const QString& organization, const QString& application);
void storeLanguage(const QString& organization, const QString& application, InterfaceLanguage language);

// Whether the locale asks for Arabic messages: the first of LC_ALL, LC_MESSAGES and LANG that is set
// names an Arabic locale ("ar", "ar_SA.UTF-8", ...).
bool localeIsArabic();
// English or Arabic: what the choice comes to with the current locale.
InterfaceLanguage effectiveLanguage(InterfaceLanguage choice);

// Loads the language's translations into the application (also the toolkit's own, for standard
// buttons and dialogs, where installed) and sets the application's layout direction: right to left
// for Arabic, with the style rightToLeftStyle() gives. Returns the language applied: English when
// the Arabic translation cannot be loaded.
InterfaceLanguage applyLanguage(InterfaceLanguage choice);

// `base` (the platform's style when null) with dialogs' standard buttons (OK, Cancel, Open, Yes,
// ...) left without icons. Right to left, the toolkit draws a button's text past the button's left
// edge when the button also has an icon, and desktop themes give these buttons icons. Menus show
// their items' key sequences left to right ("Ctrl++", never "++Ctrl").
QStyle* rightToLeftStyle(QStyle* base = nullptr);

// The Language menu's three entries (Automatic, English, Arabic, in this order): checkable, one at a
// time, the kept choice checked. Choosing one keeps it and says that it applies at the next start.
void setUpLanguageActions(QObject* owner, const QList<QAction*>& actions, const QString& organization,
                          const QString& application);

} // namespace reportdesigner
