// Fuzz entry for the template loader: any bytes must either load or fail with a ReportError, and
// what loads must save to bytes that load again and save identically.

#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "templatefuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;

    report::Report report;
    try {
        report.loadFromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const report::ReportError&) {
        if (report.pages().size() != 2 || report.objectCount() != 0) {
            std::fprintf(stderr, "a failed load did not leave the empty report\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray first = report.saveToData();
    report::Report again;
    try {
        again.loadFromData(first);
    } catch (const report::ReportError& error) {
        std::fprintf(stderr, "saved template does not load: %s\n%s\n", error.what(), first.constData());
        std::abort();
    }
    const QByteArray second = again.saveToData();
    if (first != second) {
        std::fprintf(stderr, "round trip changed the bytes:\n%s\n----\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
