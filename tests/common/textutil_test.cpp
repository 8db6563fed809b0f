/*
 * Checks the text helpers. These cover the blank-only test, GUID text, and the wrappers that put
 * Unicode directional isolates around inserted text and take the marks off again.
 */
#include "common/textutil.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace common;

TEST(IsAllSpacesTest, Table)
{
    struct Case {
        const char* name;
        QString text;
        bool expected;
    };
    // Only the plain blank counts as a space. A tab, a line feed or a no-break space each make the
    // result false, while empty text counts as all spaces.
    const Case cases[] = {
        {"blanks", QStringLiteral("   "), true},
        {"empty", QString(), true},
        {"letter between blanks", QStringLiteral(" a "), false},
        {"tab", QStringLiteral("\t"), false},
        {"blank and line feed", QStringLiteral(" \n"), false},
        {"no-break space", QString(QChar(0x00A0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAllSpaces(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(NewGuidTextTest, FormAndUniqueness)
{
    // The expected form is uppercase hex in groups of 8-4-4-4-12 joined by hyphens and without
    // braces: 32 digits plus 4 hyphens, so 36 characters. The two calls must differ.
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = NewGuidText();
    const QString b = NewGuidText();
    EXPECT_EQ(a.size(), 36);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

// What is put into a sentence keeps its own order: the isolates go around it, and only around it,
// and come off again with the marks the engine and the message boxes add.
TEST(IsolatesTest, WrapAndUnwrap)
{
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"path", QStringLiteral("/tmp/ticket_templates/")},
        {"lone bracket", QStringLiteral(")")},
        {"Arabic name", QStringLiteral("قالب الوزن")},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // U+2068 is first strong isolate and U+2066 is left-to-right isolate, and both are closed
        // by U+2069. Even empty text gets the pair.
        EXPECT_EQ(isolated(c.text), QChar(0x2068) + c.text + QChar(0x2069));
        EXPECT_EQ(leftToRight(c.text), QChar(0x2066) + c.text + QChar(0x2069));
        // A right-to-left mark (U+200F) in front, plus two nested isolates, must all be removed,
        // giving back exactly the original text.
        EXPECT_EQ(withoutDirectionMarks(QChar(0x200F) + isolated(leftToRight(c.text))), c.text);
    }
}
