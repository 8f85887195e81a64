// The font inspection tool, run as a program on fonts the test writes.
#include "TempDir.h"
#include "TtfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

// Runs the font inspection tool through the shell and compares its exit code and standard output,
// line by line, with what the given fonts should yield. Paths go through Q before they reach
// RunTool's argument string, and through Field when an expected line is built, because the tool
// escapes what it prints. A LocaleEnv has to be alive when RunTool is called wherever message
// wording matters, since the child process takes over the environment at that moment. Output
// fields are separated by tabs: the path comes first, then the full name or a word such as error,
// name or glyph with its values.
struct ToolRun {
    // -1 when the pipe could not be opened or, on POSIX, when the child did not exit normally.
    int exitCode;
    std::vector<std::string> lines;
};

// The locale variables the tool reads, set for the runs of a scope (an empty
// value unsets the variable) and restored afterwards.
class LocaleEnv {
public:
    LocaleEnv(const char* lcAll, const char* lcMessages, const char* lang)
    {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The old value is copied into a string before Set runs, because setting a variable
            // may invalidate the pointer getenv returned.
            saved_[i] = {old != nullptr, old ? old : ""};
            Set(kNames[i], values[i], true);
        }
    }
    ~LocaleEnv()
    {
        for (int i = 0; i < 3; ++i)
            Set(kNames[i], saved_[i].second.c_str(), saved_[i].first);
    }
    // A copy would restore the variables a second time, possibly in the middle of another scope.
    LocaleEnv(const LocaleEnv&) = delete;
    LocaleEnv& operator=(const LocaleEnv&) = delete;

private:
    static void Set(const char* name, const char* value, bool keep)
    {
#ifdef _WIN32
        ::_putenv_s(name, keep ? value : ""); // "" removes it
#else
        if (keep && *value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
#endif
    }
    // The order must match the constructor's parameters, since names, new values and saved values
    // are paired by index.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::pair<bool, std::string> saved_[3];
};

// The arguments reach the shell unchanged, so the caller quotes paths. The tool's error stream is
// discarded and cannot appear among the lines.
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
    // fgets delivers at most 4095 characters at a time, so a longer line arrives in pieces. They
    // collect in line until the newline comes: a line of 5000 characters takes two rounds and
    // gives one entry.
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
    // pclose returns a wait status, not the exit code, and WEXITSTATUS has a meaning only after a
    // normal exit.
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
    // Single quotes keep spaces and characters such as $ literal; the path itself must not contain
    // a single quote.
    return "'" + path + "'";
#endif
}

// A path as the tool writes it: a backslash doubled (Windows paths have them).
std::string Field(const std::string& path)
{
    std::string out;
    // Turns C:\a into C:\\a and leaves every other character alone.
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

TEST(FontInfo, FullNamesAndErrors)
{
    // Fixes the language to English, as the message for the missing file is compared word for
    // word.
    const LocaleEnv english("", "", "C");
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

    // The bad font comes first to show that a failure does not stop the run: each argument still
    // gets its line, in the order given, and the exit code becomes 1.
    const ToolRun mixed = RunTool(Q(bad) + " " + Q(a) + " " + Q(missing));
    EXPECT_EQ(mixed.exitCode, 1);
    ASSERT_EQ(mixed.lines.size(), 3u);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // error text open.
    EXPECT_EQ(mixed.lines[0].rfind(Field(bad) + "\terror\t", 0), 0u) << mixed.lines[0];
    EXPECT_EQ(mixed.lines[1], Field(a) + "\tAlpha Sans");
    EXPECT_EQ(mixed.lines[2], Field(missing) + "\terror\tThe file cannot be opened.");
}

// The tool's messages follow the locale that governs messages (LC_ALL, then
// LC_MESSAGES, then LANG): German for a German one, English otherwise. They
// say what is wrong without the reader's unit and line.
TEST(FontInfo, MessagesFollowTheLocale)
{
    TempDir dir;
    const ttfw::Bytes good = ttfw::SimpleFont("Cut");
    const std::string cut = dir.Write("cut.ttf", ttfw::Bytes(good.begin(), good.end() - 8));
    // The post version is the one thing meant to be refused here, so the message must name it.
    const std::string post = dir.Write(
        "post.ttf", ttfw::Font({{"head", ttfw::Head()},
                                {"OS/2", ttfw::OS2(3)},
                                {"name", ttfw::Name({ttfw::MsName(4, "Post")})},
                                {"post", ttfw::Post({}, {}, 0x00025000)}}));
    const std::string missing = dir.File("missing.ttf");
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        bool german;
    } cases[] = {
        {"", "", "C", false},
        {"", "", "de_DE.UTF-8", true},
        {"", "", "", false},
        {"C", "", "de_DE.UTF-8", false},
        {"", "de_AT.UTF-8", "en_US.UTF-8", true},
        {"de_CH", "en_GB", "en_GB", true},
        {"", "", "fr_CH.UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + c.lcAll + " LC_MESSAGES=" + c.lcMessages + " LANG=" + c.lang);
        // Created inside the loop so that the variables are restored before the next case sets its
        // own.
        const LocaleEnv env(c.lcAll, c.lcMessages, c.lang);
        const ToolRun r = RunTool("--glyphs " + Q(cut) + " " + Q(post) + " " + Q(missing));
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.lines.size(), 3u);
        // The literals are split because a hex escape takes in every hex digit that follows:
        // without the break, the d of "digt" would become part of \xA4.
        const std::string damaged = c.german ? "Die Datei ist besch\xC3\xA4" "digt oder unvollst\xC3\xA4" "ndig (table \""
                                             : "The file is damaged or incomplete (table \"";
        EXPECT_EQ(r.lines[0].rfind(Field(cut) + "\terror\t" + damaged, 0), 0u) << r.lines[0];
        EXPECT_EQ(r.lines[0].back(), '.') << r.lines[0];
        // Only the sentence is translated; the detail in parentheses stays English in both
        // languages.
        EXPECT_EQ(r.lines[1],
                  Field(post) + "\terror\t" +
                      (c.german ? "Eine Tabelle der Schrift hat ein Format, das dieses Programm nicht liest"
                                : "A table of the font has a format this program does not read") +
                      " (post table of version 0x00025000; versions 1.0, 2.0 and 3.0 are read).");
        EXPECT_EQ(r.lines[2], Field(missing) + "\terror\t" +
                                  (c.german ? "Die Datei kann nicht ge\xC3\xB6" "ffnet werden."
                                            : "The file cannot be opened."));
        for (const std::string& line : r.lines) {
            EXPECT_EQ(line.find("Zeile"), std::string::npos) << line;
            EXPECT_EQ(line.find("zkTTF"), std::string::npos) << line;
        }
    }
}

// Fonts whose "post" table names no glyphs (version 3.0) are read like any
// other: Carlito, when the system has it.
TEST(FontInfo, FontsWithoutGlyphNames)
{
    const std::string folder = "/usr/share/fonts/truetype/crosextra/";
    const std::pair<const char*, const char*> faces[] = {
        {"Carlito-Regular.ttf", "Carlito"},
        {"Carlito-Bold.ttf", "Carlito Bold"},
        {"Carlito-Italic.ttf", "Carlito Italic"},
        {"Carlito-BoldItalic.ttf", "Carlito Bold Italic"},
    };
    // Only the regular face is looked for; the other three are taken to be installed along with
    // it.
    if (!std::filesystem::exists(folder + faces[0].first))
        GTEST_SKIP() << "Carlito is not installed (fonts-crosextra-carlito)";
    std::string files;
    std::vector<std::string> expected;
    for (const auto& [file, fullName] : faces) {
        // Each path brings its own leading space, which lets the list follow "--glyphs" directly
        // further down.
        files += " " + Q(folder + file);
        expected.push_back(Field(folder + file) + "\t" + fullName);
    }
    const LocaleEnv english("", "", "C");
    const ToolRun names = RunTool(files);
    EXPECT_EQ(names.exitCode, 0);
    EXPECT_EQ(names.lines, expected);
    // The full load too: the names, and no glyph lines.
    const ToolRun glyphs = RunTool("--glyphs" + files);
    EXPECT_EQ(glyphs.exitCode, 0);
    EXPECT_EQ(glyphs.lines, expected);
}

TEST(FontInfo, NamesAndGlyphs)
{
    TempDir dir;
    using namespace ttfw;
    // Glyph name indices below 258 select the standard Macintosh names (0 is .notdef, 3 is space);
    // from 258 on they count into the font's own strings, so 258 is the first of them. The control
    // characters in the names test the escaping.
    const std::string f = dir.Write(
        "f.ttf", Font({{"head", Head()},
                       {"OS/2", OS2(3)},
                       {"name", Name({MsName(1, "Fam"), MsName(4, "Tab\there"), MsName(13, "line1\nline2")})},
                       {"post", Post({0, 3, 258}, {"uni\x01X"})}}));
    const ToolRun r = RunTool("--names --glyphs " + Q(f));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> expected = {Field(f) + "\tTab\\there"};
    // Ids 0 to 20 all get a line, even without a record: id 2 ends in an empty text after its tab.
    for (int id = 0; id <= 20; ++id) {
        std::string text = id == 1 ? "Fam" : id == 4 ? "Tab\\there" : id == 13 ? "line1\\nline2" : "";
        expected.push_back(Field(f) + "\tname\t" + std::to_string(id) + "\t" + text);
    }
    // Without --glyphs the tool takes the names-only path: the same name lines.
    const ToolRun namesOnly = RunTool("--names " + Q(f));
    EXPECT_EQ(namesOnly.exitCode, 0);
    // Compared before the glyph lines are appended, so expected holds just the name lines at this
    // point.
    EXPECT_EQ(namesOnly.lines, expected);
    expected.push_back(Field(f) + "\tglyph\t0\t.notdef");
    expected.push_back(Field(f) + "\tglyph\t1\tspace");
    expected.push_back(Field(f) + "\tglyph\t2\tuni\\x01X");
    EXPECT_EQ(r.lines, expected);
}

TEST(FontInfo, UsageErrors)
{
    // Exit code 2 marks a wrong command line, as distinct from 1 for a font that could not be
    // read.
    EXPECT_EQ(RunTool("").exitCode, 2);
    EXPECT_EQ(RunTool("--bogus x.ttf").exitCode, 2);
    EXPECT_EQ(RunTool("--help").exitCode, 0);
}

} // namespace
