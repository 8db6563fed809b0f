#include "platform/reportdesigner/inspector/objectinspector.h"
#include "common/textutil.h"

#include "platform/report/model/page.h"
#include "platform/report/model/report.h"
#include "platform/report/model/reporterror.h"
#include "platform/reportdesigner/canvas/designcanvas.h"
#include "platform/reportdesigner/designertexts.h"
#include "platform/reportdesigner/document/designdocument.h"
#include "platform/reportdesigner/inspector/objectproperties.h"
#include "platform/reportdesigner/localedigits.h"

#include "common/help.h"
#include "common/messagedialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace reportdesigner {

using namespace report;

namespace {

// Line breaks of a one-line editor.
constexpr QChar kBreakSign(0x21B5);

QList<ReportObject*> inspected(DesignCanvas* canvas)
{
    QList<ReportObject*> objects = canvas->selection();
    if (objects.isEmpty() && canvas->page()) {
        objects.append(canvas->page());
    }
    return objects;
}

// "PNG, 120 × 80 px" from the file's header, without decoding the image.
QString imageSummary(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return texts::inspectorNoImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return texts::inspectorImage().arg(common::isolated(QString::fromLatin1(reader.format()).toUpper()),
                                       common::isolated(shownNumber(size.width())),
                                       common::isolated(shownNumber(size.height())));
}

// The page a view lies on, and where its container starts across the page's printable area.
const ReportPage* pageOf(const ReportObject& object, double* containerLeft)
{
    *containerLeft = 0;
    for (const ReportObject* up = object.parent(); up; up = up->parent()) {
        if (up->isPage()) {
            return dynamic_cast<const ReportPage*>(up);
        }
        *containerLeft += up->left();
    }
    return nullptr;
}

// How far a view's right-hand edge lies from the printable area's right-hand edge, the way the
// rulers count when they count from the right (1/96 inch).
std::optional<double> gapFromRight(const ReportObject& object)
{
    double containerLeft = 0;
    const ReportPage* page = object.isView() ? pageOf(object, &containerLeft) : nullptr;
    if (!page) {
        return std::nullopt;
    }
    return page->contentWidth() - (containerLeft + object.left() + object.width());
}

// The Left that puts a view's right-hand edge at that distance from the printable area's right.
double leftForGap(const ReportObject& object, double gap)
{
    double containerLeft = 0;
    const ReportPage* page = pageOf(object, &containerLeft);
    return page ? page->contentWidth() - gap - object.width() - containerLeft : object.left();
}

} // namespace

ObjectInspector::ObjectInspector(DesignDocument* document, DesignCanvas* canvas, QWidget* parent)
    : QTableWidget(parent), m_document(document), m_canvas(canvas)
{
    setObjectName(QStringLiteral("objectInspector"));
    setColumnCount(2);
    setHorizontalHeaderLabels({texts::inspectorProperty(), texts::inspectorValue()});
    // Labels are read whole in every language where the panel is wide enough; the values take the rest,
    // however little that is, so the panel never scrolls sideways (right to left, a sideways scroll
    // hides the values' ends). A stretched last section would keep its default width instead.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A label that does not fit loses its end, whichever the direction: the start of a label is
    // what tells the rows apart ("Left", "Line ..."), and a wrapped word would be clipped at its
    // start in right-to-left rows. The whole label is in its tooltip.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_document, &DesignDocument::contentChanged, this, &ObjectInspector::scheduleRefresh);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ObjectInspector::scheduleRefresh);
    connect(m_canvas, &DesignCanvas::preferencesChanged, this, &ObjectInspector::scheduleRefresh);
    refreshNow();
}

void ObjectInspector::scheduleRefresh()
{
    // An editor may be the one whose signal led here: rebuild once it has returned.
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &ObjectInspector::refreshNow, Qt::QueuedConnection);
}

int ObjectInspector::rowOf(const QString& key) const
{
    return int(m_keys.indexOf(key));
}

void ObjectInspector::refreshNow()
{
    m_refreshPending = false;
    if (m_applying) {
        // The editor whose value is being applied is still inside its own signal (leaving it can be
        // what applies the value) while a refusal is on screen in a loop of its own; rebuilding now
        // would delete it under its feet. setValue rebuilds when it is done.
        return;
    }
    const QList<ReportObject*> objects = inspected(m_canvas);
    QList<const ReportObject*> constObjects(objects.cbegin(), objects.cend());
    const QList<PropertyInfo> properties = commonProperties(constObjects);
    m_keys.clear();
    setRowCount(0);
    setRowCount(int(properties.size()));
    for (int row = 0; row < properties.size(); ++row) {
        const PropertyInfo& info = properties.at(row);
        m_keys.append(info.key);
        // Where the rulers count from the right (a right-to-left interface), so does the row that
        // places views across the page: the template keeps Left.
        const bool fromRight = info.key == QLatin1String("left") && m_canvas->rulersFromRight() &&
                               std::all_of(objects.cbegin(), objects.cend(),
                                           [](const ReportObject* o) { return gapFromRight(*o).has_value(); });
        const auto valueOf = [&](const ReportObject& object) {
            return fromRight ? QVariant(*gapFromRight(object)) : propertyValue(object, info.key);
        };
        auto* label = new QTableWidgetItem(fromRight ? texts::inspectorFromRight() : info.label);
        label->setToolTip(label->text() + QLatin1Char('\n') +
                          (fromRight ? texts::inspectorFromRightTip() : info.group));
        setItem(row, 0, label);
        const QVariant first = valueOf(*objects.constFirst());
        bool mixed = false;
        for (const ReportObject* object : objects) {
            const QVariant value = valueOf(*object);
            // Distances worked out from other values differ in their last bits.
            const bool same = fromRight ? std::abs(value.toDouble() - first.toDouble()) < 1e-6 : value == first;
            if (!same) {
                mixed = true;
            }
        }
        QWidget* editor = nullptr;
        const QString key = info.key;
        switch (info.type) {
        case PropertyType::Text:
        case PropertyType::MultiLineText:
        case PropertyType::Color: {
            auto* edit = new QLineEdit;
            QString text;
            if (info.type == PropertyType::Color) {
                const QColor color = first.value<QColor>();
                text = color.isValid() ? color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb) : QString();
            } else {
                text = first.toString();
                text.replace(QLatin1Char('\n'), kBreakSign);
            }
            edit->setText(mixed ? QString() : text);
            edit->setPlaceholderText(mixed ? texts::inspectorMixed() : QString());
            const PropertyType type = info.type;
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, key, type, text, mixed] {
                QString value = edit->text();
                if (value == text && !mixed) {
                    return;
                }
                if (type == PropertyType::Color) {
                    setValue(key, value.trimmed().isEmpty() ? QColor() : QColor::fromString(value.trimmed()));
                } else {
                    value.replace(kBreakSign, QLatin1Char('\n'));
                    setValue(key, value);
                }
            });
            editor = edit;
            break;
        }
        case PropertyType::Integer: {
            auto* spin = new WholeNumberField;
            spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spin->setKeyboardTracking(false);
            if (mixed) {
                // The lowest value stands for "(mixed)"; a value typed over it goes to every object.
                spin->setSpecialValueText(texts::inspectorMixed());
                spin->setValue(spin->minimum());
            } else {
                spin->setValue(first.toInt());
            }
            const int shown = spin->value();
            connect(spin, &QSpinBox::editingFinished, this, [this, spin, key, shown] {
                if (spin->value() != shown) {
                    setValue(key, spin->value());
                }
            });
            editor = spin;
            break;
        }
        case PropertyType::Number: {
            auto* spin = new NumberField;
            // Positions and sizes in the user's unit; the template keeps 1/96 inch.
            const bool length = isLengthProperty(key);
            const LengthUnit unit = m_canvas->lengthUnit();
            const double scale = length ? unitSize(unit) : 1.0;
            const int decimals = length ? unitDecimals(unit) : 2;
            spin->setRange(-100000, 100000);
            spin->setDecimals(decimals);
            if (length) {
                spin->setSuffix(QLatin1Char(' ') + shownDigits(unitSymbol(unit), spin->locale()));
            }
            if (mixed) {
                // As for whole numbers: the lowest value reads "(mixed)" until a value is typed.
                spin->setSpecialValueText(texts::inspectorMixed());
                spin->setValue(spin->minimum());
            } else {
                spin->setValue(first.toDouble() / scale);
            }
            spin->setKeyboardTracking(false);
            const double shown = spin->value();
            const double tolerance = 0.4 * std::pow(10.0, -decimals);
            connect(spin, &QDoubleSpinBox::editingFinished, this, [this, spin, key, shown, scale, tolerance, fromRight] {
                if (std::abs(spin->value() - shown) <= tolerance) {
                    return;
                }
                const double value = spin->value() * scale;
                if (fromRight) {
                    setDistanceFromRight(value);
                } else {
                    setValue(key, value);
                }
            });
            editor = spin;
            break;
        }
        case PropertyType::Bool: {
            auto* check = new QCheckBox;
            check->setTristate(mixed);
            check->setCheckState(mixed ? Qt::PartiallyChecked : (first.toBool() ? Qt::Checked : Qt::Unchecked));
            connect(check, &QCheckBox::clicked, this, [this, check, key] {
                check->setTristate(false);
                setValue(key, check->isChecked());
            });
            editor = check;
            break;
        }
        case PropertyType::Image: {
            // A click chooses an image file; the arrow's menu also removes the image.
            auto* button = new QToolButton;
            button->setText(mixed ? texts::inspectorMixed() : imageSummary(first.toByteArray()));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            auto* menu = new QMenu(button);
            QAction* choose = menu->addAction(texts::chooseImage());
            choose->setObjectName(QStringLiteral("chooseImage"));
            QAction* remove = menu->addAction(texts::removeImage());
            remove->setObjectName(QStringLiteral("removeImage"));
            remove->setEnabled(mixed || !first.toByteArray().isEmpty());
            button->setMenu(menu);
            connect(button, &QToolButton::clicked, this, [this, key] { emit imageRequested(key); });
            connect(choose, &QAction::triggered, this, [this, key] { emit imageRequested(key); });
            connect(remove, &QAction::triggered, this, [this, key] { setValue(key, QByteArray()); });
            editor = button;
            break;
        }
        case PropertyType::Choice: {
            auto* combo = new QComboBox;
            for (const QString& choice : info.choices) {
                combo->addItem(shownDigits(choice, combo->locale()));
            }
            combo->setCurrentIndex(mixed ? -1 : first.toInt());
            connect(combo, &QComboBox::activated, this, [this, key](int index) { setValue(key, index); });
            editor = combo;
            break;
        }
        }
        editor->setObjectName(QStringLiteral("property_") + (fromRight ? QStringLiteral("right") : key));
        setCellWidget(row, 1, editor);
    }
    fitLabelColumn();
}

void ObjectInspector::fitLabelColumn()
{
    // The labels' own width, as long as the values keep room to be read and edited.
    constexpr int kLeastValueWidth = 90;
    const int room = viewport()->width();
    setColumnWidth(0, std::min(sizeHintForColumn(0), std::max(room - kLeastValueWidth, room / 2)));
}

bool ObjectInspector::viewportEvent(QEvent* event)
{
    // The viewport narrows without the panel changing size when the vertical scroll bar comes.
    if (event->type() == QEvent::Resize) {
        fitLabelColumn();
    }
    return QTableWidget::viewportEvent(event);
}

bool ObjectInspector::setValue(const QString& key, const QVariant& value)
{
    return apply(key, [&value](const ReportObject&) { return value; });
}

bool ObjectInspector::setDistanceFromRight(double units)
{
    return apply(QStringLiteral("left"),
                 [units](const ReportObject& object) { return QVariant(leftForGap(object, units)); });
}

bool ObjectInspector::apply(const QString& key, const std::function<QVariant(const report::ReportObject&)>& valueFor)
{
    const QList<ReportObject*> objects = inspected(m_canvas);
    if (objects.isEmpty()) {
        return false;
    }
    QString label = key;
    for (const PropertyInfo& info : propertiesOf(*objects.constFirst())) {
        if (info.key == key) {
            label = info.label;
        }
    }
    const bool pageOnly = objects.size() == 1 && objects.constFirst()->isPage();
    const QScopedValueRollback applying(m_applying, true);
    QStringList names;
    bool changed = false;
    try {
        changed = m_document->change(texts::stepProperty().arg(common::isolated(label)), [&] {
            for (ReportObject* object : objects) {
                setPropertyValue(*object, key, valueFor(*object));
                // The document must be able to read back every state it keeps (undo, redo and the
                // recovery copy load them again), so what the template reader refuses is refused here.
                if (const QString fault = propertyFault(*object); !fault.isEmpty()) {
                    throw ReportError(fault);
                }
                names.append(object->name());
            }
            // And whatever else the reader refuses (a name longer than it reads ...).
            report::Report readBack;
            readBack.loadFromData(m_document->report()->saveToData());
        });
    } catch (const std::exception& error) {
        common::AppMessageDlg(shownDigits(common::errorText(error)), common::MessageKind::Error, {common::Button::OK},
                              common::hcValues);
        scheduleRefresh();
        return false;
    }
    if (!pageOnly) {
        // A renamed object stays selected under its new name.
        m_canvas->setSelectedNames(names);
    }
    scheduleRefresh();
    return changed;
}

} // namespace reportdesigner
