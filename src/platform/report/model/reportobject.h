#pragma once
// The base of everything a report is made of: pages, bands and views. An object has a name that is
// unique within its report, an integer tag, a position and size in 1/96 inch, a parent and owned
// children. Content of a newer file format that this version does not understand rides along in
// extraAttributes() and extraElements() so that saving does not lose it.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace report {

class Report;

enum class ObjectKind { DataPage, ReportPage, Band, Memo, Picture, Qr, Line, Rect };

// An XML element kept as it was read, for content this version does not know.
struct XmlNode {
    QString name;
    QList<QPair<QString, QString>> attributes;
    QString text;
    std::vector<XmlNode> children;
};

class ReportObject {
public:
    explicit ReportObject(QString name);
    virtual ~ReportObject();
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    virtual ObjectKind kind() const = 0;
    bool isPage() const { return kind() == ObjectKind::DataPage || kind() == ObjectKind::ReportPage; }
    bool isBand() const { return kind() == ObjectKind::Band; }
    // Any object that draws something on a page (memo, picture, QR, line, rectangle).
    bool isView() const { return !isPage() && !isBand(); }
    bool isMemo() const { return kind() == ObjectKind::Memo; }

    const QString& name() const { return m_name; }
    // Throws ReportError when another object of the same report already has the name.
    void setName(const QString& name);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setLeft(double value) { m_left = value; }
    void setTop(double value) { m_top = value; }
    void setWidth(double value) { m_width = value; }
    void setHeight(double value) { m_height = value; }
    void setGeometry(double left, double top, double width, double height);

    ReportObject* parent() const { return m_parent; }
    Report* report() const { return m_report; }

    const std::vector<std::unique_ptr<ReportObject>>& children() const { return m_children; }
    // Whether this object may hold a child of that kind (pages hold bands and views, bands hold views).
    bool acceptsChild(ObjectKind kind) const;
    // Takes ownership. Throws ReportError on a kind this object cannot hold or on a name already used
    // in the report. Returns the added object.
    template <class T> T* addChild(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        adopt(std::unique_ptr<ReportObject>(std::move(child)));
        return raw;
    }

    QList<QPair<QString, QString>>& extraAttributes() { return m_extraAttributes; }
    const QList<QPair<QString, QString>>& extraAttributes() const { return m_extraAttributes; }
    std::vector<XmlNode>& extraElements() { return m_extraElements; }
    const std::vector<XmlNode>& extraElements() const { return m_extraElements; }

private:
    friend class Report;
    void adopt(std::unique_ptr<ReportObject> child);
    std::unique_ptr<ReportObject> release(ReportObject* child);
    void attach(Report* report);

    QString m_name;
    int m_tag = 0;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    ReportObject* m_parent = nullptr;
    Report* m_report = nullptr;
    std::vector<std::unique_ptr<ReportObject>> m_children;
    QList<QPair<QString, QString>> m_extraAttributes;
    std::vector<XmlNode> m_extraElements;
};

} // namespace report
