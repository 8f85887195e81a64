#!/usr/bin/env bash
# The Windows program on the screen, beside the Qt program: masters a demo
# disc with the Windows program, starts the Qt program on the tree and the
# program that the disc's autorun.inf names from the image read back, each
# under Xvfb in turn, grabs the screen once the title picture shows, and
# compares what both show of the title picture.
# Called by wine-test.sh in its Wine prefix (WINEPREFIX, with the Windows
# build in MINGW_BUILD); needs the Linux build (LINUX_BUILD: glyphora-master,
# glyphora-starter, tests/screen_tool). The screenshots stay in OUT (default:
# a folder below the Linux build).
set -euo pipefail
linux="${LINUX_BUILD:?}"
mingw="${MINGW_BUILD:?}"
out="${OUT:-$linux/wine-screens}"
mkdir -p "$out"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/glyphora-screens-XXXXXX")"
xvfb_pid=""
qt_pid=""
cleanup() {
    [ -n "$qt_pid" ] && kill "$qt_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$scratch/runtime" # Qt's, for the grabs and the program
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The disc as it is pressed, with the Windows program that its autorun.inf
# names, read back from the image.
tree="$scratch/cd"
"$linux/bin/glyphora-master" --out "$tree" --iso "$scratch/disc.iso" \
    --windows-program "$mingw/bin/glyphora-starter.exe" >/dev/null 2>&1
disc="$scratch/disc"
osirrox -indev "$scratch/disc.iso" -extract / "$disc" >/dev/null 2>&1
windows_program="$(sed -n 's/^open=//p' "$disc/AUTORUN.INF" | tr -d '\r')"
if [ -z "$windows_program" ] || [ ! -f "$disc/$windows_program" ]; then
    echo "the disc's AUTORUN.INF names no program on the disc" >&2
    exit 1
fi
# The title pictures the programs may show, by language and colour depth.
mapfile -t titles < <(find "$tree/QMSYS/BMP" -maxdepth 1 -iname 'ttl*.bmp' | sort)

# A display of its own: the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
    "$linux/tests/screen_tool" grab "$scratch/probe.png" 2>/dev/null && break
    sleep 0.2
done

# Grabs the screen into $1 once a title picture shows (at most 90 s).
grab_when_shown() {
    for _ in $(seq 180); do
        if "$linux/tests/screen_tool" grab "$1" 2>/dev/null &&
            "$linux/tests/screen_tool" find "$1" "${titles[@]}" >"$scratch/found"; then
            sleep 1 # the rest of the first paint
            "$linux/tests/screen_tool" grab "$1"
            cut -d' ' -f1 "$scratch/found"
            return 0
        fi
        sleep 0.5
    done
    echo "no title picture appeared on the screen" >&2
    return 1
}

# Both in the same language: the C locale is English for both.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

QT_QPA_PLATFORM=xcb "$linux/bin/glyphora-starter" "$tree/" >/dev/null 2>&1 &
qt_pid=$!
title="$(grab_when_shown "$out/qt.png")"
kill "$qt_pid" 2>/dev/null || true
wait "$qt_pid" 2>/dev/null || true
qt_pid=""

# Wine draws on the X display this time: no null driver, and a server that
# starts anew with the display.
wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
wineserver -w
# Started from the disc's root without parameters, as autorun.inf starts it:
# the program takes the folder it lies in as the CD.
(cd "$disc" && wine "./$windows_program" >/dev/null 2>&1) &
grab_when_shown "$out/wine.png" >/dev/null
wineserver -k 2>/dev/null || true

echo "title picture: $(basename "$title")"
"$linux/tests/screen_tool" compare "$title" "$out/qt.png" "$out/wine.png"
