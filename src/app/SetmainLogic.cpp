/*
 * Decides what the main menu does, without any drawing or window calls. A point goes through
 * StopAt to a stop, and Click turns the stop into an action for the caller to carry out. A key
 * goes through TMenuFocus, which either moves the focus or yields the focused stop for the same
 * Click. The object itself holds just the focus; the language is the global Language, so
 * SwitchLanguage has to bring both into step. The static functions supply rectangles, texts and
 * file names.
 */
#include "app/SetmainLogic.h"

#include "core/CdLayout.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/Vendor.h"
#include "files/MediaPath.h"

#include <iterator>

namespace {

// --- the menu's keys -----------------------------------------------------------

constexpr TMenuStop MenuStops[] = {TMenuStop::Entry1,     TMenuStop::Entry2,
                                   TMenuStop::Entry3,     TMenuStop::Entry4,
                                   TMenuStop::GermanFlag, TMenuStop::EnglishFlag};
// Serves Press as the modulus for going round and as the start for going backwards from no focus.
// The table above has to keep the order of TMenuStop, since Press takes a stop's distance from
// Entry1 as its index.
constexpr int MenuStopCount = int(std::size(MenuStops));

// A flag shows when it offers the other language, so exactly one of the two shows for any value of
// language. Entries, and None too, count as showing; FlagShows therefore tests for a flag first.
bool StopShows(TMenuStop stop, int language)
{
    if (stop == TMenuStop::GermanFlag)
        return language != 0;
    if (stop == TMenuStop::EnglishFlag)
        return language == 0;
    return true;
}

// Relies on the four entries being consecutive in TMenuStop.
bool IsEntry(TMenuStop stop) { return stop >= TMenuStop::Entry1 && stop <= TMenuStop::Entry4; }

// --- the layout ----------------------------------------------------------------

constexpr int BarLeft = 296, BarWidth = 289, BarHeight = 21;
// The tops are 26 apart and a bar is 21 high, which leaves 5 rows between bars that belong to no
// entry: the first bar covers y 224 to 244, the second starts at 250.
constexpr int BarTops[SetmainLogic::EntryCount] = {224, 250, 276, 302};
constexpr int CaptionIndent = 14, CaptionDrop = 2; // from the bar's top left corner

// For entries only: None would give -1, so callers check IsEntry before they index a table.
int EntryIndex(TMenuStop entry) { return int(entry) - int(TMenuStop::Entry1); }

// --- texts ---------------------------------------------------------------------

struct TCaption {
    const char* german;
    const char* english;
};
// One row per entry in menu order, picked by EntryIndex.
constexpr TCaption EntryCaptions[SetmainLogic::EntryCount] = {
    {"50 kostenlose Schriften installieren", "View && install 50 free typefaces"},
    {"So kommen Sie zu viel mehr Schriften!", "Get many more typefaces!"},
    {"50 Bonus-Schriften installieren", "View && install 50 bonus typefaces"},
    {"Beenden", "Exit"},
};

// %1: the catalog page.
const char* CatalogFailurePattern()
{
    return GermanOrEnglish(
        "Der Katalog konnte nicht geöffnet werden, weil sich kein Webbrowser starten ließ. "
        "Sie können ihn selbst in Ihrem Browser öffnen:\n%1",
        "The catalog could not be opened because no web browser could be started. You can "
        "open it in your browser yourself:\n%1");
}

} // namespace

// --- the focus -------------------------------------------------------------------

TMenuStop TMenuFocus::Press(TMenuKey key, int language)
{
    if (key == TMenuKey::Activate)
        return focus_;
    const int step = key == TMenuKey::Next ? 1 : -1;
    // Without a focus the start lies just outside the table, so that the first step lands on an
    // end: -1 + 1 gives index 0, and 6 - 1 gives index 5.
    int i = focus_ == TMenuStop::None ? (step > 0 ? -1 : MenuStopCount)
                                      : int(focus_) - int(TMenuStop::Entry1);
    // Adding the count keeps the sum from going negative: from entry 1 backwards, (0 - 1 + 6) % 6
    // = 5. The hidden flag is stepped over: in German, Next from entry 4 passes index 4 and stops
    // at 5. The loop ends because the entries show in both languages.
    do
        i = (i + step + MenuStopCount) % MenuStopCount;
    while (!StopShows(MenuStops[i], language));
    focus_ = MenuStops[i];
    return TMenuStop::None;
}

void TMenuFocus::LanguageSwitched(int language)
{
    // Without this the focus would stay on a flag that no longer shows, and Activate would ask for
    // the language already set. An entry, or no focus, stays as it is.
    if (focus_ == TMenuStop::GermanFlag || focus_ == TMenuStop::EnglishFlag)
        focus_ = language != 0 ? TMenuStop::GermanFlag : TMenuStop::EnglishFlag;
}

// --- the layout ------------------------------------------------------------------

TMenuRect SetmainLogic::BarRect(TMenuStop entry)
{
    // The empty rectangle contains no point, since Contains needs x below left + 0.
    if (!IsEntry(entry))
        return {};
    return {BarLeft, BarTops[EntryIndex(entry)], BarWidth, BarHeight};
}

TMenuRect SetmainLogic::CaptionRect(TMenuStop entry)
{
    if (!IsEntry(entry))
        return {};
    const TMenuRect bar = BarRect(entry);
    // For entry 1 this is 296 + 14 = 310 and 224 + 2 = 226.
    return {bar.left + CaptionIndent, bar.top + CaptionDrop, 0, 0};
}

TMenuRect SetmainLogic::FlagPanelRect() { return {472, 400, 193, 28}; }

TMenuStop SetmainLogic::StopAt(int x, int y) const
{
    for (TMenuStop entry : {TMenuStop::Entry1, TMenuStop::Entry2, TMenuStop::Entry3,
                            TMenuStop::Entry4})
        if (BarRect(entry).Contains(x, y))
            return entry;
    // The panel starts at y 400, well below the last bar's end at 323, so the order of the tests
    // does not matter. One flag shows at a time, so if it is not the German one it is the English
    // one.
    if (FlagPanelRect().Contains(x, y))
        return FlagShows(TMenuStop::GermanFlag) ? TMenuStop::GermanFlag : TMenuStop::EnglishFlag;
    return TMenuStop::None;
}

// --- state -----------------------------------------------------------------------

TMenuStop SetmainLogic::LitEntry() const
{
    return IsEntry(focus_.Focus()) ? focus_.Focus() : TMenuStop::None;
}

bool SetmainLogic::FlagShows(TMenuStop flag) const
{
    return (flag == TMenuStop::GermanFlag || flag == TMenuStop::EnglishFlag) &&
           StopShows(flag, Language);
}

// --- events ----------------------------------------------------------------------

TMenuAction SetmainLogic::Shown()
{
    focus_.Set(TMenuStop::Entry1);
    return TMenuAction::ShowFocus;
}

TMenuAction SetmainLogic::MouseOver(TMenuStop stop)
{
    focus_.Set(stop);
    return TMenuAction::ShowFocus;
}

// Leaves the focus alone, whichever stop is clicked; None leads to no action.
TMenuAction SetmainLogic::Click(TMenuStop stop) const
{
    switch (stop) {
    case TMenuStop::Entry1: return TMenuAction::ShowFonts;
    case TMenuStop::Entry2: return TMenuAction::OpenCatalog;
    case TMenuStop::Entry3: return TMenuAction::ShowBonusFonts;
    case TMenuStop::Entry4: return TMenuAction::Exit;
    case TMenuStop::GermanFlag: return TMenuAction::SwitchToGerman;
    case TMenuStop::EnglishFlag: return TMenuAction::SwitchToEnglish;
    case TMenuStop::None: break;
    }
    return TMenuAction::None;
}

// Return and Space act like a click on the focused entry or flag.
TMenuAction SetmainLogic::Key(TMenuKey key)
{
    // Press hands back the focused stop without moving. With no focus that is None, and Click
    // makes no action of it.
    if (key == TMenuKey::Activate)
        return Click(focus_.Press(key, Language));
    focus_.Press(key, Language);
    return TMenuAction::ShowFocus;
}

void SetmainLogic::SwitchLanguage(int language)
{
    // The global is what StopAt, FlagShows and Key read afterwards, so the new flag counts from
    // here on.
    Language = language;
    focus_.LanguageSwitched(language);
}

// --- texts -----------------------------------------------------------------------

std::string SetmainLogic::Caption(TMenuStop entry, int language)
{
    if (!IsEntry(entry))
        return {};
    const TCaption& c = EntryCaptions[EntryIndex(entry)];
    return language != 0 ? c.english : c.german;
}

std::string SetmainLogic::ContactPhone(int language)
{
    if (language != 0)
        return std::string("phone ") + Vendor::PhoneIntl + ", fax " + Vendor::FaxIntl;
    return std::string("Telefon ") + Vendor::Phone + ", Telefax " + Vendor::Fax;
}

std::string SetmainLogic::Text(TMenuText text)
{
    switch (text) {
    // Before the language is known: German only.
    case TMenuText::NotFromCd: return "Dieses Programm kann nur von einem CD-ROM aus gestartet werden";
    case TMenuText::NotFromCdTitle: return "Software von Quillmark";
    case TMenuText::Welcome:
        return GermanOrEnglish(
            "Willkommen zur Glyphora Starter Edition mit 50 hochwertigen Schriften. Die Glyphora "
            "Starter Edition ist der \"kleine Bruder\" der Glyphora XXL, die sage und schreibe "
            "10.000 Schriften enthält - und das für nur EUR 59,95!",
            "Welcome to Glyphora Starter Edition. This package contains 50 sample fonts - just a "
            "small subset of the 10,000 typefaces of our Glyphora XXL package.");
    case TMenuText::ContactCompany: return Vendor::Company;
    case TMenuText::ContactWeb:
        return std::string("Internet: ") + Vendor::Web + "     E-Mail: " + Vendor::Mail;
    // The flag panels speak English in both languages.
    case TMenuText::SwitchToGerman: return "Switch to German";
    case TMenuText::SwitchToEnglish: return "Switch to English";
    }
    return {};
}

std::string SetmainLogic::CatalogFailure(const std::string& page)
{
    // The path takes the place of %1 in the pattern.
    return FormatText(CatalogFailurePattern(), {page});
}

SetmainLogic::TCatalogPage SetmainLogic::CatalogPage()
{
    TCatalogPage page;
    page.path = MediaPath(MediaRoot + CatalogFile());
    // Splits at the last separator, which belongs to neither part: with "/" as separator,
    // "a/b/c.htm" gives the folder "a/b" and the file "c.htm". The path must hold a separator.
    const auto cut = page.path.rfind(PathDelim);
    page.folder = page.path.substr(0, cut);
    page.file = page.path.substr(cut + 1);
    return page;
}

// --- pictures --------------------------------------------------------------------

TPictureSet SetmainLogic::TitlePicture(int language) { return TitlePictures(language != 0); }
