#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests.
#
#   cups-test-server.sh start DIR [OWNER]
#                                   start a cupsd whose configuration, spool, cache
#                                   and logs all live in DIR (created if missing);
#                                   with OWNER (a process ID) the cupsd also stops
#                                   by itself once that process has ended
#   cups-test-server.sh stop DIR    stop the cupsd started for DIR
#
# The scheduler listens only on the local socket DIR/cups.sock; point libcups
# (and Qt, which uses it) there with CUPS_SERVER=DIR/cups.sock. "start" prints
# that assignment as its last line. Three queues are set up:
#   glyphora-file       takes PDF jobs (A4 or Letter) and writes each one, byte
#                       for byte, to DIR/output/glyphora-file (the next job
#                       overwrites it)
#   glyphora-ps         a PostScript printer, as Wine's PostScript driver sees
#                       one: takes PostScript jobs and writes each one, byte for
#                       byte, to DIR/output/glyphora-ps; its PPD offers 300 and
#                       600 dpi (300 by default)
#   glyphora-rejecting  refuses every job
# A raw queue would be simpler, but for a single-document job on a raw queue
# with a file device the scheduler starts no process and writes nothing; so the
# file queues have small PPDs whose one filter copies the document.
#
# Works as root and as a normal user. Exit status 2: cupsd is not installed
# (CUPSD names the scheduler's program when it is not on the usual paths).
set -euo pipefail

usage() { echo "usage: $0 start DIR [OWNER] | stop DIR" >&2; exit 64; }
[ $# -ge 2 ] && [ $# -le 3 ] || usage
action="$1"
base="$2"
owner="${3:-}"
[ -n "$base" ] || usage
case "$owner" in *[!0-9]*) usage ;; esac

find_cupsd() {
    local c
    c="$(command -v cupsd 2>/dev/null || true)"
    for d in /usr/sbin /sbin /usr/local/sbin; do
        [ -n "$c" ] && break
        [ -x "$d/cupsd" ] && c="$d/cupsd"
    done
    echo "$c"
}

pid_of() {
    if [ -f "$base/cupsd.pid" ]; then cat "$base/cupsd.pid"; fi
}

stop() {
    local pid
    pid="$(pid_of)"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$base/cupsd.pid"
}

write_config() {
    local user="$1" group="$2" server_bin="$3" data_dir="$4"
    local sock="$base/cups.sock"

    cat >"$base/conf/cupsd.conf" <<EOF
Listen $sock
Browsing Off
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel warn
MaxLogSize 0
PreserveJobHistory No
PreserveJobFiles No
<Policy default>
<Limit All>
Order Allow,Deny
</Limit>
</Policy>
EOF

    cat >"$base/conf/cups-files.conf" <<EOF
FileDevice Yes
Printcap $base/state/printcap
User $user
Group $group
ServerRoot $base/conf
StateDir $base/state
CacheDir $base/cache
ServerBin $server_bin
DataDir $data_dir
RequestRoot $base/spool
TempDir $base/spool/tmp
AccessLog $base/log/access_log
ErrorLog $base/log/error_log
PageLog $base/log/page_log
EOF

    # The one filter of the file queue: the document, unchanged.
    cat >"$base/filter/passthrough" <<'EOF'
#!/bin/sh
if [ -n "$6" ]; then exec cat -- "$6"; else exec cat; fi
EOF

    cat >"$base/conf/ppd/glyphora-file.ppd" <<EOF
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "GLYTEST.PPD"
*Manufacturer: "Glyphora"
*Product: "(Glyphora test queue)"
*ModelName: "Glyphora test queue"
*ShortNickName: "Glyphora test queue"
*NickName: "Glyphora test queue"
*PSVersion: "(3010.000) 0"
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 $base/filter/passthrough"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
EOF

    cat >"$base/conf/ppd/glyphora-ps.ppd" <<EOF
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "GLYPS.PPD"
*Manufacturer: "Glyphora"
*Product: "(Glyphora PostScript test queue)"
*ModelName: "Glyphora PostScript test queue"
*ShortNickName: "Glyphora PostScript test queue"
*NickName: "Glyphora PostScript test queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*TTRasterizer: Type42
*ColorDevice: False
*DefaultColorSpace: Gray
*cupsVersion: 2.4
*cupsFilter: "application/postscript 0 $base/filter/passthrough"
*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi/300 dpi: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*CloseUI: *Resolution
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/US Letter: "12 12 600 780"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
EOF

    cat >"$base/conf/printers.conf" <<EOF
<Printer glyphora-file>
Info Glyphora test queue
MakeModel Glyphora test queue
DeviceURI file://$base/output/glyphora-file
State Idle
Accepting Yes
Shared No
JobSheets none none
</Printer>
<Printer glyphora-ps>
Info Glyphora PostScript test queue
MakeModel Glyphora PostScript test queue
DeviceURI file://$base/output/glyphora-ps
State Idle
Accepting Yes
Shared No
JobSheets none none
</Printer>
<Printer glyphora-rejecting>
Info Glyphora test queue that refuses every job
DeviceURI file:///dev/null
State Idle
Accepting No
Shared No
JobSheets none none
</Printer>
EOF
}

start() {
    local cupsd_bin server_bin="" data_dir=/usr/share/cups
    cupsd_bin="${CUPSD:-$(find_cupsd)}"
    [ -x "$cupsd_bin" ] || cupsd_bin=""
    for d in /usr/lib/cups /usr/libexec/cups /usr/local/lib/cups /usr/local/libexec/cups; do
        if [ -d "$d/backend" ]; then server_bin="$d"; break; fi
    done
    for d in /usr/share/cups /usr/local/share/cups; do
        if [ -d "$d/mime" ]; then data_dir="$d"; break; fi
    done
    if [ -z "$cupsd_bin" ] || [ -z "$server_bin" ]; then
        echo "cupsd is not installed" >&2
        exit 2
    fi

    mkdir -p "$base"
    base="$(cd "$base" && pwd)"
    local pid
    pid="$(pid_of)"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        echo "a private cupsd already runs for $base" >&2
        exit 1
    fi
    local sock="$base/cups.sock"
    if [ ${#sock} -ge 100 ]; then
        echo "folder name too long for a local socket: $base" >&2
        exit 1
    fi
    mkdir -p "$base/conf/ppd" "$base/conf/ssl" "$base/spool/tmp" "$base/cache" \
             "$base/log" "$base/state" "$base/output" "$base/filter"

    if [ "$(id -u)" -eq 0 ]; then
        # As root the scheduler runs filters as "lp" and checks that its files
        # and the filter belong to root and are writable by nobody else.
        write_config lp lp "$server_bin" "$data_dir"
        chmod 0755 "$base" "$base/conf" "$base/conf/ppd" "$base/filter"
        chmod 0640 "$base/conf/cupsd.conf" "$base/conf/cups-files.conf" "$base/conf/printers.conf"
        chmod 0644 "$base/conf/ppd/glyphora-file.ppd" "$base/conf/ppd/glyphora-ps.ppd"
    else
        write_config "$(id -un)" "$(id -gn)" "$server_bin" "$data_dir"
    fi
    chmod 0755 "$base/filter/passthrough"

    if ! "$cupsd_bin" -t -c "$base/conf/cupsd.conf" -s "$base/conf/cups-files.conf" \
            >"$base/log/cupsd.out" 2>&1; then
        echo "the private cupsd configuration is not accepted:" >&2
        cat "$base/log/cupsd.out" "$base/log/error_log" 2>/dev/null >&2 || true
        exit 1
    fi

    # Foreground mode, put in the background: the PID is the scheduler's own.
    "$cupsd_bin" -f -c "$base/conf/cupsd.conf" -s "$base/conf/cups-files.conf" \
        >>"$base/log/cupsd.out" 2>&1 </dev/null &
    pid=$!
    echo "$pid" >"$base/cupsd.pid"

    for _ in $(seq 150); do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "cupsd stopped at start:" >&2
            cat "$base/log/cupsd.out" "$base/log/error_log" 2>/dev/null >&2 || true
            rm -f "$base/cupsd.pid"
            exit 1
        fi
        if [ -S "$sock" ] && CUPS_SERVER="$sock" lpstat -r >/dev/null 2>&1; then
            if [ -n "$owner" ]; then
                # A watcher, detached from our output, that stops this cupsd
                # when the owner ends without stopping it (a crashed test).
                (
                    while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do
                        sleep 1
                    done
                    kill -TERM "$pid" 2>/dev/null || true
                ) </dev/null >/dev/null 2>&1 &
            fi
            echo "CUPS_SERVER=$sock"
            return 0
        fi
        sleep 0.1
    done
    echo "cupsd did not answer on $sock" >&2
    cat "$base/log/error_log" 2>/dev/null >&2 || true
    stop
    exit 1
}

case "$action" in
    start) start ;;
    stop) stop ;;
    *) usage ;;
esac
