#pragma once
// glyphora-master: shared data of the mastering steps.
//
// The run: find the TrueType files, keep those the program's own reader
// accepts, gather them into families (regular, italic, bold, bold italic),
// place the families into the groups of the CD, then write fonts, lists,
// pictures, sample pages, catalog and licences into a fresh tree.
#include "core/CdLayout.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QImage;

namespace master {

namespace fs = std::filesystem;

// A failure that ends the run; the message is shown as it is.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Progress and skip lines.
using Log = std::function<void(const std::string&)>;

enum Slot { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };
constexpr int SlotCount = 4;
extern const std::array<const char*, SlotCount> SlotNames; // "Regular", "Italic", ...

struct FontFace {
    std::string path;     // the file as found
    std::string fullName; // from the program's TrueType reader
    std::string family;   // family name (fontconfig's first, usually the English one)
    std::string style;
    int weight = 0;       // fontconfig weight (80 regular, 200 bold)
    int slant = 0;        // fontconfig slant (0 roman, 100 italic, 110 oblique)
    int width = 100;      // fontconfig width (100 normal)
};

// Sample texts of a writing system.
struct Script {
    const char* id;       // "latin", "thai", ...
    const char* german;   // name of the script in German ("Thailändisch")
    const char* english;
    char32_t first, last; // the basic letters; those the font has make its alphabet
    const char* sample;   // a short text in the script (UTF-8)
};
const std::vector<Script>& Scripts(); // Latin first

struct Family {
    std::string name;
    std::array<std::optional<FontFace>, SlotCount> faces;
    int script = 0; // index into Scripts(); 0 is Latin

    int StyleCount() const;
    bool Latin() const { return script == 0; }
};

enum class Group { Main, Serials, Printworks, Bonus, Unlisted };

// A family as it stands on the CD.
struct CdFamily {
    const Family* family = nullptr;
    Group group = Group::Main;
    bool marked = true;    // key carries the edition marker
    bool shipped = true;   // its files are on the CD (unlisted main entries are not)
    std::string stem;      // unique, at most 6 characters
    std::array<std::string, SlotCount> files; // 8-character base names; empty for missing styles
    std::string display;   // UTF-8, fits 40 bytes of CP1252
    std::string key;       // UTF-8 with the marker, fits 40 bytes of CP1252
};

struct Plan {
    std::vector<Family> families;  // every usable family
    std::vector<CdFamily> entries; // in list order within each group
    std::string titleSerif;        // files used for the title pictures
    std::string titleSerifBold;
    std::string titleSans;
    std::string titleSansBold;

    std::vector<const CdFamily*> InGroup(Group group) const;
    std::vector<const CdFamily*> Shipped() const; // catalog order
};

// --- font scanning (FontScan.cpp) ---

// All *.ttf files below the folders, sorted, each file once. Throws Failure
// when a folder does not exist.
std::vector<std::string> FindFontFiles(const std::vector<std::string>& folders);
// Reads the files with the program's reader and fontconfig; families without
// a regular style or without sample text for their script are left out.
std::vector<Family> CollectFamilies(const std::vector<std::string>& files, const Log& log);
// Places the families into the groups and names their files.
Plan MakePlan(std::vector<Family> families);

// A group's places on the CD (core/CdLayout.h), relative to the root: the
// folder of its fonts, the extension of its font files, its list file and the
// folder of its sample pictures. Not for Group::Unlisted.
std::string FontFolder(Group group);
std::string FontExtension(Group group);
std::string ListFile(Group group);
std::string PictureFolder(Group group);
std::string SamplePicture(Group group, const std::string& regularFile);
// A path of the CD as a link of the catalog (always "/" between names).
std::string LinkPath(const std::string& path);
std::string GroupTitle(Group group); // German heading

// --- pictures (Quantize.cpp, ImageFiles.cpp, RenderText.cpp and the Render*.cpp of
// each kind of picture) ---

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Indexed {
    int width = 0, height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels; // row by row, top first
};

// Median cut to at most maxColors colours (exact when the picture has no
// more); deterministic. With diffuse, the rounding error is spread over the
// neighbours (for gradients; text stays crisper without).
Indexed QuantizeMedianCut(const std::vector<Rgb>& pixels, int width, int height, int maxColors,
                          bool diffuse);
// The 16 colours of the standard Windows palette, with ordered dithering.
Indexed QuantizeWindows16(const std::vector<Rgb>& pixels, int width, int height);

void WriteGif(const fs::path& path, const Indexed& picture);
// depth 4, 8 (palette pictures), 16 (5-5-5) or 24.
void WriteBmp(const fs::path& path, const std::vector<Rgb>& pixels, int width, int height, int depth);

// Writes a file in one go; throws Failure naming the file.
void WriteFile(const fs::path& path, const std::string& bytes);

// Rendering needs a QGuiApplication.
// titleSans: a font for the names of families that have no Latin letters.
void RenderSamplePicture(const CdFamily& entry, const std::string& titleSans, const fs::path& gifPath);
// The pictures by colour depth go to their places below the root.
void RenderTitlePictures(const Plan& plan, bool english, const fs::path& root);
// Families shown on sample page n (1..19).
std::vector<const CdFamily*> PageFamilies(const Plan& plan, int page);
void RenderPagePictures(const Plan& plan, int page, const fs::path& root);
void RenderPagePdf(const Plan& plan, int page, const fs::path& pdfPath);
// Registers the fonts the sample page PDFs embed with Qt's font database, in
// a fixed order; call it on the main thread before the PDFs are drawn.
void RegisterPdfFonts(const Plan& plan);

// While one exists on a thread, rendering on that thread keeps the fonts of
// the files it used last and makes the sizes it needs from them, instead of
// reading and setting up a file at every use. What is drawn does not depend
// on it.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    struct Fonts;

private:
    std::unique_ptr<Fonts> fonts_;
    Fonts* outer_;
};

// --- several threads (Jobs.cpp) ---

// Runs job(0) .. job(count - 1) on up to `threads` threads, each with its
// own FontCache; with one thread, on the calling thread. done(i) is called
// after job i, one call at a time. Contended jobs spend much of their time
// waiting for each other (for the lock of Qt's font database): while other
// jobs are left, only one of them runs at a time.
// After a failure, no job of a higher index starts and the failure of the
// lowest index is thrown, as a thread going through the jobs in order would
// have thrown it.
void RunJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
             const std::function<void(std::size_t)>& done = {},
             const std::function<bool(std::size_t)>& contended = {});

// --- catalog and licences ---

// Licence files beside the fonts; returns for each shipped entry (by stem) the
// licence file names written into its font folder.
std::vector<std::pair<std::string, std::vector<std::string>>>
WriteLicences(const Plan& plan, const fs::path& root, const Log& log);
void WriteCatalog(const Plan& plan, const fs::path& root,
                  const std::vector<std::pair<std::string, std::vector<std::string>>>& licences);

// --- the run (Arguments.cpp, Run.cpp) ---

// What the command line asks for.
struct Options {
    std::string out;                      // --out: the tree's folder
    std::vector<std::string> fontFolders; // --fonts; none: the system's font folders
    int jobs = 0;                         // --jobs; 0: one thread per core
    std::string program;                  // --program; empty: the glyphora-starter beside the tool
    std::string iso;                      // --iso; empty: no disc image
    std::string windowsProgram;           // --windows-program; empty: none on the disc
};

// The command line read: the options to run with, or none when the tool ends
// at once with exitCode (0 after --help, which printed the usage; 2 after an
// argument it cannot take, told on standard error with the usage).
struct Arguments {
    std::optional<Options> options;
    int exitCode = 0;
};
Arguments ParseArguments(int argc, char** argv);

// Masters the tree (and the disc image) the options ask for, telling its
// progress on standard output; needs a QGuiApplication. Returns the exit
// code: 0 when done, 1 after a failure, told on standard error (nothing
// half-written is left behind).
int RunMaster(Options options);

// --- the disc (Disc.cpp) ---

inline constexpr const char* EditionName = "Glyphora Starter Edition";
// The program and its start script in the root of the tree. The desktop
// offers to run autorun.sh when the disc is inserted.
inline constexpr const char* DiscProgram = "glyphora-starter";
inline constexpr const char* AutorunFile = "autorun.sh";
// The disc's name and icon for file managers, and the icon itself.
inline constexpr const char* VolumeInfoFile = ".xdg-volume-info";
inline constexpr const char* DiscIconFile = "glyphora.png";
// The Windows program in the root under a name that ISO 9660 level 1 and
// Joliet keep as it is, with its icon and the file that makes Windows start
// it when the disc is inserted.
inline constexpr const char* WindowsProgram = "GLYPHORA.EXE";
inline constexpr const char* WindowsIcon = "GLYPHORA.ICO";
inline constexpr const char* WindowsAutorun = "AUTORUN.INF";
// ISO 9660 volume ids: A-Z, 0-9 and "_"; Joliet keeps 16 characters of them.
inline constexpr std::size_t MaxVolumeIdLength = 16;

// The program's libraries (Bundle.cpp): the folder beside the program, and
// the file that points Qt to the plugins and texts in it.
inline constexpr const char* LibraryFolder = "lib";
inline constexpr const char* QtConfFile = "qt.conf";
// In LibraryFolder on the disc image: the short name of every file below
// LibraryFolder and of QtConfFile as a reader of plain ISO 9660 shows it,
// with its long name (see WriteImage).
inline constexpr const char* ShortNamesFile = "names.txt";

// Whether the file is an ELF program or library.
bool IsElfFile(const fs::path& file);
// The path of strip; throws Failure naming its Debian package when it is
// not installed.
std::string FindStrip();
// Copies a program or library without its symbols and debugging data:
// Unneeded keeps the symbols other files link against (an ELF file keeps its
// dynamic symbols either way); All, for a Windows program, drops every one.
enum class StripLevel { Unneeded, All };
void CopyStripped(const std::string& strip, const fs::path& from, const fs::path& to,
                  StripLevel level = StripLevel::Unneeded);
// Copies the program (an ELF file) stripped into the root as DiscProgram,
// and below LibraryFolder, stripped, every library it and the Qt plugins it
// needs load that bundling.txt says the disc brings (a library no line of it
// names stops the run), named as the loader looks for them, ICU's data with
// the locale data of German, English and the root locale only, the plugins
// in plugins/ and Qt's German texts in translations/; writes QtConfFile
// beside the program. The program finds the libraries through its RPATH
// $ORIGIN/lib.
void AddProgramWithLibraries(const fs::path& program, const fs::path& root);

// The volume id for an edition's name: its letters and digits in upper case,
// other characters as one "_", cut to MaxVolumeIdLength.
std::string VolumeId(const std::string& edition);
// Copies the program into the root as DiscProgram (an ELF program with its
// libraries, see AddProgramWithLibraries) and writes AutorunFile; both get a
// run bit for everyone who may read them. Adds VolumeInfoFile and
// DiscIconFile.
void AddProgram(const fs::path& program, const fs::path& root);
// The strip of the MinGW tools, for the Windows program; throws Failure
// naming its Debian package when it is not installed, or when the file is no
// Windows program.
std::string FindWindowsStrip(const fs::path& program);
// Copies the Windows program stripped into the root as WindowsProgram and
// writes WindowsIcon and WindowsAutorun.
void AddWindowsProgram(const std::string& strip, const fs::path& program, const fs::path& root);
// The path of xorriso; throws Failure naming its Debian package when it is
// not installed.
std::string FindXorriso();
// The disc's icon, size by size pixels (needs a QGuiApplication).
QImage DiscIcon(int size);
// Writes the ISO 9660 image of the tree at root to image (a new file) with
// xorriso, run without a shell: Rock Ridge and Joliet, fixed dates, every
// file read-only and owned by root. The same tree gives the same bytes.
// With the program's libraries in the tree, first writes ShortNamesFile
// into LibraryFolder.
void WriteImage(const std::string& xorriso, const fs::path& root, const fs::path& image,
                const std::string& volumeId);

} // namespace master
