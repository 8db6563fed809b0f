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

ctest --test-dir build --output-on-failure --timeout 600 -j 2 "$@"
