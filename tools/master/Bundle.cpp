// The program's own libraries on the disc: every library it loads from
// outside the base system, with the Qt plugins it needs and Qt's German
// texts, below lib/ beside it, all stripped; qt.conf points Qt there.
#include "Master.h"

#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace master {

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

// Libraries every desktop Linux has, and that must come from the system to
// match its X server, graphics drivers and fonts: the C and C++ runtime, X11
// and the libxcb package (its helper libraries of xcb-util travel), fontconfig
// and FreeType, and the GL dispatch libraries. What these need is the
// system's, too.
bool IsBaseLibrary(const std::string& soname)
{
    static const std::regex base(
        "(ld-linux.*|linux-vdso.*|lib(c|m|mvec|dl|rt|pthread|resolv|util|anl|nsl|BrokenLocale|thread_db)\\.so.*"
        "|libstdc\\+\\+\\.so.*|libgcc_s\\.so.*"
        "|libX.*|libICE\\.so.*|libSM\\.so.*|libxcb\\.so.*|libxcb-.*"
        "|libfontconfig\\.so.*|libfreetype\\.so.*"
        "|lib(GL|GLX|EGL|GLdispatch|OpenGL|GLESv2|gbm|drm)\\.so.*)");
    static const std::regex xcbUtil("libxcb-(icccm|image|keysyms|render-util|util|cursor|ewmh|xrm)\\.so.*");
    return std::regex_match(soname, base) && !std::regex_match(soname, xcbUtil);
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
    // The base libraries and everything they load stay the system's.
    std::set<std::string> base;
    for (const auto& [name, path] : all)
        if (IsBaseLibrary(name)) {
            base.insert(name);
            for (const auto& [below, p] : Needed(ldd, path))
                base.insert(below);
        }

    const fs::path lib = root / LibraryFolder;
    for (const auto& [name, path] : all)
        if (!base.count(name))
            CopyStripped(strip, path, lib / name);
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
