#pragma once
// The property grid: every property of the selected objects (of the page when nothing is selected).
// With several objects selected it shows the properties they share and sets a value on all of them
// as one undo step.

#include <QTableWidget>
#include <QVariant>

#include <functional>

namespace report {
class ReportObject;
}

namespace reportdesigner {

class DesignCanvas;
class DesignDocument;

class ObjectInspector : public QTableWidget {
    Q_OBJECT
public:
    ObjectInspector(DesignDocument* document, DesignCanvas* canvas, QWidget* parent = nullptr);

    // Sets a property on the inspected objects; false when nothing changed or the value was refused
    // (the reason is shown to the user).
    bool setValue(const QString& key, const QVariant& value);
    // Moves the inspected views across the page so that their right-hand edges lie that far (1/96
    // inch) from the printable area's right-hand edge, as the rulers count from the right; the
    // template keeps their Left. False as setValue.
    bool setDistanceFromRight(double units);
    // The row of a property, -1 when it is not shown.
    int rowOf(const QString& key) const;
    // Rebuilds the grid now (it otherwise follows changes once control returns to the event loop).
    void refreshNow();

signals:
    // The user asked to choose an image file for the image property under key; the window, which
    // owns the file dialogs, answers with setValue.
    void imageRequested(const QString& key);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // Sets a property on each inspected object to the value the function gives for it.
    bool apply(const QString& key, const std::function<QVariant(const report::ReportObject&)>& valueFor);
    void scheduleRefresh();
    void fitLabelColumn();

    DesignDocument* m_document;
    DesignCanvas* m_canvas;
    QStringList m_keys;
    bool m_refreshPending = false;
    // A value is being applied: the editor it came from is still in use.
    bool m_applying = false;
};

} // namespace reportdesigner
