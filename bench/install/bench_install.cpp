// Installing the whole main group of a CD tree, as whole processes on both
// sides:
//   ours:   bench_install_driver MEDIA_ROOT/ (starts like the program, builds
//           the font window, selects the main group, presses install once)
//   anchor: cp FILES... FOLDER, then fc-cache FOLDER
//
//     bench_install [--driver PROGRAM] MEDIA_ROOT/ [PAIRS]
//
// PROGRAM defaults to bench_install_driver beside this benchmark; another
// build's driver measures that build with the same benchmark.
// Every run installs into empty folders under a private XDG_DATA_HOME, with
// the system's fontconfig configuration (which includes the user's fonts
// folder) and a private cache folder in front of the system's, so that nothing
// is written outside the benchmark's temporary folder. fc-cache sleeps two
// seconds after it wrote a cache (for later changes to get later time stamps);
// that sleep is taken out by preloading a no-op sleep() into fc-cache
// (libbench_nosleep.so), and a fc-cache run that still takes a second fails the
// benchmark. Wall clock, processor time (user + system) and peak memory come
// from wait4; the anchor's figures are the sums of its two processes.
//
// The runs are paired (one of each back to back, the order alternating, after
// one warm-up of each); every ratio is the median of the per-pair quotients.
#include "BenchProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double WallGoal = 1.3;
constexpr double CpuGoal = 1.3;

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

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "bench_install: %s\n", what.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = SelfFolder();
    std::string driver = self + "/bench_install_driver";
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--driver") {
        driver = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--driver PROGRAM] MEDIA_ROOT/ [PAIRS]\n", argv[0]);
        return 2;
    }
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

    if (!RunProcess({driver, media, "--list"}, options).Succeeded())
        Fail("the driver cannot list the main group (see " + options.errors + ")");
    const std::vector<std::string> sources = Lines(output);
    std::uintmax_t bytes = 0;
    for (const std::string& s : sources)
        bytes += fs::file_size(s);
    std::vector<std::string> cp{"cp"};
    cp.insert(cp.end(), sources.begin(), sources.end());
    cp.push_back(copyFolder);
    TSpawnOptions fcOptions = options;
    fcOptions.environment.push_back("LD_PRELOAD=" + noSleep);

    std::printf("main group: %zu files, %.1f MB\n", sources.size(), bytes / 1e6);
    std::printf("ours:   %s %s\nanchor: cp FILES... %s; fc-cache %s (sleep() a no-op)\n",
                driver.c_str(), media.c_str(), copyFolder.c_str(), copyFolder.c_str());
    std::printf("measured: whole processes, wall clock, processor time (user + system) and peak\n"
                "memory from wait4; the anchor's times are the sums of cp and fc-cache\n\n");

    auto fresh = [&] {
        fs::remove_all(programFolder);
        fs::remove_all(copyFolder);
        fs::remove_all(work + "/cache");
        fs::create_directories(copyFolder);
    };
    std::string pressReport;
    auto runOurs = [&] {
        fresh();
        const TProcessRun run = RunProcess({driver, media}, options);
        if (!run.Succeeded())
            Fail("the installation failed (see " + options.errors + ")");
        const std::vector<std::string> out = Lines(output);
        pressReport = out.empty() ? "" : out.back();
        return run;
    };
    auto runAnchor = [&] {
        fresh();
        const TProcessRun copy = RunProcess(cp, options);
        const TProcessRun cache = RunProcess({"fc-cache", copyFolder}, fcOptions);
        if (!copy.Succeeded() || !cache.Succeeded())
            Fail("cp or fc-cache failed");
        if (cache.wallSeconds > 1.0)
            Fail("fc-cache took a second or more: its sleep was not taken out");
        TProcessRun sum = copy;
        sum.wallSeconds += cache.wallSeconds;
        sum.cpuSeconds += cache.cpuSeconds;
        sum.maxRssMiB = std::max(copy.maxRssMiB, cache.maxRssMiB);
        return sum;
    };

    // One warm-up of each brings the sources into the page cache.
    runOurs();
    runAnchor();
    std::vector<double> wall[2], cpu[2];
    for (int i = 0; i < pairs; ++i) {
        TProcessRun r[2];
        if (i % 2 == 0) {
            r[0] = runOurs();
            r[1] = runAnchor();
        } else {
            r[1] = runAnchor();
            r[0] = runOurs();
        }
        for (int k : {0, 1}) {
            wall[k].push_back(r[k].wallSeconds);
            cpu[k].push_back(r[k].cpuSeconds);
        }
        std::printf("pair %2d: ours %6.1f ms (cpu %6.1f ms, peak %5.1f MiB)   cp + fc-cache %6.1f ms "
                    "(cpu %6.1f ms)\n",
                    i + 1, r[0].wallSeconds * 1000, r[0].cpuSeconds * 1000, r[0].maxRssMiB,
                    r[1].wallSeconds * 1000, r[1].cpuSeconds * 1000);
    }
    fs::remove_all(work);

    const double wallRatio = MedianOfRatios(wall[0], wall[1]);
    const double cpuRatio = MedianOfRatios(cpu[0], cpu[1]);
    std::printf("\n%s\n", pressReport.c_str());
    std::printf("%d pairs; medians: wall %.1f vs %.1f ms, cpu %.1f vs %.1f ms\n", pairs,
                Median(wall[0]) * 1000, Median(wall[1]) * 1000, Median(cpu[0]) * 1000,
                Median(cpu[1]) * 1000);
    std::printf("install, wall clock, median of paired ratios: %.2f (goal <= %.2f: %s)\n", wallRatio,
                WallGoal, Verdict(wallRatio, WallGoal));
    std::printf("install, processor time, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                cpuRatio, CpuGoal, Verdict(cpuRatio, CpuGoal));
    return 0;
}
