// The anchor of bench_fontinfo: the same work as "glyphora-fontinfo FILE..."
// done with FreeType as a whole process of its own. For every file
// FT_New_Face and FT_Get_Sfnt_Name until the full name (name ID 4; the
// Windows Unicode English record where there is one), written as one line
// "FILE<tab>NAME" in UTF-8; a file FreeType cannot open gets "FILE<tab>error"
// and the exit code 1, as glyphora-fontinfo does for a font it refuses.
//
//     bench_fontinfo_freetype FILE...
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <cstdio>
#include <string>

namespace {

// UTF-16BE (the Windows and Unicode platforms) to UTF-8; other encodings as
// they are.
std::string Utf8(const FT_SfntName& n)
{
    if (n.platform_id != TT_PLATFORM_MICROSOFT && n.platform_id != TT_PLATFORM_APPLE_UNICODE)
        return std::string(reinterpret_cast<const char*>(n.string), n.string_len);
    std::string out;
    for (FT_UInt i = 0; i + 1 < n.string_len; i += 2) {
        unsigned c = (unsigned(n.string[i]) << 8) | n.string[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < n.string_len) {
            const unsigned low = (unsigned(n.string[i + 2]) << 8) | n.string[i + 3];
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return 2;
    int code = 0;
    for (int i = 1; i < argc; ++i) {
        FT_Face face;
        if (FT_New_Face(library, argv[i], 0, &face) != 0) {
            std::printf("%s\terror\n", argv[i]);
            code = 1;
            continue;
        }
        std::string name;
        bool found = false;
        const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
        for (FT_UInt k = 0; k < count; ++k) {
            FT_SfntName n;
            if (FT_Get_Sfnt_Name(face, k, &n) != 0 || n.name_id != TT_NAME_ID_FULL_NAME)
                continue;
            const bool windowsEnglish = n.platform_id == TT_PLATFORM_MICROSOFT &&
                                        n.encoding_id == TT_MS_ID_UNICODE_CS && n.language_id == 0x409;
            if (!found || windowsEnglish)
                name = Utf8(n);
            found = true;
            if (windowsEnglish)
                break;
        }
        std::printf("%s\t%s\n", argv[i], name.c_str());
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return code;
}
