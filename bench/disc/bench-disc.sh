#!/usr/bin/env bash
# Starting from the disc itself: the KiB read from the disc's device until the
# main window's first paint, beside the least (the program file and the title
# picture it shows), in paired runs with the page cache dropped before each
# run, and what that would take on a 24x drive (bench_disc says how it counts).
#
#     bench/disc/bench-disc.sh [PAIRS]          (default: 3 pairs per case)
#
# It masters the disc with the Linux and the Windows program (FONTS: a font
# folder to master from, default the system's fonts; WINDOWS_PROGRAM, default
# build-mingw/bin/glyphora-starter.exe from the mingw-wine preset), puts the
# image on a read-only loop device (the image itself where the kernel reads
# ISO 9660; otherwise the tree extracted with Rock Ridge into a read-only
# ext4 image, as it says) with a CD drive's read-ahead (128 KiB, or
# READ_AHEAD_KB), and starts autorun.sh under a private Xvfb:
#   - with the system's Qt as it is (goal: at most 2 MiB beyond the least);
#   - with the system's Qt hidden in a mount namespace, as the disc test does
#     (goal: at most 16 MiB);
#   - GLYPHORA.EXE under Wine, when wine is installed (no goal; the least is
#     the exe and the title picture);
# and prints the size of lib/ (goal: at most 45 MB).
#
# Needs root (loop devices, mounts, dropping the page cache): without it, it
# says so and skips. Exit code 3 when a goal is missed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"

if [ "${1:-}" = --measure ]; then
    # Inside xvfb-run: the measuring itself; the variables come from below.
    unset QT_QPA_PLATFORM QT_PLUGIN_PATH LD_LIBRARY_PATH WAYLAND_DISPLAY
    # The start script's private folders (which a killed script leaves) go
    # here, apart from xvfb-run's own.
    export TMPDIR="$work/tmp"
    status=0
    common=(--device "$device" --pairs "$pairs" --files "$mnt" --clean "$TMPDIR" --errors "$work/errors.txt")
    echo
    "$build/bin/bench_disc" "${common[@]}" --label "system's Qt present" \
        --least "$mnt/glyphora-starter" --least "$title" --above-least 2048 \
        -- "$mnt/autorun.sh" || status=$?
    echo
    # The system's Qt hidden: every Qt library under an empty file and the
    # plugin folder under an empty folder, in a mount namespace of its own.
    hide='for f in /usr/lib/x86_64-linux-gnu/libQt6*.so.6; do mount --bind "$1" "$f" || exit 90; done
mount --bind "$2" /usr/lib/x86_64-linux-gnu/qt6/plugins || exit 90
exec "$3/autorun.sh"'
    "$build/bin/bench_disc" "${common[@]}" --label "system's Qt hidden" \
        --least "$mnt/glyphora-starter" --least "$title" --at-most 16384 \
        -- unshare -m sh -c "$hide" sh "$work/empty" "$work/empty-folder" "$mnt" || status=$?
    if [ -n "$exe" ]; then
        echo
        "$build/bin/bench_disc" "${common[@]}" --label "GLYPHORA.EXE under Wine" \
            --least "$mnt/GLYPHORA.EXE" --least "$title" \
            -- wine "$mnt/GLYPHORA.EXE" || status=$?
    fi
    exit "$status"
fi

pairs="${1:-3}"
if [ "$(id -u)" != 0 ]; then
    echo "bench-disc: skipped: it needs root (a loop device, mounts, dropping the page cache)"
    exit 0
fi
windows="${WINDOWS_PROGRAM:-$root/build-mingw/bin/glyphora-starter.exe}"
for program in "$build/bin/glyphora-master" "$build/bin/glyphora-starter" "$build/bin/bench_disc"; do
    [ -x "$program" ] || { echo "bench-disc: missing $program (build first)" >&2; exit 1; }
done
[ -f "$windows" ] || {
    echo "bench-disc: missing the Windows program $windows; build it with" >&2
    echo "  cmake --preset mingw-wine -B build-mingw && cmake --build build-mingw --target glyphora-starter" >&2
    exit 1
}
for tool in xvfb-run losetup mount unshare osirrox mkfs.ext4; do
    command -v "$tool" >/dev/null || { echo "bench-disc: $tool is needed" >&2; exit 1; }
done

work="$(mktemp -d /tmp/glyphora-disc-bench-XXXXXX)"
mnt="$work/disc"
loop=
cleanup() {
    mountpoint -q "$mnt" && umount "$mnt"
    [ -z "$loop" ] || losetup -d "$loop"
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "mastering the disc (the Linux program and $windows) ..."
"$build/bin/glyphora-master" --out "$work/tree" ${FONTS:+--fonts "$FONTS"} \
    --windows-program "$windows" --iso "$work/glyphora.iso" >"$work/master.txt" 2>&1 ||
    { cat "$work/master.txt" >&2; exit 1; }
lib_bytes=$(du -sb "$work/tree/lib" | cut -f1)
lib_files=$(find "$work/tree/lib" -type f -name '*.so*' | wc -l)

mkdir "$mnt"
if grep -qw iso9660 /proc/filesystems || modprobe isofs 2>/dev/null; then
    loop=$(losetup -r -f --show "$work/glyphora.iso")
    mount -o ro "$loop" "$mnt"
    kind="the ISO 9660 image itself"
else
    osirrox -no_rc -indev "$work/glyphora.iso" -extract / "$work/extracted" >/dev/null 2>&1
    size=$(( $(du -sm "$work/extracted" | cut -f1) * 5 / 4 + 16 ))
    mkfs.ext4 -q -F -O ^has_journal -d "$work/extracted" "$work/disc.ext4" "${size}M" >/dev/null
    rm -rf "$work/extracted"
    loop=$(losetup -r -f --show "$work/disc.ext4")
    mount -o ro,noatime "$loop" "$mnt"
    kind="this kernel reads no ISO 9660: the tree extracted with Rock Ridge, in a read-only ext4 image"
fi
device="${loop#/dev/}"
# A CD drive reads ahead as the kernel's default for a block device, 128
# KiB; a loop device takes over its backing file system's, often far more
# (READ_AHEAD_KB chooses another).
inherited=$(cat "/sys/block/$device/queue/read_ahead_kb")
echo "${READ_AHEAD_KB:-128}" >"/sys/block/$device/queue/read_ahead_kb"
# English (LANG=C.UTF-8): the English title picture in full colour.
export LANG=C.UTF-8 LC_ALL= LC_MESSAGES=
title=$(find "$mnt/QMSYS" -ipath '*/bmp/ttle_hix.bmp' | head -n 1)
exe=
if command -v wine >/dev/null && [ -f "$mnt/GLYPHORA.EXE" ]; then
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    echo "preparing a Wine prefix ..."
    DISPLAY= wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
    exe="$mnt/GLYPHORA.EXE"
fi
: >"$work/empty"
mkdir "$work/empty-folder" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
echo "disc on $loop, read-only: $kind"
echo "read-ahead $(cat "/sys/block/$device/queue/read_ahead_kb") KiB (a CD drive's: 128 KiB; the loop device came with $inherited KiB)"
echo "read rate 3.6 MB/s and 100 ms per read request for a 24x drive"
export work mnt device pairs title exe build XDG_RUNTIME_DIR="$work/runtime"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/bench-disc.sh" --measure || status=$?
echo
lib_goal=45000000
if [ "$lib_bytes" -le "$lib_goal" ]; then verdict=met; else verdict=MISSED; status=3; fi
echo "lib/: $lib_bytes bytes in $lib_files libraries and plugins; goal at most $lib_goal bytes: $verdict"
exit "$status"
