#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors under CI).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$root/build" -G Ninja -DMORVENDA_WERROR="$werror" > "$root/build.configure.log" 2>&1 ||
    { cat "$root/build.configure.log"; exit 1; }
cmake --build "$root/build" -j "$(nproc)"
