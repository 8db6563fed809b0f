#!/bin/sh
# Prints the creation script (default src/data/schema/createdb.sql) in the
# form isql-fb -i expects: the #endl marker lines become the ^ terminator
# under SET TERM, and the work is committed at the end.
# Usage: scripts/sql-for-isql.sh [SCRIPT] > out.sql
set -eu

script=${1:-$(dirname "$0")/../src/data/schema/createdb.sql}
if [ ! -r "$script" ]; then
    echo "sql-for-isql.sh: cannot read $script" >&2
    exit 1
fi

printf 'SET TERM ^ ;\n'
# The script ends right after its last marker without a line break; awk still
# sees that last line. Text after the last marker is one more statement, so it
# gets a terminator too.
awk '
    { sub(/\r$/, "") }
    /^[ \t]*#endl[ \t]*$/ { print "^"; pending = 0; next }
    { print; if ($0 ~ /[^ \t]/) pending = 1 }
    END { if (pending) print "^" }
' "$script"
printf 'COMMIT ^\nSET TERM ; ^\n'
