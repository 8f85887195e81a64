#!/usr/bin/env bash
# Builds the libFuzzer targets of the TrueType reader with clang and runs each
# for a bounded time on a seed corpus written by the fixture writer. Exits
# non-zero on any finding (crash, sanitizer report, leak, time-out, out of
# memory) or a failed build.
#
#   GLYPHORA_FUZZ_SECONDS   seconds per target (default 60)
#   GLYPHORA_FUZZ_BUILD     build folder (default <repo>/build-fuzz)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${GLYPHORA_FUZZ_SECONDS:-60}"
targets=(fuzz_ttf_load fuzz_ttf_name fuzz_ttf_post)

mkdir -p "$build"
cmake -S "$root" -B "$build" -DGLYPHORA_FUZZ=ON -DGLYPHORA_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target "${targets[@]}" fuzz_make_seeds -j2

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/bin/fuzz_make_seeds" "$seeds"

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for t in "${targets[@]}"; do
    case "$t" in
        fuzz_ttf_load) seed="$seeds/load" ;;
        fuzz_ttf_name) seed="$seeds/name" ;;
        fuzz_ttf_post) seed="$seeds/post" ;;
    esac
    corpus="$build/fuzz-corpus/$t"
    mkdir -p "$corpus"
    echo "== $t: ${seconds}s"
    if ! "$build/bin/$t" "$corpus" "$seed" \
        -dict="$root/fuzz/ttf.dict" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$t-" 2>"$build/$t.log"; then
        echo "!! $t found a problem:"
        tail -n 60 "$build/$t.log"
        status=1
    else
        grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$t.log" || true
    fi
done
if [ "$status" -eq 0 ]; then
    echo "fuzzing: ${#targets[@]} targets, no findings"
fi
exit "$status"
