// The main menu's logic without its window.
#include "app/SetmainLogic.h"
#include "core/Globals.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

namespace {

using S = TMenuStop;
using A = TMenuAction;

class SetmainLogicTest : public ::testing::Test {
protected:
    // The logic in a language, its focus on Stop.
    void Start(int language, S stop)
    {
        logic.SwitchLanguage(language);
        logic.MouseOver(stop);
    }
    ProgramStateGuard state;
    SetmainLogic logic;
};

// The bars are 289 x 21 from x = 296, 5 pixels apart; the flag panel takes
// the corner below them; the rest is title picture and contact lines.
TEST_F(SetmainLogicTest, StopUnderAPointAtTheEdges)
{
    const struct {
        int x, y;
        S german, english; // the flag panel shows the other language's flag
    } cases[] = {
        {296, 224, S::Entry1, S::Entry1},   {584, 244, S::Entry1, S::Entry1},
        {295, 224, S::None, S::None},       {585, 230, S::None, S::None},
        {400, 223, S::None, S::None},       {400, 245, S::None, S::None},
        {400, 250, S::Entry2, S::Entry2},   {400, 276, S::Entry3, S::Entry3},
        {400, 297, S::None, S::None},       {400, 302, S::Entry4, S::Entry4},
        {400, 322, S::Entry4, S::Entry4},   {400, 323, S::None, S::None},
        {300, 340, S::None, S::None},       {20, 20, S::None, S::None},
        {472, 400, S::EnglishFlag, S::GermanFlag}, {619, 424, S::EnglishFlag, S::GermanFlag},
        {471, 410, S::None, S::None},       {500, 399, S::None, S::None},
    };
    for (int language : {0, 1}) {
        logic.SwitchLanguage(language);
        for (const auto& c : cases)
            EXPECT_EQ(logic.StopAt(c.x, c.y), language == 0 ? c.german : c.english)
                << c.x << "," << c.y << " language " << language;
    }
    // captions start inside their bars
    for (S entry : {S::Entry1, S::Entry2, S::Entry3, S::Entry4}) {
        const TMenuRect caption = SetmainLogic::CaptionRect(entry);
        EXPECT_EQ(logic.StopAt(caption.left, caption.top), entry);
    }
}

// Round and round through the four entries and the flag that shows; from no
// focus Next starts at the first stop and Previous at the last.
TEST_F(SetmainLogicTest, KeysMoveTheFocusThroughTheStopsThatShow)
{
    const struct {
        int language;
        S from;
        TMenuKey key;
        S to;
    } cases[] = {
        {0, S::Entry1, TMenuKey::Next, S::Entry2},
        {0, S::Entry4, TMenuKey::Next, S::EnglishFlag},
        {1, S::Entry4, TMenuKey::Next, S::GermanFlag},
        {0, S::EnglishFlag, TMenuKey::Next, S::Entry1},
        {1, S::GermanFlag, TMenuKey::Next, S::Entry1},
        {0, S::Entry1, TMenuKey::Previous, S::EnglishFlag},
        {1, S::Entry1, TMenuKey::Previous, S::GermanFlag},
        {1, S::GermanFlag, TMenuKey::Previous, S::Entry4},
        {0, S::Entry3, TMenuKey::Previous, S::Entry2},
        {0, S::None, TMenuKey::Next, S::Entry1},
        {1, S::None, TMenuKey::Next, S::Entry1},
        {0, S::None, TMenuKey::Previous, S::EnglishFlag},
        {1, S::None, TMenuKey::Previous, S::GermanFlag},
    };
    for (const auto& c : cases) {
        Start(c.language, c.from);
        EXPECT_EQ(logic.Key(c.key), A::ShowFocus);
        EXPECT_EQ(logic.Focus(), c.to) << int(c.from) << " language " << c.language;
    }
}

// A lit bar is the focused entry's; a focused flag or no focus lights none.
TEST_F(SetmainLogicTest, TheFocusedEntryIsLitAndTheShowingFocusesTheFirst)
{
    for (S stop : {S::Entry1, S::Entry2, S::Entry3, S::Entry4})
        EXPECT_EQ((Start(0, stop), logic.LitEntry()), stop);
    for (S stop : {S::EnglishFlag, S::None})
        EXPECT_EQ((Start(0, stop), logic.LitEntry()), S::None) << int(stop);
    EXPECT_EQ(logic.Shown(), A::ShowFocus);
    EXPECT_EQ(logic.Focus(), S::Entry1);
    EXPECT_EQ(logic.LitEntry(), S::Entry1);
}

// A click and Return or Space on the focused stop lead to the same outcome;
// with no focus the key does nothing.
TEST_F(SetmainLogicTest, ClicksAndTheActivateKeyLeadToTheEntrysOutcome)
{
    const struct {
        S stop;
        A action;
    } cases[] = {{S::Entry1, A::ShowFonts},      {S::Entry2, A::OpenCatalog},
                 {S::Entry3, A::ShowBonusFonts}, {S::Entry4, A::Exit},
                 {S::GermanFlag, A::SwitchToGerman}, {S::EnglishFlag, A::SwitchToEnglish},
                 {S::None, A::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(logic.Click(c.stop), c.action) << int(c.stop);
        Start(c.stop == S::GermanFlag ? 1 : 0, c.stop);
        EXPECT_EQ(logic.Key(TMenuKey::Activate), c.action) << int(c.stop);
        EXPECT_EQ(logic.Focus(), c.stop); // acting moves nothing
    }
}

// The language follows the switch, the flag that shows changes, and a
// focused flag hands the focus on so that it stays on the switch.
TEST_F(SetmainLogicTest, LanguageSwitchChangesTheFlagAndKeepsTheFocusOnTheSwitch)
{
    Start(0, S::EnglishFlag);
    EXPECT_TRUE(logic.FlagShows(S::EnglishFlag));
    EXPECT_FALSE(logic.FlagShows(S::GermanFlag));
    EXPECT_EQ(logic.Key(TMenuKey::Activate), A::SwitchToEnglish);
    logic.SwitchLanguage(1);
    EXPECT_EQ(Language, 1);
    EXPECT_TRUE(logic.FlagShows(S::GermanFlag));
    EXPECT_FALSE(logic.FlagShows(S::EnglishFlag));
    EXPECT_EQ(logic.Focus(), S::GermanFlag);
    EXPECT_EQ(logic.Key(TMenuKey::Activate), A::SwitchToGerman);
    logic.SwitchLanguage(0);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(logic.Focus(), S::EnglishFlag);

    Start(1, S::Entry3); // an entry keeps the focus
    logic.SwitchLanguage(0);
    EXPECT_EQ(logic.Focus(), S::Entry3);
    EXPECT_FALSE(logic.FlagShows(S::Entry3));
}

TEST_F(SetmainLogicTest, CaptionsTitlePictureAndCatalogMessagePerLanguage)
{
    const struct {
        S entry;
        const char *german, *english;
    } captions[] = {
        {S::Entry1, "50 kostenlose Schriften installieren", "View && install 50 free typefaces"},
        {S::Entry2, "So kommen Sie zu viel mehr Schriften!", "Get many more typefaces!"},
        {S::Entry3, "50 Bonus-Schriften installieren", "View && install 50 bonus typefaces"},
        {S::Entry4, "Beenden", "Exit"},
    };
    for (const auto& c : captions) {
        EXPECT_EQ(SetmainLogic::Caption(c.entry, 0), c.german);
        EXPECT_EQ(SetmainLogic::Caption(c.entry, 1), c.english);
    }
    EXPECT_EQ(SetmainLogic::ContactPhone(0), "Telefon 0761 / 38 27 40, Telefax 0761 / 38 27 49");
    EXPECT_EQ(SetmainLogic::ContactPhone(1), "phone +49 761 38 27 40, fax +49 761 38 27 49");

    EXPECT_EQ(SetmainLogic::TitlePicture(0), (TPictureSet{"ttl_16", "ttl_256", "ttl_hi", "ttl_hix"}));
    EXPECT_EQ(SetmainLogic::TitlePicture(1),
              (TPictureSet{"ttle_16", "ttle_256", "ttle_hi", "ttle_hix"}));

    const std::string page = "/cd/html/index.htm";
    Language = 0;
    EXPECT_EQ(SetmainLogic::CatalogFailure(page),
              "Der Katalog konnte nicht geöffnet werden, weil sich kein Webbrowser starten ließ. "
              "Sie können ihn selbst in Ihrem Browser öffnen:\n/cd/html/index.htm");
    EXPECT_EQ(SetmainLogic::Text(TMenuText::NotFromCd),
              "Dieses Programm kann nur von einem CD-ROM aus gestartet werden");
    Language = 1;
    EXPECT_EQ(SetmainLogic::CatalogFailure(page),
              "The catalog could not be opened because no web browser could be started. You can "
              "open it in your browser yourself:\n/cd/html/index.htm");
    EXPECT_EQ(SetmainLogic::Text(TMenuText::NotFromCd),
              "Dieses Programm kann nur von einem CD-ROM aus gestartet werden"); // German only
}

} // namespace
