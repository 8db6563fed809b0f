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
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = NewGuidText();
    const QString b = NewGuidText();
    EXPECT_EQ(a.size(), 36);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}
