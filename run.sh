#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests and benchmarks), creates the
# embedded demo database in the shared folder when there is none, and starts the designer.
# Every step either succeeds or ends the script with one line saying what failed and what to do.
set -euo pipefail
cd "$(dirname "$0")"
fail() {
    echo "run.sh: $*" >&2
    exit 1
}
scripts/install-packages.sh ||
    fail "the Debian packages could not be installed (run it as root or with sudo, and check the package sources)"
scripts/build.sh morvenda morvenda-cli || fail "the build failed (the compiler's messages are above)"

# The folder the programs use: the environment, else the station's shared folder named in the
# machine settings (an installed package sets it), else the per-user data folder. A fresh station
# has no machine settings at all.
machine_settings="${XDG_CONFIG_DIRS:-/etc/xdg}"
machine_settings="${machine_settings%%:*}/Dalvoren/Kestrova.conf"
station=""
if [ -r "$machine_settings" ]; then
    station=$(sed -n 's/^APP_SHARED_FOLDER=//p' "$machine_settings" | head -n 1) || station=""
fi
shared="${MORVENDA_COMMON_DOCUMENTS:-${station:-${XDG_DATA_HOME:-$HOME/.local/share}}}/Dalvoren/Kestrova"
if [ ! -f "$shared/Kestrova.dbf" ]; then
    build/bin/morvenda-cli create-database --demo ||
        fail "the demo database could not be created in $shared (the reason is above; 'build/bin/morvenda-cli doctor' checks the installation)"
fi
exec build/bin/morvenda "$@"
