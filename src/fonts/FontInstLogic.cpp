/*
 * Turns the font list files into what each page lists, draws and installs, and returns actions and
 * messages for the window to carry out. Activate fills the three group tables. From then on an
 * item's text is the only link back to its entry: display name, sample picture and installation
 * all pass it through ItemEntryNumber into Table(group). The global UseBonusSet is read afresh in
 * each of these steps, so it affects list paths, page contents, colours and folders alike. Create
 * has to run before the first Activate, since it resets the global ListsBuilt that decides whether
 * anything is read.
 */
#include "fonts/FontInstLogic.h"

#include "core/CdLayout.h"
#include "core/Globals.h"

#include <utility>

// One flag for the whole program, not one per TFontInstLogic: a Create on any instance makes the
// next Activate read the files again.
bool ListsBuilt = false;

namespace {

constexpr TRgb DarkBlue{0, 0, 160};
constexpr TRgb Maroon{128, 0, 0};
constexpr TRgb Green{0, 128, 64};

} // namespace

const TFontTable& TFontInstLogic::Table(FontGroup group) const
{
    // Main leaves the switch by break, so the return below it also serves any value outside the
    // three enumerators, which PageGroup's unchecked cast can produce.
    switch (group) {
    case FontGroup::Serials: return SerialsFonts;
    case FontGroup::Printworks: return PrintworksFonts;
    case FontGroup::Main: break;
    }
    return MainFonts;
}

TFontWindowCaptions TFontInstLogic::Captions(bool english) { return FontWindowCaptions(english); }

TRgb TFontInstLogic::DesignedBackdrop(FontGroup group)
{
    switch (group) {
    case FontGroup::Serials: return Maroon;
    case FontGroup::Printworks: return Green;
    case FontGroup::Main: break;
    }
    return DarkBlue;
}

TRgb TFontInstLogic::Backdrop(FontGroup group) const
{
    if (group == FontGroup::Main && UseBonusSet)
        return Maroon;
    return DesignedBackdrop(group);
}

void TFontInstLogic::Create()
{
    // truncationTold_ is left alone here, so a list already reported as cut is not reported again
    // by the same object after another Create.
    ListsBuilt = false;
    MainFonts.Clear();
    SerialsFonts.Clear();
    PrintworksFonts.Clear();
}

TFontListsRead TFontInstLogic::Activate()
{
    TFontListsRead outcome;
    if (UseBonusSet)
        ListsBuilt = false;
    if (ListsBuilt)
        return outcome;
    // Set before reading, so outside the bonus set a failed read is not retried at each
    // activation; the next attempt needs another Create.
    ListsBuilt = true;
    outcome.rebuild = true;

    // The three lists are read into new tables and take effect together, so
    // that no list item ever names an entry of a table it was not built from.
    TFontTable main(MainFontsCapacity);
    TFontTable serials(SerialsFontsCapacity);
    TFontTable printworks(PrintworksFontsCapacity);
    // Warnings wait here until all three reads have succeeded; if a later list throws, an earlier
    // cut list is neither reported nor marked as told.
    std::vector<std::pair<std::string, TFontListReadResult>> results;
    try {
        // The pairs are copied but hold pointers, so ReadFontList fills the local tables above.
        for (auto [group, table] : {std::pair{FontGroup::Main, &main},
                                    std::pair{FontGroup::Serials, &serials},
                                    std::pair{FontGroup::Printworks, &printworks}}) {
            const std::string path = FontListPath(group, UseBonusSet);
            results.emplace_back(path, ReadFontList(path, *table));
        }
    } catch (const EFontListError& e) {
        // What an earlier build showed no longer belongs to what is on the disc.
        MainFonts.Clear();
        SerialsFonts.Clear();
        PrintworksFonts.Clear();
        // outcome.rebuild is still true, so the window also empties its lists to match the cleared
        // tables.
        outcome.messages.push_back({TFontWindowMessage::Kind::Error, ListErrorText(e)});
        return outcome;
    }
    MainFonts = std::move(main);
    SerialsFonts = std::move(serials);
    PrintworksFonts = std::move(printworks);
    for (const auto& [path, result] : results) {
        // The insert runs only for a cut list, because || stops at the first true operand; a
        // complete list therefore never uses up its one warning.
        if (!result.Truncated() || !truncationTold_.insert(path).second)
            continue;
        const std::string kept = std::to_string(result.read);
        // With 100 entries read and 20 dropped, the text receives "120" as all and "100" as kept.
        const std::string all = std::to_string(result.read + result.dropped);
        outcome.messages.push_back(
            {TFontWindowMessage::Kind::Warning,
             FontWindowText(TFontWindowText::ListTooLong, {path, all, kept})});
    }
    return outcome;
}

std::vector<std::string> TFontInstLogic::PageItems(FontGroup group) const
{
    std::vector<std::string> texts;
    // The table itself may still hold entries, as Activate reads all three lists in either set.
    if (group != FontGroup::Main && UseBonusSet)
        return texts;
    for (TFontListItem& item : ListItems(Table(group), UseBonusSet))
        texts.push_back(std::move(item.text));
    return texts;
}

std::optional<std::string> TFontInstLogic::ItemDisplayName(FontGroup group,
                                                           std::string_view itemText) const
{
    const TFontEntry* entry = Table(group).Entry(ItemEntryNumber(itemText));
    if (!entry)
        return std::nullopt;
    return Cp1252ToUtf8(entry->DisplayName);
}

bool TFontInstLogic::ShowsPictures(FontGroup group) const
{
    return group == FontGroup::Main || !UseBonusSet;
}

std::string TFontInstLogic::SamplePicture(FontGroup group, std::string_view currentItemText) const
{
    if (!ShowsPictures(group))
        return {};
    const TFontEntry* entry = Table(group).Entry(ItemEntryNumber(currentItemText));
    // A name from the list must never decide which file is opened.
    if (!entry || !IsSafeFontFileName(entry->RegularFile))
        return {};
    // The name is checked as raw list bytes and converted only afterwards for the path.
    return MediaRoot + SamplePictureFile(group, UseBonusSet, Cp1252ToUtf8(entry->RegularFile));
}

TFontWindowAction TFontInstLogic::Click(FontGroup page, TFontWindowControl control)
{
    using A = TFontWindowAction::Kind;
    switch (control) {
    case TFontWindowControl::InstallButton: return {A::Install, page};
    case TFontWindowControl::CloseButton: return {A::Close, page};
    case TFontWindowControl::List: break;
    }
    return {A::RepaintPicture, page};
}

std::vector<const TFontEntry*>
TFontInstLogic::SelectedEntries(FontGroup group, const std::vector<std::string>& selectedItems) const
{
    // The pointers refer into the group's table, so use them before the next Create or Activate.
    // Texts that name no entry are skipped, which can make the result shorter than the selection.
    std::vector<const TFontEntry*> entries;
    for (const std::string& text : selectedItems)
        if (const TFontEntry* entry = Table(group).Entry(ItemEntryNumber(text)))
            entries.push_back(entry);
    return entries;
}

TFontInstallOutcome TFontInstLogic::Install(FontGroup group,
                                            const std::vector<std::string>& selectedItems,
                                            const TFontInstallHooks& hooks) const
{
    return InstallFonts(SelectedEntries(group, selectedItems), FontFolder(group, UseBonusSet),
                        hooks);
}

TFontWindowMessage TFontInstLogic::InstallMessage(const TFontInstallOutcome& outcome)
{
    using K = TFontWindowMessage::Kind;
    // The order of these tests matters: a failure outranks a finish failure, which outranks
    // cancellation, so a cancelled run with a finish failure is reported as an error.
    if (outcome.failure) {
        std::string text = InstallErrorText(*outcome.failure);
        if (!outcome.installed.empty()) {
            text += "\n\n" + FontWindowText(TFontWindowText::InstalledBefore);
            for (const TFontInstallRun::Installed& font : outcome.installed)
                text += "\n" + font.fullName;
        }
        if (outcome.finishFailure)
            text += "\n\n" + InstallErrorText(*outcome.finishFailure);
        return {K::Error, text};
    }
    // The fonts are on disc but the system was not told, or does not list
    // them: no confirmation, whether the run was complete or cancelled.
    if (outcome.finishFailure)
        return {K::Error, InstallErrorText(*outcome.finishFailure)};
    if (outcome.cancelled)
        return {K::Information,
                FontWindowText(TFontWindowText::Cancelled,
                               {std::to_string(outcome.done), std::to_string(outcome.total)})};
    // Entries were selected but gave no files to install; without this test the run would fall
    // through to the confirmation.
    if (outcome.selected && outcome.total == 0)
        return {K::Information, FontWindowText(TFontWindowText::NoFontFiles)};
    if (outcome.selected)
        // Only here did every font of the selection arrive.
        return {K::Confirmation, FontWindowText(TFontWindowText::Installed)};
    // Nothing was selected: the default Kind::None keeps the window silent.
    return {};
}

std::string TFontInstLogic::ProgressText(const std::string& file)
{
    return FontWindowText(TFontWindowText::Installing, {Cp1252ToUtf8(file)});
}

std::string TFontInstLogic::CancelText() { return FontWindowText(TFontWindowText::Cancel); }
