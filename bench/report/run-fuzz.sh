#!/bin/sh
# Fuzzes the template loader for a bounded time (default 120 s) with clang's libFuzzer, seeded with
# the template fixtures. Exits non-zero on a crash, a hang (10 s per input) or memory above 2 GB.
#   bench/report/run-fuzz.sh [seconds] [build-folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${1:-120}
build=${2:-$root/build-fuzz}
if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ is not installed: the fuzz run needs clang (Debian package clang)" >&2
    exit 2
fi
CC=clang CXX=clang++ cmake -S "$here/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j2 templatefuzz
corpus="$build/corpus"
mkdir -p "$corpus"
cp "$root"/tests/fixtures/templates/*.tkt "$corpus"/
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ./templatefuzz "$corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$here/fuzz/template.dict" -print_final_stats=1
