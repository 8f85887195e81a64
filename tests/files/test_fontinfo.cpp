// The font inspection tool, run as a program on fonts the test writes.
#include "TempDir.h"
#include "TtfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

struct ToolRun {
    int exitCode;
    std::vector<std::string> lines;
};

ToolRun RunTool(const std::string& args)
{
#ifdef _WIN32
    // cmd.exe takes the whole line in quotes around the quoted program.
    const std::string cmd = "\"\"" GLYPHORA_FONTINFO "\" " + args + " 2>NUL\"";
    FILE* p = ::_popen(cmd.c_str(), "r");
#else
    const std::string cmd = std::string(GLYPHORA_FONTINFO) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
#endif
    if (!p)
        return {-1, {}};
    ToolRun r{};
    std::string line;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.lines.push_back(line);
            line.clear();
        }
    }
#ifdef _WIN32
    r.exitCode = ::_pclose(p);
#else
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return r;
}

// A path as one argument of the shell.
std::string Q(const std::string& path)
{
#ifdef _WIN32
    return "\"" + path + "\"";
#else
    return "'" + path + "'";
#endif
}

// A path as the tool writes it: a backslash doubled (Windows paths have them).
std::string Field(const std::string& path)
{
    std::string out;
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

TEST(FontInfo, FullNamesAndErrors)
{
    TempDir dir;
    const std::string a = dir.Write("a.ttf", ttfw::SimpleFont("Alpha Sans"));
    const std::string bad = dir.Write("bad.ttf", ttfw::Latin("no font"));
    const std::string missing = dir.File("missing.ttf");

    const ToolRun ok = RunTool(Q(a));
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.lines, std::vector<std::string>{Field(a) + "\tAlpha Sans"});

    // Names beyond ASCII arrive as they are (UTF-8 on Windows too).
    const std::string big = "Gr\xC3\xB6\xC3\x9F" "e"; // "Größe"
    const std::string umlaut = dir.Write("Schrift \xC3\xA4\xE2\x82\xAC.ttf", ttfw::SimpleFont(big));
    EXPECT_EQ(RunTool(Q(umlaut)).lines, std::vector<std::string>{Field(umlaut) + "\t" + big});

    const ToolRun mixed = RunTool(Q(bad) + " " + Q(a) + " " + Q(missing));
    EXPECT_EQ(mixed.exitCode, 1);
    ASSERT_EQ(mixed.lines.size(), 3u);
    EXPECT_EQ(mixed.lines[0].rfind(Field(bad) + "\terror\t", 0), 0u) << mixed.lines[0];
    EXPECT_EQ(mixed.lines[1], Field(a) + "\tAlpha Sans");
    EXPECT_EQ(mixed.lines[2], Field(missing) + "\terror\tDatei " + Field(missing) +
                                  " kann nicht geöffnet werden");
}

TEST(FontInfo, NamesAndGlyphs)
{
    TempDir dir;
    using namespace ttfw;
    const std::string f = dir.Write(
        "f.ttf", Font({{"head", Head()},
                       {"OS/2", OS2(3)},
                       {"name", Name({MsName(1, "Fam"), MsName(4, "Tab\there"), MsName(13, "line1\nline2")})},
                       {"post", Post({0, 3, 258}, {"uni\x01X"})}}));
    const ToolRun r = RunTool("--names --glyphs " + Q(f));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> expected = {Field(f) + "\tTab\\there"};
    for (int id = 0; id <= 20; ++id) {
        std::string text = id == 1 ? "Fam" : id == 4 ? "Tab\\there" : id == 13 ? "line1\\nline2" : "";
        expected.push_back(Field(f) + "\tname\t" + std::to_string(id) + "\t" + text);
    }
    // Without --glyphs the tool takes the names-only path: the same name lines.
    const ToolRun namesOnly = RunTool("--names " + Q(f));
    EXPECT_EQ(namesOnly.exitCode, 0);
    EXPECT_EQ(namesOnly.lines, expected);
    expected.push_back(Field(f) + "\tglyph\t0\t.notdef");
    expected.push_back(Field(f) + "\tglyph\t1\tspace");
    expected.push_back(Field(f) + "\tglyph\t2\tuni\\x01X");
    EXPECT_EQ(r.lines, expected);
}

TEST(FontInfo, UsageErrors)
{
    EXPECT_EQ(RunTool("").exitCode, 2);
    EXPECT_EQ(RunTool("--bogus x.ttf").exitCode, 2);
    EXPECT_EQ(RunTool("--help").exitCode, 0);
}

} // namespace
