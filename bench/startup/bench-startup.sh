#!/usr/bin/env bash
# Start-up of glyphora-starter beside bench_menu_anchor (the least Qt program
# that shows the same title picture and menu texts: the goal line) and an
# empty QDialog of the same Qt (for comparison), under a private Xvfb without a
# window manager: start to the first paint of the main window (through the X
# server), processor time and peak memory until then, in paired, interleaved
# runs, and the bytes read from the CD tree until then (one run each under
# strace, untimed).
#
#     bench/startup/bench-startup.sh [MEDIA_ROOT/ [PAIRS]]
#
# Without MEDIA_ROOT the demo media are mastered into a temporary folder first.
# Environment: BUILD_DIR (default build/) holds the benchmark programs;
# STARTER names the program to measure (default $BUILD_DIR/bin/glyphora-starter),
# so that an older build can be measured with the same benchmark.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
starter="${STARTER:-$build/bin/glyphora-starter}"
media="${1:-}"
pairs="${2:-15}"
for program in "$starter" "$build/bin/bench_startup" "$build/bin/bench_menu_anchor" \
    "$build/bin/bench_empty_dialog"; do
    [ -x "$program" ] || { echo "missing $program (build first)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed (package strace)" >&2; exit 1; }

work="$(mktemp -d /tmp/glyphora-startup-XXXXXX)"
trap 'rm -rf "$work"' EXIT
if [ -z "$media" ]; then
    echo "mastering the demo media ..."
    "$build/bin/glyphora-master" --out "$work/media" >/dev/null 2>&1
    media="$work/media/"
fi

# Both programs on the real X platform, with the same environment.
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Both choose the language from LC_ALL, LC_MESSAGES and LANG as they are.
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); language from LC_ALL=${LC_ALL:-} LC_MESSAGES=${LC_MESSAGES:-} LANG=${LANG:-}"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bin/bench_startup" --pairs "$pairs" --tree "$media" \
    -- "$starter" "$media" \
    -- "$build/bin/bench_menu_anchor" "$media" \
    -- "$build/bin/bench_empty_dialog" 620x425
