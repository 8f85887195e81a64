// glyphora-fontinfo beside FreeType doing the same work (the goal line) and
// beside fc-scan (for comparison), all as whole processes on the same files:
//
//   1. the full names of all system fonts: every TrueType file under
//      /usr/share/fonts (the files of the installation's kind) in one
//      command each: "glyphora-fontinfo FILE..." beside
//      "bench_fontinfo_freetype FILE..." (FT_New_Face + FT_Get_Sfnt_Name for
//      name ID 4, every file) and "fc-scan --format '%{fullname}\n' FILE...";
//      wall clock and processor time. fc-scan also computes the character
//      set and language coverage of every glyph, which is more work than
//      ours: its ratio is shown, but the goal is set against FreeType;
//   2. peak memory for the largest of those files, the same commands on
//      that one file.
//
//     bench_fontinfo [--pairs N] [--fontinfo PROGRAM] [--fonts FOLDER]
//
// PROGRAM defaults to glyphora-fontinfo beside this benchmark, so that an
// older build can be measured with the same benchmark. The runs are paired
// (one of each back to back, the order alternating); every ratio is the
// median of the per-pair quotients. Every command must succeed (ours and the
// FreeType anchor may end with 1 for a file they refuse) and print one line
// per file (fc-scan: at least one); their outputs go to files, not to a
// terminal.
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

constexpr double TimeGoal = 0.6;
constexpr double MemoryGoal = 1.1;

std::vector<std::string> TrueTypeFiles(const fs::path& root)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".ttf" && it->is_regular_file(ec) && !it->is_symlink(ec))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::size_t LineCount(const std::string& path)
{
    std::ifstream in(path);
    std::size_t lines = 0;
    std::string line;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

std::string SelfFolder()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().string();
}

struct TSide {
    const char* name;
    std::vector<std::string> argv;
    std::vector<double> wall, cpu, memory;
};

constexpr int Sides = 3; // ours, the FreeType anchor, fc-scan

// Runs the sides Pairs times (after one unpaired warm-up each), the order
// reversed every other time, and checks every run; false when one failed.
bool RunPairs(TSide (&sides)[Sides], int pairs, std::size_t expectedLines, const std::string& output,
              const char* label)
{
    for (int i = -1; i < pairs; ++i) {
        const bool reversed = (i + 2) % 2;
        for (int j = 0; j < Sides; ++j) {
            const int k = reversed ? Sides - 1 - j : j;
            TSpawnOptions options;
            options.output = output;
            const TProcessRun run = RunProcess(sides[k].argv, options);
            // glyphora-fontinfo and the FreeType anchor end with 1 when they
            // rejected a file; that file still has its line, and fc-scan
            // prints nothing for it.
            const bool lineEach = k < 2;
            const bool ended = run.started && run.signal == 0 && (run.exitCode == 0 || (lineEach && run.exitCode == 1));
            const std::size_t lines = LineCount(output);
            if (!ended || (lineEach && lines != expectedLines) || lines == 0) {
                std::fprintf(stderr, "bench_fontinfo: %s failed (exit %d, signal %d, %zu lines)\n",
                             CommandText(sides[k].argv).substr(0, 120).c_str(), run.exitCode,
                             run.signal, lines);
                return false;
            }
            if (i < 0)
                continue;
            sides[k].wall.push_back(run.wallSeconds);
            sides[k].cpu.push_back(run.cpuSeconds);
            sides[k].memory.push_back(run.maxRssMiB);
            std::printf("%s pair %2d %-9s wall %8.1f ms  cpu %8.1f ms  peak %6.2f MiB  %zu lines\n",
                        label, i + 1, sides[k].name, run.wallSeconds * 1000, run.cpuSeconds * 1000,
                        run.maxRssMiB, lines);
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = 11;
    std::string fontinfo = SelfFolder() + "/glyphora-fontinfo";
    const std::string freetype = SelfFolder() + "/bench_fontinfo_freetype";
    std::string fontsRoot = "/usr/share/fonts";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc)
            pairs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--fontinfo" && i + 1 < argc)
            fontinfo = argv[++i];
        else if (a == "--fonts" && i + 1 < argc)
            fontsRoot = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_fontinfo [--pairs N] [--fontinfo PROGRAM] [--fonts FOLDER]\n");
            return 2;
        }
    }
    const std::vector<std::string> files = TrueTypeFiles(fontsRoot);
    if (files.empty()) {
        std::fprintf(stderr, "bench_fontinfo: no TrueType files under %s\n", fontsRoot.c_str());
        return 1;
    }
    std::uintmax_t bytes = 0, largestSize = 0;
    std::string largest;
    for (const std::string& f : files) {
        const std::uintmax_t size = fs::file_size(f);
        bytes += size;
        if (size > largestSize) {
            largestSize = size;
            largest = f;
        }
    }
    char work[] = "/tmp/glyphora-bench-fontinfo-XXXXXX";
    if (!::mkdtemp(work))
        return 1;
    const std::string output = std::string(work) + "/out.txt";

    std::printf("fonts: %zu TrueType files under %s, %.1f MB; largest %s (%.1f MB)\n", files.size(),
                fontsRoot.c_str(), bytes / 1e6, largest.c_str(), largestSize / 1e6);
    std::printf("ours:      %s FILE...\nanchor:    %s FILE... (the goal line)\n"
                "reference: fc-scan --format '%%{fullname}\\n' FILE... (no goal: it also computes\n"
                "           the character set and language coverage of every glyph)\n",
                fontinfo.c_str(), freetype.c_str());
    std::printf("measured: whole processes, wall clock from the start to the end (wait4), processor\n"
                "time (user + system) and peak resident memory from wait4\n\n");

    TSide all[Sides] = {{"fontinfo", {fontinfo}, {}, {}, {}},
                        {"freetype", {freetype}, {}, {}, {}},
                        {"fc-scan", {"fc-scan", "--format", "%{fullname}\n"}, {}, {}, {}}};
    TSide one[Sides] = {all[0], all[1], all[2]};
    for (TSide& s : all)
        s.argv.insert(s.argv.end(), files.begin(), files.end());
    for (TSide& s : one)
        s.argv.push_back(largest);

    const bool ok = RunPairs(all, pairs, files.size(), output, "all    ") &&
                    RunPairs(one, pairs, 1, output, "largest");
    fs::remove_all(work);
    if (!ok)
        return 1;

    const double wall = MedianOfRatios(all[0].wall, all[1].wall);
    const double cpu = MedianOfRatios(all[0].cpu, all[1].cpu);
    const double memory = MedianOfRatios(one[0].memory, one[1].memory);
    std::printf("\n%d pairs; medians, all fonts wall / cpu, largest font peak:\n", pairs);
    for (int k = 0; k < Sides; ++k)
        std::printf("  %-9s %8.1f ms / %8.1f ms, %6.2f MiB\n", all[k].name, Median(all[k].wall) * 1000,
                    Median(all[k].cpu) * 1000, Median(one[k].memory));
    std::printf("beside fc-scan (no goal), medians of paired ratios: wall %.2f, cpu %.2f, peak memory %.2f\n",
                MedianOfRatios(all[0].wall, all[2].wall), MedianOfRatios(all[0].cpu, all[2].cpu),
                MedianOfRatios(one[0].memory, one[2].memory));
    std::printf("\ngoals, beside the FreeType anchor:\n");
    std::printf("full names of all system fonts, wall clock, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                wall, TimeGoal, Verdict(wall, TimeGoal));
    std::printf("full names of all system fonts, processor time, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                cpu, TimeGoal, Verdict(cpu, TimeGoal));
    std::printf("peak memory, largest system font, median of paired ratios: %.2f (goal <= %.2f: %s)\n",
                memory, MemoryGoal, Verdict(memory, MemoryGoal));
    return 0;
}
