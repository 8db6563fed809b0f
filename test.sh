#!/usr/bin/env bash
# Installs what is missing, builds, starts a private Firebird server, runs every test through
# CTest and stops the server. Exits non-zero on any failure, saying in one line which step failed.
set -euo pipefail
cd "$(dirname "$0")"
fail() {
    echo "test.sh: $*" >&2
    exit 1
}
scripts/install-packages.sh ||
    fail "the Debian packages could not be installed (run it as root or with sudo, and check the package sources)"
scripts/build.sh || fail "the build failed (the compiler's messages are above)"

server_env=$(scripts/fbserver.sh start) ||
    fail "the private Firebird server of the tests did not start (its log is named above)"
eval "$server_env"
trap 'scripts/fbserver.sh stop "$MORVENDA_TEST_FB_DIR"' EXIT

# The soak run (label "soak") drives the designer for minutes and runs on its own (README "Soak
# run"): left out, also beside labels left out on the command line, unless an argument names it.
soak=false
excluded=""
arguments=()
while [ $# -gt 0 ]; do
    case "$1" in
    -LE | --label-exclude)
        [ $# -ge 2 ] || fail "$1 needs a regular expression"
        excluded="${excluded:+$excluded|}$2"
        shift 2
        continue
        ;;
    *soak*) soak=true ;;
    esac
    arguments+=("$1")
    shift
done
$soak || excluded="^soak\$${excluded:+|$excluded}"
[ -n "$excluded" ] && arguments=(-LE "$excluded" "${arguments[@]}")

ctest --test-dir build --output-on-failure --timeout 600 -j 2 "${arguments[@]}"
