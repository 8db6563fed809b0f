/*
 * Scans statement text while stepping over quoted strings, quoted names and comments, so that
 * keywords and ":name" marks are found only in live text. skippedEnd() and the comment finder
 * report where a skipped span ends, and firstKeyword() and positionalSql() walk the text with
 * them.
 */
#include "platform/sql/sqltext.h"

namespace sql {

namespace {

bool startsWith(const QString& text, qsizetype i, QLatin1StringView two)
{
    return i + 1 < text.size() && text[i] == two[0] && text[i + 1] == two[1];
}

qsizetype commentEnd(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    if (startsWith(text, i, QLatin1StringView("--"))) {
        const qsizetype eol = text.indexOf(QLatin1Char('\n'), i);
        // The end of a line comment includes its newline.
        return eol < 0 ? n : eol + 1;
    }
    if (startsWith(text, i, QLatin1StringView("/*"))) {
        const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

qsizetype skippedEnd(const QString& text, qsizetype i)
{
    if (i < text.size() && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('"'))) {
        // A doubled quote inside, as in 'it''s', ends one span and starts the next right after it,
        // so the whole literal is still skipped.
        const qsizetype close = text.indexOf(text[i], i + 1);
        return close < 0 ? text.size() : close + 1;
    }
    return commentEnd(text, i);
}

QString firstKeyword(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (const qsizetype end = commentEnd(text, i); end != i) {
            i = end;
        } else {
            break;
        }
    }
    qsizetype j = i;
    // Only letters are taken: "(select" or an empty text gives an empty word.
    while (j < n && text[j].isLetter()) {
        ++j;
    }
    return text.mid(i, j - i).toUpper();
}

QString positionalSql(const QString& text, QStringList* names)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype end = skippedEnd(text, i); end != i) {
            i = end;
            continue;
        }
        // A mark needs a letter or underscore after the colon, so "a:1" stays as it is. The name
        // then runs over letters, digits, _ and $. Example: "x = :id and y = ':id'" becomes "x = ?
        // and y = ':id'" with names [id].
        if (text[i] == QLatin1Char(':') && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < n &&
                   (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_') || text[j] == QLatin1Char('$'))) {
                ++j;
            }
            out += QStringView(text).mid(copied, i - copied);
            out += QLatin1Char('?');
            names->append(text.mid(i + 1, j - i - 1));
            copied = j;
            i = j;
            continue;
        }
        ++i;
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace sql
