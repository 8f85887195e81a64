#!/usr/bin/env bash
# The Windows build, tested under Wine: cross-builds with MinGW-w64 (CMake
# preset mingw-wine: the libraries without Qt, the Windows platform, the
# Windows program glyphora-starter.exe with its native windows,
# glyphora-fontinfo and the plain tests) and runs its tests in a fresh Wine
# prefix that is removed afterwards; then, with the Linux build at hand, the
# screenshot comparison of the two programs (wine-screens.sh). Environment:
# BUILD_DIR (default build-mingw), LINUX_BUILD_DIR (default build),
# GLYPHORA_REQUIRE_SCREENS (set: the comparison must run). The tests need no
# display: without one, Wine's windows go to its null driver.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" "$root/scripts/debian-packages-wine.txt"

build="${BUILD_DIR:-$root/build-mingw}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset mingw-wine -S "$root" -B "$build" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/glyphora-wine-XXXXXX")"
export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true # this prefix's server only
    rm -rf "$scratch"
}
trap cleanup EXIT

echo "Wine prefix: $WINEPREFIX"
wineboot -i >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi
# Everything the boot started ends; then one server for the whole run (each
# test is a process of its own, and a server that stays saves starting one
# per test).
wineserver -w
wineserver -p
wine cmd /c exit >/dev/null 2>&1

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600

# The program on the screen, beside the Qt program: the same title picture,
# pixel for pixel. Needs the Linux build (the test command makes it) and Xvfb.
linux_build="${LINUX_BUILD_DIR:-$root/build}"
if [ -x "$linux_build/tests/screen_tool" ] && [ -x "$linux_build/bin/glyphora-master" ] &&
    [ -x "$linux_build/bin/glyphora-starter" ] && command -v Xvfb >/dev/null 2>&1; then
    echo "== the Windows program on the screen beside the Qt program (Xvfb)"
    LINUX_BUILD="$linux_build" MINGW_BUILD="$build" bash "$root/scripts/wine-screens.sh"
elif [ -n "${GLYPHORA_REQUIRE_SCREENS:-}" ]; then
    echo "The screenshot comparison needs the Linux build in $linux_build and Xvfb." >&2
    exit 1
else
    echo "Skipped: the screenshot comparison (no Linux build in $linux_build, or no Xvfb)."
fi
