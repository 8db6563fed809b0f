#!/usr/bin/env bash
# Installs what is missing, builds, starts a private Firebird server, runs every test through
# CTest and stops the server. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh

server_env=$(scripts/fbserver.sh start)
eval "$server_env"
trap 'scripts/fbserver.sh stop "$MORVENDA_TEST_FB_DIR"' EXIT

ctest --test-dir build --output-on-failure --timeout 600 -j 2 "$@"
