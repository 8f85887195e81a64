// Start-up beside the least program that shows the same: the time from
// starting a program to the first paint of its first window as the X server
// sees it, the processor time and peak memory until then, and the bytes read
// from the CD tree until then.
//
//     bench_startup [--pairs N] [--warmup N] [--tree MEDIA_ROOT/]
//                   -- OURS [ARG...] -- ANCHOR [ARG...] [-- REFERENCE [ARG...]]
//
// ANCHOR is the goal line (bench_menu_anchor: the same picture and texts);
// REFERENCE, when given, is shown beside it without a goal (bench_empty_dialog).
// It runs on the display in DISPLAY (bench-startup.sh starts a private Xvfb
// without a window manager). For every run it watches the root window: the
// first top-level window mapped is the program's window, and the first damage
// the server reports on it after the mapping is its first paint (Qt draws a
// window's contents in one piece). At that moment the program's process group
// is stopped (SIGSTOP), its peak resident memory is read (VmHWM), and then it
// is killed; wait4 gives its processor time up to the stop. A program that
// shows no window within 20 s, or ends before it painted, fails the benchmark.
//
// The runs are paired: one of each program back to back, the order
// alternating; the ratios are the medians of the per-pair quotients. Every
// pair's line carries the machine's load (1-minute average) when it started.
//
// Bytes read from the tree: with --tree, OURS and ANCHOR run once more each,
// untimed, under strace (-f -y -ttt: every read, pread, readv and mmap with
// the file behind its descriptor and the time it was asked; -I1, so that
// SIGTERM ends strace and it writes out its log), and the bytes of
// the calls on files below MEDIA_ROOT that were asked before the first paint
// are summed (a mapping counts with its whole length). strace sees every
// system call whatever library makes it, which a preloaded counter would not
// (libc's own calls, fread among them, bypass it); its slowness does not
// matter because these runs are not timed. The anchor reads the title picture
// it shows and nothing else from the tree; the goal for OURS is that file's
// size plus 16 KiB.
#include "BenchProcess.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double PaintGoal = 1.10;
constexpr double CpuGoal = 1.10;
constexpr double MemoryGoal = 1.05;
constexpr std::uintmax_t ReadSlack = 16 * 1024; // bytes beyond the shown picture
constexpr double TimeoutSeconds = 20;

struct TStartup {
    bool ok = false;
    std::string failure;
    double mapMs = 0;
    double paintMs = 0;
    double paintRealtime = 0;                // seconds since the epoch, as strace -ttt counts
    int paintedWidth = 0, paintedHeight = 0; // the damaged area of the first paint
    double cpuMs = 0;                        // processor time until the stop at the paint
    double peakMiB = 0;                      // VmHWM at the stop
};

double Realtime()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double Load()
{
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

// VmHWM of a process, in MiB; 0 when it cannot be read.
double PeakMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kB
    }
    return 0;
}

class TDisplay {
public:
    bool Open()
    {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_))
            return false;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        damageEvent_ = ext->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        Settle();
        return true;
    }
    ~TDisplay()
    {
        if (c_)
            xcb_disconnect(c_);
    }

    // Until the server has handled everything so far; drops what is pending.
    void Settle()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_))
            std::free(ev);
    }

    // Runs Argv in a process group of its own until its first paint. Traced:
    // Argv[0] is strace, which is asked to end (so that it writes out its log)
    // before the group is killed; no figures but the paint's time then.
    TStartup Run(const std::vector<std::string>& argv, bool traced = false)
    {
        TStartup result;
        Settle();
        const TClock::time_point start = TClock::now();
        TSpawnOptions options;
        options.ownGroup = true;
        const pid_t pid = SpawnProcess(argv, options);
        if (pid <= 0) {
            result.failure = "cannot start " + argv[0];
            return result;
        }
        auto ms = [&start] {
            return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
        };
        xcb_window_t window = XCB_NONE; // the first window mapped
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
        bool painted = false, ended = false;
        int status = 0;
        rusage usage{};
        while (!painted) {
            while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
                const uint8_t type = ev->response_type & 0x7F;
                if (type == XCB_CREATE_NOTIFY) {
                    auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                    if (e->parent == root_ && !damages.count(e->window)) {
                        const xcb_damage_damage_t d = xcb_generate_id(c_);
                        xcb_damage_create(c_, d, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                        damages[e->window] = d;
                        xcb_flush(c_);
                    }
                } else if (type == XCB_MAP_NOTIFY) {
                    auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                    if (window == XCB_NONE && damages.count(e->window)) {
                        window = e->window;
                        result.mapMs = ms();
                    }
                } else if (type == damageEvent_) {
                    auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                    if (window != XCB_NONE && e->drawable == window) {
                        result.paintMs = ms();
                        result.paintRealtime = Realtime();
                        result.paintedWidth = e->area.width;
                        result.paintedHeight = e->area.height;
                        painted = true;
                    } else {
                        // Before the mapping (or another window): ask for the next one.
                        xcb_damage_subtract(c_, e->damage, XCB_NONE, XCB_NONE);
                        xcb_flush(c_);
                    }
                }
                std::free(ev);
                if (painted)
                    break;
            }
            if (painted)
                break;
            if (xcb_connection_has_error(c_)) {
                result.failure = "the X connection broke";
                break;
            }
            if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
                ended = true;
                result.failure = argv[0] + " ended before its first paint";
                break;
            }
            if (ms() > TimeoutSeconds * 1000) {
                result.failure = argv[0] + " showed no painted window within the time limit";
                break;
            }
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        if (!ended) {
            if (traced) {
                ::kill(pid, SIGTERM);
                WaitForProcess(pid, start);
                ::kill(-pid, SIGKILL);
                // strace's program, ours since strace ended (we are a subreaper).
                while (::waitpid(-pid, nullptr, 0) > 0) {
                }
            } else {
                // Frozen at the paint: what it used until then, not what it
                // does next (the welcome message, the other title picture).
                ::kill(-pid, SIGSTOP);
                if (::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status))
                    result.peakMiB = PeakMiB(pid);
                ::kill(-pid, SIGKILL);
                const TProcessRun run = WaitForProcess(pid, start);
                result.cpuMs = run.cpuSeconds * 1000;
                if (result.peakMiB == 0)
                    result.peakMiB = run.maxRssMiB;
            }
        }
        result.ok = painted;
        return result;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damageEvent_ = 0;
};

// Bytes read per file below a folder, from a log of strace -f -y -ttt, by the
// calls asked at or before Until (seconds since the epoch).
std::map<std::string, std::uintmax_t> BytesRead(const std::string& log, const std::string& folder, double until)
{
    std::map<std::string, std::uintmax_t> files;
    std::map<std::string, std::pair<double, std::string>> pending; // pid -> the call's first part
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string pid;
        double time = 0;
        if (!(fields >> pid >> time))
            continue;
        std::string call;
        std::getline(fields >> std::ws, call);
        const std::string unfinished = " <unfinished ...>";
        if (call.size() > unfinished.size() &&
            call.compare(call.size() - unfinished.size(), unfinished.size(), unfinished) == 0) {
            pending[pid] = {time, call.substr(0, call.size() - unfinished.size())};
            continue;
        }
        if (call.rfind("<... ", 0) == 0) {
            const std::size_t resumed = call.find(" resumed>");
            const auto it = pending.find(pid);
            if (resumed == std::string::npos || it == pending.end())
                continue;
            time = it->second.first;
            call = it->second.second + call.substr(resumed + 9);
            pending.erase(it);
        }
        if (time > until)
            continue;
        const std::size_t open = call.find('(');
        if (open == std::string::npos)
            continue;
        const std::string name = call.substr(0, open);
        const bool mapping = name == "mmap";
        if (!mapping && name != "read" && name != "pread64" && name != "readv" && name != "preadv" &&
            name != "preadv2")
            continue;
        // The descriptor's file: "3</path>" (the first argument, or mmap's fifth).
        const std::size_t lt = call.find('<', open);
        const std::size_t gt = call.find(">", lt == std::string::npos ? open : lt);
        if (lt == std::string::npos || gt == std::string::npos)
            continue;
        const std::string path = call.substr(lt + 1, gt - lt - 1);
        if (path.compare(0, folder.size(), folder) != 0)
            continue;
        const std::size_t equals = call.rfind(" = ");
        if (equals == std::string::npos || call.compare(equals + 3, 2, "-1") == 0)
            continue;
        std::uintmax_t bytes = 0;
        if (mapping) {
            bytes = std::strtoull(call.c_str() + call.find(", ", open) + 2, nullptr, 10); // the length
        } else {
            bytes = std::strtoull(call.c_str() + equals + 3, nullptr, 10);
        }
        files[path] += bytes;
    }
    return files;
}

std::uintmax_t Total(const std::map<std::string, std::uintmax_t>& files)
{
    std::uintmax_t total = 0;
    for (const auto& [path, bytes] : files)
        total += bytes;
    return total;
}

void Usage()
{
    std::fprintf(stderr, "usage: bench_startup [--pairs N] [--warmup N] [--tree MEDIA_ROOT/]\n"
                         "                     -- OURS [ARG...] -- ANCHOR [ARG...] [-- REFERENCE [ARG...]]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // every line as it comes, also into a file
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);       // the programs strace leaves behind are reaped here
    int pairs = 15, warmup = 2;
    std::string tree;
    std::vector<std::vector<std::string>> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            programs.emplace_back();
        } else if (!programs.empty()) {
            programs.back().push_back(a);
        } else if (a == "--pairs" && i + 1 < argc) {
            pairs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--tree" && i + 1 < argc) {
            tree = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (programs.size() < 2 || programs.size() > 3 ||
        std::any_of(programs.begin(), programs.end(), [](const auto& p) { return p.empty(); })) {
        Usage();
        return 2;
    }

    TDisplay display;
    if (!display.Open()) {
        std::fprintf(stderr, "bench_startup: no X display with the DAMAGE extension (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    const char* names[3] = {"ours", "anchor", "ref"};
    std::printf("ours:      %s\nanchor:    %s (the goal line)\n", CommandText(programs[0]).c_str(),
                CommandText(programs[1]).c_str());
    if (programs.size() > 2)
        std::printf("reference: %s (no goal)\n", CommandText(programs[2]).c_str());
    std::printf("measured: start to the first paint of the first window mapped, as the X server\n"
                "reports it (DAMAGE); processor time and peak resident memory (VmHWM) until then,\n"
                "the process group stopped at the paint; load = 1-minute load average\n\n");

    const std::size_t n = programs.size();
    std::vector<double> paint[3], cpu[3], memory[3];
    for (int i = 0; i < warmup + pairs; ++i) {
        const bool counted = i >= warmup;
        std::vector<std::size_t> order;
        for (std::size_t k = 0; k < n; ++k)
            order.push_back(i % 2 ? n - 1 - k : k);
        const double load = Load();
        for (std::size_t k : order) {
            const TStartup s = display.Run(programs[k]);
            if (!s.ok) {
                std::fprintf(stderr, "bench_startup: %s\n", s.failure.c_str());
                return 1;
            }
            std::printf("%s %2d load %4.2f %-6s map %6.1f ms  first paint %6.1f ms (%dx%d)  "
                        "cpu %6.1f ms  peak %5.1f MiB\n",
                        counted ? "pair  " : "warmup", counted ? i - warmup + 1 : i + 1, load, names[k],
                        s.mapMs, s.paintMs, s.paintedWidth, s.paintedHeight, s.cpuMs, s.peakMiB);
            if (counted) {
                paint[k].push_back(s.paintMs);
                cpu[k].push_back(s.cpuMs);
                memory[k].push_back(s.peakMiB);
            }
        }
    }

    std::printf("\n%d pairs; medians:", pairs);
    for (std::size_t k = 0; k < n; ++k)
        std::printf("%s %s first paint %.1f ms, cpu %.1f ms, peak %.1f MiB", k ? ";" : "", names[k],
                    Median(paint[k]), Median(cpu[k]), Median(memory[k]));
    std::printf("\n");
    if (n > 2) {
        std::printf("beside the reference (no goal), medians of paired ratios: first paint %.2f, "
                    "cpu %.2f, peak memory %.2f\n",
                    MedianOfRatios(paint[0], paint[2]), MedianOfRatios(cpu[0], cpu[2]),
                    MedianOfRatios(memory[0], memory[2]));
    }

    bool readsMeasured = false;
    std::uintmax_t oursBytes = 0, shownSize = 0;
    std::string shown;
    if (!tree.empty()) {
        std::error_code ec;
        std::string folder = fs::canonical(tree, ec).string();
        if (ec) {
            std::fprintf(stderr, "bench_startup: no folder %s\n", tree.c_str());
            return 1;
        }
        folder += '/';
        char work[] = "/tmp/glyphora-bench-startup-XXXXXX";
        if (!::mkdtemp(work))
            return 1;
        std::printf("\nbytes read below %s until the first paint (one untimed run each under strace):\n",
                    folder.c_str());
        std::map<std::string, std::uintmax_t> files[2];
        for (std::size_t k : {0, 1}) {
            const std::string log = std::string(work) + "/" + names[k] + ".strace";
            std::vector<std::string> traced = {"strace", "-f", "-qq", "-I1", "-ttt", "-y", "-s", "0", "-o", log,
                                               "-e", "trace=read,pread64,readv,preadv,preadv2,mmap", "--"};
            traced.insert(traced.end(), programs[k].begin(), programs[k].end());
            const TStartup s = display.Run(traced, true);
            if (!s.ok) {
                std::fprintf(stderr, "bench_startup: under strace: %s\n", s.failure.c_str());
                fs::remove_all(work);
                return 1;
            }
            files[k] = BytesRead(log, folder, s.paintRealtime);
            std::printf("  %-6s %9ju bytes", names[k], Total(files[k]));
            for (const auto& [path, bytes] : files[k])
                std::printf("%s %s %ju", &path == &files[k].begin()->first ? ":" : ",",
                            path.substr(folder.size()).c_str(), bytes);
            std::printf("\n");
        }
        fs::remove_all(work);
        // The picture the anchor shows: the file it read most of.
        for (const auto& [path, bytes] : files[1]) {
            if (shown.empty() || bytes > files[1].at(shown))
                shown = path;
        }
        if (shown.empty()) {
            std::fprintf(stderr, "bench_startup: the anchor read nothing below %s\n", folder.c_str());
            return 1;
        }
        shownSize = fs::file_size(shown, ec);
        oursBytes = Total(files[0]);
        readsMeasured = true;
    }

    const double paintRatio = MedianOfRatios(paint[0], paint[1]);
    const double cpuRatio = MedianOfRatios(cpu[0], cpu[1]);
    const double memoryRatio = MedianOfRatios(memory[0], memory[1]);
    std::printf("\ngoals, beside the anchor:\n");
    std::printf("start to first paint, median of paired ratios: %.2f (goal <= %.2f: %s)\n", paintRatio,
                PaintGoal, Verdict(paintRatio, PaintGoal));
    std::printf("processor time until the paint, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                cpuRatio, CpuGoal, Verdict(cpuRatio, CpuGoal));
    std::printf("peak memory at the paint, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                memoryRatio, MemoryGoal, Verdict(memoryRatio, MemoryGoal));
    if (readsMeasured) {
        const std::uintmax_t goal = shownSize + ReadSlack;
        std::printf("bytes read from the tree until the paint: %ju (goal <= %ju, the shown picture %s "
                    "of %ju bytes + 16 KiB: %s)\n",
                    oursBytes, goal, fs::path(shown).filename().c_str(), shownSize,
                    oursBytes <= goal ? "met" : "MISSED");
    } else {
        std::printf("bytes read from the tree until the paint: not measured (no --tree)\n");
    }
    return 0;
}
