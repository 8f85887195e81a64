/*
 * Each input overwrites one in-memory file shared by the whole process, is loaded through that
 * file's path, and the result is held against size limits. A broken limit aborts, as does a failed
 * file operation.
 */
#include "FuzzFile.h"

#include "files/zkTTF.h"

#include <cstdlib>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The descriptor stays open because name refers to it by number.
struct MemFile {
    int fd = -1;
    std::string name;
    MemFile()
    {
        fd = ::memfd_create("glyphora-fuzz", 0);
        if (fd < 0)
            std::abort();
        name = "/proc/self/fd/" + std::to_string(fd);
        SetTTFMessageHandler([](const std::string&) {});
        SetFileMessageHandler([](const std::string&) {});
    }
};

MemFile& File()
{
    static MemFile file;
    return file;
}

} // namespace

const std::string& FuzzFileWith(const std::uint8_t* data, std::size_t size)
{
    MemFile& f = File();
    // Truncating leaves the offset alone: without the seek, 10 bytes written after a 100-byte
    // input would land behind 100 zero bytes.
    if (::ftruncate(f.fd, 0) != 0 || ::lseek(f.fd, 0, SEEK_SET) != 0)
        std::abort();
    std::size_t done = 0;
    // write may take fewer bytes than asked, so each pass resumes at done.
    while (done < size) {
        const ssize_t n = ::write(f.fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    return f.name;
}

void LoadFuzzFont(const std::uint8_t* data, std::size_t size)
{
    const std::string& name = FuzzFileWith(data, size);
    TTTFObject font;
    try {
        font.LoadFromFile(name);
        // Touch what the reader produced.
        std::size_t total = 0;
        for (const std::string& n : font.Names())
            total += n.size();
        for (const std::string& g : font.GlyphNames())
            total += g.size();
        // Allows 255 bytes per name on average, so two glyph names add 510.
        if (total > 255 * kNameIdCount + 255 * font.GlyphNames().size())
            std::abort();
    } catch (const std::runtime_error&) {
    }
    // Whatever the directory claims, the tables never take more memory than
    // the file has, also when the load failed part-way.
    if (font.LoadedBytes() > static_cast<std::int64_t>(size))
        std::abort();
}
