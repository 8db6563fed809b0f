#pragma once
// Reading statement text as the server reads it: quoted strings ('...'), quoted names ("...") and
// comments (-- to the end of the line, /* ... */) are skipped whole. Every scan of statement text
// goes through here.

#include <QString>
#include <QStringList>

namespace sql {

// Where a quoted string or name, or a comment, that starts at `i` ends (the index just past it);
// `i` itself when none starts there. An unterminated one runs to the end of the text.
qsizetype skippedEnd(const QString& text, qsizetype i);

// The first word of a statement, past blanks and comments, in upper case.
QString firstKeyword(const QString& text);

// The statement text with each ":name" parameter (outside quoted texts and comments) turned into
// "?", and the names in the order of those marks.
QString positionalSql(const QString& text, QStringList* names);

} // namespace sql
