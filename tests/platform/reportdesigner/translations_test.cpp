// The interface's translation sources: every text the sources mark has a finished Arabic
// translation that keeps its arguments and its accelerator, and lupdate over the sources finds no
// text the translation file lacks. Also how the language is chosen.

#include "platform/reportdesigner/interfacelanguage.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QXmlStreamReader>

#include <gtest/gtest.h>


namespace {

using reportdesigner::InterfaceLanguage;

struct Message {
    QString context;
    QString source;
    QString translation; // the first form of a numerus translation
    QString type; // "unfinished", "vanished", "obsolete" or empty when finished
    bool numerus = false;
    QStringList forms; // a numerus translation's forms, one per plural rule of the language
};

// The file is read as a flat stream of elements. Each <message> opens an entry in the context last
// named, and the <source>, <translation> and <numerusform> elements after it fill that entry. An
// unreadable file records a failure and gives no messages.
std::vector<Message> readTs(const QString& path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // The numerus attribute is read at once because it decides, further on, how that
            // message's <translation> is read.
            messages.push_back({context, {}, {}, {}, false, {}});
            messages.back().numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            // A plural translation holds <numerusform> children, which readElementText does not
            // take as text by default, so only a plain translation is read here and the reader
            // goes on into the forms.
            if (!messages.back().numerus) {
                messages.back().translation = xml.readElementText();
            }
        } else if (xml.name() == QLatin1String("numerusform") && !messages.empty()) {
            messages.back().forms.append(xml.readElementText());
            // The first form stands as `translation`; it is set again for every form, but
            // constFirst keeps it the same.
            messages.back().translation = messages.back().forms.constFirst();
        }
    }
    // A malformed file is a non-fatal failure; the messages read before the error are still
    // returned.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QString arabicTs()
{
    return testsupport::sourceDir() + QStringLiteral("/translations/morvenda_ar.ts");
}

// The %1-style arguments of a text.
QSet<QString> arguments(const QString& text)
{
    // Only numbered markers are collected, not "%n", and the result is a set: "%1 and %1" and "%1"
    // compare equal, and so do texts that order their arguments differently.
    static const QRegularExpression argument(QStringLiteral("%(\\d+)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : argument.globalMatch(text)) {
        found.insert(match.captured(0));
    }
    return found;
}

// How many accelerators a menu text marks ("&&" is a plain ampersand).
int accelerators(QString text)
{
    // "&&" is removed first so that an escaped ampersand is not counted: "Save && &Quit" leaves
    // one accelerator.
    text.remove(QStringLiteral("&&"));
    return int(text.count(QLatin1Char('&')));
}

TEST(TranslationsTest, EveryTextHasAFinishedArabicTranslationWithItsArgumentsAndAccelerator)
{
    const std::vector<Message> messages = readTs(arabicTs());
    // A floor on the count keeps an empty or truncated file from passing.
    ASSERT_GT(messages.size(), 200u);
    for (const Message& m : messages) {
        SCOPED_TRACE((m.context + QStringLiteral(": ") + m.source).toStdString());
        // Any type attribute, such as unfinished, vanished or obsolete, fails the message.
        EXPECT_TRUE(m.type.isEmpty()) << "the translation is " << m.type.toStdString();
        // A count's six Arabic forms (none, one, two, three to ten, eleven to ninety-nine, a hundred
        // and more); the forms for one and two may say the number in words.
        EXPECT_EQ(m.forms.size(), m.numerus ? 6 : 0);
        for (const QString& form : m.numerus ? m.forms : QStringList{m.translation}) {
            EXPECT_FALSE(form.trimmed().isEmpty());
            EXPECT_EQ(arguments(form), arguments(m.source)) << form.toStdString();
            EXPECT_EQ(accelerators(form), accelerators(m.source)) << form.toStdString();
        }
        if (m.numerus) {
            EXPECT_TRUE(m.source.contains(QStringLiteral("%n")));
            // Forms 3 to 5, for three to ten, eleven to ninety-nine and a hundred or more, must
            // show the count; forms 0 to 2 are not required to.
            for (int form = 3; form < 6; ++form) {
                EXPECT_TRUE(m.forms[form].contains(QStringLiteral("%n"))) << m.forms[form].toStdString();
            }
        }
    }
}

// lupdate over the sources, as scripts/update-translations.sh runs it, into a file of its own: it
// finds exactly the texts the translation file holds.
TEST(TranslationsTest, LupdateFindsNoTextMissingFromTheTranslationFile)
{
    // lupdate writes into a fresh scratch folder, so the translation file under test is never
    // changed.
    const QString scratch = testsupport::freshFolder(QStringLiteral("lupdate"));
    const QString output = scratch + QStringLiteral("/found_ar.ts");
    QProcess lupdate;
    lupdate.setWorkingDirectory(testsupport::sourceDir());
    lupdate.start(QStringLiteral(MORVENDA_LUPDATE), {QStringLiteral("-locations"), QStringLiteral("none"),
                                                      QStringLiteral("-silent"), QStringLiteral("src"),
                                                      QStringLiteral("-ts"), output});
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    // A key joins context and source with the 0x1f control character; the translation and the
    // disambiguation comment play no part, so messages equal in context and source count as one
    // key.
    const auto keys = [](const std::vector<Message>& messages) {
        QSet<QString> set;
        for (const Message& m : messages) {
            set.insert(m.context + QLatin1Char('\x1f') + m.source);
        }
        return set;
    };
    const QSet<QString> found = keys(readTs(output));
    const QSet<QString> translated = keys(readTs(arabicTs()));
    ASSERT_FALSE(found.isEmpty());
    // Texts the sources mark that the file lacks, then texts the file holds that the sources no
    // longer mark; each is reported as its own failure.
    for (const QString& key : found - translated) {
        ADD_FAILURE() << "not in the translation file (run scripts/update-translations.sh): "
                      << QString(key).replace(QLatin1Char('\x1f'), QStringLiteral(": ")).toStdString();
    }
    for (const QString& key : translated - found) {
        ADD_FAILURE() << "no longer in the sources: "
                      << QString(key).replace(QLatin1Char('\x1f'), QStringLiteral(": ")).toStdString();
    }
}

// The cases check precedence: LC_ALL over LC_MESSAGES over LANG, with only the first variable that
// is set taken into account, and "arn" showing that a language code merely beginning with "ar" is
// not Arabic.
TEST(TranslationsTest, TheLocaleChoosesArabicThroughTheFirstVariableSet)
{
    struct Case {
        const char* name;
        const char* all;
        const char* messages;
        const char* lang;
        bool arabic;
    };
    const Case cases[] = {
        {"LANG Arabic", nullptr, nullptr, "ar_SA.UTF-8", true},
        {"LANG bare ar", nullptr, nullptr, "ar", true},
        {"LANG English", nullptr, nullptr, "en_US.UTF-8", false},
        {"nothing set", nullptr, nullptr, nullptr, false},
        {"LC_MESSAGES over LANG", nullptr, "ar_EG.UTF-8", "en_GB.UTF-8", true},
        {"LC_ALL over both", "en_US.UTF-8", "ar_EG.UTF-8", "ar_SA.UTF-8", false},
        {"LC_ALL Arabic", "ar_JO.UTF-8", nullptr, "C", true},
        {"not Arabic, only starting alike", nullptr, nullptr, "arn_CL.UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are given for every case; a nullptr entry passes a null QString.
        const testsupport::ScopedVariable all("LC_ALL", QString::fromLatin1(c.all));
        const testsupport::ScopedVariable messages("LC_MESSAGES", QString::fromLatin1(c.messages));
        const testsupport::ScopedVariable lang("LANG", QString::fromLatin1(c.lang));
        EXPECT_EQ(reportdesigner::localeIsArabic(), c.arabic);
        EXPECT_EQ(reportdesigner::effectiveLanguage(InterfaceLanguage::Automatic),
                  c.arabic ? InterfaceLanguage::Arabic : InterfaceLanguage::English);
        // A choice of the user's own stands whatever the locale.
        EXPECT_EQ(reportdesigner::effectiveLanguage(InterfaceLanguage::English), InterfaceLanguage::English);
        EXPECT_EQ(reportdesigner::effectiveLanguage(InterfaceLanguage::Arabic), InterfaceLanguage::Arabic);
    }
}

TEST(TranslationsTest, TheChoiceIsKeptPerUserAndAnUnknownValueMeansAutomatic)
{
    const QString organization = QStringLiteral("MorvendaTest");
    const QString application = QStringLiteral("Language");
    // The first read expects Automatic before anything has been stored under this organization and
    // application.
    EXPECT_EQ(reportdesigner::storedLanguage(organization, application), InterfaceLanguage::Automatic);
    for (InterfaceLanguage language : {InterfaceLanguage::Arabic, InterfaceLanguage::English,
                                       InterfaceLanguage::Automatic}) {
        reportdesigner::storeLanguage(organization, application, language);
        EXPECT_EQ(reportdesigner::storedLanguage(organization, application), language);
    }
    // A value no language matches is written straight into the user-scope INI settings under
    // "language", and it must read back as Automatic.
    QSettings(QSettings::IniFormat, QSettings::UserScope, organization, application)
        .setValue(QStringLiteral("language"), QStringLiteral("klingon"));
    EXPECT_EQ(reportdesigner::storedLanguage(organization, application), InterfaceLanguage::Automatic);
}

} // namespace
