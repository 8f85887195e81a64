#!/usr/bin/env bash
# Mastering the demo media with glyphora-master on one thread and on every core.
#
#     bench/master/bench_master.sh [PAIRS]          (default: 3 pairs)
#
# Environment:
#   MASTER    the glyphora-master to measure (default: $BUILD_DIR/bin/glyphora-master,
#             BUILD_DIR defaulting to build/ in the repository)
#   FONTS     a font folder to master from (default: none given, so glyphora-master
#             takes the system's fonts, /usr/share/fonts and /usr/local/share/fonts)
#   BASELINE  optional: another glyphora-master, for example a build of an earlier
#             commit, measured in the same pairs without --jobs
#
# Each pair runs "--jobs 1" and the default (one thread per core) of the same
# binary back to back; the order alternates from pair to pair, so that a
# change in the machine's load falls on both sides alike. Every run writes
# into a folder that does not exist yet (the earlier output is removed before
# the clock starts), so no run pays for removing an old tree.
#
# Wall time and processor time (user + system) come from bash's `time`, which
# reads them from the finished child. The reference for the ratio is "--jobs
# 1 with the same binary": the same code on one thread, so the ratio shows
# what the threads bring and nothing else; the absolute seconds are printed
# as well for a comparison with older builds.
#
# The output of every run is checksummed file by file; all runs of MASTER must
# give the same tree. The script prints MATCH or MISMATCH and exits with 1 on
# a mismatch (2 on a failed run). A BASELINE's tree is compared for
# information only.
#
# Timings are only worth something on an otherwise idle machine: the load
# average is printed before and after, and every run shows how many cores
# other processes kept busy meanwhile ("others", from /proc/stat less the
# run's own processor time); a run with others well above 0 is spoilt.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
pairs="${1:-3}"
if ! [[ "$pairs" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [PAIRS]   (PAIRS: a whole number of at least 1)" >&2
    exit 2
fi
master="${MASTER:-${BUILD_DIR:-$root/build}/bin/glyphora-master}"
baseline="${BASELINE:-}"
if [ ! -x "$master" ]; then
    echo "no glyphora-master at $master (build it, or set MASTER)" >&2
    exit 2
fi
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
    echo "no baseline glyphora-master at $baseline" >&2
    exit 2
fi
fonts=()
if [ -n "${FONTS:-}" ]; then
    fonts=(--fonts "$FONTS")
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/bench-master.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Checksum of a whole tree: every file's path and contents, in a fixed order.
tree_sum() {
    (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-16
}

# Processor time of the whole machine so far, in seconds (all but idle and
# waiting for input and output).
busy_seconds() {
    awk '/^cpu / { print ($2 + $3 + $4 + $7 + $8 + $9) / 100; exit }' /proc/stat
}

# run SIDE ARGS...: masters into a fresh folder and appends
# "wall cpu checksum others" to $work/SIDE.
run() {
    local side="$1"
    shift
    local out="$work/out-$side"
    rm -rf "$out"
    local TIMEFORMAT='%3R %3U %3S'
    local times before after
    before="$(busy_seconds)"
    if ! times="$({ time "$@" --out "$out" "${fonts[@]}" >"$work/log-$side" 2>&1; } 2>&1)"; then
        echo "run failed: $* (log follows)" >&2
        cat "$work/log-$side" >&2
        exit 2
    fi
    after="$(busy_seconds)"
    local wall user sys
    read -r wall user sys <<<"$times"
    local cpu sum
    cpu="$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')"
    sum="$(tree_sum "$out")"
    local others
    others="$(awk -v w="$wall" -v c="$cpu" -v b="$before" -v a="$after" \
        'BEGIN { o = (a - b - c) / w; printf "%.2f", o < 0 ? 0 : o }')"
    echo "$wall $cpu $sum $others" >>"$work/$side"
    awk -v side="$side" -v w="$wall" -v c="$cpu" -v s="$sum" -v o="$others" 'BEGIN {
        printf "  %-9s wall %7.2f s   cpu %7.2f s   cpu/wall %5.2f   others %4.2f cores   tree %s\n",
               side, w, c, c / w, o, s }'
}

median() { # median of the numbers on stdin
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

threads="$(nproc)"
echo "glyphora-master: $master"
system_fonts="the system fonts (no --fonts)"
echo "fonts: ${FONTS:-$system_fonts}"
echo "cores: $threads (the default run uses one thread per core); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "$baseline" ] && echo "baseline: $baseline (run without --jobs)"
echo "$pairs pairs, order alternating"

for ((p = 1; p <= pairs; ++p)); do
    echo "pair $p"
    if ((p % 2)); then
        run one "$master" --jobs 1
        run default "$master"
    else
        run default "$master"
        run one "$master" --jobs 1
    fi
    if [ -n "$baseline" ]; then
        run baseline "$baseline"
    fi
done

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-34s %10s %10s %9s %8s\n' "medians" "wall s" "cpu s" "cpu/wall" "others"
for side in one default baseline; do
    [ -f "$work/$side" ] || continue
    case "$side" in
    one) label="--jobs 1 (reference)" ;;
    default) label="default ($threads threads)" ;;
    baseline) label="baseline" ;;
    esac
    wall="$(cut -d' ' -f1 "$work/$side" | median)"
    cpu="$(cut -d' ' -f2 "$work/$side" | median)"
    ratio="$(awk '{ print $2 / $1 }' "$work/$side" | median)"
    others="$(cut -d' ' -f4 "$work/$side" | median)"
    printf '%-34s %10.2f %10.2f %9.2f %8.2f\n' "$label" "$wall" "$cpu" "$ratio" "$others"
    eval "wall_$side=$wall"
done
echo
awk -v d="$wall_default" -v o="$wall_one" 'BEGIN {
    printf "wall, default / --jobs 1 with the same binary (ratio of medians): %.2f\n", d / o }'
# Each side's lines hold four fields, so the --jobs 1 wall time is field 5.
paste -d' ' "$work/default" "$work/one" | awk '{ print $1 / $5 }' | median |
    awk '{ printf "wall, default / --jobs 1, median of the paired ratios:          %.2f\n", $1 }'
if [ -n "$baseline" ]; then
    awk -v d="$wall_default" -v b="$wall_baseline" 'BEGIN {
        printf "wall, default / baseline (ratio of medians):                     %.2f\n", d / b }'
fi

echo
sums="$(cat "$work/one" "$work/default" | cut -d' ' -f3 | sort -u)"
if [ "$(echo "$sums" | wc -l)" -eq 1 ]; then
    echo "output of every --jobs 1 and default run: MATCH (tree $sums)"
else
    echo "output of the --jobs 1 and default runs: MISMATCH (trees: $(echo $sums))"
    exit 1
fi
if [ -n "$baseline" ]; then
    base_sums="$(cut -d' ' -f3 "$work/baseline" | sort -u)"
    if [ "$base_sums" = "$sums" ]; then
        echo "baseline output: the same tree (for information)"
    else
        echo "baseline output: other trees ($(echo $base_sums)) (for information)"
    fi
fi
