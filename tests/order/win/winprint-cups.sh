#!/usr/bin/env bash
# Runs test_winprint.exe under Wine against a private cupsd and reads back
# what it printed.
#
#   winprint-cups.sh SOURCE_ROOT TEST_EXE [gtest arguments...]
#
# Starts the private cupsd (scripts/cups-test-server.sh), points libcups at it
# through CUPS_SERVER (Wine's winspool lists its queues as printers), runs the
# test program, and then reads every printout the program left (NAME.ps, the
# PostScript of Wine's driver) as text: ghostscript's ps2pdf, then pdftotext;
# each line of NAME.expect must be in it. Exit 77 (skipped) when cupsd,
# ghostscript or pdftotext is missing, unless GLYPHORA_REQUIRE_CUPS is set:
# then that is a failure.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 SOURCE_ROOT TEST_EXE [args...]" >&2; exit 64; }
root="$1"
exe="$2"
shift 2

missing() {
    if [ -n "${GLYPHORA_REQUIRE_CUPS:-}" ]; then
        echo "FAILED: $1, and GLYPHORA_REQUIRE_CUPS is set" >&2
        exit 1
    fi
    echo "Skipped: $1"
    exit 77
}

for tool in ps2pdf pdftotext; do
    command -v "$tool" >/dev/null 2>&1 || missing "$tool is not installed"
done

# A short folder: the scheduler's socket lives in it.
work="$(mktemp -d "${TMPDIR:-/tmp}/glyphora-winprint-XXXXXX")"
# As root the scheduler runs the queue's filter as "lp", which must reach it.
chmod 0755 "$work"
cleanup() {
    bash "$root/scripts/cups-test-server.sh" stop "$work/cups" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

bash "$root/scripts/cups-test-server.sh" start "$work/cups" $$ >"$work/cupsd.out" 2>&1
started=$?
if [ $started -eq 2 ]; then
    missing "cupsd is not installed"
elif [ $started -ne 0 ]; then
    echo "FAILED: the private cupsd did not start:" >&2
    cat "$work/cupsd.out" >&2
    exit 1
fi
mkdir -p "$work/readback"
# The test program reads and writes these through Wine's drive Z: (the Unix root).
export CUPS_SERVER="$work/cups/cups.sock"
export GLYPHORA_WINPRINT_OUTPUT="Z:${work//\//\\}\\cups\\output"
export GLYPHORA_WINPRINT_READBACK="Z:${work//\//\\}\\readback"

# Wine brings no Times New Roman and draws it in its default sans-serif face;
# where the metric twin Liberation Serif is installed, it stands in, so that
# the printout looks as it does on Windows.
families="$(fc-list : family 2>/dev/null || true)"
if [[ "$families" == *"Liberation Serif"* ]]; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f \
        >/dev/null 2>&1 || true
fi

status=0
wine "$exe" "$@" || status=1

read_back=0
for ps in "$work"/readback/*.ps; do
    [ -e "$ps" ] || continue
    name="$(basename "$ps" .ps)"
    pdf="${ps%.ps}.pdf"
    text="${ps%.ps}.txt"
    if ! ps2pdf "$ps" "$pdf" >"$work/ps2pdf.out" 2>&1; then
        echo "FAILED: ghostscript cannot read the printout $name:" >&2
        cat "$work/ps2pdf.out" >&2
        status=1
        continue
    fi
    pdftotext -layout "$pdf" "$text"
    pages="$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')"
    if [ "$pages" != "1" ]; then
        echo "FAILED: the printout $name has ${pages:-no} pages, not 1" >&2
        status=1
    fi
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        if ! grep -qF -- "$line" "$text"; then
            echo "FAILED: the printout $name, read back, lacks \"$line\"" >&2
            status=1
        fi
    done <"${ps%.ps}.expect"
    if [ -n "${GLYPHORA_WINPRINT_KEEP:-}" ]; then
        mkdir -p "$GLYPHORA_WINPRINT_KEEP"
        cp "$ps" "$pdf" "$text" "$GLYPHORA_WINPRINT_KEEP/"
    fi
    read_back=$((read_back + 1))
    echo "read back: $name ($pages page)"
done
if [ $status -eq 0 ] && [ $read_back -eq 0 ]; then
    echo "FAILED: no printout to read back" >&2
    status=1
fi
exit $status
