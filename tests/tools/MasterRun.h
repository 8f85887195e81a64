#pragma once
// Running the mastering tool and other programs from the tests, the small
// font set the tool's tests master, and the trees mastered from it that the
// tests of a build share.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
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

// Fills Folder with links to the system fonts above, one font the program's
// reader refuses and one file that is no font.
inline void WriteFonts(const fs::path& folder)
{
    fs::create_directories(folder);
    for (const char* f : FontFiles) {
        const fs::path source = fs::path("/usr/share/fonts/truetype") / f;
        EXPECT_TRUE(fs::exists(source)) << source << " is missing (scripts/debian-packages.txt)";
        fs::create_symlink(source, folder / source.filename());
    }
    WriteBytes(folder / "Rejected.ttf",
               WithNameFormat1(ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")));
    WriteBytes(folder / "Broken.ttf", "this is no font at all");
}

// A fresh work folder of this process with the fonts above in "fonts".
inline fs::path PrepareFonts(const std::string& name)
{
    const fs::path work = fs::temp_directory_path() / ("glyphora-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    WriteFonts(work / "fonts");
    return work;
}

// Adds or removes the write permissions of a tree (links are left alone).
inline void SetWritable(const fs::path& root, bool writable)
{
    const auto change = [&](const fs::path& p) {
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove);
    };
    std::error_code ec;
    if (!fs::exists(root, ec))
        return;
    if (writable)
        change(root);
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_symlink())
            change(e.path());
    if (!writable)
        change(root);
}

// A tree mastered once per build and set of inputs, shared by the tests.
struct SharedTree {
    fs::path folder; // the cache entry: fonts/, cd/ and what Finish added
    fs::path fonts, tree;
    ToolRun run;     // the mastering run's exit code and texts
};

// Mixes a text into a 64-bit FNV-1a hash.
inline std::uint64_t Mix(std::uint64_t hash, const std::string& bytes)
{
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return (hash ^ 0xff) * 0x100000001b3ULL; // ends the text, so that "ab"+"c" and "a"+"bc" differ
}

// The tree that "glyphora-master --out cd --fonts fonts ARGS..." masters,
// with ARGS made by Args from the entry's folder, and whatever Finish then
// adds to the entry (run only when the mastering succeeded; false when it
// failed). Entries live in
// GLYPHORA_TEST_CACHE (below the build folder), named Kind-KEY, where KEY
// hashes everything the result depends on: the mastering tool and the
// program it puts into the tree (their bytes), every font file (its bytes)
// and the arguments. The first test process that needs an entry makes it
// while it holds an exclusive lock (flock, released by the system even when
// the process dies) and marks it complete last; the others wait for the lock
// and then use it. An incomplete entry (a process died while making it, or
// the mastering or Finish failed) is made again by the next process; entries of the same kind with another key are removed. The
// trees must only be read: tests that master twice to compare the results
// run both themselves.
inline SharedTree SharedMasteredTree(const std::string& kind,
                                     const std::function<QStringList(const fs::path& folder)>& args,
                                     const std::function<bool(const SharedTree&)>& finish = {})
{
    const fs::path cache = GLYPHORA_TEST_CACHE;
    fs::create_directories(cache);

    std::uint64_t key = Mix(0xcbf29ce484222325ULL, kind);
    const fs::path master = GLYPHORA_MASTER;
    for (const fs::path& program : {master, master.parent_path() / "glyphora-starter"})
        key = Mix(key, ReadBytes(program));
    for (const char* f : FontFiles)
        key = Mix(Mix(key, f), ReadBytes(fs::path("/usr/share/fonts/truetype") / f));
    key = Mix(key, ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    for (const QString& a : args("FOLDER"))
        key = Mix(key, a.toStdString());
    std::ostringstream name;
    name << kind << '-' << std::hex << std::setw(16) << std::setfill('0') << key;

    SharedTree shared;
    shared.folder = cache / name.str();
    shared.fonts = shared.folder / "fonts";
    shared.tree = shared.folder / "cd";
    const fs::path complete = shared.folder / "complete";
    const fs::path code = shared.folder / "code.txt", out = shared.folder / "out.txt",
                   err = shared.folder / "err.txt";

    const int lock = ::open((cache / (kind + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(lock, 0) << "cannot open the lock of " << cache;
    while (lock >= 0 && ::flock(lock, LOCK_EX) != 0) {
    }
    if (!fs::exists(complete)) {
        std::vector<fs::path> stale;
        for (const auto& e : fs::directory_iterator(cache)) {
            const std::string other = e.path().filename().string();
            if (e.is_directory() && other.rfind(kind + "-", 0) == 0 && e.path() != shared.folder)
                stale.push_back(e.path());
        }
        for (const fs::path& p : stale) {
            SetWritable(p, true);
            fs::remove_all(p);
        }
        SetWritable(shared.folder, true);
        fs::remove_all(shared.folder);
        WriteFonts(shared.fonts);
        const ToolRun run = RunMaster(QStringList{"--out", QString::fromStdString(shared.tree.string()), "--fonts",
                                                  QString::fromStdString(shared.fonts.string())} +
                                      args(shared.folder));
        WriteBytes(code, std::to_string(run.code));
        WriteBytes(out, run.out);
        WriteBytes(err, run.err);
        shared.run = run;
        if (run.code == 0 && (!finish || finish(shared)))
            WriteBytes(complete, "");
    }
    const std::string exitCode = ReadBytes(code);
    shared.run.code = exitCode.empty() ? -1 : std::stoi(exitCode);
    shared.run.out = ReadBytes(out);
    shared.run.err = ReadBytes(err);
    if (lock >= 0)
        ::close(lock);
    return shared;
}

} // namespace master_test
