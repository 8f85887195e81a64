// The font window's logic without a window (plain C++, also run on Windows):
// when the lists are read, what each page lists and which sample picture it
// draws.
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/FontInstLogic.h"
#include "ProgramState.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// Runs TFontInstLogic against font lists written into a temporary CD tree. The fixture points the
// global MediaRoot at that tree and fills four list folders. Both tests then call Create and
// Activate before asking for items, names or pictures, and call Activate again after changing a
// list or the global UseBonusSet, because that call reports whether the pages must be rebuilt.
struct LogicSetup {
    LogicSetup()
    {
        MediaRoot = temp.File("cd") + PathDelim;
        for (const char* folder : {"QMSYS/MCD", "QMSYS/SCD", "QMSYS/UCD", "QMSYS/BON"})
            EXPECT_FALSE(zkfile_sys::CreateFolders(MediaRoot + folder));
        // Beta has no "!", so the standard set leaves it out, yet it still counts as a position:
        // Alpha becomes A1 and Evil, on the third line, E3.
        List("QMSYS/MCD", "!Alpha;Alpha \xC4;ALPHA\r\nBeta;Beta;BETA\r\n!Evil;Evil;..\\X\r\n");
        List("QMSYS/SCD", "!Sigma;Sigma;SIGMA\r\n");
        List("QMSYS/UCD", "!Rho;Rho;RHO\r\n");
        List("QMSYS/BON", "Bonus;Bonus;BON1\r\n");
    }
    void List(const std::string& folder, const std::string& text) const
    {
        // Copying into a byte vector hands over \xC4 as one raw byte, which the logic must convert
        // for the display name.
        temp.Write("cd/" + folder + "/FONTS.LST", std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Members are built before the constructor body runs, so the guard exists before MediaRoot is
    // changed; declared first, it is also destroyed last.
    ProgramStateGuard state;
    TempDir temp;
    TFontInstLogic logic;
};

using Kind = TFontWindowMessage::Kind;

TEST(FontInstLogicLists, ReadOnceInTheStandardSetOnEveryActivationInTheBonusSet)
{
    LogicSetup setup;
    TFontInstLogic& logic = setup.logic;
    logic.Create();
    TFontListsRead read = logic.Activate();
    EXPECT_TRUE(read.rebuild);
    EXPECT_TRUE(read.messages.empty());
    EXPECT_EQ(logic.PageItems(FontGroup::Main), (std::vector<std::string>{"A1", "E3"}));
    EXPECT_EQ(logic.PageItems(FontGroup::Serials), std::vector<std::string>{"S1"});
    EXPECT_EQ(logic.ItemDisplayName(FontGroup::Main, "A1"), "Alpha \u00c4");
    EXPECT_EQ(logic.ItemDisplayName(FontGroup::Main, "A9"), std::nullopt);
    // kept until the window is created again
    setup.List("QMSYS/MCD", "!Gamma;Gamma;GAMMA\r\n");
    EXPECT_FALSE(logic.Activate().rebuild);
    EXPECT_EQ(logic.PageItems(FontGroup::Main), (std::vector<std::string>{"A1", "E3"}));

    UseBonusSet = true;
    // No "!" is needed in the bonus set: Zeta and Eta are both listed, as Z1 and E2.
    const std::pair<const char*, std::vector<std::string>> bonusLists[] = {
        {"Bonus;Bonus;BON1\r\n", {"B1"}},
        {"Zeta;Zeta;ZETA\r\nEta;Eta;ETA\r\n", {"Z1", "E2"}},
    };
    for (const auto& [list, items] : bonusLists) {
        setup.List("QMSYS/BON", list);
        EXPECT_TRUE(logic.Activate().rebuild) << list;
        EXPECT_EQ(logic.PageItems(FontGroup::Main), items);
        EXPECT_TRUE(logic.PageItems(FontGroup::Serials).empty());
        EXPECT_TRUE(logic.PageItems(FontGroup::Printworks).empty());
    }

    // a list that cannot be read: all three tables empty, and the reason
    std::filesystem::remove(NativePath(MediaRoot + "QMSYS/UCD/FONTS.LST"));
    // The bonus set is still on and its own list is intact, but one missing list empties the main
    // table too.
    read = logic.Activate();
    EXPECT_TRUE(read.rebuild);
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].kind, Kind::Error);
    EXPECT_NE(read.messages[0].text.find("FONTS.LST cannot be read: file not found."),
              std::string::npos)
        << read.messages[0].text;
    for (FontGroup group : {FontGroup::Main, FontGroup::Serials, FontGroup::Printworks})
        EXPECT_EQ(logic.Table(group).Count(), 0u);
}

TEST(FontInstLogicPictures, PictureOfTheCurrentEntryFromItsGroupsFolderUnlessThereIsNone)
{
    LogicSetup setup;
    TFontInstLogic& logic = setup.logic;
    logic.Create();
    logic.Activate();
    const std::string root = MediaRoot + "QMSYS" + PathDelim;
    EXPECT_EQ(logic.SamplePicture(FontGroup::Main, "A1"), root + "MCD" + PathDelim + "ALPHA.gif");
    EXPECT_EQ(logic.SamplePicture(FontGroup::Printworks, "R1"), root + "UCD" + PathDelim + "RHO.gif");
    EXPECT_EQ(logic.SamplePicture(FontGroup::Main, "B2x"), "");  // no entry
    // E3 is a listed item, so the empty result comes from its file field ..\X, not from a failed
    // lookup.
    EXPECT_EQ(logic.SamplePicture(FontGroup::Main, "E3"), "");   // a path, not a file name
    EXPECT_EQ(logic.Backdrop(FontGroup::Main), (TRgb{0, 0, 160}));

    // the bonus set draws from SCD on a maroon backdrop; pages 2 and 3 draw nothing
    UseBonusSet = true;
    logic.Activate();
    EXPECT_EQ(logic.SamplePicture(FontGroup::Main, "B1"), root + "SCD" + PathDelim + "BON1.gif");
    EXPECT_EQ(logic.Backdrop(FontGroup::Main), (TRgb{128, 0, 0}));
    // S1 named Sigma's picture in the standard set; here the second page has no items.
    EXPECT_EQ(logic.SamplePicture(FontGroup::Serials, "S1"), "");
    EXPECT_FALSE(logic.ShowsPictures(FontGroup::Printworks));
}

} // namespace
