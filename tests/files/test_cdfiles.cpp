// Files taken from the CD and the hidden copies in the fonts folder, through
// the file layer of the system the tests run on (POSIX or Win32): only files
// within the bound of their kind are taken, nothing ever waits on a device,
// and a copy is held while it lives and goes unless it is moved into place.
#include "files/zkFile.h"
#include "files/zkFileSys.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <set>

namespace {

using zkfile_sys::CdFileFailure;
using zkfile_sys::CdFileKind;

// A file of Size bytes (zeros beyond the first ones), made by setting its end.
std::string SizedFile(const TempDir& dir, const std::string& name, std::int64_t size)
{
    const std::string path = dir.Write(name, Pattern(16));
    const THandle h = OpenFileHandle(path, fmOpenReadWrite | fmShareExclusive, false);
    EXPECT_GE(h, 0);
    EXPECT_TRUE(zkfile_sys::Truncate(h, size));
    CloseFileHandle(h);
    return path;
}

std::set<std::string> Names(const std::string& folder)
{
    const std::vector<std::string> names = zkfile_sys::FolderEntries(folder);
    return {names.begin(), names.end()};
}

TEST(CdFiles, OnlyFilesWithinTheBoundOfTheirKindAreTaken)
{
    TempDir dir;
    const std::int64_t bound = zkfile_sys::MaxListFileBytes;
    struct Case {
        std::string name, path;
        CdFileFailure failure;
        std::size_t size;
    } cases[] = {
        {"missing", dir.File("missing.lst"), CdFileFailure::Missing, 0},
        {"folder on the way missing", dir.File("no") + "/FONTS.LST", CdFileFailure::Missing, 0},
        {"empty name", "", CdFileFailure::Missing, 0},
        {"folder", dir.Path().string(), CdFileFailure::Folder, 0},
        {"empty file", dir.Write("empty.lst", {}), CdFileFailure::None, 0},
        {"a few bytes", dir.Write("small.lst", Pattern(300)), CdFileFailure::None, 300},
        {"exactly the bound", SizedFile(dir, "bound.lst", bound), CdFileFailure::None,
         static_cast<std::size_t>(bound)},
        {"one byte more", SizedFile(dir, "over.lst", bound + 1), CdFileFailure::TooLarge, 0},
#ifdef _WIN32
        // Windows' devices, by the names they have in every folder: never opened.
        {"console", dir.File("CON.LST"), CdFileFailure::NotRegular, 0},
        {"null device", dir.File("nul"), CdFileFailure::NotRegular, 0},
        {"serial port", dir.File("com1.ttf"), CdFileFailure::NotRegular, 0},
        {"device namespace", R"(\\.\NUL)", CdFileFailure::NotRegular, 0},
#else
        {"device", "/dev/zero", CdFileFailure::NotRegular, 0},
        {"named pipe", [&dir] {
             const std::string pipe = dir.File("pipe.lst");
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
             return pipe;
         }(), CdFileFailure::NotRegular, 0},
#endif
    };
    const std::string fonts = dir.File("fonts");
    ASSERT_FALSE(zkfile_sys::CreateFolders(fonts));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = "left over";
        const zkfile_sys::TCdFileResult read = zkfile_sys::ReadCdFile(c.path, CdFileKind::List, data);
        EXPECT_EQ(read.failure, c.failure);
        EXPECT_EQ(data.size(), c.size);
        if (c.name == "a few bytes") {
            const std::vector<std::uint8_t> bytes = Pattern(300);
            EXPECT_EQ(data, std::string(bytes.begin(), bytes.end()));
        }

        // A copy takes its source the same way, and leaves nothing when it does not.
        zkfile_sys::TCopyResult copy = zkfile_sys::CopyToHiddenFile(c.path, CdFileKind::List, fonts,
                                                                    zkfile_sys::CopyForm::Named);
        EXPECT_EQ(copy.sourceFailure, c.failure);
        EXPECT_EQ(copy.failed == zkfile_sys::TCopyResult::Side::Source, c.failure != CdFileFailure::None);
        EXPECT_EQ(Names(fonts).size(), c.failure == CdFileFailure::None ? 1u : 0u);
    }
}

// The copy's bytes, read through the handle it is held by.
std::vector<std::uint8_t> ReadHeld(const zkfile_sys::THiddenCopy& copy)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(zkfile_sys::Size(copy.Handle())));
    bytes.resize(static_cast<std::size_t>(zkfile_sys::ReadAt(
        copy.Handle(), 0, bytes.data(), static_cast<std::int64_t>(bytes.size()))));
    return bytes;
}

// The names a copy adds to the folder while it lives: its hidden name, or
// none when it has no name.
std::set<std::string> NamesOf(const zkfile_sys::THiddenCopy& copy, const std::string& folder)
{
    if (copy.Path().empty())
        return {};
    return {copy.Path().substr(folder.size() + 1)};
}

const zkfile_sys::CopyForm Forms[] = {zkfile_sys::CopyForm::Named,
                                      zkfile_sys::CopyForm::UnnamedWherePossible};

TEST(HiddenCopies, HeldWhileTheyLiveReadableAndGoneUnlessMovedIntoPlace)
{
    for (const zkfile_sys::CopyForm form : Forms) {
        SCOPED_TRACE(form == zkfile_sys::CopyForm::Named ? "named" : "unnamed where possible");
        TempDir dir;
        const std::string fonts = dir.File("fonts");
        ASSERT_FALSE(zkfile_sys::CreateFolders(fonts));
        const std::string source = dir.Write("A.TTF", Pattern(100000));
        const std::string dest = dir.Write("fonts/A.ttf", Pattern(10)); // replaced

        zkfile_sys::TCopyResult made =
            zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
        ASSERT_EQ(made.failed, zkfile_sys::TCopyResult::Side::None) << made.error.message();
        zkfile_sys::THiddenCopy copy = std::move(made.copy);
        if (form == zkfile_sys::CopyForm::Named) {
            ASSERT_FALSE(copy.Path().empty());
        }
        const std::set<std::string> hidden = NamesOf(copy, fonts);
        for (const std::string& name : hidden)
            EXPECT_TRUE(zkfile_sys::IsHiddenCopyName(name)) << name;
        EXPECT_EQ(ReadHeld(copy), Pattern(100000));
        // Held: a cleaner leaves it, and reading it (the font's name) shares it.
        zkfile_sys::RemoveStaleHiddenCopies(fonts);
        std::set<std::string> expected = hidden;
        expected.insert("A.ttf");
        EXPECT_EQ(Names(fonts), expected);
        if (!copy.Path().empty()) {
            EXPECT_EQ(ReadAll(copy.Path()), Pattern(100000));
            TFileStream64 reader(copy.Path(), fmOpenRead | fmShareDenyWrite, 0);
            std::uint8_t first = 0xFF;
            EXPECT_EQ(reader.Read(&first, 1), 1);
            EXPECT_EQ(first, 0);
        }
        EXPECT_FALSE(copy.MoveTo(dest));
        EXPECT_EQ(ReadAll(dest), Pattern(100000));
        EXPECT_EQ(Names(fonts), std::set<std::string>{"A.ttf"});

        // A folder in the way is not replaced; a copy that is not moved goes
        // (also one that got a name on the way).
        ASSERT_FALSE(zkfile_sys::CreateFolders(fonts + "/B.ttf"));
        {
            zkfile_sys::TCopyResult second =
                zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
            ASSERT_EQ(second.failed, zkfile_sys::TCopyResult::Side::None);
            EXPECT_EQ(second.copy.MoveTo(dir.File("fonts/B.ttf")), std::errc::is_a_directory);
            EXPECT_EQ(ReadHeld(second.copy), Pattern(100000));
        }
        EXPECT_EQ(Names(fonts), (std::set<std::string>{"A.ttf", "B.ttf"}));
    }
}

// Moved to a new name only: whatever is at the name already (a file, a
// folder, a link leading nowhere) stays as it is, and so does the copy.
TEST(HiddenCopies, MovedToANewNameOnlyWhereNothingIs)
{
    for (const zkfile_sys::CopyForm form : Forms) {
        SCOPED_TRACE(form == zkfile_sys::CopyForm::Named ? "named" : "unnamed where possible");
        TempDir dir;
        const std::string fonts = dir.File("fonts");
        ASSERT_FALSE(zkfile_sys::CreateFolders(fonts + "/Folder.ttf"));
        dir.Write("fonts/File.ttf", Pattern(10));
        std::set<std::string> there{"File.ttf", "Folder.ttf"};
#ifndef _WIN32
        ASSERT_EQ(::symlink("nowhere.ttf", (fonts + "/Link.ttf").c_str()), 0);
        there.insert("Link.ttf");
#endif
        const std::string source = dir.Write("A.TTF", Pattern(5000));
        for (const std::string& taken : there) {
            zkfile_sys::TCopyResult made =
                zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
            ASSERT_EQ(made.failed, zkfile_sys::TCopyResult::Side::None) << made.error.message();
            EXPECT_EQ(made.copy.MoveToNew(fonts + "/" + taken), std::errc::file_exists) << taken;
            EXPECT_EQ(ReadHeld(made.copy), Pattern(5000)) << taken;
            std::set<std::string> expected = there;
            expected.merge(NamesOf(made.copy, fonts));
            EXPECT_EQ(Names(fonts), expected) << taken;
        }
        EXPECT_EQ(Names(fonts), there); // the copies that stayed went with their objects
        EXPECT_EQ(ReadAll(fonts + "/File.ttf"), Pattern(10));

        zkfile_sys::TCopyResult made =
            zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
        ASSERT_EQ(made.failed, zkfile_sys::TCopyResult::Side::None);
        EXPECT_FALSE(made.copy.MoveToNew(fonts + "/New.ttf"));
        made.copy.Discard(); // in place: no longer the copy's to remove
        there.insert("New.ttf");
        EXPECT_EQ(Names(fonts), there);
        EXPECT_EQ(ReadAll(fonts + "/New.ttf"), Pattern(5000));
    }
}

#ifndef _WIN32
// A process that ends in the middle of an installation (killed, or a crash)
// leaves no copy without a name behind; one with a hidden name stays until
// the next installation cleans up.
TEST(HiddenCopies, UnnamedOnesLeaveNothingWhenTheProcessEnds)
{
    for (const zkfile_sys::CopyForm form : Forms) {
        const bool named = form == zkfile_sys::CopyForm::Named;
        SCOPED_TRACE(named ? "named" : "unnamed where possible");
        TempDir dir;
        const std::string fonts = dir.File("fonts");
        ASSERT_FALSE(zkfile_sys::CreateFolders(fonts));
        const std::string source = dir.Write("A.TTF", Pattern(5000));
        {
            zkfile_sys::TCopyResult probe =
                zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
            ASSERT_EQ(probe.failed, zkfile_sys::TCopyResult::Side::None);
            if (!named && !probe.copy.Path().empty())
                GTEST_SKIP() << "the file system of " << fonts << " makes no files without a name";
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zkfile_sys::TCopyResult made =
                zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts, form);
            ::_exit(made.failed == zkfile_sys::TCopyResult::Side::None ? 0 : 1); // no clean-up
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Names(fonts).size(), named ? 1u : 0u);
    }
}

// Placing a copy without a name where its folder has gone fails with that
// error (and leaves the kernel's way of linking by descriptor for the one
// through /proc); copies placed afterwards arrive all the same.
TEST(HiddenCopies, UnnamedOnesAreLinkedIntoPlaceEitherWay)
{
    TempDir dir;
    const std::string fonts = dir.File("fonts");
    ASSERT_FALSE(zkfile_sys::CreateFolders(fonts));
    const std::string source = dir.Write("A.TTF", Pattern(3000));
    zkfile_sys::TCopyResult made = zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts);
    ASSERT_EQ(made.failed, zkfile_sys::TCopyResult::Side::None);
    if (!made.copy.Path().empty())
        GTEST_SKIP() << "the file system of " << fonts << " makes no files without a name";
    EXPECT_EQ(made.copy.MoveToNew(dir.File("gone/A.ttf")), std::errc::no_such_file_or_directory);
    EXPECT_EQ(made.copy.MoveTo(dir.File("gone/A.ttf")), std::errc::no_such_file_or_directory);
    EXPECT_EQ(Names(fonts).size(), 1u); // the hidden name MoveTo gave it, held
    EXPECT_FALSE(made.copy.MoveToNew(fonts + "/A.ttf"));
    EXPECT_EQ(ReadAll(fonts + "/A.ttf"), Pattern(3000));
    made.copy.Discard();

    zkfile_sys::TCopyResult next = zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts);
    ASSERT_EQ(next.failed, zkfile_sys::TCopyResult::Side::None);
    EXPECT_FALSE(next.copy.MoveToNew(fonts + "/B.ttf"));
    EXPECT_EQ(ReadAll(fonts + "/B.ttf"), Pattern(3000));
    next.copy.Discard();
    EXPECT_EQ(Names(fonts), (std::set<std::string>{"A.ttf", "B.ttf"}));
}
#endif

// What copies of a killed process leave goes; held copies, other names and
// folders stay.
TEST(HiddenCopies, StaleOnesGoAndNothingElse)
{
    TempDir dir;
    const std::string fonts = dir.File("fonts");
    ASSERT_FALSE(zkfile_sys::CreateFolders(fonts + "/.glyphora-Fold3r"));
    for (const char* name : {".glyphora-Stale1", ".glyphora-short", "glyphora-Plain1", ".glyphora-T00long"})
        dir.Write(std::string("fonts/") + name, Pattern(20));
    const std::string source = dir.Write("A.TTF", Pattern(1000));
    zkfile_sys::TCopyResult live = zkfile_sys::CopyToHiddenFile(source, CdFileKind::Font, fonts,
                                                                zkfile_sys::CopyForm::Named);
    ASSERT_EQ(live.failed, zkfile_sys::TCopyResult::Side::None);
    const std::string liveName = live.copy.Path().substr(fonts.size() + 1);

    zkfile_sys::RemoveStaleHiddenCopies(fonts);
    EXPECT_EQ(Names(fonts), (std::set<std::string>{".glyphora-short", "glyphora-Plain1",
                                                   ".glyphora-T00long", ".glyphora-Fold3r", liveName}));
    live.copy.Discard();
    EXPECT_EQ(Names(fonts).count(liveName), 0u);
}

TEST(DeviceNames, TheNamesWindowsGivesItsDevicesInEveryFolder)
{
    const std::pair<const char*, bool> cases[] = {
        {"CON", true},      {"con", true},       {"Nul.ttf", true},    {"AUX.TTF.BAK", true},
        {"PRN ", true},     {"COM1", true},      {"lpt9.ttf", true},   {"COM\xC2\xB9", true},
        {"CONIN$", true},   {"conout$.x", true}, {"CONSOLE", false},   {"NULL", false},
        {"COM0", false},    {"COM10", false},    {"LPT", false},       {"ACON", false},
        {"", false},        {".nul", false},     {"AUXI.TTF", false},  {"CON_", false},
    };
    for (const auto& [name, device] : cases)
        EXPECT_EQ(zkfile_sys::IsWindowsDeviceName(name), device) << name;
}

} // namespace
