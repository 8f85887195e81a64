#pragma once
// Running the mastering tool and other programs from the tests, and the small
// font set the tool's tests master.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace master_test {

namespace fs = std::filesystem;

struct ToolRun {
    int code = -1;
    std::string out, err;
};

// Runs a program with an argument list (no shell) and waits up to three minutes.
inline ToolRun RunTool(const QString& program, const QStringList& args,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

inline ToolRun RunMaster(const QStringList& args,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return RunTool(QStringLiteral(GLYPHORA_MASTER), args, environment);
}

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::uint32_t Be32(const std::string& s, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
}

// A copy of a font whose "name" table claims format 1, which the program's
// reader refuses.
inline std::string WithNameFormat1(std::string font)
{
    const int tables = (std::uint8_t(font[4]) << 8) | std::uint8_t(font[5]);
    for (int i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
        if (font.compare(entry, 4, "name") == 0) {
            const std::uint32_t offset = Be32(font, entry + 8);
            font.replace(offset, 2, std::string("\x00\x01", 2));
        }
    }
    return font;
}

// All files below a folder: relative path -> bytes.
inline std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
    return files;
}

// Both trees hold the same files with the same bytes.
inline void ExpectSameTree(const fs::path& expected, const fs::path& actual)
{
    const auto a = Tree(expected), b = Tree(actual);
    std::vector<std::string> namesA, namesB;
    for (const auto& [name, bytes] : a)
        namesA.push_back(name);
    for (const auto& [name, bytes] : b)
        namesB.push_back(name);
    ASSERT_EQ(namesA, namesB);
    for (const auto& [name, bytes] : a) {
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs";
    }
}

inline bool LeftoversBeside(const fs::path& out)
{
    for (const auto& e : fs::directory_iterator(out.parent_path()))
        if (e.path().filename().string().rfind("." + out.filename().string() + ".", 0) == 0)
            return true;
    return false;
}

inline const char* const FontFiles[] = {
    "dejavu/DejaVuSans.ttf",         "dejavu/DejaVuSans-Bold.ttf",       "dejavu/DejaVuSans-Oblique.ttf",
    "dejavu/DejaVuSans-BoldOblique.ttf", "dejavu/DejaVuSerif.ttf",      "dejavu/DejaVuSerif-Bold.ttf",
    "liberation2/LiberationMono-Regular.ttf", "liberation2/LiberationMono-Italic.ttf",
    "croscore/Arimo-Regular.ttf",    "croscore/Tinos-Regular.ttf",       "tlwg/Garuda.ttf",
    "noto/NotoSansHebrew-Regular.ttf", "noto/NotoSansHebrew-Bold.ttf", "noto/NotoSansEthiopic-Regular.ttf",
};

// A fresh work folder with a font folder of links to system fonts, one font
// the program's reader refuses and one file that is no font.
inline fs::path PrepareFonts(const std::string& name)
{
    const fs::path work = fs::temp_directory_path() / ("glyphora-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    const fs::path fonts = work / "fonts";
    fs::create_directories(fonts);
    for (const char* f : FontFiles) {
        const fs::path source = fs::path("/usr/share/fonts/truetype") / f;
        EXPECT_TRUE(fs::exists(source)) << source << " is missing (scripts/debian-packages.txt)";
        fs::create_symlink(source, fonts / source.filename());
    }
    WriteBytes(fonts / "Rejected.ttf",
               WithNameFormat1(ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")));
    WriteBytes(fonts / "Broken.ttf", "this is no font at all");
    return work;
}

} // namespace master_test
