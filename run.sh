#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demo database in the shared folder
# when there is none, and starts the designer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh

shared="${MORVENDA_COMMON_DOCUMENTS:-${XDG_DATA_HOME:-$HOME/.local/share}}/Dalvoren/Kestrova"
if [ ! -f "$shared/Kestrova.dbf" ]; then
    build/bin/morvenda-cli create-database --demo
fi
exec build/bin/morvenda "$@"
