#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests and benchmarks), creates the
# embedded demo database in the shared folder when there is none, and starts the designer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
scripts/build.sh morvenda morvenda-cli

# The folder the programs use: the environment, else the station's shared folder named in the
# machine settings (an installed package sets it), else the per-user data folder.
machine_settings="${XDG_CONFIG_DIRS:-/etc/xdg}"
machine_settings="${machine_settings%%:*}/Dalvoren/Kestrova.conf"
station=$(sed -n 's/^APP_SHARED_FOLDER=//p' "$machine_settings" 2> /dev/null | head -n 1)
shared="${MORVENDA_COMMON_DOCUMENTS:-${station:-${XDG_DATA_HOME:-$HOME/.local/share}}}/Dalvoren/Kestrova"
if [ ! -f "$shared/Kestrova.dbf" ]; then
    build/bin/morvenda-cli create-database --demo
fi
exec build/bin/morvenda "$@"
