// Start-up beside an empty dialog: the time from starting a program to the
// first paint of its first window as the X server sees it, and the program's
// peak memory until then.
//
//     bench_startup [--pairs N] [--warmup N] -- OURS [ARG...] -- ANCHOR [ARG...]
//
// It runs on the display in DISPLAY (bench-startup.sh starts a private Xvfb
// without a window manager). For every run it watches the root window: the
// first top-level window mapped is the program's window, and the first damage
// the server reports on it after the mapping is its first paint (Qt draws a
// window's contents in one piece). Then the program is killed and wait4 gives
// its peak resident memory and processor time. A program that shows no window
// within 20 s, or ends before it painted, fails the benchmark.
//
// The runs are paired: one of each program back to back, the order
// alternating; the ratios are the medians of the per-pair quotients.
#include "BenchProcess.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double PaintGoal = 1.30;
constexpr double MemoryGoal = 1.25;
constexpr double TimeoutSeconds = 20;

struct TStartup {
    bool ok = false;
    std::string failure;
    double mapMs = 0;
    double paintMs = 0;
    int paintedWidth = 0, paintedHeight = 0; // the damaged area of the first paint
    TProcessRun process;                     // peak memory and processor time
};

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

    TStartup Run(const std::vector<std::string>& argv)
    {
        TStartup result;
        Settle();
        const TClock::time_point start = TClock::now();
        const pid_t pid = SpawnProcess(argv);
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
            ::kill(pid, SIGKILL);
            result.process = WaitForProcess(pid, start);
        }
        result.ok = painted;
        return result;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damageEvent_ = 0;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: bench_startup [--pairs N] [--warmup N] -- OURS [ARG...] -- ANCHOR [ARG...]\n");
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = 15, warmup = 2;
    std::vector<std::string> programs[2];
    int part = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++part;
        } else if (part >= 0 && part < 2) {
            programs[part].push_back(a);
        } else if (a == "--pairs" && i + 1 < argc) {
            pairs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else {
            Usage();
            return 2;
        }
    }
    if (programs[0].empty() || programs[1].empty()) {
        Usage();
        return 2;
    }

    TDisplay display;
    if (!display.Open()) {
        std::fprintf(stderr, "bench_startup: no X display with the DAMAGE extension (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    std::printf("ours:   %s\nanchor: %s\n", CommandText(programs[0]).c_str(),
                CommandText(programs[1]).c_str());
    std::printf("measured: start to the first paint of the first window mapped, as the X server\n"
                "reports it (DAMAGE); peak resident memory until then (wait4 after SIGKILL)\n\n");

    const char* names[2] = {"ours", "anchor"};
    std::vector<double> paint[2], memory[2];
    for (int i = 0; i < warmup + pairs; ++i) {
        const bool counted = i >= warmup;
        const int first = i % 2;
        for (int k : {first, 1 - first}) {
            const TStartup s = display.Run(programs[k]);
            if (!s.ok) {
                std::fprintf(stderr, "bench_startup: %s\n", s.failure.c_str());
                return 1;
            }
            std::printf("%s %2d %-6s map %6.1f ms  first paint %6.1f ms (%dx%d)  peak %5.1f MiB  "
                        "cpu %6.1f ms\n",
                        counted ? "pair  " : "warmup", counted ? i - warmup + 1 : i + 1, names[k],
                        s.mapMs, s.paintMs, s.paintedWidth, s.paintedHeight, s.process.maxRssMiB,
                        s.process.cpuSeconds * 1000);
            if (counted) {
                paint[k].push_back(s.paintMs);
                memory[k].push_back(s.process.maxRssMiB);
            }
        }
    }
    const double paintRatio = MedianOfRatios(paint[0], paint[1]);
    const double memoryRatio = MedianOfRatios(memory[0], memory[1]);
    std::printf("\n%d pairs; medians: first paint %.1f ms vs %.1f ms, peak memory %.1f MiB vs %.1f MiB\n",
                pairs, Median(paint[0]), Median(paint[1]), Median(memory[0]), Median(memory[1]));
    std::printf("start to first paint, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                paintRatio, PaintGoal, Verdict(paintRatio, PaintGoal));
    std::printf("peak memory at start-up, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                memoryRatio, MemoryGoal, Verdict(memoryRatio, MemoryGoal));
    return 0;
}
