#pragma once
// Builders shared by the report engine tests.

#include "platform/report/model/lineview.h"
#include "platform/report/model/memoryrowsource.h"
#include "platform/report/model/memoview.h"
#include "platform/report/model/pictureview.h"
#include "platform/report/model/qrview.h"
#include "platform/report/model/rectview.h"
#include "platform/report/model/report.h"

#include <QString>

namespace reporttest {

// A report that uses every object kind with every property away from its default.
void buildEveryKind(report::Report& report);

// The first report page of a report.
report::ReportPage* firstPage(report::Report& report);

// A band added to the first report page.
report::Band* addBand(report::Report& report, const QString& name, report::Band::Type type, double top, double height,
                      const QString& dataSet = {});

// A memo on a band.
report::MemoView* addMemo(report::ReportObject* parent, const QString& name, const QString& text, double left = 0,
                          double top = 0, double width = 200, double height = 20);

// A small PNG image.
QByteArray pngBytes(int width, int height, QColor color);

// A fixture file from tests/fixtures/templates.
QString fixturePath(const QString& name);

// The bytes of a file the test reads (a failure when it cannot be read).
QByteArray readFile(const QString& path);

} // namespace reporttest
