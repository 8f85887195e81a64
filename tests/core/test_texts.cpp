// The text helpers of the windows' tables, and the guard of the program state.
#include "core/Globals.h"
#include "core/Texts.h"
#include "fonts/FontInst.h"
#include "ui/zkImgMan.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

namespace {

TEST(Texts, PlaceholdersAndLanguage)
{
    struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* text;
    } cases[] = {
        {"%1 von %2 Dateien", {"3", "5"}, "3 von 5 Dateien"},
        {"%2, %1, %2", {"a", "b"}, "b, a, b"},
        {"%1 (%3)", {"x"}, "x (%3)"},         // no argument: stays
        {"100% %1", {"%2"}, "100% %2"},       // arguments are not read again
        {"%", {}, "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.pattern, c.args), c.text) << c.pattern;

    ProgramStateGuard state;
    for (const auto& [language, text] : {std::pair{0, "Ja"}, {1, "Yes"}, {2, "Ja"}}) {
        Language = language;
        EXPECT_STREQ(GermanOrEnglish("Ja", "Yes"), text) << language;
    }
}

TEST(ProgramStateGuard, StartsFromTheProgramsStartAndPutsTheOldStateBack)
{
    ProgramStateGuard outer; // leaves the next tests what they found
    MediaRoot = "/before/";
    Language = 0;
    UseBonusSet = true;
    ListsBuilt = true;
    ImageLibraryReady = true;
    {
        ProgramStateGuard state;
        EXPECT_EQ(MediaRoot, "");
        EXPECT_EQ(Language, 1);
        EXPECT_FALSE(UseBonusSet);
        EXPECT_FALSE(ListsBuilt);
        EXPECT_FALSE(ImageLibraryReady);
        MediaRoot = "/inside/";
        UseBonusSet = true;
    }
    EXPECT_EQ(MediaRoot, "/before/");
    EXPECT_EQ(Language, 0);
    EXPECT_TRUE(UseBonusSet && ListsBuilt && ImageLibraryReady);
}

} // namespace
