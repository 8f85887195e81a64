#pragma once
// The layout of the CD: the names of its folders and files. The program reads
// the CD by them and the mastering tool (glyphora-master) writes it by them.
//
// Paths are relative to the media root and join their names with PathDelim;
// none starts or ends with a separator, so that MediaRoot + path names the
// file (MediaRoot ends in PathDelim). Names may be in another letter case on
// the disc; the resolver of files/MediaPath.h finds them.
#include <string>

// The three font groups of the font window. The bonus set replaces the main
// group; the other two groups have no bonus part.
enum class FontGroup { Main, Serials, Printworks };

// The system folder, which must exist under the media root.
inline constexpr const char* SystemFolder = "QMSYS";
// The image library's folder.
std::string ImageLibraryFolder(); // QMSYS/IMG

// --- font groups ---------------------------------------------------------------

// The folder of a group's list file: QMSYS/MCD, QMSYS/BON for the main group
// of the bonus set, QMSYS/SCD, QMSYS/UCD.
std::string GroupFolder(FontGroup group, bool bonusSet);
inline constexpr const char* FontListName = "FONTS.LST";
std::string FontListFile(FontGroup group, bool bonusSet); // GroupFolder/FONTS.LST

// A font's sample picture: the base name of its regular style + ".gif", in
// QMSYS/MCD, QMSYS/SCD (also for the bonus set), QMSYS/UCD.
std::string SamplePictureFolder(FontGroup group, bool bonusSet);
std::string SamplePictureFile(FontGroup group, bool bonusSet, const std::string& baseName);

// The font files: base name + ".TTF" in TTFONTS, STFONTS, UTFONTS; the bonus
// set's base name + ".TXX" in QMSYS/BON.
std::string FontFolder(FontGroup group, bool bonusSet);
const char* FontExtension(bool bonusSet);
std::string FontFile(FontGroup group, bool bonusSet, const std::string& baseName);

// --- pictures by colour depth ----------------------------------------------------

// The four variants of a picture, for 16 colours, 256 colours, more than 1000
// and 32768 or more: the stems of files QMSYS/BMP/<stem>.BMP.
struct TPictureSet {
    std::string name16, name256, nameHi, nameHix;
    bool operator==(const TPictureSet&) const = default;
};
std::string ColorPictureFolder();                        // QMSYS/BMP
std::string ColorPictureFile(const std::string& stem);   // QMSYS/BMP/<stem>.BMP
// The main window's title: ttl_16, ttl_256, ttl_hi, ttl_hix (German) or
// ttle_... (English).
TPictureSet TitlePictures(bool english);

// --- sample pages ------------------------------------------------------------------

inline constexpr int SamplePageCount = 19;
// Page N (1..19): the pictures N_16, N_256, N_HI, N_HIX (N without leading
// zero) and the document tyvo<NN>.pdf in the media root itself.
TPictureSet SamplePagePictures(int page);
std::string SamplePageDocument(int page);

// --- catalog -------------------------------------------------------------------------

inline constexpr const char* CatalogFolder = "HTML";
inline constexpr const char* CatalogPage = "index.htm";
std::string CatalogFile(); // HTML/index.htm
