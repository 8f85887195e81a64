// The program's own libraries on the disc: the libraries it and the Qt
// plugins it needs load, as bundling.txt decides (the system's or the
// disc's), with those plugins and Qt's German texts, below lib/ beside it,
// all stripped; qt.conf points Qt there.
#include "Master.h"

#include <elf.h>
#include <fnmatch.h>

#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace master {

// The rules of bundling.txt (BundlingRules.cpp, made from it by the build).
extern const char* const BundlingRules;

namespace {

// The plugins the program needs, below Qt's plugin folder: the windows on X11
// and Wayland (with the shell and the window frames Wayland leaves to the
// program) and off screen, the GIF pictures (BMP is built into Qt), printing
// through CUPS, and composed keys.
const char* const Plugins[] = {
    "platforms/libqxcb.so",
    "platforms/libqwayland-generic.so",
    "platforms/libqoffscreen.so",
    "wayland-shell-integration/libxdg-shell.so",
    "wayland-decoration-client/libbradient.so",
    "imageformats/libqgif.so",
    "printsupport/libcupsprintersupport.so",
    "platforminputcontexts/libcomposeplatforminputcontextplugin.so",
};

// Qt's own dialogs in German.
const char* const QtTexts = "qtbase_de.qm";

// Where Qt finds its plugins and texts on the disc, relative to the program.
const char* const QtConf = "[Paths]\n"
                           "Prefix = lib\n"
                           "Plugins = plugins\n"
                           "Translations = translations\n";

struct Rule {
    bool bundle = false;
    std::string pattern;
};

std::vector<Rule> ParseRules(const std::string& text)
{
    std::vector<Rule> rules;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::istringstream words(line);
        std::string kind, pattern, reason;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        words >> pattern;
        std::getline(words >> std::ws, reason);
        if ((kind != "never" && kind != "bundle") || pattern.empty() || reason.empty())
            throw Failure("bundling.txt, line " + std::to_string(number) +
                          ": not \"never|bundle PATTERN REASON\": " + line);
        rules.push_back({kind == "bundle", pattern});
    }
    return rules;
}

// The first rule whose pattern matches the library's name; none: nullptr.
const Rule* RuleFor(const std::vector<Rule>& rules, const std::string& soname)
{
    for (const Rule& rule : rules)
        if (::fnmatch(rule.pattern.c_str(), soname.c_str(), 0) == 0)
            return &rule;
    return nullptr;
}

std::string Run(const std::string& program, const QStringList& args, const std::string& what)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted(-1))
        throw Failure("cannot start " + program + " for " + what + ": " + process.errorString().toStdString());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const std::string out = process.readAllStandardOutput().toStdString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(program + " failed for " + what + ": " + process.readAllStandardError().toStdString());
    return out;
}

std::string FindTool(const char* name, const char* package)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        throw Failure(std::string(name) + " is needed for the program's libraries and was not found; install "
                      "the Debian package " + package);
    return found.toStdString();
}

// The libraries the loader finds for a file, by name: the file's own and
// theirs, all the way down (ldd lists them all).
std::map<std::string, fs::path> Needed(const std::string& ldd, const fs::path& file)
{
    std::map<std::string, fs::path> needed;
    std::istringstream lines(Run(ldd, {QString::fromStdString(file.string())}, file.string()));
    const std::regex found(R"(^\s*(\S+)\s+=>\s+(/\S+)\s+\(0x[0-9a-f]+\)\s*$)");
    const std::regex missing(R"(^\s*(\S+)\s+=>\s+not found\s*$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, found))
            needed[m[1]] = m[2].str();
        else if (std::regex_match(line, m, missing))
            throw Failure(file.string() + " needs " + m[1].str() + ", which is not installed");
    }
    return needed;
}

// ICU's data library holds one data package (the symbol icudtNN_dat): a
// header, a table of its items (a count, then per item the offsets of its
// name and of its data from the table's start), the names, and the items,
// each at a multiple of 16 bytes. Most of it is locale data in other
// languages, which the program never shows.
struct IcuPackage {
    std::string symbol;  // "icudt72_dat"
    std::string bytes;   // the package
};

IcuPackage ReadIcuPackage(const fs::path& library)
{
    std::ifstream in(library, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string file = all.str();
    auto bad = [&](const std::string& why) {
        return Failure("cannot read ICU's data in " + library.string() + ": " + why);
    };
    if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, 4, "\x7f" "ELF") != 0 || file[EI_CLASS] != ELFCLASS64)
        throw bad("no 64-bit ELF file");
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > file.size())
        throw bad("cut short");
    std::memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& names = sections[table.sh_link];
        for (std::size_t at = table.sh_offset; at + sizeof(Elf64_Sym) <= table.sh_offset + table.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, file.data() + at, sizeof symbol);
            if (symbol.st_name >= names.sh_size || symbol.st_shndx >= sections.size())
                continue;
            const std::string name = file.c_str() + names.sh_offset + symbol.st_name;
            if (name.rfind("icudt", 0) != 0 || name.size() < 9 || name.compare(name.size() - 4, 4, "_dat") != 0)
                continue;
            const Elf64_Shdr& data = sections[symbol.st_shndx];
            const std::size_t offset = data.sh_offset + (symbol.st_value - data.sh_addr);
            if (symbol.st_value < data.sh_addr || offset + symbol.st_size > file.size())
                throw bad("the package lies outside the file");
            return {name, file.substr(offset, symbol.st_size)};
        }
    }
    throw bad("no icudt*_dat symbol");
}

std::uint32_t Get32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    if (at + 4 > s.size())
        throw Failure("ICU's data package is cut short");
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

void Set32(std::string& s, std::uint32_t v)
{
    s.append(reinterpret_cast<const char*>(&v), 4);
}

// The package with the locale data of Languages only (and of the root
// locale, which every lookup falls back to); every other item stays. Locale
// data are the items "TREE/LOCALE.res" (or "LOCALE.res" at the top) whose
// LOCALE is a language code ("fr", "fr_CA", "zh_Hant_HK"): two or three
// lower-case letters before the first "_"; each tree's list of its locales
// (res_index.res) stays.
std::string KeepLanguages(const std::string& package, const std::vector<std::string>& languages)
{
    const std::uint16_t headerSize = static_cast<std::uint8_t>(package.at(0)) |
                                     static_cast<std::uint8_t>(package.at(1)) << 8;
    if (package.size() < 4 || static_cast<std::uint8_t>(package[2]) != 0xda ||
        static_cast<std::uint8_t>(package[3]) != 0x27 || headerSize % 16)
        throw Failure("ICU's data package has an unknown header");
    const std::uint32_t count = Get32(package, headerSize);
    struct Item {
        std::string name;
        std::size_t from, size;
    };
    std::vector<Item> items;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t nameAt = headerSize + Get32(package, headerSize + 4 + 8 * i);
        const std::size_t dataAt = headerSize + Get32(package, headerSize + 8 + 8 * i);
        const std::size_t end = i + 1 < count ? headerSize + Get32(package, headerSize + 8 + 8 * (i + 1))
                                              : package.size();
        const std::size_t nameEnd = package.find('\0', nameAt);
        if (nameEnd == std::string::npos || dataAt > end || end > package.size())
            throw Failure("ICU's data package has a broken table of items");
        items.push_back({package.substr(nameAt, nameEnd - nameAt), dataAt, end - dataAt});
    }
    static const std::regex locale(R"((?:.*/)?([a-z]{2,3})(?:_[A-Za-z0-9_]+)?\.res)");
    std::vector<const Item*> kept;
    for (const Item& item : items) {
        std::smatch m;
        const std::string base = item.name.substr(item.name.find('/') + 1);
        const bool index = base.size() >= 13 && base.compare(base.size() - 13, 13, "res_index.res") == 0;
        if (!index && std::regex_match(base, m, locale) &&
            std::find(languages.begin(), languages.end(), m[1].str()) == languages.end())
            continue;
        kept.push_back(&item);
    }
    auto pad = [](std::string& s) { s.resize((s.size() + 15) / 16 * 16, '\0'); };
    std::string table, names, data;
    const std::size_t namesAt = 4 + 8 * kept.size();
    std::size_t dataAt = namesAt;
    for (const Item* item : kept)
        dataAt += item->name.size() + 1;
    dataAt = (headerSize + dataAt + 15) / 16 * 16 - headerSize;
    Set32(table, static_cast<std::uint32_t>(kept.size()));
    for (const Item* item : kept) {
        Set32(table, static_cast<std::uint32_t>(namesAt + names.size()));
        Set32(table, static_cast<std::uint32_t>(dataAt + data.size()));
        names += item->name + '\0';
        data += package.substr(item->from, item->size);
        pad(data);
    }
    std::string out = package.substr(0, headerSize) + table + names;
    pad(out);
    return out + data;
}

// Writes ICU's data library anew with the locale data of Languages only:
// the package as the only exported symbol of a shared library of the same
// name, assembled and linked by binutils' as and ld.
void WriteIcuData(const fs::path& from, const fs::path& to, const std::vector<std::string>& languages)
{
    const IcuPackage package = ReadIcuPackage(from);
    const std::string trimmed = KeepLanguages(package.bytes, languages);
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    const fs::path work = to.parent_path() / (".icu-" + to.filename().string());
    fs::create_directories(work, ec);
    WriteFile(work / "package.dat", trimmed);
    WriteFile(work / "package.s", "\t.section .rodata\n"
                                  "\t.globl " + package.symbol + "\n"
                                  "\t.type " + package.symbol + ", @object\n"
                                  "\t.balign 16\n" +
                                      package.symbol + ":\n"
                                  "\t.incbin \"package.dat\"\n"
                                  "\t.size " + package.symbol + ", . - " + package.symbol + "\n"
                                  "\t.section .note.GNU-stack,\"\",@progbits\n");
    const std::string as = FindTool("as", "binutils"), ld = FindTool("ld", "binutils");
    const QString folder = QString::fromStdString(work.string());
    Run(as, {"-o", folder + "/package.o", "-I", folder, folder + "/package.s"}, "ICU's data");
    Run(ld, {"-shared", "-s", "-z", "noexecstack", "--hash-style=gnu", "-soname",
             QString::fromStdString(to.filename().string()), "-o", QString::fromStdString(to.string()),
             folder + "/package.o"},
        "ICU's data");
    fs::remove_all(work, ec);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read, ec);
}

} // namespace

bool IsElfFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    return in && std::string(magic, 4) == "\x7f" "ELF";
}

void CopyStripped(const std::string& strip, const fs::path& from, const fs::path& to, StripLevel level)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    Run(strip, {level == StripLevel::All ? "--strip-all" : "--strip-unneeded", "-o", QString::fromStdString(to.string()), QString::fromStdString(from.string())},
        from.string());
    // strip keeps the mode of the original; on the disc, reading is enough
    // for a library.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read, ec);
}

std::string FindStrip()
{
    return FindTool("strip", "binutils");
}

void AddProgramWithLibraries(const fs::path& program, const fs::path& root)
{
    const std::string strip = FindStrip();
    CopyStripped(strip, program, root / DiscProgram);
    const std::string ldd = FindTool("ldd", "libc-bin");
    const fs::path pluginFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();

    // What the program and its plugins load, by name.
    std::map<std::string, fs::path> all = Needed(ldd, program);
    for (const char* plugin : Plugins) {
        const fs::path path = pluginFolder / plugin;
        if (!fs::is_regular_file(path))
            throw Failure("the Qt plugin " + path.string() + " is not installed (Debian packages libqt6gui6, "
                          "libqt6printsupport6, qt6-wayland)");
        all.merge(Needed(ldd, path));
    }
    // What bundling.txt leaves to the system, and everything that loads,
    // stays the system's; every other library needs a line.
    const std::vector<Rule> rules = ParseRules(BundlingRules);
    std::set<std::string> base;
    for (const auto& [name, path] : all)
        if (const Rule* rule = RuleFor(rules, name); rule && !rule->bundle) {
            base.insert(name);
            for (const auto& [below, p] : Needed(ldd, path))
                base.insert(below);
        }
    std::string unlisted;
    for (const auto& [name, path] : all)
        if (!base.count(name) && !RuleFor(rules, name))
            unlisted += " " + name;
    if (!unlisted.empty())
        throw Failure("bundling.txt says nothing about these libraries the program loads; add a line for each "
                      "(never or bundle, with the reason):" + unlisted);

    const fs::path lib = root / LibraryFolder;
    for (const auto& [name, path] : all) {
        if (base.count(name))
            continue;
        if (name.rfind("libicudata.so.", 0) == 0)
            WriteIcuData(path, lib / name, {"root", "de", "en"});
        else
            CopyStripped(strip, path, lib / name);
    }
    for (const char* plugin : Plugins)
        CopyStripped(strip, pluginFolder / plugin, lib / "plugins" / plugin);
    const fs::path texts = fs::path(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()) / QtTexts;
    if (fs::is_regular_file(texts)) {
        std::error_code ec;
        fs::create_directories(lib / "translations", ec);
        std::ifstream in(texts, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        WriteFile(lib / "translations" / QtTexts, bytes.str());
    }
    WriteFile(root / QtConfFile, QtConf);
}

} // namespace master
