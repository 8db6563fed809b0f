#!/usr/bin/env bash
# Configures and builds into build/ (warnings are errors under CI): every target, or only the
# targets named as arguments (and what they need).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
werror=OFF
[ -n "${CI:-}" ] && werror=ON
launcher=()
# A compiler cache, when the machine has one, makes rebuilds of other checkouts cheap.
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" -G Ninja -DMORVENDA_WERROR="$werror" "${launcher[@]}" > "$root/build.configure.log" 2>&1 ||
    { cat "$root/build.configure.log"; exit 1; }
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" -j "$(nproc)" "${targets[@]}"
