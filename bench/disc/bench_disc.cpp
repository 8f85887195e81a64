// What starting from the disc reads from the disc: the KiB read from the
// disc's block device from the start of a command until the first paint of
// its first window, beside the least that shows the same (reading the
// program file and the title picture it shows), in paired runs with the page
// cache dropped before each run.
//
//     bench_disc --device loopN [--pairs N] [--least FILE]... [--files FOLDER]
//                [--above-least KiB | --at-most KiB] [--clean FOLDER] [--label TEXT]
//                -- COMMAND [ARG...]
//
// The device's own counters (/sys/block/DEVICE/stat: read requests and
// sectors) count everything the kernel read from it, whichever process or
// library asked (the loader's mappings, readahead, the file system's own
// blocks), which is what a drive would have to deliver. At the paint (the
// first damage the X server reports on the first top-level window mapped,
// as bench_startup watches it) the command's process group is stopped, the
// counters read, and the group killed. The least run drops the caches and
// reads each --least file whole.
//
// A 24x drive delivers about 3.6 MB/s and needs about 100 ms per request (a
// seek): the time printed is KiB / 3.6 MB/s + requests x 0.1 s. With --files
// the first run also lists the files of FOLDER the page cache then holds,
// most first (as fincore shows them). --clean FOLDER is emptied after every
// run (the start script's private folders, which a killed script leaves).
//
// Goals: --above-least KiB: the median over the pairs of (command - least)
// stays at or below KiB; --at-most KiB: the median of the command's KiB does.
#include "BenchProcess.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double TimeoutSeconds = 90;  // a cold start from a slow device takes a while
constexpr double DriveBytesPerSecond = 3.6e6;
constexpr double DriveSecondsPerRequest = 0.1;

struct TCounters {
    double requests = 0;
    double kib = 0;
};

// Read requests completed and KiB read, from /sys/block/DEVICE/stat.
TCounters ReadCounters(const std::string& device)
{
    std::ifstream in("/sys/block/" + device + "/stat");
    double ios = 0, merges = 0, sectors = 0;
    in >> ios >> merges >> sectors;
    return {ios, sectors / 2};
}

TCounters operator-(const TCounters& a, const TCounters& b)
{
    return {a.requests - b.requests, a.kib - b.kib};
}

double DriveSeconds(const TCounters& c)
{
    return c.kib * 1024 / DriveBytesPerSecond + c.requests * DriveSecondsPerRequest;
}

bool DropCaches()
{
    ::sync();
    std::ofstream out("/proc/sys/vm/drop_caches");
    out << "3\n";
    out.flush();
    return static_cast<bool>(out);
}

// The pages of each file below Folder that the page cache holds, in KiB,
// most first.
std::vector<std::pair<double, std::string>> Resident(const std::string& folder)
{
    std::vector<std::pair<double, std::string>> files;
    const long page = ::sysconf(_SC_PAGESIZE);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->file_size() == 0)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const std::size_t size = it->file_size();
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED)
            continue;
        std::vector<unsigned char> pages((size + page - 1) / page);
        std::size_t held = 0;
        if (::mincore(map, size, pages.data()) == 0)
            held = std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; });
        ::munmap(map, size);
        if (held)
            files.emplace_back(held * page / 1024.0, fs::relative(it->path(), folder).string());
    }
    std::sort(files.rbegin(), files.rend());
    return files;
}

void Empty(const std::string& folder)
{
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        fs::remove_all(e.path(), ec);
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

    void Settle()
    {
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_))
            std::free(ev);
    }

    // Starts Argv in a process group of its own and waits for its first
    // paint; then the group is stopped and OnPaint runs. An empty text when
    // it painted, else why not. The group is killed in the end.
    template <class F>
    std::string RunToPaint(const std::vector<std::string>& argv, F onPaint)
    {
        Settle();
        const TClock::time_point start = TClock::now();
        TSpawnOptions options;
        options.ownGroup = true;
        options.errors = errors_;
        const pid_t pid = SpawnProcess(argv, options);
        if (pid <= 0)
            return "cannot start " + argv[0];
        xcb_window_t window = XCB_NONE;
        std::map<xcb_window_t, xcb_damage_damage_t> damages;
        std::string failure;
        bool painted = false;
        while (!painted && failure.empty()) {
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
                    if (window == XCB_NONE && damages.count(e->window))
                        window = e->window;
                } else if (type == damageEvent_) {
                    auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                    if (window != XCB_NONE && e->drawable == window) {
                        painted = true;
                    } else {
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
            int status = 0;
            if (xcb_connection_has_error(c_))
                failure = "the X connection broke";
            else if (::waitpid(pid, &status, WNOHANG) == pid)
                failure = argv[0] + " ended before its first paint (see " + errors_ + ")";
            else if (std::chrono::duration<double>(TClock::now() - start).count() > TimeoutSeconds)
                failure = argv[0] + " showed no painted window within the time limit";
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        if (painted) {
            ::kill(-pid, SIGSTOP);
            onPaint();
        }
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        // What the group left behind (the program below the start script).
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        for (const auto& [w, d] : damages)
            xcb_damage_destroy(c_, d);
        xcb_flush(c_);
        return failure;
    }

    std::string errors_ = "/dev/null";

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    uint8_t damageEvent_ = 0;
};

void Usage()
{
    std::fprintf(stderr, "usage: bench_disc --device loopN [--pairs N] [--least FILE]... [--files FOLDER]\n"
                         "                  [--above-least KiB | --at-most KiB] [--clean FOLDER] [--label TEXT]\n"
                         "                  [--errors FILE] -- COMMAND [ARG...]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1); // what the start script leaves is reaped here
    std::string device, files, clean, label = "the command", errors = "/dev/null";
    std::vector<std::string> least, command;
    int pairs = 3;
    double aboveLeast = -1, atMost = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--") {
            command.assign(argv + i + 1, argv + argc);
            break;
        } else if (a == "--device") {
            device = value();
        } else if (a == "--pairs") {
            pairs = std::max(1, std::atoi(value().c_str()));
        } else if (a == "--least") {
            least.push_back(value());
        } else if (a == "--files") {
            files = value();
        } else if (a == "--clean") {
            clean = value();
        } else if (a == "--label") {
            label = value();
        } else if (a == "--errors") {
            errors = value();
        } else if (a == "--above-least") {
            aboveLeast = std::atof(value().c_str());
        } else if (a == "--at-most") {
            atMost = std::atof(value().c_str());
        } else {
            Usage();
            return 2;
        }
    }
    if (device.empty() || command.empty() || least.empty()) {
        Usage();
        return 2;
    }
    if (!fs::exists("/sys/block/" + device + "/stat")) {
        std::fprintf(stderr, "bench_disc: no block device %s\n", device.c_str());
        return 1;
    }
    TDisplay display;
    display.errors_ = errors;
    if (!display.Open()) {
        std::fprintf(stderr, "bench_disc: no X display with the DAMAGE extension\n");
        return 1;
    }
    std::printf("%s: %s\n", label.c_str(), CommandText(command).c_str());
    std::printf("least: reading");
    for (const std::string& f : least)
        std::printf(" %s (%.0f KiB)", f.c_str(), fs::file_size(f) / 1024.0);
    std::printf("\n");

    std::vector<double> ours, anchor, above, ourSeconds, leastSeconds;
    for (int i = 0; i < pairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool program = (k == 0) == (i % 2 == 0);
            if (!DropCaches()) {
                std::fprintf(stderr, "bench_disc: cannot drop the caches (root is needed)\n");
                return 1;
            }
            const TCounters before = ReadCounters(device);
            TCounters used;
            if (program) {
                std::vector<std::pair<double, std::string>> held;
                const std::string failure = display.RunToPaint(command, [&] {
                    used = ReadCounters(device) - before;
                    if (i == 0 && !files.empty())
                        held = Resident(files);
                });
                if (!clean.empty())
                    Empty(clean);
                if (!failure.empty()) {
                    std::fprintf(stderr, "bench_disc: %s\n", failure.c_str());
                    return 1;
                }
                ours.push_back(used.kib);
                ourSeconds.push_back(DriveSeconds(used));
                if (!held.empty()) {
                    std::printf("  held in the page cache at the paint (KiB, the biggest):\n");
                    for (std::size_t f = 0; f < held.size() && f < 16; ++f)
                        std::printf("    %8.0f  %s\n", held[f].first, held[f].second.c_str());
                }
            } else {
                std::vector<char> buffer(1 << 16);
                for (const std::string& f : least) {
                    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd < 0) {
                        std::fprintf(stderr, "bench_disc: cannot read %s\n", f.c_str());
                        return 1;
                    }
                    while (::read(fd, buffer.data(), buffer.size()) > 0) {
                    }
                    ::close(fd);
                }
                used = ReadCounters(device) - before;
                anchor.push_back(used.kib);
                leastSeconds.push_back(DriveSeconds(used));
            }
            std::printf("pair %d %-7s %9.0f KiB in %5.0f read requests; on a 24x drive %5.1f s\n", i + 1,
                        program ? "command" : "least", used.kib, used.requests, DriveSeconds(used));
        }
        above.push_back(ours.back() - anchor.back());
    }
    const double kib = Median(ours), leastKib = Median(anchor), extra = Median(above);
    std::printf("%s, medians of %d pairs: %.0f KiB read (24x drive: %.1f s); least %.0f KiB (%.1f s); "
                "beyond the least %.0f KiB\n",
                label.c_str(), pairs, kib, Median(ourSeconds), leastKib, Median(leastSeconds), extra);
    bool met = true;
    if (aboveLeast >= 0) {
        met = extra <= aboveLeast;
        std::printf("goal: at most %.0f KiB beyond the least: %s (%.0f KiB %s)\n", aboveLeast, met ? "met" : "MISSED",
                    std::abs(aboveLeast - extra), met ? "to spare" : "over");
    }
    if (atMost >= 0) {
        met = kib <= atMost;
        std::printf("goal: at most %.0f KiB: %s (%.0f KiB %s)\n", atMost, met ? "met" : "MISSED",
                    std::abs(atMost - kib), met ? "to spare" : "over");
    }
    return met ? 0 : 3;
}
