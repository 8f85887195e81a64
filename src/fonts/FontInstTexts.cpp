/*
 * Builds the text the user reads in the font window and about fonts or font lists that fail. The
 * captions follow a language passed in, while the other texts pick their language through
 * GermanOrEnglish at the moment they are built. An installation error is first mapped to a message
 * value, then to a pattern, and FormatText fills in its details by position; window messages and
 * list errors go from one switch straight to their pattern. Nothing is kept between calls, so a
 * text already built stays in the language it was built in.
 */
#include "fonts/FontInstTexts.h"

#include "core/Texts.h"
#include "fonts/FontInstall.h"
#include "fonts/FontList.h"
#include "files/zkFileSys.h"
#include "files/zkTTF.h"

// The language is a parameter here, so a caller can get either set whatever the current language
// is. The braces fill TFontWindowCaptions by position: title, three tabs, install, close. As these
// are all strings, reordering the struct's members would still compile and put texts in the wrong
// places.
TFontWindowCaptions FontWindowCaptions(bool english)
{
    if (english)
        return {"Install typefaces", {"Main", "Serials", "Printworks"}, "&Install", "&Close"};
    return {"Schriften", {"Hauptgruppe", "Serials", "Printworks"}, "&Installieren",
            "S&chließen"};
}

// The arguments replace %1, %2 and so on by position, so the caller has to pass them in the order
// given beside each TFontWindowText value. Texts without placeholders need no arguments.
std::string FontWindowText(TFontWindowText text, std::initializer_list<std::string_view> args)
{
    using T = TFontWindowText;
    // Stays empty only for a value that no case names. The switch has no default, so that
    // compilers can warn when a new enumerator is left out.
    const char* pattern = "";
    switch (text) {
    case T::Installed:
        pattern = GermanOrEnglish("Die Schrift(en) wurde(n) installiert",
                                  "The selected fonts have been installed");
        break;
    case T::Cancelled:
        // The numbers count files, not selected entries: StyleFiles takes up to four files from
        // one entry, so two entries may give "3 of 8 font files were installed".
        pattern = GermanOrEnglish(
            "Die Installation wurde abgebrochen. %1 von %2 Schriftdateien wurden installiert.",
            "The installation was cancelled. %1 of %2 font files were installed.");
        break;
    case T::ListTooLong:
        // %2 is what the list holds and %3 how many of those are shown, so %3 is the smaller
        // number; swapping the two would turn the sentence round.
        pattern = GermanOrEnglish("Die Schriftliste %1 nennt %2 Schriften, mehr als dieses Fenster "
                                  "anbieten kann. Nur die ersten %3 werden angezeigt.",
                                  "The font list %1 names %2 fonts, more than this window can "
                                  "offer. Only the first %3 are listed.");
        break;
    case T::NoFontFiles:
        // Meant for a selection that is not empty but whose entries leave all four style files
        // blank; StyleFiles skips blank names, which makes the total 0.
        pattern = GermanOrEnglish("Die ausgewählten Einträge nennen keine Schriftdateien. Es "
                                  "wurde nichts installiert.",
                                  "The selected entries name no font files. Nothing was installed.");
        break;
    case T::InstalledBefore:
        // Ends in a colon because the caller puts the fonts after it. There can be some even after
        // a failure, since InstallFonts does not undo earlier files.
        pattern = GermanOrEnglish("Vor dem Fehler wurden diese Schriften installiert:",
                                  "These fonts were installed before the failure:");
        break;
    // The name goes in unconverted, so it has to be UTF-8 already; InstallErrorText, by contrast,
    // converts the file name itself.
    case T::Installing: pattern = GermanOrEnglish("%1 wird installiert ...", "Installing %1 ..."); break;
    case T::Cancel: pattern = GermanOrEnglish("Abbrechen", "Cancel"); break;
    }
    return FormatText(pattern, args);
}

namespace {

// The sentences about failed installations: %1 the file, %2 the path, %3 the
// cause, %4 and %5 the full names of the CD's font and of the one in the way,
// %6 the size bound of font files in MB.
enum class M {
    Cannot, // begins the sentences that name the file
    UnsafeName, NoFontsFolder, FolderNotCreated, FolderNotWritable, FolderFull, FileTooLarge,
    MissingSource, SourceUnreadable, SourceIsFolder, SourceNotAFile, SourceTooLarge, NotAFont,
    NoFullName, DestinationIsFolder, NameClash, KeyUnavailableAfterCopy, KeyUnavailable,
    NotLoaded, NotAnnounced, NotVisible,
};

// Most English sentences start in lower case because they continue the Cannot opening after its
// colon. Those that stand alone start with a capital, and InstallErrorText lists them by name; a
// new message has to fit both places.
const char* Pattern(M m)
{
    switch (m) {
    case M::Cannot:
        return GermanOrEnglish("Die Schriftdatei \"%1\" kann nicht installiert werden: ",
                               "The font file \"%1\" cannot be installed: ");
    case M::UnsafeName:
        // Names the file itself through %1, so it is used without the Cannot opening, which would
        // name it a second time.
        return GermanOrEnglish("Die Schriftliste nennt die Schriftdatei \"%1\", die kein einfacher "
                               "Dateiname ist. Die Schrift wird nicht installiert.",
                               "The font list names the font file \"%1\", which is not a plain "
                               "file name. The font is not installed.");
    case M::NoFontsFolder:
        // Takes no arguments: NeedFontsFolder throws this before it has a folder, and passes no
        // file name either.
        return GermanOrEnglish("Es wurde keine Schrift installiert: Der Schriftenordner kann nicht "
                               "bestimmt werden (weder XDG_DATA_HOME noch HOME nennen einen Ordner).",
                               "No font was installed: the fonts folder cannot be determined "
                               "(neither XDG_DATA_HOME nor HOME names a folder).");
    case M::FolderNotCreated:
        return GermanOrEnglish("Es wurde keine Schrift installiert: Der Schriftenordner %2 kann "
                               "nicht angelegt werden (%3).",
                               "No font was installed: the fonts folder %2 cannot be created (%3).");
    case M::FolderNotWritable:
        // What FailWriting leaves over once a full disk and a file size limit have been told
        // apart, hence the system's own message in %3.
        return GermanOrEnglish("In den Schriftenordner %2 kann nicht geschrieben werden (%3).",
                               "the fonts folder %2 cannot be written (%3).");
    case M::FolderFull:
        return GermanOrEnglish("Der Schriftenordner %2 ist voll.", "the fonts folder %2 is full.");
    case M::FileTooLarge:
        // About writing the copy, not about the file on the CD: SourceTooLarge covers a CD file
        // above the program's own bound for font files.
        return GermanOrEnglish("Die Kopie im Schriftenordner %2 überschreitet die Dateigröße, die "
                               "dieses Programm schreiben darf (Datei zu groß).",
                               "the copy in the fonts folder %2 exceeds the file size this "
                               "program may write (file too large).");
    case M::MissingSource:
        // CopyFromCd looks for the file a second time ignoring letter case before it reports this,
        // and %2 is the path it tried last.
        return GermanOrEnglish("Die Datei %2 ist nicht auf der CD.", "the file %2 is not on the CD.");
    case M::SourceUnreadable:
        return GermanOrEnglish("Die Datei %2 kann nicht gelesen werden (%3).",
                               "the file %2 cannot be read (%3).");
    case M::SourceIsFolder:
        return GermanOrEnglish("%2 ist auf der CD ein Ordner, keine Datei.",
                               "on the CD, %2 is a folder, not a file.");
    case M::SourceNotAFile:
        return GermanOrEnglish("%2 ist auf der CD keine gewöhnliche Datei (sondern etwa eine "
                               "Pipe oder ein Gerät).",
                               "on the CD, %2 is not an ordinary file (but a pipe, a device or "
                               "the like).");
    case M::SourceTooLarge:
        return GermanOrEnglish("Die Datei %2 ist größer als %6 MB, mehr als eine Schriftdatei "
                               "sein kann.",
                               "the file %2 is larger than %6 MB, more than a font file can be.");
    case M::NotAFont:
        // Left open after the colon; InstallErrorText appends the sentence from DefectText.
        return GermanOrEnglish("%2 ist keine lesbare TrueType-Schrift: ",
                               "%2 is not a readable TrueType font: ");
    case M::NoFullName:
        return GermanOrEnglish("%2 hat keinen vollständigen Namen.", "%2 has no full name.");
    case M::DestinationIsFolder:
        return GermanOrEnglish("Im Schriftenordner steht der Ordner %2 an der Stelle der "
                               "Schriftdatei.",
                               "in the fonts folder, the folder %2 is in the place of the font "
                               "file.");
    case M::NameClash:
        // Comes up only when the file in place has a readable full name that differs from the CD
        // font's. With equal names the existing file stays and no error is raised; without a
        // readable name it is replaced. %4 and %5 are filled by EFontInstallError::NameClash and
        // are empty for other errors.
        return GermanOrEnglish("Im Schriftenordner gibt es schon %2 mit einer anderen Schrift, "
                               "\"%5\". Die Schrift der CD, \"%4\", wurde nicht installiert; "
                               "die vorhandene Datei bleibt unverändert.",
                               "the fonts folder already has %2 holding another font, \"%5\". "
                               "The CD's font, \"%4\", was not installed; the existing file is "
                               "kept as it is.");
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
        // Here %2 is the fonts folder, not a file. Finish announces once for the whole run, and
        // the opening names the first font installed.
        return GermanOrEnglish("Die laufenden Programme können nicht über die neuen Schriften "
                               "informiert werden (der Schriftencache von %2 kann nicht erneuert "
                               "werden).",
                               "the running programs cannot be told about the new fonts (the font "
                               "cache of %2 cannot be refreshed).");
    case M::NotVisible:
        // The colon leads into the lines that InstallErrorText adds, one for each font not listed.
        return GermanOrEnglish("Diese Schriften wurden kopiert, aber das System führt sie nach dem "
                               "Erneuern des Schriftencaches nicht unter ihrem vollständigen Namen:",
                               "These fonts were copied but the system does not list them under "
                               "their full names after the font cache was refreshed:");
    }
    return "";
}

// Maps each reason to its message, mostly one to one. Two reasons are split by which details the
// error carries, so code that throws them must leave out the file or path exactly when it does not
// apply.
M MessageFor(const EFontInstallError& e)
{
    using R = EFontInstallError::Reason;
    switch (e.reason()) {
    case R::UnsafeName: return M::UnsafeName;
    case R::NoFontsFolder: return M::NoFontsFolder;
    // NeedFontsFolder fails before any file is involved and passes an empty name, giving
    // FolderNotCreated. FailWriting passes the file being copied, giving FolderNotWritable.
    case R::FolderNotWritable: return e.file().empty() ? M::FolderNotCreated : M::FolderNotWritable;
    case R::FolderFull: return M::FolderFull;
    case R::FileTooLarge: return M::FileTooLarge;
    case R::MissingSource: return M::MissingSource;
    case R::SourceUnreadable: return M::SourceUnreadable;
    case R::SourceIsFolder: return M::SourceIsFolder;
    case R::SourceNotAFile: return M::SourceNotAFile;
    case R::SourceTooLarge: return M::SourceTooLarge;
    case R::NotAFont: return M::NotAFont;
    case R::NoFullName: return M::NoFullName;
    case R::DestinationIsFolder: return M::DestinationIsFolder;
    case R::NameClash: return M::NameClash;
    case R::FontsKeyUnavailable:
        // Install opens the key after the font is in place and passes its path; Finish opens it
        // again for checking and passes none.
        return e.path().empty() ? M::KeyUnavailable : M::KeyUnavailableAfterCopy;
    case R::NotLoaded: return M::NotLoaded;
    case R::NotAnnounced: return M::NotAnnounced;
    case R::NotVisible: return M::NotVisible;
    }
    return M::Cannot;
}

// What the font reader found wrong with a font file.
const char* DefectText(TFontDefect defect)
{
    // The English texts start in lower case, as they follow the colon of the NotAFont pattern.
    switch (defect) {
    case TFontDefect::Damaged:
        return GermanOrEnglish("Die Datei ist beschädigt oder unvollständig; ihre Tabellen reichen "
                               "über ihr Ende hinaus.",
                               "the file is damaged or incomplete; its tables run past its end.");
    case TFontDefect::NotTrueType:
        return GermanOrEnglish("Es ist keine TrueType-Schrift, oder ihr fehlt eine Tabelle, die die "
                               "Installation braucht.",
                               "it is no TrueType font, or it lacks a table the installation "
                               "needs.");
    case TFontDefect::Unsupported:
        return GermanOrEnglish("Ihre Namens- oder Glyphennamen-Tabelle hat ein Format, das dieses "
                               "Programm nicht liest.",
                               "its name or glyph name table has a format this program does not "
                               "read.");
    case TFontDefect::Unreadable:
        return GermanOrEnglish("Die Datei kann nicht gelesen werden.", "the file cannot be read.");
    }
    return "";
}

} // namespace

// Joins up to four parts: the opening that names the file, the message itself, the defect of an
// unreadable font, and the fonts the system does not list.
std::string InstallErrorText(const EFontInstallError& e)
{
    const M message = MessageFor(e);
    // Names in list files are Windows ANSI.
    const std::string file = Cp1252ToUtf8(e.file());
    std::string text;
    // These four do without the opening: UnsafeName names the file itself, the two folder messages
    // have no file to name, and NotVisible may concern several fonts, of which the error's file is
    // just the first.
    if (message != M::UnsafeName && message != M::NoFontsFolder &&
        message != M::FolderNotCreated && message != M::NotVisible)
        text = FormatText(Pattern(M::Cannot), {file});
    // Shifting by 20 bits turns bytes into whole MB, rounding down: 33554432 would read "32", and
    // so would anything up to one byte below 33 MB.
    const std::string fontLimit = std::to_string(zkfile_sys::MaxFontFileBytes >> 20);
    // The same six values go in for every message, in the order described at M, and each pattern
    // uses those it mentions. Changing the order here means renumbering the patterns.
    text += FormatText(Pattern(message),
                       {file, e.path(), e.cause(), e.fontName(), e.otherFontName(), fontLimit});
    if (message == M::NotAFont)
        text += DefectText(e.defect());
    // Only NotVisible carries such fonts, so the loop adds nothing to other messages. Each starts
    // a new line, for example: /fonts/a.ttf ("Alpha").
    for (const EFontInstallError::Unlisted& font : e.unlisted())
        text += FormatText("\n%1 (\"%2\")", {font.path, font.fullName});
    return text;
}

// Unlike the installation messages, each pattern is a whole sentence naming the list through %1,
// so no opening is put in front.
std::string ListErrorText(const EFontListError& e)
{
    using Reason = EFontListError::Reason;
    const char* pattern = "";
    switch (e.reason()) {
    case Reason::NotFound:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Datei nicht "
                                  "gefunden.",
                                  "The font list %1 cannot be read: file not found.");
        break;
    case Reason::AccessDenied:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Zugriff verweigert.",
                                  "The font list %1 cannot be read: access denied.");
        break;
    case Reason::IsFolder:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Sie ist ein "
                                  "Ordner, keine Datei.",
                                  "The font list %1 cannot be read: it is a folder, not a file.");
        break;
    case Reason::NotAFile:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Sie ist keine "
                                  "gewöhnliche Datei (sondern etwa eine Pipe oder ein Gerät).",
                                  "The font list %1 cannot be read: it is not an ordinary file "
                                  "(but a pipe, a device or the like).");
        break;
    case Reason::TooLarge:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Sie ist größer "
                                  "als %2 MB, mehr als eine Schriftliste sein kann.",
                                  "The font list %1 cannot be read: it is larger than %2 MB, more "
                                  "than a font list can be.");
        break;
    case Reason::ReadFailed:
        pattern = GermanOrEnglish("Die Schriftliste %1 kann nicht gelesen werden: Lesefehler.",
                                  "The font list %1 cannot be read: read error.");
        break;
    }
    // %2, the size bound in whole MB, is passed for every reason though only TooLarge shows it.
    // The temporary string from to_string lives until the full expression ends, so its view stays
    // valid while FormatText runs.
    return FormatText(pattern, {e.path(), std::to_string(zkfile_sys::MaxListFileBytes >> 20)});
}
