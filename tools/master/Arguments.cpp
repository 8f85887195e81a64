// The command line of glyphora-master.
#include "Master.h"

#include "core/Texts.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace master {

namespace {

// The text ends in a line break and goes to standard output for --help, to standard error after a
// mistake. GermanOrEnglish picks the language at the call, so the tool's language must be set
// before parsing.
const char* Usage()
{
    return GermanOrEnglish(
        "Aufruf: glyphora-master --out ORDNER [--fonts ORDNER]... [--jobs N] [--program DATEI]\n"
        "                        [--windows-program DATEI] [--iso DATEI]\n"
        "  --out ORDNER     Ordner, in den der CD-Baum geschrieben wird (ersetzt einen früheren Baum)\n"
        "  --fonts ORDNER   Ordner, aus dem TrueType-Schriften genommen werden, mit Unterordnern;\n"
        "                   mehrfach möglich (ohne: /usr/share/fonts und /usr/local/share/fonts)\n"
        "  --jobs N         Bilder und Musterseiten auf N Threads zeichnen (ohne: einer je Kern);\n"
        "                   die Dateien sind bei jedem N dieselben\n"
        "  --program DATEI  das Programm, das als glyphora-starter in die Wurzel des Baums kommt,\n"
        "                   mit den Bibliotheken, die es braucht, in lib/\n"
        "                   (ohne: das glyphora-starter neben diesem Werkzeug)\n"
        "  --windows-program DATEI\n"
        "                   das Windows-Programm (glyphora-starter.exe), das als GLYPHORA.EXE mit\n"
        "                   AUTORUN.INF und GLYPHORA.ICO in die Wurzel kommt (ohne: kein Windows-Programm)\n"
        "  --iso DATEI      auch ein ISO-9660-Abbild des Baums (Rock Ridge und Joliet) mit xorriso\n"
        "                   schreiben; ersetzt ein früheres Abbild; derselbe Baum gibt dieselben Bytes\n",
        "usage: glyphora-master --out DIR [--fonts DIR]... [--jobs N] [--program FILE]\n"
        "                       [--windows-program FILE] [--iso FILE]\n"
        "  --out DIR       folder to write the CD tree into (replaced when it holds an earlier tree)\n"
        "  --fonts DIR     folder to take TrueType fonts from, searched recursively; may be repeated\n"
        "                  (default: /usr/share/fonts and /usr/local/share/fonts)\n"
        "  --jobs N        pictures and sample pages drawn on N threads (default: one per core);\n"
        "                  the files are the same whatever N\n"
        "  --program FILE  the program to put into the tree's root as glyphora-starter, with the\n"
        "                  libraries it needs in lib/ (default: the glyphora-starter beside this tool)\n"
        "  --windows-program FILE\n"
        "                  the Windows program (glyphora-starter.exe) to put into the root as\n"
        "                  GLYPHORA.EXE with AUTORUN.INF and GLYPHORA.ICO (default: none)\n"
        "  --iso FILE      also write an ISO 9660 image of the tree (Rock Ridge and Joliet) with\n"
        "                  xorriso; replaces an earlier image; the same tree gives the same bytes\n");
}

// More threads than this only cost memory.
constexpr long MaxJobs = 256;

} // namespace

// Returns either the options with code 0, or no options and the exit code: 0 after --help, 2 after
// a usage error. Arguments are taken from left to right and the first mistake ends the parsing, so
// an unknown argument before --help still gives 2. When an option is repeated the last value
// counts, except for --fonts, which collects its folders in the order given.
Arguments ParseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* const aFolder = GermanOrEnglish("einen Ordner", "a folder");
        // Tells an absent value from an empty one: "--iso" as the last argument sets it, "--iso="
        // yields an empty string and leaves it false.
        bool missing = false;
        // Fetches the value of the current option from either spelling, "--out=DIR" or "--out
        // DIR". Call it at most once per argument, since the second spelling moves i on.
        auto value = [&](const std::string& option, const char* what) -> std::string {
            // rfind with position 0 matches at the start only. For "--out=/cd" the option has 5
            // characters, so substr(6) gives "/cd"; further equals signs stay in the value.
            if (arg.rfind(option + "=", 0) == 0)
                return arg.substr(option.size() + 1);
            if (i + 1 >= argc) {
                std::cerr << "glyphora-master: "
                          << FormatText(GermanOrEnglish("%1 braucht %2", "%1 needs %2"), {option, what})
                          << "\n" << Usage();
                // A lambda cannot return from ParseArguments, so the flag carries the failure out
                // and the caller must test it.
                missing = true;
                return {};
            }
            // Stepping i here keeps the loop from reading the value again as an option. The value
            // is taken as it stands, even when it begins with a dash.
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return {std::nullopt, 0};
        } else if (arg == "--out" || arg.rfind("--out=", 0) == 0) {
            options.out = value("--out", aFolder);
        } else if (arg == "--fonts" || arg.rfind("--fonts=", 0) == 0) {
            const std::string folder = value("--fonts", aFolder);
            if (!missing)
                options.fontFolders.push_back(folder);
        } else if (arg == "--program" || arg.rfind("--program=", 0) == 0) {
            options.program = value("--program", GermanOrEnglish("eine Datei", "a file"));
        } else if (arg == "--windows-program" || arg.rfind("--windows-program=", 0) == 0) {
            options.windowsProgram = value("--windows-program", GermanOrEnglish("eine Datei", "a file"));
        } else if (arg == "--iso" || arg.rfind("--iso=", 0) == 0) {
            options.iso = value("--iso", GermanOrEnglish("eine Datei", "a file"));
        } else if (arg == "--jobs" || arg.rfind("--jobs=", 0) == 0) {
            const std::string n = value("--jobs", GermanOrEnglish("eine Zahl", "a number"));
            // Must come before the number check, which would otherwise print a second message
            // about the empty string.
            if (missing)
                return {std::nullopt, 2};
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old error
            // would make a good number fail.
            errno = 0;
            const long parsed = std::strtol(n.c_str(), &end, 10);
            // *end is not zero when characters are left over, as in "4x"; errno reports a number
            // too large for long. 1 and 256 pass, 0 and 257 do not, and this range also makes the
            // cast to int lossless.
            if (n.empty() || *end || errno || parsed < 1 || parsed > MaxJobs) {
                std::cerr << "glyphora-master: "
                          << FormatText(GermanOrEnglish("--jobs braucht eine ganze Zahl von 1 bis %1, nicht %2",
                                                        "--jobs needs a whole number from 1 to %1, not %2"),
                                        {std::to_string(MaxJobs), n})
                          << "\n" << Usage();
                return {std::nullopt, 2};
            }
            options.jobs = static_cast<int>(parsed);
        } else {
            // There are no positional arguments, so a bare file name ends here as well as a
            // misspelt option.
            std::cerr << "glyphora-master: "
                      << FormatText(GermanOrEnglish("unbekanntes Argument %1", "unknown argument %1"), {arg})
                      << "\n" << Usage();
            return {std::nullopt, 2};
        }
        // One check for the options above that store the value without testing it; what they
        // stored is dropped with options.
        if (missing)
            return {std::nullopt, 2};
    }
    // Covers both a command line without --out and an empty value, as in "--out=".
    if (options.out.empty()) {
        std::cerr << "glyphora-master: " << GermanOrEnglish("--out fehlt", "--out is missing") << "\n"
                  << Usage();
        return {std::nullopt, 2};
    }
    return {std::move(options), 0};
}

} // namespace master
