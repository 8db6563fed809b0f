// The stock message box: Arabic messages read right to left, and a cause stands on its own line
// below the sentence.

#include "common/messages.h"
#include "common/widgets/messageboxpresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace common;

namespace {

QLabel* label(const QMessageBox& box, const char* name)
{
    return box.findChild<QLabel*>(QString::fromLatin1(name));
}

// The side a label's text starts from, as it is drawn.
Qt::Alignment drawnSide(const QLabel& label)
{
    return QStyle::visualAlignment(label.layoutDirection(), label.alignment()) & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
}

// How far the ink of the label's last line stays from its start edge, as drawn.
int lastLineGapFromStart(QLabel& label, Qt::Alignment start)
{
    const QImage image = label.grab().toImage();
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int bottom = -1;
    for (int y = image.height() - 1; y >= 0 && bottom < 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (dark(x, y)) {
                bottom = y;
                break;
            }
        }
    }
    int first = image.width();
    int last = -1;
    for (int y = std::max(0, bottom - label.fontMetrics().height() / 2); y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (dark(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return start == Qt::AlignRight ? image.width() - 1 - last : first;
}

} // namespace

TEST(MessageBoxPresenterTest, ArabicReadsRightToLeftWithTheCauseOnItsOwnLine)
{
    const QString cause = QStringLiteral("Unable to complete network request to host \"db.local\".");
    struct Case {
        const char* name;
        QString message;
        QString sentence;
        QString cause; // as shown, without the marks that keep its direction
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {"Arabic sentence, English cause", withCause(Msg::ConnectFailed, cause), message(Msg::ConnectFailed), cause,
         Qt::RightToLeft},
        {"Arabic sentence alone", message(Msg::DatabaseMissing), message(Msg::DatabaseMissing), {}, Qt::RightToLeft},
        {"English sentence, Arabic cause",
         QStringLiteral("The template cannot be opened.\r\n") + message(Msg::DatabaseMissing),
         QStringLiteral("The template cannot be opened."), message(Msg::DatabaseMissing), Qt::LeftToRight},
        {"English refusal", message(Msg::AlreadyRunning), message(Msg::AlreadyRunning), {}, Qt::LeftToRight},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QHash<QAbstractButton*, int> results;
        const std::unique_ptr<QMessageBox> box = buildMessageBox(c.message, MessageKind::Error, {Button::OK}, &results);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        // Pictures of the boxes, kept beside the test programs for people to look at.
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        box->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/screenshots/stock-message-box-%1.png").arg(++shot));

        EXPECT_EQ(box->layoutDirection(), c.direction);
        EXPECT_EQ(box->text(), c.sentence);
        QString shownCause = box->informativeText();
        for (const char16_t mark : {u'\u200E', u'\u200F', u'\u2068', u'\u2069'}) {
            shownCause.remove(QChar(mark));
        }
        EXPECT_EQ(shownCause, c.cause);
        QLabel* text = label(*box, "qt_msgbox_label");
        QLabel* icon = label(*box, "qt_msgboxex_icon_label");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(icon, nullptr);
        const Qt::Alignment start = c.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        EXPECT_EQ(drawnSide(*text), start);
        // The icon leads the text: at its right in a right-to-left box.
        EXPECT_EQ(icon->x() > text->x(), c.direction == Qt::RightToLeft);
        if (!c.cause.isEmpty()) {
            QLabel* causeLabel = label(*box, "qt_msgbox_informativelabel");
            ASSERT_NE(causeLabel, nullptr);
            EXPECT_EQ(drawnSide(*causeLabel), start);
            EXPECT_GE(causeLabel->y(), text->y() + text->height()) << "below the sentence, not beside it";
            // Its last line ("host ..." when it wraps) starts at the side the box reads from.
            EXPECT_LT(lastLineGapFromStart(*causeLabel, start), 8);
        }
        box->hide();
    }
}

TEST(MessageBoxPresenterTest, MainlyRightToLeftCountsLetters)
{
    struct Case {
        const char* name;
        QString text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Arabic", QStringLiteral("قاعدة البيانات مفقودة"), true},
        {"Arabic with a Latin name and digits", QStringLiteral("لم يتم العثور على الملف Kestrova.dbf 2026"), true},
        {"English with one Arabic word", QStringLiteral("The ticket بطاقة cannot be printed"), false},
        {"digits and marks only", QStringLiteral("12:30 - 45%"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isMainlyRightToLeft(c.text), c.rightToLeft) << c.name;
    }
}
