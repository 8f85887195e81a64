#!/usr/bin/env bash
# Sets up, builds the program and the mastering tool (not the tests and the
# benchmarks: scripts/build.sh builds everything), masters the demo media into
# demo-media/ and starts the program on it. Extra arguments go to the program.
# Environment as for scripts/build.sh: BUILD_DIR (default build), SANITIZE=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
media="$root/demo-media"
echo "== Checking the Debian packages (scripts/setup.sh) ..."
bash "$root/scripts/setup.sh"
sanitize=OFF
if [ "${SANITIZE:-0}" = 1 ]; then sanitize=ON; fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "== Configuring the build in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_SANITIZE="$sanitize" "${launcher[@]}" >/dev/null
echo "== Building glyphora-starter and glyphora-master on $(nproc) cores (the first time takes a few minutes) ..."
cmake --build "$build" -j"$(nproc)" --target glyphora-starter glyphora-master
if [ ! -d "$media/QMSYS" ] || [ "$build/bin/glyphora-master" -nt "$media/QMSYS" ]; then
    echo "== Mastering the demo media into $media ..."
    rm -rf "$media"
    "$build/bin/glyphora-master" --out "$media"
else
    echo "== The demo media in $media are up to date."
fi
echo "== Starting glyphora-starter on $media/ ..."
exec "$build/bin/glyphora-starter" "$media/" "$@"
