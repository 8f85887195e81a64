#!/usr/bin/env bash
# Sets up, builds, masters the demo media into demo-media/ and starts the
# program on it. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
media="$root/demo-media"
if [ ! -d "$media/QMSYS" ] || [ "$build/bin/glyphora-master" -nt "$media/QMSYS" ]; then
    echo "Mastering the demo media into $media ..."
    rm -rf "$media"
    "$build/bin/glyphora-master" --out "$media"
fi
exec "$build/bin/glyphora-starter" "$media/" "$@"
