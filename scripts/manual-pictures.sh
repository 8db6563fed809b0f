#!/usr/bin/env bash
# Makes the manual's pictures (packaging/manual/pictures) from the built programs, so that they show
# the interface as it is: the designer in English and in Arabic (the window, the properties of a
# text, the page's paper, the demo values, the check panel with findings) on a private X server with
# a window manager, driven by real keys and clicks, and printed tickets (A4 and the 80 mm roll)
# rendered by morvenda-cli from a demo database. Everything runs as a new user of a fresh station: a
# home, settings and data folders of its own, thrown away at the end.
#
# Usage: scripts/manual-pictures.sh [BUILD_DIR]   (default: build; morvenda and morvenda-cli built)
# Needs: Xvfb, openbox, xdotool, ImageMagick (import, convert), jq (scripts/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
bin=$build/bin
out=$root/packaging/manual/pictures
for tool in Xvfb openbox xdotool import convert jq; do
    command -v "$tool" > /dev/null || { echo "manual-pictures: $tool is missing (scripts/install-packages.sh)"; exit 2; }
done
for program in morvenda morvenda-cli; do
    [ -x "$bin/$program" ] || { echo "manual-pictures: $bin/$program is not built (scripts/build.sh $program)"; exit 2; }
done

work=$(mktemp -d /tmp/manual-pictures.XXXXXX)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/etc-xdg XDG_DATA_HOME=$work/data \
       XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
unset MORVENDA_COMMON_DOCUMENTS FIREBIRD_LOCK MORVENDA_NONINTERACTIVE QT_QPA_PLATFORM WAYLAND_DISPLAY LC_ALL LC_MESSAGES
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$out"

xserver=""
manager=""
designer=""
cleanup() {
    [ -n "$designer" ] && kill "$designer" 2> /dev/null || true
    [ -n "$manager" ] && kill "$manager" 2> /dev/null || true
    [ -n "$xserver" ] && kill "$xserver" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Shrinks a picture to at most WIDTH pixels and few colours: screenshots of flat widgets and
# printed tickets lose nothing a reader sees.
optimise() { # SOURCE TARGET WIDTH
    convert "$1" -resize "$3x>" -strip -dither None -colors 96 "PNG8:$2"
}

echo "demo station in $work"
QT_QPA_PLATFORM=offscreen "$bin/morvenda-cli" create-database --demo > /dev/null
templates=$XDG_DATA_HOME/Dalvoren/Kestrova/ticket_templates

# Printed tickets, as the command line renders them: the demo station's first weighing.
QT_QPA_PLATFORM=offscreen "$bin/morvenda-cli" render --builtin single --ticket 1 --png "$work/a4.png" --dpi 100 \
    > /dev/null 2>&1
QT_QPA_PLATFORM=offscreen "$bin/morvenda-cli" render --template "$templates/roll-80mm.tkt" --ticket 1 \
    --png "$work/roll.png" --dpi 150 > /dev/null 2>&1
optimise "$work/a4.png" "$out/ticket-a4.png" 700
optimise "$work/roll.png" "$out/ticket-roll80.png" 480

# A private desktop.
for number in $(seq 140 199); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xserver=$!
for _ in $(seq 1 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.2; done
openbox > "$work/openbox.log" 2>&1 &
manager=$!
sleep 1

state=$work/state.json
# Waits until the designer's state (MORVENDA_SHOWN_STATE) satisfies a jq condition.
wait_state() { # JQ-CONDITION
    for _ in $(seq 1 100); do
        [ -s "$state" ] && jq -e "$1" "$state" > /dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "manual-pictures: the designer never reached: $1" >&2
    return 1
}
# Waits until the state stays the same for a second: the window laid out, the check that runs after
# a change done.
settle() {
    local before=""
    for _ in $(seq 1 30); do
        local now
        now=$(cat "$state" 2> /dev/null || true)
        [ -n "$now" ] && [ "$now" = "$before" ] && return 0
        before=$now
        sleep 1
    done
}
click_at() { # X Y (window coordinates)
    xdotool mousemove --window "$window" "$1" "$2" click 1
}
# The centre of a rectangle of the state, "X Y".
centre_of() { # JQ-PATH
    jq -r "$1 | \"\\(.[0] + (.[2] / 2 | floor)) \\(.[1] + (.[3] / 2 | floor))\"" "$state"
}
shoot() { # NAME
    sleep 0.5
    import -window "$window" "$work/$1-raw.png"
    optimise "$work/$1-raw.png" "$out/$1.png" 1100
    echo "  $out/$1.png"
}

for language in en ar; do
    case $language in
        en) lang=en_US.UTF-8 ;;
        ar) lang=ar_SA.UTF-8 ;;
    esac
    rm -f "$state"
    LANG=$lang MORVENDA_SHOWN_STATE=$state "$bin/morvenda" > "$work/designer-$language.log" 2>&1 &
    designer=$!
    window=""
    for _ in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name '^Morvenda - ' 2> /dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "manual-pictures: no designer window ($language)"; cat "$work/designer-$language.log"; exit 1; }
    xdotool windowactivate --sync "$window" > /dev/null 2>&1 || true
    wait_state '.objects.mmTicketNumber'
    settle
    echo "designer ($language):"
    shoot "$language-window"

    # The properties of a text: the caption of the ticket number.
    read -r x y < <(centre_of '.objects.mmTicketNumber.rect')
    click_at "$x" "$y"
    wait_state '.selected[0].name == "mmTicketNumber"'
    shoot "$language-inspector"

    # The page's paper: nothing selected, the properties show the page. Below the ticket's band there
    # is sheet and no object.
    read -r x y < <(jq -r '.objects.TicketFieldBand.rect | "\(.[0] + (.[2] / 2 | floor)) \(.[1] + .[3] + 20)"' "$state")
    click_at "$x" "$y"
    wait_state '(.selected | length) == 0'
    shoot "$language-paper"

    # The demo values.
    xdotool key ctrl+2
    sleep 2
    shoot "$language-data-views"

    # Back to the expressions, and the check with the station's column widths.
    xdotool key ctrl+1
    xdotool key F7
    wait_state '.docks.checkDock'
    settle
    shoot "$language-check"

    kill -TERM "$designer"
    wait "$designer" 2> /dev/null || true
    designer=""
done
echo "pictures in $out"
