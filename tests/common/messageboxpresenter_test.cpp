// The stock message box: it reads in the interface's direction, and a cause stands on its own line
// below the sentence.

#include "common/messages.h"
#include "common/textutil.h"
#include "common/widgets/messageboxpresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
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

// The box reads in the interface's direction whatever the letters of the message: an Arabic sentence
// with a long path is still right to left in the Arabic interface, an Arabic start-up message in the
// English one is a left-to-right box whose lines keep their own order.
TEST(MessageBoxPresenterTest, TheBoxFollowsTheInterfaceWithTheCauseOnItsOwnLine)
{
    const QString cause = QStringLiteral("Unable to complete network request to host \"db.local\".");
    const QString path = QStringLiteral("/tmp/kestrova-station/Dalvoren/Kestrova/ticket_templates/single-weighing.tkt");
    const QString arabicWithPath =
        QStringLiteral("لا يمكن فتح القالب %1.").arg(leftToRight(path)) + QStringLiteral("\n") + cause;
    struct Case {
        const char* name;
        QString message;
        QString sentence; // as shown, without the marks that keep its direction
        QString cause;
    };
    const Case cases[] = {
        {"Arabic sentence, English cause", withCause(Msg::ConnectFailed, cause), message(Msg::ConnectFailed), cause},
        {"Arabic sentence alone", message(Msg::DatabaseMissing), message(Msg::DatabaseMissing), {}},
        {"English sentence, Arabic cause",
         QStringLiteral("The template cannot be opened.\r\n") + message(Msg::DatabaseMissing),
         QStringLiteral("The template cannot be opened."), message(Msg::DatabaseMissing)},
        {"English refusal", message(Msg::AlreadyRunning), message(Msg::AlreadyRunning), {}},
        {"Arabic sentence with a path longer than its words", arabicWithPath,
         QStringLiteral("لا يمكن فتح القالب %1.").arg(path), cause},
    };
    int shot = 0;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QGuiApplication::setLayoutDirection(direction);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direction == Qt::RightToLeft ? " in a right-to-left interface" : ""));
            QHash<QAbstractButton*, int> results;
            const std::unique_ptr<QMessageBox> box =
                buildMessageBox(c.message, MessageKind::Error, {Button::OK}, &results);
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
            // Pictures of the boxes, kept beside the test programs for people to look at.
            QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
            box->grab().save(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/screenshots/stock-message-box-%1.png").arg(++shot));

            EXPECT_EQ(box->layoutDirection(), direction);
            EXPECT_EQ(withoutDirectionMarks(box->text()), c.sentence);
            EXPECT_EQ(withoutDirectionMarks(box->informativeText()), c.cause);
            QLabel* text = label(*box, "qt_msgbox_label");
            QLabel* icon = label(*box, "qt_msgboxex_icon_label");
            ASSERT_NE(text, nullptr);
            ASSERT_NE(icon, nullptr);
            const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            EXPECT_EQ(drawnSide(*text), start);
            // The icon leads the text: at its right in a right-to-left box.
            EXPECT_EQ(icon->x() > text->x(), direction == Qt::RightToLeft);
            // Every line is isolated, so that its own words keep their order in a box of the other direction.
            for (const QString& line : box->text().split(QLatin1Char('\n'))) {
                EXPECT_TRUE(line.contains(QChar(0x2068)) && line.endsWith(QChar(0x2069))) << line.toStdString();
            }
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
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
