// Writes the seed corpus of the fuzz targets: DIR/load (whole fonts),
// DIR/name ("name" tables), DIR/post ("post" tables), made with the fixture
// writer of the tests.
#include "TtfWriter.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    for (const char* sub : {"load", "name", "post"})
        fs::create_directories(root / sub);
    using namespace ttfw;

    const std::vector<std::pair<std::string, Bytes>> names = {
        {"ms", Name({MsName(1, "Family"), MsName(2, "Regular"), MsName(4, "Family Regular")})},
        {"mac_ms", Name({MacName(4, "Mac \x8E"), MsName(4, "Windows ä 😀")})},
        {"enc10", Name({{3, 10, 0x409, 4, Utf16BE("Full 😀")}, {3, 1, 0x409, 25, Utf16BE("x")}})},
        {"unicode_iso", Name({{0, 3, 0, 4, Utf16BE("Uni")}, {2, 1, 0, 1, Latin("Iso\xE9")}})},
        {"long", Name({MsName(4, std::string(300, 'L')), MacName(5, std::string(300, 'v'))})},
        {"format1", Name({MsName(4, "x")}, 1)},
    };
    const std::vector<std::pair<std::string, Bytes>> posts = {
        {"standard", Post({0, 1, 2, 3, 168, 257}, {})},
        {"custom", Post({0, 258, 260, 259, 3}, {"one", "two", "three"})},
        {"invalid", Post({3, 32768, 258}, {"x"})},
        {"v1", Post({}, {}, 0x00010000)},
        {"v3", Post({}, {}, 0x00030000)},
        {"v2_5", Post({}, {}, 0x00025000)},
    };

    auto write = [&](const std::string& sub, const std::string& name, const Bytes& b) {
        WriteFile((root / sub / name).string(), b);
    };
    for (const auto& [n, table] : names)
        write("name", n, table);
    for (const auto& [n, table] : posts)
        write("post", n, table);

    write("load", "simple", SimpleFont("Seed Sans"));
    write("load", "many_glyphs", ManyGlyphNamesFont(300));
    // A directory that repeats one tag over the whole file (the reader loads
    // each tag once and never more than the file's size).
    write("load", "repeated_tag", RepeatedTagFont("Seed Repeated", 32 * 1024));
    write("load", "repeated_head", RepeatedTagFont("Seed Repeated", 8 * 1024, "head"));
    for (const auto& [n, table] : names)
        write("load", "name_" + n, Font({{"head", Head()}, {"OS/2", OS2(1)}, {"name", table}, {"post", Post({0, 3}, {})}}));
    for (const auto& [n, table] : posts)
        write("load", "post_" + n, Font({{"OS/2", OS2(0)}, {"head", Head()}, {"name", names[0].second}, {"post", table}}));
    return 0;
}
