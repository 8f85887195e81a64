#pragma once
// The main menu without its window: the entries and where they lie, which one
// is lit and has the keyboard focus, what a click or key leads to, and the
// menu's texts. Plain C++: a window shows what it says and carries out its
// outcomes.
#include "core/CdLayout.h"

#include <string>

// The main menu's keyboard focus: where it is and what a key does with it.
//
// The keys go through the four entries and then the language switch, round
// and round. Of the two flags only the one that shows is a stop: the German
// flag while the language is English, the English flags while it is German.
enum class TMenuStop { None, Entry1, Entry2, Entry3, Entry4, GermanFlag, EnglishFlag };
enum class TMenuKey {
    Next,     // Down, Tab
    Previous, // Up, Shift+Tab
    Activate, // Return, Enter, Space
};

class TMenuFocus {
public:
    TMenuStop Focus() const { return focus_; }
    // The mouse puts the focus on the entry it points at (or on none, over
    // the title picture), and the showing on entry 1.
    void Set(TMenuStop stop) { focus_ = stop; }
    // Next and Previous move the focus (from none: to the first or the last
    // stop) and return None; Activate returns the stop to act on, None when
    // nothing has the focus. Language: 0 German, 1 English.
    TMenuStop Press(TMenuKey key, int language);
    // After a language switch a focused flag hands the focus to the flag
    // that shows now, so that the focus stays on the switch.
    void LanguageSwitched(int language);

private:
    TMenuStop focus_ = TMenuStop::Entry1;
};

// What a click or key on the menu leads to.
enum class TMenuAction {
    None,
    ShowFocus,      // the focus moved: light what has it now
    ShowFonts,      // the font window, with the set chosen so far
    OpenCatalog,    // the HTML catalog in the browser
    ShowBonusFonts, // the font window with the bonus set
    Exit,           // close the main window (the close guard may refuse)
    SwitchToGerman,
    SwitchToEnglish,
};

struct TMenuRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool Contains(int x, int y) const
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// The texts of the main window besides the entries' captions.
enum class TMenuText {
    NotFromCd,      // start-up refused; German only, the language is not known yet
    NotFromCdTitle, // its box's title
    Welcome,
    ContactCompany, // the contact lines below the entries, besides the phone line
    ContactWeb,
    SwitchToGerman, // the flag panels' texts, English in both languages
    SwitchToEnglish,
};

class SetmainLogic {
public:
    // --- the layout, in the window's client coordinates ---------------------------

    static constexpr int EntryCount = 4;
    // Entry 1 to 4 (Entry1 ... Entry4): its bar, and the top left corner of its caption.
    static TMenuRect BarRect(TMenuStop entry);
    static TMenuRect CaptionRect(TMenuStop entry); // width and height 0: sized to the text
    // The flag panel; both flags lie in the same place, one at a time shows.
    static TMenuRect FlagPanelRect();
    // The stop under a point: an entry's bar, the flag that shows, or None
    // (the title picture and the contact lines).
    TMenuStop StopAt(int x, int y) const;

    // --- state ------------------------------------------------------------------------

    TMenuStop Focus() const { return focus_.Focus(); }
    // The entry whose bar is lit (the focused one); None while a flag or
    // nothing has the focus.
    TMenuStop LitEntry() const;
    // Whether a flag (GermanFlag, EnglishFlag) shows in the current language.
    bool FlagShows(TMenuStop flag) const;

    // --- events -----------------------------------------------------------------------

    // The window shows: entry 1 takes the focus. Returns ShowFocus.
    TMenuAction Shown();
    // The mouse over a stop (None: over the title picture) takes the focus along.
    TMenuAction MouseOver(TMenuStop stop);
    // A click on a stop; a key on the focused one.
    TMenuAction Click(TMenuStop stop) const;
    TMenuAction Key(TMenuKey key);
    // Sets the interface language (0 German, 1 English); a focused flag hands
    // the focus to the flag that shows now.
    void SwitchLanguage(int language);

    // --- texts --------------------------------------------------------------------------

    // An entry's caption in a language (0 German, 1 English); "&&" stands for "&".
    static std::string Caption(TMenuStop entry, int language);
    // The contact line with the phone and fax numbers, in a language.
    static std::string ContactPhone(int language);
    // In the current language where the text has two.
    static std::string Text(TMenuText text);
    // Said when the catalog could not be opened; Page is the catalog page's path.
    static std::string CatalogFailure(const std::string& page);
    // The catalog page, resolved on the CD: its folder and file name, and the whole path.
    struct TCatalogPage {
        std::string path, folder, file;
    };
    static TCatalogPage CatalogPage();

    // --- pictures -----------------------------------------------------------------------

    // The title picture for the current language; the variant for the
    // display's colour depth is chosen from it.
    static TPictureSet TitlePicture(int language);

private:
    TMenuFocus focus_;
};
