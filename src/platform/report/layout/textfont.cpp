#include "platform/report/layout/textfont.h"

#include "platform/report/model/memoview.h"

#include <QFontInfo>
#include <QHash>

namespace report {

QFont memoFont(const MemoView& memo)
{
    // Resolving a family asks the font system; the answer does not change while the program runs.
    static QHash<QString, QString> resolved;
    const QString family = memo.fontFamily().isEmpty() ? QStringLiteral("Arial") : memo.fontFamily();
    // A family list turns the system's substitution off, so resolve the family first.
    auto known = resolved.constFind(family);
    if (known == resolved.cend()) {
        known = resolved.insert(family, QFontInfo(QFont(family)).family());
    }
    QFont font(family);
    // Faces that templates ask for ("Arial") often lack Arabic. Noto Naskh Arabic comes first: its
    // letters are about as wide as Arial's Arabic on Windows, so captions laid out there still fit
    // their memos (Noto Sans Arabic and DejaVu Sans are wider and make short captions wrap).
    font.setFamilies({*known, QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(std::max(1, std::abs(memo.fontHeight())));
    font.setBold(memo.fontStyle() & MemoView::Bold);
    font.setItalic(memo.fontStyle() & MemoView::Italic);
    font.setUnderline(memo.fontStyle() & MemoView::Underline);
    font.setStrikeOut(memo.fontStyle() & MemoView::StrikeOut);
    // Outlines at their design size: the same text breaks into the same lines on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool isDrawnCharacter(char32_t code)
{
    if (code < 0x20 || code == 0x7F || QChar::isSpace(code)) {
        return false;
    }
    const QChar::Category category = QChar::category(code);
    return category != QChar::Other_Format && category != QChar::Other_Control && category != QChar::Separator_Line &&
           category != QChar::Separator_Paragraph;
}

} // namespace report
