// The CD's names as the program and the mastering tool use them.
#include "core/CdLayout.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A path written with "/" in the system's spelling.
std::string P(std::string path)
{
    // PathDelim replaces every "/", so one table of expected names serves systems with either
    // delimiter; where PathDelim is "/" itself, the text comes back unchanged.
    std::replace(path.begin(), path.end(), '/', PathDelim);
    return path;
}

constexpr FontGroup Main = FontGroup::Main, Serials = FontGroup::Serials,
                    Printworks = FontGroup::Printworks;

TEST(CdLayout, GroupsOfTheStandardAndTheBonusSet)
{
    struct Case {
        FontGroup group;
        bool bonus;
        const char* list;
        const char* picture;
        const char* font;
    } cases[] = {
        {Main, false, "QMSYS/MCD/FONTS.LST", "QMSYS/MCD/A.gif", "TTFONTS/A.TTF"},
        {Serials, false, "QMSYS/SCD/FONTS.LST", "QMSYS/SCD/A.gif", "STFONTS/A.TTF"},
        {Printworks, false, "QMSYS/UCD/FONTS.LST", "QMSYS/UCD/A.gif", "UTFONTS/A.TTF"},
        // the bonus set: its own list and fonts, the pictures beside the Serials ones
        {Main, true, "QMSYS/BON/FONTS.LST", "QMSYS/SCD/A.gif", "QMSYS/BON/A.TXX"},
    };
    // Each row puts the same group and flag through all three functions, so list, picture and font
    // are checked against each other. The name goes in bare, as "A": the folder and the ending
    // come from the functions, and the bonus row differs in both for its font.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(FontListFile(c.group, c.bonus), P(c.list));
        EXPECT_EQ(SamplePictureFile(c.group, c.bonus, "A"), P(c.picture));
        EXPECT_EQ(FontFile(c.group, c.bonus, "A"), P(c.font));
    }
}

TEST(CdLayout, PicturesByColourDepthAndSamplePages)
{
    EXPECT_EQ(TitlePictures(false), (TPictureSet{"ttl_16", "ttl_256", "ttl_hi", "ttl_hix"}));
    EXPECT_EQ(TitlePictures(true), (TPictureSet{"ttle_16", "ttle_256", "ttle_hi", "ttle_hix"}));
    // The page number stands unpadded in picture names but with two digits in document names: 7
    // gives "7_256" and "tyvo07.pdf".
    EXPECT_EQ(SamplePagePictures(7), (TPictureSet{"7_16", "7_256", "7_HI", "7_HIX"}));
    EXPECT_EQ(SamplePagePictures(12).nameHix, "12_HIX");
    EXPECT_EQ(ColorPictureFile("7_256"), P("QMSYS/BMP/7_256.BMP"));
    EXPECT_EQ(SamplePageDocument(1), "tyvo01.pdf");
    EXPECT_EQ(SamplePageDocument(7), "tyvo07.pdf");
    // Ties SamplePageCount to 19 as well as checking the name of the last page.
    EXPECT_EQ(SamplePageDocument(SamplePageCount), "tyvo19.pdf");
    EXPECT_EQ(ImageLibraryFolder(), P("QMSYS/IMG"));
    EXPECT_EQ(CatalogFile(), P("HTML/index.htm"));
}

} // namespace
