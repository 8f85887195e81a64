// Installing fonts of a CD's main group, as whole processes on both sides,
// at two sizes, to tell the cost of every further font from the start-up:
//   ours:   bench_install_driver MEDIA_ROOT/ ENTRIES (starts like the program,
//           builds the font window, selects the first ENTRIES of the main
//           group, presses install once)
//   anchor: cp FILES... FOLDER, then fc-cache FOLDER
// Beside them, without a goal, the anchor with the check the program makes of
// every copy before it goes into place (a readable font with a full name):
//   checked anchor: cp, then glyphora-fontinfo COPIES... (the program's own
//           full-name reader, beside this benchmark), then fc-cache
// The small run takes the first entries that hold at least 10 font files, the
// large one those that hold at least 100; the per-font cost is the slope
// between them, (large - small) / (files of large - files of small), and the
// goal is set on the per-font processor time: ours beside the anchor's.
//
//     bench_install [--driver PROGRAM] [--any-cpu] MEDIA_ROOT/ [PAIRS]
//
// PROGRAM defaults to bench_install_driver beside this benchmark; another
// build's driver measures that build with the same benchmark.
// Every process runs on one processor, the one the benchmark started on (the
// affinity is inherited): where processes are placed and moved between
// processors otherwise changes the per-font cost of one side or the other by
// up to half for minutes at a time on virtual machines, and that is not the
// work compared here. --any-cpu leaves the placement to the system.
// Every run installs into empty folders under a private XDG_DATA_HOME, with
// the system's fontconfig configuration (which includes the user's fonts
// folder) and a private cache folder in front of the system's, so that nothing
// is written outside the benchmark's temporary folder. fc-cache sleeps two
// seconds after it wrote a cache (for later changes to get later time stamps);
// that sleep is taken out by preloading a no-op sleep() into fc-cache
// (libbench_nosleep.so), which counts its calls: a fc-cache run that did not
// call it fails the benchmark. Wall clock, processor time (user + system) and
// peak memory come from wait4; the anchor's figures are the sums of its two
// processes.
//
// The runs are paired: a pair is the small and the large run of each side,
// the sides alternating, in an order that is reversed every other pair and
// turned every two pairs (after one warm-up of each); every ratio is the
// median of the per-pair quotients. Each pair's line carries the
// machine's load (1-minute average) when it started.
#include "BenchProcess.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double PerFontCpuGoal = 1.0;
constexpr std::size_t SmallFiles = 10;
constexpr std::size_t LargeFiles = 100;

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string SelfFolder()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().string();
}

double Load()
{
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_install: %s\n", what.c_str());
    std::exit(1);
}

// The first entries that hold at least Files font files.
struct TSize {
    int entries = 0;
    std::vector<std::string> files;
};

TSize FirstEntriesWith(const std::vector<std::vector<std::string>>& entries, std::size_t files)
{
    TSize size;
    for (const auto& e : entries) {
        if (size.files.size() >= files)
            break;
        ++size.entries;
        size.files.insert(size.files.end(), e.begin(), e.end());
    }
    if (size.files.size() < files)
        Fail("the main group holds " + std::to_string(size.files.size()) + " font files, fewer than " +
             std::to_string(files));
    return size;
}

// Keeps this process, and every process it starts, on the processor it runs
// on now; that processor, or -1 when the system would not.
int StayOnThisCpu()
{
    const int cpu = ::sched_getcpu();
    if (cpu < 0)
        return -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = SelfFolder();
    std::string driver = self + "/bench_install_driver";
    bool anyCpu = false;
    int first = 1;
    for (bool option = true; option && argc > first;) {
        const std::string arg = argv[first];
        if (arg == "--driver" && argc > first + 1) {
            driver = argv[first + 1];
            first += 2;
        } else if (arg == "--any-cpu") {
            anyCpu = true;
            ++first;
        } else {
            option = false;
        }
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--driver PROGRAM] [--any-cpu] MEDIA_ROOT/ [PAIRS]\n",
                     argv[0]);
        return 2;
    }
    // Before the first process is started, so that every one inherits it.
    const int pinnedCpu = anyCpu ? -1 : StayOnThisCpu();
    const std::string media = argv[first];
    const int pairs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 9;
    const std::string noSleep = self + "/libbench_nosleep.so";

    char base[] = "/tmp/glyphora-bench-XXXXXX";
    if (!::mkdtemp(base))
        return 1;
    const std::string work = base;
    {
        std::ofstream conf(work + "/fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                "<fontconfig>\n  <cachedir>"
             << work
             << "/cache</cachedir>\n"
                "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                "</fontconfig>\n";
    }
    TSpawnOptions options;
    options.environment = {"XDG_DATA_HOME=" + work + "/data", "XDG_CACHE_HOME=" + work + "/xdg-cache",
                           "FONTCONFIG_FILE=" + work + "/fonts.conf", "QT_QPA_PLATFORM=offscreen"};
    options.errors = work + "/errors.txt";
    const std::string output = work + "/out.txt";
    options.output = output;
    const std::string programFolder = work + "/data/fonts";
    const std::string copyFolder = work + "/copied";
    const std::string sleepCount = work + "/sleep-calls";
    const std::string fontinfo = self + "/glyphora-fontinfo";
    const bool checked = ::access(fontinfo.c_str(), X_OK) == 0;
    const int sides = checked ? 3 : 2;

    if (!RunProcess({driver, media, "--list"}, options).Succeeded())
        Fail("the driver cannot list the main group (see " + options.errors + ")");
    std::vector<std::vector<std::string>> entries;
    for (const std::string& line : Lines(output)) {
        std::vector<std::string> files;
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, '\t');)
            if (!f.empty())
                files.push_back(f);
        entries.push_back(files);
    }
    const TSize sizes[2] = {FirstEntriesWith(entries, SmallFiles), FirstEntriesWith(entries, LargeFiles)};
    const double extraFiles = double(sizes[1].files.size() - sizes[0].files.size());
    TSpawnOptions fcOptions = options;
    fcOptions.environment.push_back("LD_PRELOAD=" + noSleep);
    fcOptions.environment.push_back("GLYPHORA_NOSLEEP_COUNT=" + sleepCount);

    std::printf("sizes: the first %d entries of the main group (%zu font files) and the first %d (%zu)\n",
                sizes[0].entries, sizes[0].files.size(), sizes[1].entries, sizes[1].files.size());
    std::printf("ours:   %s %s ENTRIES\nanchor: cp FILES... %s; fc-cache %s (sleep() a no-op that counts "
                "its calls)\n",
                driver.c_str(), media.c_str(), copyFolder.c_str(), copyFolder.c_str());
    if (checked)
        std::printf("checked anchor (no goal): cp; %s COPIES...; fc-cache\n", fontinfo.c_str());
    else
        std::printf("checked anchor: left out, %s is missing\n", fontinfo.c_str());
    if (pinnedCpu >= 0)
        std::printf("every process on processor %d (--any-cpu: wherever the system puts it)\n",
                    pinnedCpu);
    else
        std::printf("processes wherever the system puts them%s\n",
                    anyCpu ? "" : " (it would not keep them on one processor)");
    std::printf("measured: whole processes, wall clock and processor time (user + system) from wait4;\n"
                "the anchor's times are the sums of cp and fc-cache; per font = (large - small) / %.0f files\n\n",
                extraFiles);

    auto fresh = [&] {
        fs::remove_all(programFolder);
        fs::remove_all(copyFolder);
        fs::remove_all(work + "/cache");
        fs::create_directories(copyFolder);
    };
    std::string pressReport;
    auto runOurs = [&](const TSize& size) {
        fresh();
        const TProcessRun run = RunProcess({driver, media, std::to_string(size.entries)}, options);
        if (!run.Succeeded())
            Fail("the installation failed (see " + options.errors + ")");
        const std::vector<std::string> out = Lines(output);
        if (&size == &sizes[1])
            pressReport = out.empty() ? "" : out.back();
        return run;
    };
    std::uintmax_t sleepCalls = 0;
    int anchorRuns = 0;
    auto runAnchor = [&](const TSize& size, bool check) {
        fresh();
        std::vector<std::string> cp{"cp"};
        cp.insert(cp.end(), size.files.begin(), size.files.end());
        cp.push_back(copyFolder);
        const TProcessRun copy = RunProcess(cp, options);
        TProcessRun names;
        if (check) {
            std::vector<std::string> read{fontinfo};
            for (const std::string& file : size.files)
                read.push_back(copyFolder + "/" + fs::path(file).filename().string());
            names = RunProcess(read, options);
            if (!names.Succeeded())
                Fail("glyphora-fontinfo rejected a copied font (see " + options.errors + ")");
        }
        std::error_code ec;
        fs::remove(sleepCount, ec);
        const TProcessRun cache = RunProcess({"fc-cache", copyFolder}, fcOptions);
        if (!copy.Succeeded() || !cache.Succeeded())
            Fail("cp or fc-cache failed");
        const std::uintmax_t calls = fs::exists(sleepCount) ? fs::file_size(sleepCount) : 0;
        if (calls == 0)
            Fail("fc-cache never called the preloaded sleep(): its wait was not taken out");
        sleepCalls += calls;
        ++anchorRuns;
        TProcessRun sum = copy;
        const TProcessRun* parts[] = {&names, &cache};
        for (const TProcessRun* part : parts) {
            sum.wallSeconds += part->wallSeconds;
            sum.cpuSeconds += part->cpuSeconds;
            sum.maxRssMiB = std::max(sum.maxRssMiB, part->maxRssMiB);
        }
        return sum;
    };

    // One warm-up of each brings the sources into the page cache.
    runOurs(sizes[1]);
    runAnchor(sizes[1], checked);
    // [side][size]: 0 ours, 1 anchor, 2 checked anchor; 0 small, 1 large.
    std::vector<double> wall[3][2], cpu[3][2], wallSlope[3], cpuSlope[3];
    for (int i = 0; i < pairs; ++i) {
        const double load = Load();
        TProcessRun r[3][2];
        const int steps = 2 * sides;
        // Which side comes first turns every two pairs, so that every side
        // takes every place in the order and follows every other side's
        // runs. Without the turn the large anchor always followed another
        // side's large run; in the slow spells of a virtual machine it then
        // measured cheaper than usual, and both other sides dearer.
        const int rotation = (i / 2) % sides;
        for (int j = 0; j < steps; ++j) {
            // every side small, then every side large; reversed every other pair
            const int step = i % 2 ? steps - 1 - j : j;
            const int side = (step % sides + rotation) % sides, size = step / sides;
            r[side][size] = side == 0 ? runOurs(sizes[size]) : runAnchor(sizes[size], side == 2);
        }
        for (int side = 0; side < sides; ++side) {
            for (int size : {0, 1}) {
                wall[side][size].push_back(r[side][size].wallSeconds);
                cpu[side][size].push_back(r[side][size].cpuSeconds);
            }
            wallSlope[side].push_back((r[side][1].wallSeconds - r[side][0].wallSeconds) / extraFiles);
            cpuSlope[side].push_back((r[side][1].cpuSeconds - r[side][0].cpuSeconds) / extraFiles);
        }
        std::printf("pair %2d load %4.2f: cpu ours %6.1f / %6.1f ms, anchor %6.1f / %6.1f ms; "
                    "per font cpu ours %5.2f ms, anchor %5.2f ms; wall ours %6.1f / %6.1f ms, anchor %6.1f / %6.1f ms\n",
                    i + 1, load, r[0][0].cpuSeconds * 1000, r[0][1].cpuSeconds * 1000, r[1][0].cpuSeconds * 1000,
                    r[1][1].cpuSeconds * 1000, cpuSlope[0].back() * 1000, cpuSlope[1].back() * 1000,
                    r[0][0].wallSeconds * 1000, r[0][1].wallSeconds * 1000, r[1][0].wallSeconds * 1000,
                    r[1][1].wallSeconds * 1000);
        if (checked)
            std::printf("        checked anchor: cpu %6.1f / %6.1f ms, per font %5.2f ms\n",
                        r[2][0].cpuSeconds * 1000, r[2][1].cpuSeconds * 1000, cpuSlope[2].back() * 1000);
    }
    fs::remove_all(work);

    std::printf("\n%s\n", pressReport.c_str());
    std::printf("fc-cache called the no-op sleep() %ju times in %d runs (warm-up included)\n", sleepCalls,
                anchorRuns);
    std::printf("%d pairs; medians: per font cpu %.2f vs %.2f ms, wall %.2f vs %.2f ms; "
                "%zu files: cpu %.1f vs %.1f ms, wall %.1f vs %.1f ms\n",
                pairs, Median(cpuSlope[0]) * 1000, Median(cpuSlope[1]) * 1000, Median(wallSlope[0]) * 1000,
                Median(wallSlope[1]) * 1000, sizes[1].files.size(), Median(cpu[0][1]) * 1000,
                Median(cpu[1][1]) * 1000, Median(wall[0][1]) * 1000, Median(wall[1][1]) * 1000);
    std::printf("no goal, medians of paired ratios: per font wall %.2f; whole install of %zu files (with the "
                "start-up) cpu %.2f, wall %.2f\n",
                MedianOfRatios(wallSlope[0], wallSlope[1]), sizes[1].files.size(),
                MedianOfRatios(cpu[0][1], cpu[1][1]), MedianOfRatios(wall[0][1], wall[1][1]));
    if (checked)
        std::printf("no goal, beside the checked anchor (cp, the full-name check, fc-cache; per font cpu %.2f "
                    "ms): per font cpu %.2f, wall %.2f\n",
                    Median(cpuSlope[2]) * 1000, MedianOfRatios(cpuSlope[0], cpuSlope[2]),
                    MedianOfRatios(wallSlope[0], wallSlope[2]));
    const double cpuRatio = MedianOfRatios(cpuSlope[0], cpuSlope[1]);
    std::printf("install, processor time per font, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                cpuRatio, PerFontCpuGoal, Verdict(cpuRatio, PerFontCpuGoal));
    return 0;
}
