#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// A UTF-8 path as the standard library's path (never through a code page).
inline std::filesystem::path NativePath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

class TempDir {
public:
    TempDir()
    {
        // A new folder of a random name; a name that exists is not taken.
        std::random_device seed;
        std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                base / ("glyphora-files-" + std::to_string(random() % 1000000000000ull));
            if (std::filesystem::create_directory(candidate))
                path_ = candidate;
        }
        if (path_.empty())
            throw std::runtime_error("no temporary folder");
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Names and paths are UTF-8, as everywhere in the program (on Windows a
    // narrow path would go through a code page).
    std::string File(const std::string& name) const
    {
        const std::u8string path = (path_ / std::u8string(name.begin(), name.end())).u8string();
        return std::string(path.begin(), path.end());
    }
    const std::filesystem::path& Path() const { return path_; }

    // Writes a file, with the folders it lies in, and returns its path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string p = File(name);
        std::filesystem::create_directories(NativePath(p).parent_path());
        std::ofstream out(NativePath(p), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + p);
        return p;
    }

private:
    std::filesystem::path path_;
};

// Bytes 0, 1, 2, ... (mod 251, so that no block repeats at a power of two).
inline std::vector<std::uint8_t> Pattern(std::size_t n)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i % 251);
    return b;
}

inline std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
