// Print offsets that would cut the ticket, from outside: render to a file warns and names how much
// offset fits (and that much does fit), printing refuses before anything reaches the print system, and
// check names every view the user's offset moves off the paper, on A4 sheets and on the 80 mm roll.

#include "clirun.h"

#include "common/folders.h"
#include "data/firebirddatamodule.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using clitest::CliRun;
using clitest::runCli;

namespace {

class OffsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::clearSettings();
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        const CliRun created = runCli({QStringLiteral("create-database"), QStringLiteral("--demo")});
        ASSERT_EQ(created.exitCode, 0) << created.errors.toStdString();
        m_roll = common::GetTicketTemplatesFolder() + QStringLiteral("roll-80mm.tkt");
        m_pdf = testsupport::freshFolder(QStringLiteral("offset")) + QStringLiteral("/ticket.pdf");
    }
    void TearDown() override
    {
        QFile::remove(data::TFirebirdDataModule::localDatabaseFile());
        testsupport::clearSettings();
    }

    QStringList templateOf(const QString& paper) const
    {
        if (paper == QStringLiteral("roll")) {
            return {QStringLiteral("--template"), m_roll};
        }
        return {QStringLiteral("--builtin"), paper};
    }

    CliRun render(const QString& paper, const QString& offset, const QStringList& output)
    {
        return runCli(QStringList{QStringLiteral("render")} + templateOf(paper) +
                      QStringList{QStringLiteral("--ticket"), QStringLiteral("1"), QStringLiteral("--offset"), offset} +
                      output);
    }

    QString m_roll;
    QString m_pdf;
};

// The offset's sentences a run wrote; every one names the offset, the edge and how much fits.
const QRegularExpression kSentence(
    QStringLiteral("The print offset of ([\\d.]+) mm (?:to the )?(right|left|down|up)(?:wards)? moves the ticket ([\\d.]+) mm past the paper's "
                   "(right|left|bottom|top) edge; at most ([\\d.]+) mm fits\\."));

} // namespace

TEST_F(OffsetTest, AnOffsetThatCutsTheTicketIsRefusedForPrintingAndWarnedAboutInAFile)
{
    struct Case {
        const char* paper;
        const char* offset;
        const char* cutEdge; // nullptr: the ticket fits
    };
    const Case cases[] = {
        {"single", "10,10", nullptr},
        {"single", "20,0", "right"},
        {"single", "-20,0", "left"},
        {"single", "0,100", "bottom"},
        {"single", "0,-20", "top"},
        {"multi", "20,0", "right"},
        {"roll", "2,-1.5", nullptr},
        // Moved down, a roll is cut lower by as much: nothing is lost at its foot.
        {"roll", "0,30", nullptr},
        {"roll", "10,0", "right"},
        {"roll", "-10,0", "left"},
    };
    for (const Case& c : cases) {
        const QString paper = QString::fromLatin1(c.paper);
        const QString offset = QString::fromLatin1(c.offset);
        SCOPED_TRACE(std::string(c.paper) + " " + c.offset);
        const CliRun file = render(paper, offset, {QStringLiteral("--pdf"), m_pdf});
        ASSERT_EQ(file.exitCode, 0) << file.errors.toStdString();
        const QRegularExpressionMatch warned = kSentence.match(file.errors);
        if (!c.cutEdge) {
            EXPECT_FALSE(warned.hasMatch()) << file.errors.toStdString();
            continue;
        }
        ASSERT_TRUE(warned.hasMatch()) << file.errors.toStdString();
        EXPECT_TRUE(file.errors.contains(QStringLiteral("warning: The print offset"))) << file.errors.toStdString();
        EXPECT_EQ(warned.captured(4), QString::fromLatin1(c.cutEdge));
        const double moved = warned.captured(1).toDouble();
        const double past = warned.captured(3).toDouble();
        const double fits = warned.captured(5).toDouble();
        EXPECT_GT(past, 0);
        EXPECT_NEAR(fits + past, moved, 0.11);

        // As much as it says fits does; a little more does not.
        const bool negative =
            warned.captured(2) == QStringLiteral("left") || warned.captured(2) == QStringLiteral("up");
        const bool across =
            warned.captured(2) == QStringLiteral("right") || warned.captured(2) == QStringLiteral("left");
        const auto offsetOf = [&](double mm) {
            const QString value = QString::number(negative ? -mm : mm);
            return across ? value + QStringLiteral(",0") : QStringLiteral("0,") + value;
        };
        const CliRun atMost = render(paper, offsetOf(fits), {QStringLiteral("--pdf"), m_pdf});
        EXPECT_FALSE(kSentence.match(atMost.errors).hasMatch()) << offsetOf(fits).toStdString() << "\n"
                                                                << atMost.errors.toStdString();
        const CliRun beyond = render(paper, offsetOf(fits + 0.2), {QStringLiteral("--pdf"), m_pdf});
        EXPECT_TRUE(kSentence.match(beyond.errors).hasMatch()) << offsetOf(fits + 0.2).toStdString();

        // Printing refuses it in the same words, before the print system is asked anything.
        const CliRun print = render(paper, offset, {QStringLiteral("--print")});
        EXPECT_NE(print.exitCode, 0);
        EXPECT_TRUE(print.errors.startsWith(QStringLiteral("morvenda-cli: render: The print offset")))
            << print.errors.toStdString();
        EXPECT_TRUE(print.errors.contains(warned.captured(0))) << print.errors.toStdString();
    }
}

TEST_F(OffsetTest, CheckNamesTheViewsTheUsersOffsetMovesOffThePaper)
{
    const QStringList check = QStringList{QStringLiteral("check")} + templateOf(QStringLiteral("roll")) +
                              QStringList{QStringLiteral("--ticket"), QStringLiteral("1")};
    const CliRun plain = runCli(check);
    ASSERT_EQ(plain.exitCode, 0) << plain.output.toStdString() << plain.errors.toStdString();

    // An offset that fits changes nothing the check says: views are judged where they are designed.
    ASSERT_EQ(runCli({QStringLiteral("print-offset"), QStringLiteral("2"), QStringLiteral("-1.5")}).exitCode, 0);
    const CliRun fitting = runCli(check);
    EXPECT_EQ(fitting.exitCode, 0);
    EXPECT_EQ(fitting.output, plain.output);

    const CliRun set = runCli({QStringLiteral("print-offset"), QStringLiteral("10"), QStringLiteral("0")});
    ASSERT_EQ(set.exitCode, 0) << set.errors.toStdString();
    EXPECT_TRUE(set.output.contains(QStringLiteral("render --print refuses"))) << set.output.toStdString();
    const CliRun cut = runCli(check);
    EXPECT_EQ(cut.exitCode, 1) << "printing would refuse the ticket: " << cut.output.toStdString();
    static const QRegularExpression finding(
        QStringLiteral(
            "^error: (\\w+): the print offset of 10 mm to the right moves it ([\\d.]+) mm past the paper's right edge; at most "
            "([\\d.]+) mm fits for the whole ticket$"),
        QRegularExpression::MultilineOption);
    QStringList named;
    double farthest = 0;
    for (auto it = finding.globalMatch(cut.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        named << m.captured(1);
        farthest = std::max(farthest, m.captured(2).toDouble());
        EXPECT_EQ(m.captured(3), QStringLiteral("5.0")) << m.captured(0).toStdString();
    }
    // The heading, the captions and the symbol, each once; nothing else is said of them.
    for (const char* name : {"mmOwnerName", "mmTicketNumber", "TicketBarcode"}) {
        EXPECT_EQ(named.count(QString::fromLatin1(name)), 1) << name << "\n" << cut.output.toStdString();
    }
    EXPECT_NEAR(farthest, 5.0, 0.05);
    EXPECT_FALSE(cut.output.contains(QStringLiteral("beyond the"))) << cut.output.toStdString();
    EXPECT_EQ(cut.output.count(QLatin1Char('\n')) - plain.output.count(QLatin1Char('\n')), named.size())
        << cut.output.toStdString();
}
