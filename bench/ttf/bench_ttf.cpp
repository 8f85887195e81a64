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
// After the run the CPU-time ratios of each pair are printed.
#include "files/zkTTF.h"

#include "TtfWriter.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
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

void BM_Reader(benchmark::State& state, const FileSet* set)
{
    for (auto _ : state) {
        for (const std::string& f : set->files)
            benchmark::DoNotOptimize(GetFontFullName(f));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->files.size()));
}

// The whole object: every table in memory and every glyph name.
void BM_FullLoad(benchmark::State& state, const FileSet* set)
{
    for (auto _ : state) {
        for (const std::string& f : set->files) {
            TTTFObject font;
            font.LoadFromFile(f);
            benchmark::DoNotOptimize(font.Names()[4]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->files.size()));
}

void BM_FreeType(benchmark::State& state, const FileSet* set)
{
    for (auto _ : state) {
        for (const std::string& f : set->files)
            benchmark::DoNotOptimize(FreeTypeFullName(f));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->files.size()));
}

void BM_FreeTypeGlyphs(benchmark::State& state, const FileSet* set)
{
    std::string name;
    for (auto _ : state) {
        for (const std::string& f : set->files) {
            benchmark::DoNotOptimize(FreeTypeGlyphNames(f, &name));
            benchmark::DoNotOptimize(name.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->files.size()));
}

// Collects the CPU time per iteration of every benchmark (the median over the
// repetitions when there are any) to print the ratios at the end. CPU time,
// because the machine is shared and wall time swings with the neighbours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> single, median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                single[r.run_name.str()] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        if (auto it = median.find(name); it != median.end())
            return it->second;
        if (auto it = single.find(name); it != single.end())
            return it->second;
        return 0;
    }
};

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
        benchmark::RegisterBenchmark(("Reader/" + s.name).c_str(), BM_Reader, &s)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FreeType/" + s.name).c_str(), BM_FreeType, &s)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FullLoad/" + s.name).c_str(), BM_FullLoad, &s)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FreeTypeGlyphs/" + s.name).c_str(), BM_FreeTypeGlyphs, &s)
            ->Unit(benchmark::kMicrosecond);
    }

    // Defaults for a shared two-core machine: five interleaved repetitions of
    // half a second each, medians only. Flags given on the command line win.
    std::vector<char*> args = {argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.5"};
    for (std::string& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU time against FreeType doing the same work on the same files, medians of the\n"
                "repetitions (below 1.0 the reader is faster):\n"
                "  full name only:   GetFontFullName      / FT_New_Face + FT_Get_Sfnt_Name\n"
                "  with glyph names: TTTFObject::LoadFromFile (every table and glyph name)\n"
                "                    / FT_New_Face + FT_Get_Sfnt_Name + FT_Get_Glyph_Name for every glyph\n"
                "  set        full name only                  with glyph names\n");
    for (const FileSet& s : g_sets) {
        const double n = static_cast<double>(s.files.size());
        const double r = reporter.Time("Reader/" + s.name);
        const double f = reporter.Time("FreeType/" + s.name);
        const double l = reporter.Time("FullLoad/" + s.name);
        const double g = reporter.Time("FreeTypeGlyphs/" + s.name);
        if (r <= 0 || f <= 0 || l <= 0 || g <= 0)
            continue;
        std::printf("  %-10s %5.2f (%6.1f vs %6.1f us)   %5.2f (%7.1f vs %7.1f us) per file\n",
                    s.name.c_str(), r / f, r / n, f / n, l / g, l / n, g / n);
    }
    fs::remove(many);
    FT_Done_FreeType(g_ft);
    return 0;
}
