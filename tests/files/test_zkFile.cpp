#include "files/zkFile.h"

#include "LibraryMessages.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// --- reading through the buffer -------------------------------------------------------

struct PieceCase {
    std::size_t fileSize;
    std::int32_t bufferSize;
    std::int32_t piece;
};

class ReaderPieces : public ::testing::TestWithParam<PieceCase> {};

// Reading a file piece by piece gives exactly its bytes, keeps the logical
// position right across every refill, and stops quietly at the end.
TEST_P(ReaderPieces, DeliversTheFileAndStopsAtItsEnd)
{
    const PieceCase c = GetParam();
    TempDir dir;
    const Bytes content = Pattern(c.fileSize);
    const std::string path = dir.Write("data.bin", content);

    TFileReader reader;
    reader.Open(path, fmOpenRead | fmShareExclusive, c.bufferSize);
    Bytes got;
    std::int64_t expectedPos = 0;
    for (;;) {
        Bytes piece(static_cast<std::size_t>(c.piece), 0xEE);
        const std::int32_t n = reader.Read(piece.data(), c.piece);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, c.piece);
        // bytes past the end stay as they were
        for (std::int32_t i = n; i < c.piece; ++i)
            ASSERT_EQ(piece[static_cast<std::size_t>(i)], 0xEE);
        got.insert(got.end(), piece.begin(), piece.begin() + n);
        expectedPos += n;
        ASSERT_EQ(reader.Position64(), expectedPos);
        if (n < c.piece)
            break;
    }
    EXPECT_EQ(got, content);
    EXPECT_EQ(reader.Position64(), static_cast<std::int64_t>(c.fileSize));
    // Further reads at the end deliver nothing and do not fail.
    std::uint8_t b = 0x5A;
    EXPECT_EQ(reader.Read(&b, 1), 0);
    EXPECT_EQ(b, 0x5A);
    reader.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderPieces,
    ::testing::Values(PieceCase{0, 1024, 12},      // empty file: nothing, position 0
                      PieceCase{1500, 1024, 12},   // full block, then the 476-byte remainder
                      PieceCase{1506, 1024, 12},   // the last piece runs across the end
                      PieceCase{1024, 1024, 12},   // exactly one block
                      PieceCase{1030, 1024, 7},    // remainder shorter than the fast-path margin
                      PieceCase{5000, 1024, 1},    // byte by byte
                      PieceCase{5000, 1024, 1024}, // pieces of the buffer's size
                      PieceCase{9000, 1024, 3000}, // large reads past the buffer
                      PieceCase{100, 16, 5}),
    [](const auto& info) {
        const PieceCase& c = info.param;
        return "size" + std::to_string(c.fileSize) + "_buffer" + std::to_string(c.bufferSize) + "_piece" +
               std::to_string(c.piece);
    });

// A file of Size pattern bytes, open in a reader with a buffer of 1024 bytes.
struct OpenFile {
    explicit OpenFile(std::size_t size) : content(Pattern(size))
    {
        reader.Open(dir.Write("data.bin", content), 0x10, 1024);
    }
    TempDir dir;
    const Bytes content;
    TFileReader reader;
};

TEST(FileReader, ReadLargerThanTheBufferThenRefillsAtTheNewPosition)
{
    OpenFile file(8000);
    const Bytes& content = file.content;
    TFileReader& reader = file.reader;

    Bytes head(10);
    ASSERT_EQ(reader.Read(head.data(), 10), 10);
    Bytes big(5000);
    ASSERT_EQ(reader.Read(big.data(), 5000), 5000);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), content.begin() + 10));
    EXPECT_EQ(reader.Position64(), 5010);
    Bytes next(12);
    ASSERT_EQ(reader.Read(next.data(), 12), 12);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), content.begin() + 5010));
    reader.Close();
}

TEST(FileReader, LargeReadAcrossTheEndAcceptsWhatArrives)
{
    OpenFile file(3000);
    const Bytes& content = file.content;
    TFileReader& reader = file.reader;
    Bytes big(5000, 0xEE);
    EXPECT_EQ(reader.Read(big.data(), 5000), 3000);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), big.begin()));
    EXPECT_EQ(big[3000], 0xEE);
    EXPECT_EQ(reader.Position64(), 3000);
}

// A read past the buffer takes the bytes at the place asked, and the reading
// through the buffer goes on where it stood; at the end fewer arrive.
TEST(FileReader, DirectReadLeavesTheBufferedReadingAsItWas)
{
    OpenFile file(8000);
    const Bytes& content = file.content;
    TFileReader& reader = file.reader;
    Bytes head(10);
    ASSERT_EQ(reader.Read(head.data(), 10), 10);

    Bytes block(3000);
    ASSERT_EQ(reader.ReadDirect(4000, block.data(), 3000), 3000);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), content.begin() + 4000));
    EXPECT_EQ(reader.Position64(), 10);
    Bytes next(2000);
    ASSERT_EQ(reader.Read(next.data(), 2000), 2000);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), content.begin() + 10));

    EXPECT_EQ(reader.ReadDirect(7000, block.data(), 3000), 1000);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 1000, content.begin() + 7000));
    EXPECT_EQ(reader.ReadDirect(9000, block.data(), 10), 0);
    EXPECT_EQ(reader.Position64(), 2010);
}

struct SeekCase {
    const char* name;
    std::int32_t readFirst;
    std::int64_t offset;
    int origin;
    std::int64_t expectedPos;
};

class ReaderSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(ReaderSeek, PositionsAndNextReadAgree)
{
    const SeekCase c = GetParam();
    TempDir dir;
    const Bytes content = Pattern(3000);
    const std::string path = dir.Write("data.bin", content);
    TFileReader reader;
    reader.Open(path, 0x10, 1024);
    Bytes first(static_cast<std::size_t>(std::max(c.readFirst, 1)));
    reader.Read(first.data(), c.readFirst);

    EXPECT_EQ(reader.Seek(c.offset, c.origin), c.expectedPos) << c.name;
    EXPECT_EQ(reader.Position64(), c.expectedPos) << c.name;
    EXPECT_EQ(reader.Position(), static_cast<std::int32_t>(c.expectedPos)) << c.name;
    std::uint8_t b = 0;
    ASSERT_EQ(reader.Read(&b, 1), 1) << c.name;
    EXPECT_EQ(b, content[static_cast<std::size_t>(c.expectedPos)]) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderSeek,
    ::testing::Values(
        // relative to the next byte to read, not to the end of the buffered block
        SeekCase{"back 4 after 10", 10, -4, soFromCurrent, 6},
        SeekCase{"forward across the buffer", 10, 2000, soFromCurrent, 2010},
        SeekCase{"from start", 500, 1500, soFromBeginning, 1500},
        SeekCase{"from end", 0, -100, soFromEnd, 2900},
        SeekCase{"back into the previous block", 1100, -1000, soFromCurrent, 100}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST(FileReader, ReadBeyondTheEndReportsSizesAndPosition)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(1500));
    TFileReader reader;
    reader.Open(path, 0x10, 1024);
    EXPECT_EQ(reader.Seek(4000, soFromBeginning), 4000);
    std::uint8_t b;
    try {
        reader.Read(&b, 1);
        FAIL() << "no exception";
    } catch (const EReadBeyondEOF& e) {
        const std::string m = e.what();
        EXPECT_TRUE(Contains(m, "Tried to read beyond claimed EOF in file " + path)) << m;
        EXPECT_TRUE(Contains(m, "Apparent file size: 1500\r\n")) << m;
        EXPECT_TRUE(Contains(m, "File size found by FindFirstFile: 1500\r\n")) << m;
        EXPECT_TRUE(Contains(m, "Current file position: 4000\r\n")) << m;
        EXPECT_TRUE(Contains(m, "oplocks = false")) << m;
    }
    // At the end itself there is nothing to read, and that is no failure.
    reader.Seek(1500, soFromBeginning);
    EXPECT_EQ(reader.Read(&b, 1), 0);
}

// A seek that lseek would refuse answers -1 and leaves the position where it was.
TEST(FileReader, SeekBeforeTheStartFailsAndKeepsThePosition)
{
    TempDir dir;
    const Bytes content = Pattern(3000);
    const std::string path = dir.Write("data.bin", content);
    TFileReader reader;
    reader.Open(path, 0x10, 1024);
    Bytes first(10);
    ASSERT_EQ(reader.Read(first.data(), 10), 10);
    EXPECT_EQ(reader.Seek(-11, soFromCurrent), -1);
    EXPECT_EQ(reader.Position64(), 10);
    EXPECT_EQ(reader.Seek(-1, soFromBeginning), -1);
    EXPECT_EQ(reader.Seek(-3001, soFromEnd), -1);
    EXPECT_EQ(reader.Seek(7, 3), -1); // no such origin
    EXPECT_EQ(reader.Seek(-10, soFromCurrent), 0);
    std::uint8_t b = 0;
    ASSERT_EQ(reader.Read(&b, 1), 1);
    EXPECT_EQ(b, content[0]);
}

// The reader keeps the file's size instead of asking at every fill; a file
// that changes under it is still read as it is now: bytes added after the end
// was reached are delivered, and a file cut short ends where it now ends,
// without the retry meant for a short network read.
TEST(FileReader, FileThatGrowsOrShrinksWhileReadIsReadAsItIsNow)
{
    // Reads up to Count bytes in pieces of 100 (through the buffer), until the end.
    auto readInPieces = [](TFileReader& reader, Bytes& dest) {
        std::int32_t n = 0;
        const auto count = static_cast<std::int32_t>(dest.size());
        while (n < count) {
            const std::int32_t piece = reader.Read(dest.data() + n, std::min(100, count - n));
            if (piece == 0)
                break;
            n += piece;
        }
        return n;
    };
    TempDir dir;
    const Bytes content = Pattern(5000);
    const std::string path = dir.Write("data.bin", Bytes(content.begin(), content.begin() + 1500));
    TFileReader reader;
    reader.Open(path, fmOpenRead | fmShareDenyNone, 1024);
    Bytes got(1600);
    EXPECT_EQ(readInPieces(reader, got), 1500); // the end, for now
    dir.Write("data.bin", content);              // grows (the same file, rewritten)
    Bytes more(3500);
    ASSERT_EQ(readInPieces(reader, more), 3500);
    EXPECT_TRUE(std::equal(more.begin(), more.end(), content.begin() + 1500));

    TFileReader shrinking;
    shrinking.Open(path, fmOpenRead | fmShareDenyNone, 1024);
    std::uint8_t b = 0;
    ASSERT_EQ(shrinking.Read(&b, 1), 1); // the first block is buffered
    std::error_code cut;
    std::filesystem::resize_file(path, 2000, cut);
    ASSERT_FALSE(cut) << cut.message();
    const auto start = std::chrono::steady_clock::now();
    Bytes rest(4999, 0xEE);
    EXPECT_EQ(readInPieces(shrinking, rest), 1999);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 1999, content.begin() + 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(FileReader, PositionsBeyondFourGigabytes)
{
    TempDir dir;
    const std::string path = dir.File("sparse.bin");
    const std::int64_t at = (std::int64_t{1} << 32) + 123;
    {
        const THandle h = CreateFileHandle(path, false);
        ASSERT_GE(h, 0);
        ASSERT_EQ(FileSeek64(h, soFromBeginning, at), at);
        const char marker[] = "MARK";
        ASSERT_EQ(THandleStream(h).Write(marker, 4), 4);
        EXPECT_EQ(FileSize64(h), at + 4);
        EXPECT_EQ(FilePosition64(h), at + 4);
        CloseFileHandle(h);
    }
    EXPECT_EQ(FileSizeByName(path), at + 4);
    TFileReader reader;
    reader.Open(path, 0x10, 1024);
    EXPECT_EQ(reader.Size64(), at + 4);
    reader.Seek(at, soFromBeginning);
    char got[4] = {};
    ASSERT_EQ(reader.Read(got, 4), 4);
    EXPECT_EQ(std::string(got, 4), "MARK");
    EXPECT_EQ(reader.Position64(), at + 4);
    EXPECT_EQ(reader.Position(), 127); // only the low 32 bits
}

// A file that promises more than it delivers: sysfs attributes claim a size
// of a page and hold a few bytes.
std::string ShortDeliveringFile()
{
#ifdef _WIN32
    return {}; // Windows has no such files
#else
    const char* candidate = "/sys/devices/system/cpu/online";
    struct stat st;
    if (::stat(candidate, &st) != 0 || st.st_size < 1024)
        return {};
    std::ifstream in(candidate);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    if (content.empty() || static_cast<off_t>(content.size()) >= st.st_size)
        return {};
    return candidate;
#endif
}

TEST(FileReader, ShortFillsRaiseReadTooLittle)
{
    const std::string path = ShortDeliveringFile();
    if (path.empty())
        GTEST_SKIP() << "no file here that claims more bytes than it has";
    const std::int64_t claimed = FileSizeByName(path);
    std::uint8_t b[8];

    {   // the last, partial block: the buffer is larger than the claimed size
        TFileReader reader;
        reader.Open(path, fmOpenRead | fmShareDenyNone, static_cast<std::int32_t>(claimed) + 1);
        try {
            reader.Read(b, 1);
            FAIL() << "no exception";
        } catch (const EReadTooLittle& e) {
            const std::string m = e.what();
            EXPECT_TRUE(Contains(m, "instead of " + std::to_string(claimed) + ") in " + path + " (loc1)")) << m;
        }
    }
    {   // a full block stays short after the retry
        TFileReader reader;
        reader.Open(path, fmOpenRead | fmShareDenyNone, 1024);
        const auto start = std::chrono::steady_clock::now();
        try {
            reader.Read(b, 1);
            FAIL() << "no exception";
        } catch (const EReadTooLittle& e) {
            const std::string m = e.what();
            EXPECT_TRUE(Contains(m, "instead of 1024) in " + path + " (loc2)")) << m;
        }
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    }
}

TEST(FileReader, BufferSizeMustBePositive)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(10));
    TFileReader reader;
    EXPECT_THROW(reader.Open(path, 0x10, 0), EAssertionFailed);
    EXPECT_FALSE(reader.IsOpen());
}

TEST(FileReader, UseWithoutAFileIsAnAssertionNotACrash)
{
    TFileReader reader;
    std::uint8_t b;
    EXPECT_THROW(reader.Read(&b, 1), EAssertionFailed);
    EXPECT_THROW(reader.Position64(), EAssertionFailed);
}

// --- opening by mode word ----------------------------------------------------------------

struct ModeCase {
    std::uint16_t mode;
    bool opens;
};

class OpenByMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OpenByMode, ValidatesAccessAndSharing)
{
    const ModeCase c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(100));
    const THandle h = OpenFileHandle(path, c.mode, false);
    EXPECT_EQ(h >= 0, c.opens) << std::hex << c.mode;
    CloseFileHandle(h);

    if (c.opens) {
        TFileStream64 stream(path, c.mode, 0);
        EXPECT_GE(stream.Handle(), 0);
    } else {
        try {
            TFileStream64 stream(path, c.mode, 0);
            FAIL() << "opened with mode " << std::hex << c.mode;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei " + path + " kann nicht geöffnet werden");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenByMode,
    ::testing::Values(ModeCase{0x0000, true}, ModeCase{0x0001, true}, ModeCase{0x0002, true},
                      ModeCase{0x0003, false}, // access 3
                      ModeCase{0x0010, true}, ModeCase{0x0020, true}, ModeCase{0x0030, true},
                      ModeCase{0x0040, true}, ModeCase{0x0042, true},
                      ModeCase{0x0050, false}, // sharing 5
                      ModeCase{0x00F0, false}, // sharing 15
                      ModeCase{0x0013, false}),
    [](const auto& info) {
        char n[16];
        std::snprintf(n, sizeof n, "mode%04X", info.param.mode);
        return std::string(n);
    });

TEST(OpenFile, MissingFileAndFolderAreRefused)
{
    TempDir dir;
    EXPECT_LT(OpenFileHandle(dir.File("missing.bin"), 0, false), 0);
    EXPECT_LT(OpenFileHandle(dir.Path().string(), 0, false), 0);
    EXPECT_THROW(TFileStream64(dir.File("missing.bin"), 0x10, 0), EFOpenError);
    try {
        TFileStream64 s(dir.File("no/such/folder.bin"), fmCreate, 0);
        FAIL() << "created";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Datei " + dir.File("no/such/folder.bin") + " kann nicht erstellt werden");
    }
}

TEST(OpenFile, CreateReplacesAndWriteThroughWrites)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(5000));
    {
        TFileStream64 s(path, fmCreate, 0, true);
        const char text[] = "hello";
        EXPECT_EQ(s.Write(text, 5), 5);
        EXPECT_EQ(s.Position64(), 5);
    }
    EXPECT_EQ(ReadAll(path), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

// Sharing between openers. On Windows the system enforces the mode word's
// sharing as it stands: a second opener gets in only when each side shares the
// other's access. On POSIX, between openers that lock (this program), a writer
// without sharing keeps everybody else out and gets in beside nobody, and
// readers never exclude each other (two processes may read the same font at
// once).
TEST(OpenFile, SharingBetweenOpeners)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(100));
    struct Case {
        std::uint16_t first, second;
        bool posix, windows; // whether the second opener gets in
    } cases[] = {
        {0x10, 0x10, true, false},  {0x10, 0x40, true, false}, {0x40, 0x10, true, false},
        {0x00, 0x00, true, false},  {0x12, 0x10, false, false}, {0x11, 0x40, false, false},
        {0x10, 0x12, false, false}, {0x40, 0x11, false, false}, {0x42, 0x42, true, true},
        {0x22, 0x20, true, false},  {0x20, 0x20, true, true},   {0x40, 0x40, true, true},
        {0x41, 0x30, true, true},   {0x30, 0x31, true, false},
    };
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    for (const Case& c : cases) {
        const THandle a = OpenFileHandle(path, c.first, false);
        ASSERT_GE(a, 0);
        const THandle b = OpenFileHandle(path, c.second, false);
        EXPECT_EQ(b >= 0, windows ? c.windows : c.posix)
            << std::hex << c.first << " then " << c.second;
        CloseFileHandle(b);
        CloseFileHandle(a);
    }
    // Creating over a file that somebody reads fails and leaves it whole.
    const THandle held = OpenFileHandle(path, 0x10, false);
    EXPECT_LT(CreateFileHandle(path, false), 0);
    CloseFileHandle(held);
    EXPECT_EQ(ReadAll(path), Pattern(100));
    // A file being created keeps readers out.
    const THandle created = CreateFileHandle(path, false);
    EXPECT_LT(OpenFileHandle(path, 0x40, false), 0);
    CloseFileHandle(created);
}

// --- the disabled 32-bit Seek -------------------------------------------------------------

TEST(FileStream64, OldSeekShowsMessageAndFailsWithoutMoving)
{
    TempDir dir;
    const std::string path = dir.Write("data.bin", Pattern(100));
    TFileStream64 s(path, 0x10, 0);
    s.Seek64(40, soFromBeginning);

    struct Call {
        const char* name;
        std::function<void()> run;
    };
    const Call calls[] = {
        {"Seek", [&] { s.Seek(10, soFromBeginning); }},
        {"Position", [&] { s.Position(); }},
        {"SetPosition", [&] { s.SetPosition(10); }},
        {"Size", [&] { s.Size(); }},
        {"SetSize", [&] { s.SetSize(10); }},
    };
    for (const Call& c : calls) {
        MessageCatcher catcher;
        try {
            c.run();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(e.Unit(), "zkFile") << c.name;
            EXPECT_TRUE(Contains(e.what(), "(zkFile, Zeile ")) << e.what();
        }
        EXPECT_EQ(catcher.messages, std::vector<std::string>{"old .Seek used"}) << c.name;
        EXPECT_EQ(s.Position64(), 40) << c.name;
    }
    EXPECT_EQ(FileSizeByName(path), 100);
}

// --- sizes and copies --------------------------------------------------------------------

TEST(FileSizeByName, FilesFoldersAndMissingNames)
{
    TempDir dir;
    EXPECT_EQ(FileSizeByName(dir.Write("a.bin", Pattern(777))), 777);
    EXPECT_EQ(FileSizeByName(dir.Write("empty.bin", {})), 0);
    EXPECT_EQ(FileSizeByName(dir.Path().string()), 0);
    EXPECT_EQ(FileSizeByName(dir.File("missing")), 0);
    EXPECT_EQ(FileSizeByName(""), 0);
}

TEST(FileCopy, CopiesEveryBlock)
{
    TempDir dir;
    for (std::size_t size : {0u, 1u, 2047u, 2048u, 2049u, 10000u}) {
        const std::string src = dir.Write("src.bin", Pattern(size));
        const std::string dst = dir.Write("dst.bin", Pattern(50000)); // replaced
        FileCopy(src, dst);
        EXPECT_EQ(ReadAll(dst), Pattern(size)) << size;
    }
}

TEST(FileCopy, FailuresAreSilent)
{
    TempDir dir;
    // a missing source leaves an empty destination
    const std::string dst = dir.Write("dst.bin", Pattern(300));
    EXPECT_NO_THROW(FileCopy(dir.File("missing.bin"), dst));
    EXPECT_TRUE(std::filesystem::exists(dst));
    EXPECT_EQ(FileSizeByName(dst), 0);

    // a destination that cannot be created: nothing happens
    const std::string src = dir.Write("src.bin", Pattern(300));
    EXPECT_NO_THROW(FileCopy(src, dir.File("no/such/folder/x.bin")));
    EXPECT_EQ(ReadAll(src), Pattern(300));

    // a file copied onto itself is not emptied
    EXPECT_NO_THROW(FileCopy(src, src));
    EXPECT_EQ(ReadAll(src), Pattern(300));

    // a folder as source: no data
    const std::string dst2 = dir.Write("dst2.bin", Pattern(10));
    EXPECT_NO_THROW(FileCopy(dir.Path().string(), dst2));
    EXPECT_EQ(FileSizeByName(dst2), 0);
}

} // namespace
