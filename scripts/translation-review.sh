#!/usr/bin/env bash
# Writes a page for a reviewer of the Arabic translation: every translated text with sample
# arguments filled in (a path, an expression, a name, a number, a cause; counts in each plural
# form), English beside Arabic: an HTML page for a web browser and a PDF of the same page laid out by
# the toolkit, as the designer shows the texts.
# usage: scripts/translation-review.sh [PAGE.html]   (default build/translation-review.html)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(realpath -m "${1:-$root/build/translation-review.html}")
"$root/scripts/build.sh" reportdesigner_arabic_test
QT_QPA_PLATFORM=offscreen MORVENDA_SOURCE_DIR="$root" MORVENDA_TRANSLATION_REVIEW="$page" \
    "$root/build/tests/reportdesigner_arabic_test" --gtest_filter='TextIsolationTest.ReviewPageOfEveryTranslatedText'
echo "review page: $page (and ${page%.html}.pdf as the toolkit lays it out)"
