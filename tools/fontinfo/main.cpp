// glyphora-fontinfo: checks TrueType files with the program's own font reader,
// the reader that installation uses. Publishers run it over the fonts of a CD
// before mastering it.
//
//   glyphora-fontinfo [--names] [--glyphs] FILE...
//
// One line per file, fields separated by tabs:
//   FILE <TAB> full name
//   FILE <TAB> name <TAB> ID <TAB> text          (--names, IDs 0 to 20)
//   FILE <TAB> glyph <TAB> index <TAB> name      (--glyphs)
//   FILE <TAB> error <TAB> message               (a file the reader rejects)
// Messages are German under a German locale (LC_ALL, LC_MESSAGES, LANG),
// English otherwise.
// Tabs, line breaks and other control bytes inside a field are written as
// \t, \n, \r or \xNN, and a backslash as \\, so that every record stays on its
// line. The exit code is 1 when any file was rejected, 2 on a usage error.
#include "ToolTexts.h"

#include "core/Texts.h"
#include "files/zkTTF.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string Escape(const std::string& text, bool escapeNonAscii)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F || (escapeNonAscii && c >= 0x80)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else
            out += static_cast<char>(c);
    }
    return out;
}

void Usage(std::ostream& out)
{
    out << GermanOrEnglish(
        "Aufruf: glyphora-fontinfo [--names] [--glyphs] DATEI...\n"
        "Liest TrueType-Dateien wie die Installation und gibt, durch Tabulatoren getrennt, aus:\n"
        "  DATEI  vollständiger Name\n"
        "  DATEI  name   ID     Text      (--names: Namens-IDs 0 bis 20)\n"
        "  DATEI  glyph  Index  Name      (--glyphs)\n"
        "  DATEI  error  Meldung          (Dateien, die der Leser ablehnt; Rückgabewert 1)\n",
        "usage: glyphora-fontinfo [--names] [--glyphs] FILE...\n"
        "Reads TrueType files as the installer does and prints, tab-separated:\n"
        "  FILE  full name\n"
        "  FILE  name   ID     text   (--names: name IDs 0 to 20)\n"
        "  FILE  glyph  index  name   (--glyphs)\n"
        "  FILE  error  message       (files the reader rejects; exit code 1)\n");
}

} // namespace

int main(int argc, char** argv)
{
    ChooseToolLanguage();
    bool names = false, glyphs = false, optionsDone = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && arg == "--names") {
            names = true;
        } else if (!optionsDone && arg == "--glyphs") {
            glyphs = true;
        } else if (!optionsDone && (arg == "--help" || arg == "-h")) {
            Usage(std::cout);
            return 0;
        } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "glyphora-fontinfo: "
                      << FormatText(GermanOrEnglish("unbekannte Option %1", "unknown option %1"), {arg})
                      << "\n";
            Usage(std::cerr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        Usage(std::cerr);
        return 2;
    }

    std::ios::sync_with_stdio(false);
    std::string current;
    // No message boxes here: what the reader would show goes to standard error.
    auto remark = [&current](const std::string& text) {
        std::cerr << "glyphora-fontinfo: " << current << ": " << LibraryRemarkText(text) << "\n";
    };
    SetTTFMessageHandler(remark);
    SetFileMessageHandler(remark);

    bool anyRejected = false;
    for (const std::string& file : files) {
        current = file;
        const std::string f = Escape(file, false);
        try {
            // The glyph names are decoded only when they are asked for; the
            // names alone take the installer's own path (the same checks,
            // a fraction of the reading).
            TTTFObject font;
            if (glyphs)
                font.LoadFromFile(file);
            else
                font.LoadNamesFromFile(file);
            std::cout << f << '\t' << Escape(font.Names()[4], false) << '\n';
            if (names) {
                for (int id = 0; id < kNameIdCount; ++id)
                    std::cout << f << "\tname\t" << id << '\t'
                              << Escape(font.Names()[static_cast<std::size_t>(id)], false) << '\n';
            }
            if (glyphs) {
                const auto& g = font.GlyphNames();
                for (std::size_t i = 0; i < g.size(); ++i)
                    std::cout << f << "\tglyph\t" << i << '\t' << Escape(g[i], true) << '\n';
            }
        } catch (const std::exception& e) {
            anyRejected = true;
            // The reader's exceptions carry its unit and line for the program's
            // error box; the tool says what is wrong in the user's language.
            std::cout << f << "\terror\t" << Escape(FontRefusalText(e), false) << '\n';
        }
    }
    std::cout.flush();
    return anyRejected ? 1 : 0;
}
