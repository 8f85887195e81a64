#pragma once
// The font window's state and decisions, without a window: its three pages
// (one per font group, in FontGroup's order) with their group tables, the
// captions, which lists are read when and what a page lists, the text of a
// list item, the sample picture of a page's current item, what a click leads
// to, and the message after an installation. TFontInstForm (FontInst.h) shows
// it with Qt; the pages are indexed as the FontGroup values.
//
//     TFontInstLogic logic;
//     logic.Create();
//     on activation: TFontListsRead r = logic.Activate();
//                    if (r.rebuild) fill the lists from logic.PageItems(group)
//                    show r.messages
//     painting a page: logic.SamplePicture(group, current item text)
//     install button: TFontInstallOutcome o = logic.Install(group, selected item texts, hooks);
//                     show logic.InstallMessage(o)
#include "fonts/FontInstTexts.h"
#include "fonts/FontInstall.h"
#include "fonts/FontList.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Set when the font window has read its list files; cleared when the window
// is created and on every activation while the bonus set is used.
extern bool ListsBuilt;

struct TRgb {
    int red, green, blue;
    bool operator==(const TRgb&) const = default;
};

// A message box the window shows.
struct TFontWindowMessage {
    enum class Kind {
        None,         // nothing is shown
        Confirmation, // OK, no icon
        Information,  // OK, information icon
        Warning,      // OK, warning icon
        Error,        // the program's error box
    };
    Kind kind = Kind::None;
    std::string text;
    bool operator==(const TFontWindowMessage&) const = default;
};

// What the window has to do after an activation.
struct TFontListsRead {
    bool rebuild = false; // the lists are to be filled anew from PageItems
    std::vector<TFontWindowMessage> messages; // to show after that, in order
};

// The controls of a page that the user clicks.
enum class TFontWindowControl { List, InstallButton, CloseButton };

// What a click leads to.
struct TFontWindowAction {
    enum class Kind {
        RepaintPicture, // paint the page's sample picture again at once
        Install,        // install the page's selected entries
        Close,          // close the window (it is hidden, not destroyed)
    };
    Kind kind;
    FontGroup page;
    bool operator==(const TFontWindowAction&) const = default;
};

class TFontInstLogic {
public:
    static constexpr int PageCount = 3;
    static FontGroup PageGroup(int index) { return static_cast<FontGroup>(index); }

    // The group tables; entries are numbered from 1 in file order.
    TFontTable MainFonts{MainFontsCapacity};
    TFontTable SerialsFonts{SerialsFontsCapacity};
    TFontTable PrintworksFonts{PrintworksFontsCapacity};
    const TFontTable& Table(FontGroup group) const;

    // The captions of either language.
    static TFontWindowCaptions Captions(bool english);

    // A page's backdrop behind its picture: as designed, and while showing
    // (the main group's turns maroon in the bonus set).
    static TRgb DesignedBackdrop(FontGroup group);
    TRgb Backdrop(FontGroup group) const;

    // At window creation: no lists read, empty tables.
    void Create();
    // At every activation: reads the three lists when they are due (the first
    // time, and every time in the bonus set). A list that cannot be read
    // empties all three tables and is reported; lists cut to their table's
    // capacity are told about once each.
    TFontListsRead Activate();

    // The item texts (Windows ANSI) of a page's list, in table order; pages 2
    // and 3 list nothing in the bonus set.
    std::vector<std::string> PageItems(FontGroup group) const;
    // The text drawn for an item: its entry's display name (UTF-8); nothing
    // when the item names no entry of the page's table.
    std::optional<std::string> ItemDisplayName(FontGroup group, std::string_view itemText) const;

    // Whether a page shows sample pictures at all (pages 2 and 3 not in the
    // bonus set).
    bool ShowsPictures(FontGroup group) const;
    // The picture file of the page's current item: below MediaRoot, named
    // after the entry's regular file; "" when there is none to draw.
    std::string SamplePicture(FontGroup group, std::string_view currentItemText) const;

    // A click on a control of a page; character keys in a list count as
    // clicks in it.
    static TFontWindowAction Click(FontGroup page, TFontWindowControl control);

    // The entries that the selected items (in list order) name.
    std::vector<const TFontEntry*> SelectedEntries(FontGroup group,
                                                   const std::vector<std::string>& selectedItems) const;
    // Installs them from the group's font folder (InstallFonts).
    TFontInstallOutcome Install(FontGroup group, const std::vector<std::string>& selectedItems,
                                const TFontInstallHooks& hooks = {}) const;
    // What the user is told after an installation run.
    static TFontWindowMessage InstallMessage(const TFontInstallOutcome& outcome);
    // The progress line while a file is installed, and the progress's button.
    static std::string ProgressText(const std::string& file);
    static std::string CancelText();

private:
    std::set<std::string> truncationTold_;
};
