#pragma once
// The sample pages window without its window: the list's items and their
// pictures, what a click or key on the list leads to, the window's height on
// the screen, and its texts. Plain C++: a window shows what it says and
// carries out its outcomes.
#include "core/CdLayout.h"

#include <string>

// What a click or key on the list leads to.
enum class TPdfAction {
    None,
    OpenPage, // the page's document in the PDF viewer
};
struct TPdfOutcome {
    TPdfAction action = TPdfAction::None;
    std::string document; // OpenPage: the document's name in the media root
    bool operator==(const TPdfOutcome&) const = default;
};

class PdfLogic {
public:
    // --- the list -----------------------------------------------------------------------

    // Items 0 to 18 stand for pages 1 to 19; an item shows the page's picture.
    static constexpr int ItemCount = SamplePageCount;
    static constexpr int ItemHeight = 146;
    static std::string ItemText(int item); // the page's number
    // The page's picture in its variants (N_16, N_256, N_HI, N_HIX); the one
    // for the display's colour depth is drawn.
    static TPictureSet ItemPicture(int item);

    // A click on the list; Current is the list's current item, -1 for none.
    static TPdfOutcome Click(int current);
    // A key typed on the list: Return and Space open the current item when it
    // is selected, as a click does.
    static TPdfOutcome KeyPress(char16_t key, int current, bool selected);

    // --- the window on the screen ---------------------------------------------------------

    // The window's outer height (frame included) on a screen of that height,
    // and the list's height in it, the list's top given.
    static int OuterHeight(int screenHeight);
    static int ListHeight(int outerHeight, int listTop);

    // --- texts ------------------------------------------------------------------------------

    // In a language (0 German, 1 English).
    static std::string Title(int language);
    static std::string Prompt(int language);
    // Said when no PDF viewer is there, in the current language: the advice
    // fits the system the program runs on.
    static std::string NoViewerText();
};
