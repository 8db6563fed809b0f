#pragma once
// The searchable text of a PDF that Qt's PDF engine wrote. Qt maps each embedded glyph back to the
// first character the font's own character map gives it, so glyphs that no character maps to
// (lam-alef and other ligatures, contextual forms without a presentation form) drop out of the text,
// and a glyph that two characters share (Arabic-Indic and Eastern Arabic-Indic digits) always reads
// as the first; a bracket in right-to-left text reads as its mirror image, and readers scatter marks
// raised above their letters onto lines of their own. While the pages are painted, this records, for
// each word holding such glyphs, the characters it stands for; afterwards it wraps that word's glyphs
// in the page content in marked content carrying their actual text, which search, copy and screen
// readers use instead of the glyphs' own mapping. Drawing itself is untouched.

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

namespace report {

class PdfTextLayer {
public:
    PdfTextLayer();
    ~PdfTextLayer();
    PdfTextLayer(const PdfTextLayer&) = delete;
    PdfTextLayer& operator=(const PdfTextLayer&) = delete;

    // Painting moves to the next page of the document.
    void beginPage();
    // A line of a laid-out text drawn with its top left at `origin` in the painter's coordinates.
    void addLine(const std::shared_ptr<const QTextLayout>& layout, int lineIndex, const QPointF& origin);

    // The PDF with the recorded glyphs carrying their text. The input comes back unchanged when it
    // needs nothing or when its content is not laid out as this expects (never a damaged file).
    QByteArray apply(const QByteArray& pdf) const;

    // A glyph sequence of one font drawn at one place, and the text of its glyphs that need one.
    struct Span {
        int first = 0; // glyph indexes in the order the run lists them
        int last = 0;
        QString text;
    };
    struct Run {
        QString family;
        int glyphCount = 0;
        QPointF start; // where the run's first glyph sits
        std::vector<Span> spans;
    };

private:
    struct LineRuns;
    static std::shared_ptr<const LineRuns> analyse(const std::shared_ptr<const QTextLayout>& layout, int lineIndex);

    std::vector<std::vector<Run>> m_pages;
    // Lines of shared layouts (the same caption on every ticket) are examined once per document.
    QHash<QPair<const QTextLayout*, int>, std::shared_ptr<const LineRuns>> m_analysed;
};

// PDF syntax the writers share. A text string's bytes in hex: UTF-16 with its byte order mark.
QByteArray pdfHexText(const QString& text);
// The data as a zlib stream, as FlateDecode reads it (empty when compression fails).
QByteArray pdfDeflated(const QByteArray& data);

} // namespace report
