// Expressions in memo texts: what they print, and the faults they report at preparation.

#include "reportfixtures.h"

#include "platform/report/expressions/expression.h"
#include "platform/report/model/reporterror.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// A report with one dataset row and a few variables, against which texts are compiled.
class ExpressionTest : public ::testing::Test {
protected:
    // The row gives NOTES no value although it is a declared field, so every case that reads NOTES
    // sees it as empty. Count holds 42, so "Count + 1" is expected to print 43.
    void SetUp() override
    {
        m_data.setFieldNames({QStringLiteral("TrkPlate"), QStringLiteral("NETWEIGHT"), QStringLiteral("NOTES"),
                              QStringLiteral("Stamp"), QStringLiteral("Count")});
        m_data.appendRow({{QStringLiteral("TrkPlate"), QStringLiteral("ABC 123")},
                          {QStringLiteral("NETWEIGHT"), 1250.5},
                          {QStringLiteral("Stamp"), QDateTime(QDate(2014, 7, 9), QTime(8, 5, 3))},
                          {QStringLiteral("Count"), 42}});
        // Moves to the row, so that field references in texts have a current row to read from.
        m_data.first();
        m_report.setRowSource(QStringLiteral("frxDBDataset1"), &m_data);
        // The value is itself an expression: a quoted string in which a doubled quote stands for
        // one quote, which the cases expect to print as a single quote.
        m_report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerName"),
                                 QStringLiteral("'O''Brien'"));
        // Added with no expression; the cases expect [vOwnerAddress] to print empty, not to fail.
        m_report.variables().add(QStringLiteral(" New Category1"), QStringLiteral("vOwnerAddress"));
        m_report.setVariable(QStringLiteral("vPlate"), QStringLiteral("frxDBDataset1.\"TrkPlate\""));
        // vTwice reaches the dataset field through vPlate, so variables must resolve through other
        // variables.
        m_report.setVariable(QStringLiteral("vTwice"), QStringLiteral("vPlate + ' / ' + vPlate"));
        // Defined in terms of itself; the fault cases expect "refers to itself" rather than
        // endless evaluation.
        m_report.setVariable(QStringLiteral("vLoop"), QStringLiteral("vLoop + 1"));
        // A fixed clock and fixed page numbers make Date, Time, Now(), Page# and TotalPages# print
        // the same text on every run.
        m_context.now = QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5));
        m_context.page = 3;
        m_context.totalPages = 7;
    }

    // A fresh compiler per call keeps the cases independent. A fault in either compiling or
    // rendering reaches the caller as a thrown ReportError, which the fault tests rely on.
    QString render(const QString& text)
    {
        ExpressionCompiler compiler(m_report);
        return compiler.compileText(text).render(m_context);
    }

    MemoryRowSource m_data;
    Report m_report;
    EvalContext m_context;
};

// In the print test, `expected` is the whole output; in the fault test, it is only a fragment that
// the error message must contain.
struct Case {
    const char* text;
    const char* expected;
};

} // namespace

TEST_F(ExpressionTest, PrintsTheExpectedText)
{
    // "/" is real division (7 / 2 gives 3.5) while div and mod are integer (3 and 1). A "]" inside
    // a quoted string does not close the expression. "+" on a string and a number joins them ("a"
    // + 1 gives "a1").
    const Case cases[] = {
        {"plain text", "plain text"},
        {"Plate: [frxDBDataset1.\"TrkPlate\"]!", "Plate: ABC 123!"},
        {"[frxDBDataset1.\"trkplate\"]", "ABC 123"},
        {"[frxDBDataset1.\"NOTES\"]", ""},
        {"<[frxDBDataset1.\"NOTES\"]>", "<>"},
        {"[frxDBDataset1.\"NETWEIGHT\"]", "1250.5"},
        {"[vOwnerName]", "O'Brien"},
        {"[VOWNERNAME]", "O'Brien"},
        {"[vOwnerAddress]", ""},
        {"[vTwice]", "ABC 123 / ABC 123"},
        {"['it''s']", "it's"},
        {"[1 + 2 * 3]", "7"},
        {"[(1 + 2) * 3]", "9"},
        {"[7 / 2]", "3.5"},
        {"[7 div 2] [7 mod 2]", "3 1"},
        {"[-3 + 1]", "-2"},
        {"[0.1 + 0.2]", "0.3"},
        {"['a' + 1]", "a1"},
        {"[frxDBDataset1.\"Count\" + 1]", "43"},
        {"[1 < 2] [2 <= 1] ['b' > 'a'] [3 = 3.0] [1 <> 1]", "True False True True False"},
        {"[IIF(frxDBDataset1.\"NETWEIGHT\" > 1000, 'heavy', 'light')]", "heavy"},
        {"[IIF(frxDBDataset1.\"NOTES\" = '', 'none', frxDBDataset1.\"NOTES\")]", "none"},
        {"[not (1 = 1) or (2 = 2) and (3 = 3)]", "True"},
        {"[FormatFloat('#,##0.00', 1234567.891)]", "1,234,567.89"},
        {"[FormatFloat('0.###', 2.5)]", "2.5"},
        {"[FormatFloat('000', 7)]", "007"},
        {"[FormatFloat('0.00 kg', -0.004)]", "0.00 kg"},
        {"[FormatFloat('0', frxDBDataset1.\"NOTES\")]", ""},
        {"[FormatDateTime('dd/mm/yyyy hh:nn:ss', frxDBDataset1.\"Stamp\")]", "09/07/2014 08:05:03"},
        {"[FormatDateTime('yyyy-mm-dd hh:mm', frxDBDataset1.\"Stamp\")]", "2014-07-09 08:05"},
        {"[FormatDateTime('d mmm yy', Date)]", "2 Jan 26"},
        {"[Date] [Time] [Now()]", "2026-01-02 13:04:05 2026-01-02 13:04:05"},
        {"[UpperCase('abc' + vOwnerName)]", "ABCO'BRIEN"},
        {"[LowerCase('ABC')] [Trim('  x  ')] [Length('four')]", "abc x 4"},
        {"[Copy('weighbridge', 6, 3)] [Copy('abc', 3, 10)] [Copy('abc', 9, 1)]", "bri c "},
        {"Page [Page#] of [TotalPages#]", "Page 3 of 7"},
        {"[IntToStr(12.9)] [FloatToStr(2.50)] [Round(2.5)] [Pos('b', 'abc')]", "12 2.5 3 2"},
        {"[ 'a]b' ]", "a]b"},
        {"[true] [null]x", "True x"},
    };
    for (const Case& c : cases) {
        // Labels any failure with its input text, so a failing case can be told apart while the
        // loop still runs all the others.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(render(QString::fromUtf8(c.text)).toStdString(), std::string(c.expected));
    }
}

TEST_F(ExpressionTest, FaultsNameWhatIsWrong)
{
    const Case cases[] = {
        {"[frxDBDataset1.\"NoSuchField\"]", "unknown field \"NoSuchField\" in dataset \"frxDBDataset1\""},
        {"[frxDBDataset9.\"TrkPlate\"]", "unknown dataset \"frxDBDataset9\""},
        {"[vNoSuchVariable]", "unknown variable \"vNoSuchVariable\""},
        {"[NoSuchFunction(1)]", "unknown function \"NoSuchFunction\""},
        {"[IIF(1, 2)]", "\"IIF\" takes 3 argument(s), not 2"},
        {"[vLoop]", "refers to itself"},
        {"[1 +]", "ends too early"},
        {"['open]", "without"},
        {"text [1 + 2", "\"[\" without \"]\""},
        {"[(1 + 2]", "missing \")\""},
        {"[]", "empty expression"},
        {"[1 2]", "unexpected \"2\""},
        {"[Foo#]", "unknown variable \"Foo#\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ADD_FAILURE records the case as failed without leaving the loop, so one text that
        // compiles by mistake does not hide the rest.
        try {
            render(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error";
        } catch (const ReportError& error) {
            // The check uses contains rather than equality, so the message may carry more context,
            // such as where the fault is. The full message is printed on a mismatch.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected))) << error.message().toStdString();
        }
    }
}

// These texts parse cleanly and fail only because of the values involved: division by zero, and a
// string that is neither a number nor a date. They are still reported as ReportError.
TEST_F(ExpressionTest, RuntimeFaultsAreErrorsToo)
{
    EXPECT_THROW(render(QStringLiteral("[1 / 0]")), ReportError);
    EXPECT_THROW(render(QStringLiteral("[FormatFloat('0', 'abc')]")), ReportError);
    EXPECT_THROW(render(QStringLiteral("[FormatDateTime('yyyy', 'yesterday')]")), ReportError);
}
