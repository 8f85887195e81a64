// The licence texts that go beside the fonts. The free-font licences ask for
// the licence to travel with the fonts, so every font folder of the CD gets
// the texts of the fonts it holds and an index of which font is under which.
//
// Where a licence comes from, in this order: the copyright file of the Debian
// package that installed the font; licence files in the font's own folder;
// otherwise the copyright and licence strings of the font's name table.
#include "Master.h"

#include "files/zkTTF.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace master {

namespace {

// Works out the licence files of the shipped fonts and writes them, with one index, into each font
// folder. WriteLicences walks the shipped entries in catalog order and asks LicencesOf for the
// licences of each style that has a file on the CD. LicencesOf looks paths up in a package table
// that PackageOwners builds once, and goes on to the next source only while it has found nothing.
// Two maps keyed by folder carry state across entries: the file names already written, and the
// index text, which is written after the last entry.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Falls back to the path as given when it cannot be resolved, so a lookup with the result simply
// finds nothing instead of ending the run.
std::string Canonical(const std::string& path)
{
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(path, ec);
    return ec ? path : c.string();
}

// Font file (canonical path) to the Debian package that installed it.
const std::map<std::string, std::string>& PackageOwners()
{
    // Built on the first call and kept for the rest of the run, because it reads every package
    // list; packages installed later are not seen.
    static const std::map<std::string, std::string> owners = [] {
        std::map<std::string, std::string> map;
        const fs::path info = "/var/lib/dpkg/info";
        std::error_code ec;
        std::vector<fs::path> lists;
        for (fs::directory_iterator it(info, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".list")
                lists.push_back(it->path());
        // Directory order is unspecified. Since emplace keeps the first entry for a path, sorting
        // makes the same package win on every run when two lists name one file.
        std::sort(lists.begin(), lists.end());
        for (const fs::path& list : lists) {
            // A list may carry the architecture in its name: "fonts-x:amd64.list" has the stem
            // "fonts-x:amd64" and gives "fonts-x". Without a colon, find returns npos and the
            // whole stem stays.
            std::string package = list.stem().string();
            package = package.substr(0, package.find(':'));
            std::ifstream in(list);
            std::string line;
            while (std::getline(in, line)) {
                const std::string lower = Lower(line);
                if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".ttf") != 0)
                    continue;
                // Both spellings are stored, since the list may name a path that runs through a
                // symbolic link while the font was found at its target, or the other way round.
                map.emplace(line, package);
                map.emplace(Canonical(line), package);
            }
        }
        return map;
    }();
    return owners;
}

// Compares only the start of the name, without regard to case: "licen" covers both LICENSE and
// LICENCE, and "OFL-FAQ.txt" counts as well.
bool IsLicenceName(const std::string& fileName)
{
    const std::string lower = Lower(fileName);
    for (const char* prefix : {"licen", "copying", "ofl", "copyright"})
        if (lower.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Works byte by byte, so in the C locale a UTF-8 letter of two bytes becomes two underscores. "My
// Font+" gives "My_Font_". The unsigned char matters: isalnum is undefined for negative values.
std::string SafeName(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        out += std::isalnum(c) || c == '-' || c == '.' || c == '_' ? static_cast<char>(c) : '_';
    return out;
}

struct Licence {
    std::string fileName; // in the font folder
    std::string text;
};

// Returns at least one licence: the name table step adds its entry even when the font cannot be
// read. The stem names only that last kind of file; the others are named after the package or the
// folder.
std::vector<Licence> LicencesOf(const FontFace& face, const std::string& stem)
{
    std::vector<Licence> out;
    const auto& owners = PackageOwners();
    // The path as found is tried first; resolving links is needed only when that misses.
    auto owner = owners.find(face.path);
    if (owner == owners.end())
        owner = owners.find(Canonical(face.path));
    if (owner != owners.end()) {
        const fs::path copyright = fs::path("/usr/share/doc") / owner->second / "copyright";
        std::error_code ec;
        if (fs::is_regular_file(copyright, ec))
            out.push_back({"LICENSE-" + SafeName(owner->second) + ".txt", ReadText(copyright)});
    }
    if (out.empty()) {
        const fs::path folder = fs::path(face.path).parent_path();
        std::vector<fs::path> found;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (IsLicenceName(it->path().filename().string()) && it->is_regular_file(ec) &&
                it->file_size(ec) < 4 * 1024 * 1024)
                found.push_back(it->path());
        // Sorted so that the order of the names in the index does not depend on the file system.
        std::sort(found.begin(), found.end());
        for (const fs::path& p : found) {
            // The folder name keeps equally named files of different fonts apart: OFL.txt from
            // "lato" becomes "LICENSE-lato-OFL.txt". A bare COPYING gets ".txt" added.
            std::string name = "LICENSE-" + SafeName(folder.filename().string()) + "-" + SafeName(p.filename().string());
            if (p.extension().empty())
                name += ".txt";
            out.push_back({name, ReadText(p)});
        }
    }
    if (out.empty()) {
        // The font's own statements (name IDs 0, 13 and 14).
        std::string text;
        try {
            TTTFObject font;
            font.LoadFromFile(face.path);
            const TNameRecord& names = font.Names();
            // Assigned only after the font has loaded, so a font that fails to load gives an empty
            // text rather than ending the run.
            text = face.fullName + "\n\n";
            for (int id : {0, 13, 14})
                if (!names[id].empty())
                    text += names[id] + "\n\n";
        } catch (const std::exception&) {
        }
        out.push_back({"LICENSE-" + stem + ".txt", text});
    }
    return out;
}

// Expects bare line feeds, as the index text is built with; a "\r\n" in the input would get a
// second carriage return.
std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::vector<std::pair<std::string, std::vector<std::string>>>
WriteLicences(const Plan& plan, const fs::path& root, const Log& log)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> result;
    std::map<std::string, std::set<std::string>> written; // folder -> licence files
    std::map<std::string, std::string> index;            // folder -> index text
    for (const CdFamily* e : plan.Shipped()) {
        const std::string folder = FontFolder(e->group);
        std::vector<std::string> names;
        for (int s = 0; s < SlotCount; ++s) {
            if (e->files[s].empty())
                continue;
            // Relies on the plan: a slot with a file name must also have a face, as the optional
            // is dereferenced unchecked.
            const FontFace& face = *e->family->faces[s];
            std::vector<std::string> files;
            for (const Licence& l : LicencesOf(face, e->stem)) {
                // The insertion succeeds only for a name new to this folder, so a licence shared
                // by many fonts is written once, yet still listed for each of them.
                if (written[folder].insert(l.fileName).second)
                    WriteFile(root / folder / l.fileName, l.text);
                files.push_back(l.fileName);
                // The styles of a family often share a licence; the result names it once per
                // entry, in the order of first use.
                if (std::find(names.begin(), names.end(), l.fileName) == names.end())
                    names.push_back(l.fileName);
            }
            std::string line = e->files[s] + FontExtension(e->group) + "  " + face.fullName + "  (" +
                               fs::path(face.path).filename().string() + "): ";
            for (std::size_t i = 0; i < files.size(); ++i)
                line += (i ? ", " : "") + files[i];
            index[folder] += line + "\n";
        }
        // This is the name LicencesOf gives its name table text, so the note appears only when
        // that is the entry's sole licence file.
        if (names.size() == 1 && names[0] == "LICENSE-" + e->stem + ".txt")
            log("note: no licence file found for " + e->family->name + "; its name table's statements are used");
        result.emplace_back(e->stem, names);
    }
    for (const auto& [folder, text] : index)
        WriteFile(root / folder / "LICENSES.TXT",
                  Crlf("Fonts of this folder and their licences\n"
                       "(file on the CD, full name of the font, original file name: licence files)\n\n" +
                       text));
    return result;
}

} // namespace master
