// GetFontFullName against FreeType on the same files, in the same run.
//
// File sets:
//   ordinary   the TrueType files under /usr/share/fonts that the reader
//              accepts, up to 1 MB (what a font CD holds)
//   largest    the 8 largest accepted files
//   many-names a generated font of 65,535 glyphs with custom names
// Each benchmark iteration reads every file of its set, in two pairs that do
// the same work on both sides:
//   Reader   GetFontFullName           beside FreeType:  FT_New_Face + the full name
//   FullLoad a whole TTTFObject (every  beside FreeTypeGlyphs: FT_New_Face + the full
//            table, every glyph name)   name + FT_Get_Glyph_Name for every glyph
// The two sides of a pair run back to back, the order alternating, each for
// the same number of rounds over its set (about a tenth of a second of
// processor time); the figure of a pair is the quotient of their processor
// times, and the result the median of those quotients, so that a busy moment
// of the shared machine falls on both sides of the pair it hits. The goals:
// each side of ours no slower than FreeType doing the same work (ratio <= 1.0)
// on every set.
//
//     bench_ttf [--pairs N]
#include "files/zkTTF.h"

#include "BenchProcess.h"
#include "TtfWriter.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FileSet {
    std::string name;
    std::vector<std::string> files;
    std::uintmax_t bytes = 0;
};

constexpr double NameGoal = 1.0;
constexpr double FullLoadGoal = 1.0;
constexpr double SampleSeconds = 0.1; // processor time of one side of a pair

std::vector<FileSet> g_sets;
FT_Library g_ft = nullptr;

// The generated font of many glyph names, with the tables FreeType needs
// besides (maxp, hhea, hmtx, loca, glyf: empty glyphs), so that FreeType reads
// the same names from the same file.
ttfw::Bytes ManyGlyphNamesForBoth(std::uint16_t glyphs)
{
    std::vector<std::uint16_t> indices;
    std::vector<std::string> pool;
    const std::size_t poolSize = std::min<std::size_t>(glyphs, 32768 - 258);
    for (std::size_t i = 0; i < poolSize; ++i)
        pool.push_back("glyph" + std::to_string(i));
    for (std::size_t g = 0; g < glyphs; ++g)
        indices.push_back(static_cast<std::uint16_t>(258 + g % poolSize));
    ttfw::Bytes maxp, hhea, hmtx, loca, glyf(4, 0);
    ttfw::Put32(maxp, 0x00005000);
    ttfw::Put16(maxp, glyphs);
    ttfw::Put32(hhea, 0x00010000);
    ttfw::Put16(hhea, 1800);                               // ascender
    ttfw::Put16(hhea, static_cast<std::uint16_t>(-400));   // descender
    for (int i = 0; i < 13; ++i)                           // lineGap ... metricDataFormat
        ttfw::Put16(hhea, 0);
    ttfw::Put16(hhea, 1);                                  // numberOfHMetrics
    ttfw::Put16(hmtx, 1000);
    ttfw::Put16(hmtx, 0);
    for (std::size_t g = 0; g <= glyphs; ++g)
        ttfw::Put32(loca, 0);
    return ttfw::Font({
        {"OS/2", ttfw::OS2(3)},
        {"glyf", glyf},
        {"head", ttfw::Head()},
        {"hhea", hhea},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", maxp},
        {"name", ttfw::Name({ttfw::MsName(1, "Many Glyphs"), ttfw::MsName(4, "Many Glyphs Regular")})},
        {"post", ttfw::Post(indices, pool)},
    });
}

std::string FullNameOf(FT_Face face)
{
    std::string name;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName sn;
        if (FT_Get_Sfnt_Name(face, i, &sn) == 0 && sn.name_id == 4)
            name.assign(reinterpret_cast<const char*>(sn.string), sn.string_len);
    }
    return name;
}

std::string FreeTypeFullName(const std::string& path)
{
    FT_Face face;
    if (FT_New_Face(g_ft, path.c_str(), 0, &face) != 0)
        return {};
    std::string name = FullNameOf(face);
    FT_Done_Face(face);
    return name;
}

// The full name and the name of every glyph, each copied out as the reader
// keeps them. Returns the number of glyph names read.
std::size_t FreeTypeGlyphNames(const std::string& path, std::string* fullName)
{
    FT_Face face;
    if (FT_New_Face(g_ft, path.c_str(), 0, &face) != 0)
        return 0;
    *fullName = FullNameOf(face);
    std::size_t names = 0;
    if (FT_HAS_GLYPH_NAMES(face)) {
        std::vector<std::string> glyphs(static_cast<std::size_t>(face->num_glyphs));
        char buffer[256];
        for (FT_Long g = 0; g < face->num_glyphs; ++g) {
            if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(g), buffer, sizeof buffer) == 0) {
                glyphs[static_cast<std::size_t>(g)] = buffer;
                ++names;
            }
        }
        benchmark::DoNotOptimize(glyphs.data());
    }
    FT_Done_Face(face);
    return names;
}

// One round over a set: every file once.
void ReaderRound(const FileSet& set)
{
    for (const std::string& f : set.files)
        benchmark::DoNotOptimize(GetFontFullName(f));
}

// The whole object: every table in memory and every glyph name.
void FullLoadRound(const FileSet& set)
{
    for (const std::string& f : set.files) {
        TTTFObject font;
        font.LoadFromFile(f);
        benchmark::DoNotOptimize(font.Names()[4]);
    }
}

void FreeTypeRound(const FileSet& set)
{
    for (const std::string& f : set.files)
        benchmark::DoNotOptimize(FreeTypeFullName(f));
}

void FreeTypeGlyphsRound(const FileSet& set)
{
    std::string name;
    for (const std::string& f : set.files) {
        benchmark::DoNotOptimize(FreeTypeGlyphNames(f, &name));
        benchmark::DoNotOptimize(name.data());
    }
}

// Processor time of this thread, in seconds: the machine is shared, and wall
// time swings with the neighbours.
double CpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double TimeRounds(void (*round)(const FileSet&), const FileSet& set, long rounds)
{
    const double start = CpuSeconds();
    for (long i = 0; i < rounds; ++i)
        round(set);
    return CpuSeconds() - start;
}

struct PairResult {
    double ratio = 0;          // median of the per-pair quotients
    double ours = 0, theirs = 0; // median processor time per file, microseconds
};

// Ours and theirs, Pairs times, back to back with the order alternating,
// after a warm-up round of each that also sets the number of rounds.
PairResult RunPairs(void (*ours)(const FileSet&), void (*theirs)(const FileSet&), const FileSet& set,
                    int pairs, double sampleSeconds)
{
    const double one = std::max(TimeRounds(ours, set, 1), TimeRounds(theirs, set, 1));
    const long rounds = std::max(1L, static_cast<long>(sampleSeconds / std::max(one, 1e-6)));
    std::vector<double> a, b;
    for (int i = 0; i < pairs; ++i) {
        if (i % 2 == 0) {
            a.push_back(TimeRounds(ours, set, rounds));
            b.push_back(TimeRounds(theirs, set, rounds));
        } else {
            b.push_back(TimeRounds(theirs, set, rounds));
            a.push_back(TimeRounds(ours, set, rounds));
        }
    }
    const double perFile = 1e6 / (static_cast<double>(rounds) * static_cast<double>(set.files.size()));
    return {MedianOfRatios(a, b), Median(a) * perFile, Median(b) * perFile};
}

std::vector<std::string> AcceptedSystemFonts()
{
    std::vector<std::string> files;
    const fs::path root = "/usr/share/fonts";
    std::error_code ec;
    if (!fs::exists(root, ec))
        return files;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".ttf" || !it->is_regular_file(ec))
            continue;
        const std::string p = fs::canonical(it->path(), ec).string();
        try {
            GetFontFullName(p);
            files.push_back(p);
        } catch (const std::exception&) {
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--pairs" && i + 1 < argc) {
            pairs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_ttf [--pairs N]\n");
            return 2;
        }
    }
    struct Result {
        std::string set;
        double name, full;
    };
    std::vector<Result> results;
    SetTTFMessageHandler([](const std::string&) {});
    if (FT_Init_FreeType(&g_ft) != 0) {
        std::cerr << "FreeType does not start\n";
        return 1;
    }

    const std::vector<std::string> system = AcceptedSystemFonts();
    FileSet ordinary{"ordinary", {}, 0}, largest{"largest", {}, 0};
    std::vector<std::pair<std::uintmax_t, std::string>> bySize;
    for (const std::string& f : system) {
        const auto size = fs::file_size(f);
        bySize.emplace_back(size, f);
        if (size <= 1000000) {
            ordinary.files.push_back(f);
            ordinary.bytes += size;
        }
    }
    std::sort(bySize.rbegin(), bySize.rend());
    for (std::size_t i = 0; i < bySize.size() && i < 8; ++i) {
        largest.files.push_back(bySize[i].second);
        largest.bytes += bySize[i].first;
    }

    const fs::path many = fs::temp_directory_path() / "glyphora-bench-many-names.ttf";
    ttfw::WriteFile(many.string(), ManyGlyphNamesForBoth(65535));
    FileSet manyNames{"many-names", {many.string()}, fs::file_size(many)};

    for (FileSet* s : {&ordinary, &largest, &manyNames}) {
        if (!s->files.empty())
            g_sets.push_back(*s);
    }
    for (const FileSet& s : g_sets) {
        // Both sides must read the same: every file, and as many glyph names.
        std::size_t ours = 0, theirs = 0, unreadable = 0;
        for (const std::string& f : s.files) {
            TTTFObject font;
            font.LoadFromFile(f);
            ours += font.GlyphNames().size();
            std::string name;
            FT_Face face;
            if (FT_New_Face(g_ft, f.c_str(), 0, &face) != 0) {
                ++unreadable;
                continue;
            }
            FT_Done_Face(face);
            theirs += FreeTypeGlyphNames(f, &name);
        }
        std::printf("set %-10s %4zu files, %8.1f KB, glyph names read: reader %zu, FreeType %zu\n",
                    s.name.c_str(), s.files.size(), s.bytes / 1024.0, ours, theirs);
        if (unreadable > 0) {
            std::fprintf(stderr, "FreeType cannot open %zu files of set %s\n", unreadable, s.name.c_str());
            return 1;
        }
    }

    std::printf("\nprocessor time beside FreeType doing the same work on the same files, %d pairs,\n"
                "medians of the paired ratios (below 1.0 the reader is faster):\n"
                "  full name only:   GetFontFullName      / FT_New_Face + FT_Get_Sfnt_Name\n"
                "  with glyph names: TTTFObject::LoadFromFile (every table and glyph name)\n"
                "                    / FT_New_Face + FT_Get_Sfnt_Name + FT_Get_Glyph_Name for every glyph\n"
                "  load = 1-minute load average before the set\n"
                "  set        load  full name only                  with glyph names\n",
                pairs);
    for (const FileSet& s : g_sets) {
        std::ifstream loadavg("/proc/loadavg");
        double load = 0;
        loadavg >> load;
        const PairResult name = RunPairs(ReaderRound, FreeTypeRound, s, pairs, SampleSeconds);
        const PairResult full = RunPairs(FullLoadRound, FreeTypeGlyphsRound, s, pairs, SampleSeconds);
        std::printf("  %-10s %4.2f  %5.2f (%6.1f vs %6.1f us)   %5.2f (%7.1f vs %7.1f us) per file\n",
                    s.name.c_str(), load, name.ratio, name.ours, name.theirs, full.ratio, full.ours, full.theirs);
        std::fflush(stdout);
        results.push_back({s.name, name.ratio, full.ratio});
    }
    std::printf("\ngoals, medians of paired ratios of processor time:\n");
    for (const auto& r : results) {
        std::printf("%-10s full name only:   %.2f (goal <= %.2f: %s)\n", r.set.c_str(), r.name, NameGoal,
                    Verdict(r.name, NameGoal));
        std::printf("%-10s with glyph names: %.2f (goal <= %.2f: %s)\n", r.set.c_str(), r.full, FullLoadGoal,
                    Verdict(r.full, FullLoadGoal));
    }
    fs::remove(many);
    FT_Done_FreeType(g_ft);
    return 0;
}
