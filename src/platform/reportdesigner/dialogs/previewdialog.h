#pragma once
// The preview of a prepared report: its pages one below the other, drawn as they print.

#include <QDialog>

namespace report {
struct PreparedReport;
}

namespace reportdesigner {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(const report::PreparedReport& prepared, QWidget* parent = nullptr);
};

} // namespace reportdesigner
