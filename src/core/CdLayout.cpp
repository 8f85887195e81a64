/*
 * Builds the CD's relative paths from fixed folder names, the font group and the bonus flag,
 * without touching the disk. The functions for list, sample and font files ask the matching folder
 * function first and then append a name, so a change to a folder also moves the files in it.
 * Picture sets are bare stems, which ColorPictureFile turns into paths.
 */
#include "core/CdLayout.h"

#include "core/Globals.h"
#include "core/TextUtils.h"

namespace {

// The delimiter is added unconditionally, so an empty folder would give a path that starts with a
// separator.
std::string Join(const std::string& folder, const std::string& name)
{
    return folder + PathDelim + name;
}

std::string InSystemFolder(const char* name) { return Join(SystemFolder, name); }

// The order must match the fields of TPictureSet. Page 7 with "_HI" and "_HIX" gives 7_16, 7_256,
// 7_HI, 7_HIX.
TPictureSet Variants(const std::string& stem, const char* hi, const char* hix)
{
    return {stem + "_16", stem + "_256", stem + hi, stem + hix};
}

} // namespace

std::string ImageLibraryFolder() { return InSystemFolder("IMG"); }

std::string GroupFolder(FontGroup group, bool bonusSet)
{
    switch (group) {
    case FontGroup::Main: return InSystemFolder(bonusSet ? "BON" : "MCD");
    case FontGroup::Serials: return InSystemFolder("SCD");
    case FontGroup::Printworks: return InSystemFolder("UCD");
    }
    // Reached only by a value outside the enumeration.
    return InSystemFolder("MCD");
}

std::string FontListFile(FontGroup group, bool bonusSet)
{
    return Join(GroupFolder(group, bonusSet), FontListName);
}

std::string SamplePictureFolder(FontGroup group, bool bonusSet)
{
    // The bonus set keeps its sample pictures beside those of the Serials group.
    return GroupFolder(group == FontGroup::Main && bonusSet ? FontGroup::Serials : group, false);
}

std::string SamplePictureFile(FontGroup group, bool bonusSet, const std::string& baseName)
{
    return Join(SamplePictureFolder(group, bonusSet), baseName + ".gif");
}

std::string FontFolder(FontGroup group, bool bonusSet)
{
    switch (group) {
    // Bonus fonts lie under the system folder, the others in folders of their own beside it.
    case FontGroup::Main: return bonusSet ? InSystemFolder("BON") : "TTFONTS";
    case FontGroup::Serials: return "STFONTS";
    case FontGroup::Printworks: return "UTFONTS";
    }
    return "TTFONTS";
}

const char* FontExtension(bool bonusSet) { return bonusSet ? ".TXX" : ".TTF"; }

std::string FontFile(FontGroup group, bool bonusSet, const std::string& baseName)
{
    return Join(FontFolder(group, bonusSet), baseName + FontExtension(bonusSet));
}

std::string ColorPictureFolder() { return InSystemFolder("BMP"); }

std::string ColorPictureFile(const std::string& stem)
{
    return Join(ColorPictureFolder(), stem + ".BMP");
}

TPictureSet TitlePictures(bool english) { return Variants(english ? "ttle" : "ttl", "_hi", "_hix"); }

TPictureSet SamplePagePictures(int page) { return Variants(std::to_string(page), "_HI", "_HIX"); }

std::string SamplePageDocument(int page)
{
    // Page 3 gives tyvo03.pdf, page 12 gives tyvo12.pdf.
    return "tyvo" + ZeroPad(std::to_string(page), 2) + ".pdf";
}

std::string CatalogFile() { return Join(CatalogFolder, CatalogPage); }
