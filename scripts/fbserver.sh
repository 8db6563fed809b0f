#!/usr/bin/env bash
# Starts or stops a private Firebird 3 server for the tests: its own configuration, security
# database (with a test SYSDBA password) and lock folder in a temporary folder, listening on a
# free port of 127.0.0.1. It does not touch the machine's own Firebird service.
#
#   eval "$(scripts/fbserver.sh start)"   # prints the MORVENDA_TEST_FB_* variables to export
#   scripts/fbserver.sh stop DIR
#   scripts/fbserver.sh halt DIR; scripts/fbserver.sh resume DIR   # the server goes away and comes back
set -euo pipefail

fb_lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
fb_etc=/etc/firebird/3.0
server=/usr/sbin/firebird

port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Runs the server of the folder on its port and waits until it listens.
launch() {
    local dir=$1 port=$2
    FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" setsid runuser -u firebird -- "$server" -p "$port" \
        >> "$dir/server.log" 2>&1 < /dev/null &
    echo $! > "$dir/server.pid"
    for _ in $(seq 1 100); do
        port_is_free "$port" || break
        sleep 0.1
    done
    if port_is_free "$port"; then
        echo "fbserver: the server did not start; see $dir/server.log" >&2
        cat "$dir/server.log" >&2 || true
        exit 1
    fi
}

start() {
    [ -x "$server" ] || { echo "fbserver: $server is missing (package firebird3.0-server)" >&2; exit 1; }
    local dir port password
    dir=$(mktemp -d /tmp/morvenda-fbserver.XXXXXX)
    mkdir -p "$dir/root" "$dir/data" "$dir/lock"
    for item in firebird.msg intl plugins UDF lib plugins.conf fbtrace.conf; do
        [ -e "$fb_lib/$item" ] && ln -s "$fb_lib/$item" "$dir/root/$item"
    done
    for port in $(shuf -i 20000-45000 -n 50); do
        port_is_free "$port" && break
    done
    password="t$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
    {
        cat "$fb_etc/firebird.conf"
        echo "RemoteServicePort = $port"
        echo "RemoteBindAddress = 127.0.0.1"
        echo "ServerMode = Super"
        # Its own users only: the machine's security database stays free for other instances.
        echo "SecurityDatabase = $dir/root/security3.fdb"
        echo "WireCrypt = Enabled"
    } > "$dir/root/firebird.conf"
    cat > "$dir/root/databases.conf" <<CONF
security.db = $dir/root/security3.fdb
{
	RemoteAccess = false
}
CONF
    cp /var/lib/firebird/3.0/system/security3.fdb "$dir/root/security3.fdb"
    chown -R firebird:firebird "$dir"
    chmod 0770 "$dir/data"
    # Set the SYSDBA password in the private security database through the embedded engine.
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
        FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" runuser -u firebird -- \
            isql-fb -q -user SYSDBA "$dir/root/security3.fdb" > "$dir/isql.log" 2>&1 || {
        cat "$dir/isql.log" >&2; exit 1; }
    echo "$port" > "$dir/server.port"
    launch "$dir" "$port"
    echo "export MORVENDA_TEST_FB_DIR='$dir'"
    echo "export MORVENDA_TEST_FB_HOST=127.0.0.1"
    echo "export MORVENDA_TEST_FB_PORT=$port"
    echo "export MORVENDA_TEST_FB_PASSWORD='$password'"
    echo "export MORVENDA_TEST_FB_DATADIR='$dir/data'"
}

# Ends the server process; its folder, databases and port stay for resume.
halt() {
    local dir=${1:?usage: fbserver.sh halt DIR}
    if [ -f "$dir/server.pid" ]; then
        local pid
        pid=$(cat "$dir/server.pid")
        pkill -TERM -s "$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            pgrep -s "$pid" > /dev/null 2>&1 || break
            sleep 0.1
        done
        pkill -KILL -s "$pid" 2>/dev/null || true
        rm -f "$dir/server.pid"
    fi
}

# Starts a halted server again, in its folder and on its port.
resume() {
    local dir=${1:?usage: fbserver.sh resume DIR}
    launch "$dir" "$(cat "$dir/server.port")"
}

stop() {
    local dir=${1:?usage: fbserver.sh stop DIR}
    halt "$dir"
    case "$dir" in /tmp/morvenda-fbserver.*) rm -rf "$dir" ;; esac
}

case "${1:-}" in
    start) start ;;
    stop) stop "${2:-}" ;;
    halt) halt "${2:-}" ;;
    resume) resume "${2:-}" ;;
    *) echo "usage: $0 start | stop DIR | halt DIR | resume DIR" >&2; exit 2 ;;
esac
