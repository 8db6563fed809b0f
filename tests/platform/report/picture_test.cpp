// A picture with a fixed image (a logo, a stamp): kept inside the template, printed in the PDF and
// in pictures, placed by its sizing, and taken from a file only when it is an image within limits.

#include "reportfixtures.h"

#include "platform/report/model/imagedata.h"
#include "platform/report/model/reporterror.h"
#include "platform/report/file/templatefile.h"
#include "support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// A page without margins holding one 100 x 100 picture at (40, 40) on a white band.
PictureView* addPicture(Report& report, const QByteArray& image, PictureView::Sizing sizing)
{
    firstPage(report)->setMarginsMm(0, 0, 0, 0);
    Band* band = addBand(report, QStringLiteral("LogoBand"), Band::Type::ReportTitle, 0, 200);
    auto* picture = band->addChild(std::make_unique<PictureView>(QStringLiteral("Logo")));
    picture->setGeometry(40, 40, 100, 100);
    picture->setImageData(image);
    picture->setSizing(sizing);
    return picture;
}

// The checksum that ends a PNG chunk, over its type and data.
QByteArray crc32BigEndian(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc = ~crc;
    return QByteArray::fromHex(QByteArray::number(crc, 16).rightJustified(8, '0'));
}

// The smallest rectangle holding every pixel of that colour.
QRect extentOf(const QImage& image, QColor color)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <
                60) {
                extent |= QRect(x, y, 1, 1);
            }
        }
    }
    return extent;
}

} // namespace

TEST(PictureImage, TheImageBytesAndSizingSurviveSavingAndReopening)
{
    struct Case {
        const char* name;
        PictureView::Sizing sizing;
        const char* version; // the lowest that holds what the template uses
    };
    const Case cases[] = {
        {"stretch", PictureView::Sizing::Stretch, "1.1"},
        {"keep aspect", PictureView::Sizing::KeepAspect, "1.1"},
        {"centre", PictureView::Sizing::Center, "1.2"},
        {"original size", PictureView::Sizing::Original, "1.1"},
    };
    const QByteArray logo = pngBytes(40, 20, Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        addPicture(report, logo, c.sizing);
        const QString path = testsupport::freshFolder(QStringLiteral("picture")) + QStringLiteral("/logo.tkt");
        report.saveToFile(path);
        const QByteArray saved = readFile(path);
        EXPECT_TRUE(saved.contains(QByteArray("version=\"") + c.version + '"')) << saved.left(120).toStdString();

        Report reopened;
        reopened.loadFromFile(path);
        const auto* picture = reopened.findObject<PictureView>(QStringLiteral("Logo"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->imageData(), logo);
        EXPECT_EQ(picture->sizing(), c.sizing);
        EXPECT_EQ(reopened.saveToData(), saved);
    }
}

TEST(PictureImage, TemplatesOfTheEarlierVersionsReadAsBeforeAndKeepTheirBytes)
{
    // Written by the version before sizing could centre: a stamp at its own size from the top-left
    // corner, and a logo kept in proportion.
    const QByteArray earlier = readFile(fixturePath(QStringLiteral("pictures-1.1.tkt")));
    Report report;
    report.loadFromData(earlier);
    const auto* stamp = report.findObject<PictureView>(QStringLiteral("Stamp"));
    const auto* logo = report.findObject<PictureView>(QStringLiteral("Logo"));
    ASSERT_NE(stamp, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(stamp->sizing(), PictureView::Sizing::Original);
    EXPECT_EQ(logo->sizing(), PictureView::Sizing::KeepAspect);
    EXPECT_EQ(QImage::fromData(logo->imageData()).size(), QSize(4, 2));
    EXPECT_EQ(report.saveToData(), earlier);

    // The same content with a format 1.0 root reads the same and is written as 1.1.
    QByteArray older = earlier;
    older.replace("version=\"1.1\"", "version=\"1.0\"");
    Report fromOlder;
    fromOlder.loadFromData(older);
    EXPECT_EQ(fromOlder.saveToData(), earlier);
}

TEST(PictureImage, ThePdfHoldsTheImage)
{
    Report report;
    addPicture(report, pngBytes(40, 20, Qt::red), PictureView::Sizing::KeepAspect);
    report.prepare();
    const QString pdf = testsupport::freshFolder(QStringLiteral("picture-pdf")) + QStringLiteral("/logo.pdf");
    report.exportPdf(pdf);

    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    ASSERT_EQ(images.exitCode(), 0) << images.readAllStandardError().toStdString();
    const QString listing = QString::fromUtf8(images.readAllStandardOutput());
    // page num type width height ...: one image of the logo's own pixels on page 1.
    static const QRegularExpression row(QStringLiteral("^\\s*1\\s+\\d+\\s+image\\s+40\\s+20\\s"),
                                        QRegularExpression::MultilineOption);
    EXPECT_TRUE(row.match(listing).hasMatch()) << listing.toStdString();
}

TEST(PictureImage, SizingPlacesTheImageInItsObject)
{
    struct Case {
        const char* name;
        PictureView::Sizing sizing;
        QRect expected; // on the page, at 96 dpi
    };
    const Case cases[] = {
        {"stretch fills the object", PictureView::Sizing::Stretch, QRect(40, 40, 100, 100)},
        {"keep aspect fits the width and centres", PictureView::Sizing::KeepAspect, QRect(40, 65, 100, 50)},
        {"centre keeps the own size in the middle", PictureView::Sizing::Center, QRect(70, 80, 40, 20)},
        {"original size starts at the top-left corner", PictureView::Sizing::Original, QRect(40, 40, 40, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        addPicture(report, pngBytes(40, 20, Qt::red), c.sizing);
        report.prepare();
        const QString png = testsupport::freshFolder(QStringLiteral("picture-png")) + QStringLiteral("/logo.png");
        report.exportPng(png, PngOptions{96, 0});
        const QImage page(png);
        ASSERT_FALSE(page.isNull());
        const QRect drawn = extentOf(page, Qt::red);
        EXPECT_NEAR(drawn.left(), c.expected.left(), 1);
        EXPECT_NEAR(drawn.top(), c.expected.top(), 1);
        EXPECT_NEAR(drawn.width(), c.expected.width(), 1);
        EXPECT_NEAR(drawn.height(), c.expected.height(), 1);
    }
}

TEST(PictureImage, AnImageFileIsTakenOnlyWhenItIsAnImageWithinLimits)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("picture-files"));
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A PNG whose header claims more pixels than a template may hold; no pixel of it is decoded.
    QByteArray huge = pngBytes(1, 1, Qt::black);
    huge.replace(16, 8, QByteArray::fromHex("0000ea600000ea60")); // 60000 x 60000
    huge.replace(29, 4, crc32BigEndian(huge.mid(12, 17)));

    const QByteArray logo = pngBytes(40, 20, Qt::red);
    EXPECT_EQ(readImageFile(write(QStringLiteral("logo.png"), logo)), logo);

    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {"not an image", write(QStringLiteral("notes.png"), "these are words, not pixels"), "not an image"},
        {"too many pixels", write(QStringLiteral("huge.png"), huge), "more than 40 million"},
        {"too large a file", write(QStringLiteral("large.bmp"), QByteArray(kMaxImageFileBytes + 1, 'B')),
         "larger than 8 MiB"},
        {"a folder", folder, "not a file"},
        {"missing", folder + QStringLiteral("/gone.png"), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readImageFile(c.path);
            ADD_FAILURE() << "taken";
        } catch (const ReportError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.reason))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.path)) << error.message().toStdString();
        }
    }
}
