// A stored weighing read for its ticket: how its weights were taken, in the weighing lists' words.

#include "support/testdatabase.h"
#include "ticket/storedweighing.h"
#include "ticketfixture.h"

#include <gtest/gtest.h>

// Each case pairs a RECORDSAVETYPE value stored in a row with the name and mark that reading it
// back must give. The value 7 matches no known type, so both texts come back empty.
TEST(StoredWeighingTest, TheSaveTypeReadsAsTheWeighingListsShowIt)
{
    struct Case {
        const char* name;
        int saveType; // RECORDSAVETYPE
        const char* text; // SaveTypeName
        const char* mark; // SaveTypeMark: nothing for weights read from the scale
    };
    const Case cases[] = {
        {"read from the scale", 0, "آلي", ""},
        {"entered by hand", 1, "يدوي", "يدوي"},
        {"edited afterwards", 2, "معدّل", "معدّل"},
        {"a value no list knows", 7, "", ""},
    };
    auto module = tickettest::databaseWith({});
    // Every row is inserted before any is read, with ticket numbers 1 to 4 in case order. The
    // counter is therefore reset before the second loop, which reads the rows back in the same
    // order.
    int ticketNumber = 0;
    for (const Case& c : cases) {
        testsupport::execSql(*module,
                             QStringLiteral("insert into tblWeights (TICKETNUMBER, WEIGHTDATETIME, FIRSTWEIGHT, "
                                            "FIRSTWEIGHTDATETIME, RECORDSAVETYPE) values (:n, '2024-05-14 10:12:00', "
                                            "14250, '2024-05-14 10:12:00', :t)"),
                             {{QStringLiteral("n"), ++ticketNumber}, {QStringLiteral("t"), c.saveType}});
    }
    ticketNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ticket::StoredWeighing weighing = ticket::readWeighing(*module, ++ticketNumber);
        EXPECT_EQ(weighing.values.SaveTypeName, QString::fromUtf8(c.text));
        EXPECT_EQ(weighing.values.SaveTypeMark, QString::fromUtf8(c.mark));
        // The record row built from the values must carry the same texts under the SaveTypeName
        // and SaveTypeMark keys, so both texts pass through that conversion unchanged.
        const QVariantMap record = ticket::TicketRecordRow(weighing.values);
        EXPECT_EQ(record.value(QStringLiteral("SaveTypeName")).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(record.value(QStringLiteral("SaveTypeMark")).toString(), QString::fromUtf8(c.mark));
    }
}
