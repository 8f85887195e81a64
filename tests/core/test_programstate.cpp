// The guard of the program state, in its build with the windows' state.
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "ui/zkImgMan.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

namespace {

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
