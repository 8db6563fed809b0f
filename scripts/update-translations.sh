#!/usr/bin/env bash
# Refreshes the interface's translation sources (translations/*.ts) from the program's sources:
# new texts are added as unfinished, texts no longer in the sources are dropped. Translate
# the unfinished ones (Qt Linguist, or by hand in the .ts), then build: lrelease runs at build time.
# Locations are left out so that moving a source file does not change the .ts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
cd "$root"
for ts in translations/morvenda_*.ts; do
    "$lupdate" -locations none -no-obsolete src -ts "$ts"
done
