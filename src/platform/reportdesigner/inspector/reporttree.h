#pragma once
// The report's structure as a tree (pages, bands, views); choosing an entry selects the object.

#include <QTreeWidget>

namespace reportdesigner {

class DesignCanvas;
class DesignDocument;

class ReportTree : public QTreeWidget {
    Q_OBJECT
public:
    ReportTree(DesignDocument* document, DesignCanvas* canvas, QWidget* parent = nullptr);
    void refreshNow();

private:
    void scheduleRefresh();
    void syncSelection();
    void selectInCanvas();

    DesignDocument* m_document;
    DesignCanvas* m_canvas;
    bool m_refreshPending = false;
    bool m_syncing = false;
};

} // namespace reportdesigner
