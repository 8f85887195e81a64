#include "fonts/FontInstTexts.h"

#include "core/Texts.h"
#include "fonts/FontInstall.h"
#include "fonts/FontList.h"

std::string FontWindowText(TFontWindowText text, std::initializer_list<std::string_view> args)
{
    using T = TFontWindowText;
    const char* pattern = "";
    switch (text) {
    case T::Installed:
        pattern = GermanOrEnglish("Die Schrift(en) wurde(n) installiert",
                                  "The selected fonts have been installed");
        break;
    case T::Cancelled:
        pattern = GermanOrEnglish(
            "Die Installation wurde abgebrochen. %1 von %2 Schriftdateien wurden installiert.",
            "The installation was cancelled. %1 of %2 font files were installed.");
        break;
    case T::ListTooLong:
        pattern = GermanOrEnglish("Die Schriftliste %1 nennt %2 Schriften, mehr als dieses Fenster "
                                  "anbieten kann. Nur die ersten %3 werden angezeigt.",
                                  "The font list %1 names %2 fonts, more than this window can "
                                  "offer. Only the first %3 are listed.");
        break;
    case T::Installing: pattern = GermanOrEnglish("%1 wird installiert ...", "Installing %1 ..."); break;
    case T::Cancel: pattern = GermanOrEnglish("Abbrechen", "Cancel"); break;
    }
    return FormatText(pattern, args);
}

namespace {

// The sentences about failed installations: %1 the file, %2 the path, %3 the cause.
enum class M {
    Cannot, // begins the sentences that name the file
    UnsafeName, NoFontsFolder, FolderNotCreated, FolderNotWritable, FolderFull, MissingSource,
    SourceUnreadable, NotAFont, NoFullName, KeyUnavailableAfterCopy, KeyUnavailable, NotLoaded,
    NotAnnounced, NotVisible,
};

const char* Pattern(M m)
{
    switch (m) {
    case M::Cannot:
        return GermanOrEnglish("Die Schriftdatei \"%1\" kann nicht installiert werden: ",
                               "The font file \"%1\" cannot be installed: ");
    case M::UnsafeName:
        return GermanOrEnglish("Die Schriftliste nennt die Schriftdatei \"%1\", die kein einfacher "
                               "Dateiname ist. Die Schrift wird nicht installiert.",
                               "The font list names the font file \"%1\", which is not a plain "
                               "file name. The font is not installed.");
    case M::NoFontsFolder:
        return GermanOrEnglish("Es wurde keine Schrift installiert: Der Schriftenordner kann nicht "
                               "bestimmt werden (weder XDG_DATA_HOME noch HOME nennen einen Ordner).",
                               "No font was installed: the fonts folder cannot be determined "
                               "(neither XDG_DATA_HOME nor HOME names a folder).");
    case M::FolderNotCreated:
        return GermanOrEnglish("Es wurde keine Schrift installiert: Der Schriftenordner %2 kann "
                               "nicht angelegt werden (%3).",
                               "No font was installed: the fonts folder %2 cannot be created (%3).");
    case M::FolderNotWritable:
        return GermanOrEnglish("In den Schriftenordner %2 kann nicht geschrieben werden (%3).",
                               "the fonts folder %2 cannot be written (%3).");
    case M::FolderFull:
        return GermanOrEnglish("Der Schriftenordner %2 ist voll.", "the fonts folder %2 is full.");
    case M::MissingSource:
        return GermanOrEnglish("Die Datei %2 ist nicht auf der CD.", "the file %2 is not on the CD.");
    case M::SourceUnreadable:
        return GermanOrEnglish("Die Datei %2 kann nicht gelesen werden (%3).",
                               "the file %2 cannot be read (%3).");
    case M::NotAFont:
        return GermanOrEnglish("%2 ist keine lesbare TrueType-Schrift (%3).",
                               "%2 is not a readable TrueType font (%3).");
    case M::NoFullName:
        return GermanOrEnglish("%2 hat keinen vollständigen Namen.", "%2 has no full name.");
    case M::KeyUnavailableAfterCopy:
        return GermanOrEnglish("Die Liste der installierten Schriften kann nicht geöffnet werden; "
                               "%2 wurde kopiert, aber nicht angemeldet.",
                               "the system's list of installed fonts cannot be opened; %2 was "
                               "copied but not registered.");
    case M::KeyUnavailable:
        return GermanOrEnglish("Die Liste der installierten Schriften kann nicht geöffnet werden.",
                               "the system's list of installed fonts cannot be opened.");
    case M::NotLoaded:
        return GermanOrEnglish("Das System kann die Schrift %2 nicht laden.",
                               "the system cannot load the font %2.");
    case M::NotAnnounced:
        return GermanOrEnglish("Die laufenden Programme können nicht über die neuen Schriften "
                               "informiert werden (der Schriftencache von %2 kann nicht erneuert "
                               "werden).",
                               "the running programs cannot be told about the new fonts (the font "
                               "cache of %2 cannot be refreshed).");
    case M::NotVisible:
        return GermanOrEnglish("Diese Schriften wurden kopiert, aber das System führt sie nach dem "
                               "Erneuern des Schriftencaches nicht unter ihrem vollständigen Namen:",
                               "These fonts were copied but the system does not list them under "
                               "their full names after the font cache was refreshed:");
    }
    return "";
}

M MessageFor(const EFontInstallError& e)
{
    using R = EFontInstallError::Reason;
    switch (e.reason()) {
    case R::UnsafeName: return M::UnsafeName;
    case R::NoFontsFolder: return M::NoFontsFolder;
    case R::FolderNotWritable: return e.file().empty() ? M::FolderNotCreated : M::FolderNotWritable;
    case R::FolderFull: return M::FolderFull;
    case R::MissingSource: return M::MissingSource;
    case R::SourceUnreadable: return M::SourceUnreadable;
    case R::NotAFont: return e.cause().empty() ? M::NoFullName : M::NotAFont;
    case R::FontsKeyUnavailable:
        return e.path().empty() ? M::KeyUnavailable : M::KeyUnavailableAfterCopy;
    case R::NotLoaded: return M::NotLoaded;
    case R::NotAnnounced: return M::NotAnnounced;
    case R::NotVisible: return M::NotVisible;
    }
    return M::Cannot;
}

} // namespace

std::string InstallErrorText(const EFontInstallError& e)
{
    const M message = MessageFor(e);
    // Names in list files are Windows ANSI.
    const std::string file = Cp1252ToUtf8(e.file());
    std::string text;
    if (message != M::UnsafeName && message != M::NoFontsFolder &&
        message != M::FolderNotCreated && message != M::NotVisible)
        text = FormatText(Pattern(M::Cannot), {file});
    text += FormatText(Pattern(message), {file, e.path(), e.cause()});
    for (const EFontInstallError::Unlisted& font : e.unlisted())
        text += FormatText("\n%1 (\"%2\")", {font.path, font.fullName});
    return text;
}
