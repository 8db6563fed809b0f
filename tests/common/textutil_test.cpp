#include "common/textutil.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace common;

TEST(IsAllSpacesTest, Table)
{
    struct Case {
        QString text;
        bool expected;
    };
    const Case cases[] = {
        {QStringLiteral("   "), true},  {QString(), true},
        {QStringLiteral(" a "), false}, {QStringLiteral("\t"), false},
        {QStringLiteral(" \n"), false}, {QString(QChar(0x00A0)), false},
    };
    for (const Case& c : cases) {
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
