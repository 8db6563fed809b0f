// The object model's operations: enumerating, finding, moving and removing objects, and the names
// and parents it refuses.

#include "reportfixtures.h"

#include "platform/report/model/reporterror.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

// buildEveryKind adds six bands (master, detail, and one each of title, page header, page footer
// and summary), one memo and four other views; isView is true for the memo as well, so views come
// to five.
TEST(ReportModel, EnumeratesFindsMovesAndRemovesObjects)
{
    Report report;
    buildEveryKind(report);

    QStringList names;
    int bands = 0;
    int memos = 0;
    int views = 0;
    // object(i) for 0 <= i < objectCount() walks every band and view in the report.
    for (int i = 0; i < report.objectCount(); ++i) {
        ReportObject* object = report.object(i);
        names << object->name();
        bands += object->isBand();
        memos += object->isMemo();
        views += object->isView();
    }
    EXPECT_EQ(bands, 6);
    EXPECT_EQ(memos, 1);
    EXPECT_EQ(views, 5); // memo, QR, rectangle, picture, line
    EXPECT_TRUE(names.contains(QStringLiteral("TicketBarcode")));
    EXPECT_TRUE(names.contains(QStringLiteral("Picture1")));
    EXPECT_FALSE(names.contains(QStringLiteral("Page1"))); // pages are not objects of the list

    EXPECT_EQ(report.findObject(QStringLiteral("NoSuchObject")), nullptr);
    ReportObject* qr = report.findObject(QStringLiteral("TicketBarcode"));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->parent()->name(), QStringLiteral("MasterBand"));
    // findObject returns the object itself, so a change made through qr shows in the next lookup.
    qr->setTop(805.01626);
    qr->setHeight(90.5);
    EXPECT_EQ(report.findObject(QStringLiteral("TicketBarcode"))->top(), 805.01626);
    EXPECT_EQ(report.findObject<MemoView>(QStringLiteral("Memo1"))->tag(), 1);
    // The typed lookup gives null when the name exists but the object is of another kind.
    EXPECT_EQ(report.findObject<MemoView>(QStringLiteral("TicketBarcode")), nullptr); // wrong kind

    MemoView* memo = report.findObject<MemoView>(QStringLiteral("Memo1"));
    memo->setText(QString());
    memo->setWordWrap(false);
    EXPECT_TRUE(memo->text().isEmpty());

    const int before = report.objectCount();
    ReportObject* band = report.findObject(QStringLiteral("MasterBand"));
    const std::size_t children = band->children().size();
    // Removal takes the object out of both the report's list and its parent band's children.
    report.removeObject(memo);
    EXPECT_EQ(report.findObject(QStringLiteral("Memo1")), nullptr);
    EXPECT_EQ(report.objectCount(), before - 1);
    EXPECT_EQ(band->children().size(), children - 1);
    // The name is free again.
    addMemo(band, QStringLiteral("Memo1"), QStringLiteral("again"));
    EXPECT_NE(report.findObject(QStringLiteral("Memo1")), nullptr);

    // Removing a band takes its views with it.
    report.removeObject(band);
    EXPECT_EQ(report.findObject(QStringLiteral("TicketBarcode")), nullptr);
    EXPECT_EQ(report.findObject(QStringLiteral("Memo1")), nullptr);
}

// Names are compared without regard to case: MEMO1 clashes with Memo1, and renamed finds Renamed.
TEST(ReportModel, RefusesDuplicateNamesAndWrongParents)
{
    Report report;
    Band* band = addBand(report, QStringLiteral("Band1"), Band::Type::MasterData, 0, 100);
    addMemo(band, QStringLiteral("Memo1"), QString());
    EXPECT_THROW(addMemo(band, QStringLiteral("MEMO1"), QString()), ReportError);
    // A band cannot be added as the child of a band.
    EXPECT_THROW(band->addChild(std::make_unique<Band>(QStringLiteral("Inner"), Band::Type::DetailData)), ReportError);
    EXPECT_THROW(report.findObject(QStringLiteral("Memo1"))->setName(QStringLiteral("Band1")), ReportError);
    report.findObject(QStringLiteral("Memo1"))->setName(QStringLiteral("Renamed"));
    EXPECT_NE(report.findObject(QStringLiteral("renamed")), nullptr);
    EXPECT_EQ(report.findObject(QStringLiteral("Memo1")), nullptr);
    // Only Band1 and the renamed memo remain: the refused additions left nothing behind.
    EXPECT_EQ(report.objectCount(), 2);
}
