// The disc itself: the program and its start script in the tree's root, and
// the ISO 9660 image of the tree written by xorriso.
#include "Master.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cctype>
#include <map>
#include <regex>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace master {

namespace {

// Starts the program from the folder the script lies in, wherever the disc is
// mounted. The folder is cut from the script's own path, so that no command
// substitution can lose characters of it; an absolute path's empty folder is
// the root, and a relative folder gets "./" so that a leading "-" is no option.
//
// The script works in a private folder of its own (mktemp -d in TMPDIR, else
// in XDG_RUNTIME_DIR, else in /tmp), which it removes however it ends: after
// the program, on Ctrl+C, a closed terminal or a logout (INT, HUP, TERM, each
// passed on as the script's own end once the folder is gone). Its log there
// holds what the script noted and the program's standard error; everything in
// it goes to standard error too.
//
// The program runs on the system's Qt where that serves: Qt 6 with a minor
// version at least this build's, every library the program loads found and
// loading, and the platform and GIF plugins of that Qt there and loading (the
// loader's trace, LD_TRACE_LOADED_OBJECTS, maps them without running
// anything). Then a copy of the program runs from the private folder, where
// neither lib/ nor qt.conf lies beside it: its RPATH $ORIGIN/lib finds
// nothing, so the loader takes the system's Qt and Qt its own plugins. The
// program on the disc itself always runs on the disc's Qt (RPATH and
// qt.conf), also when the user's LD_LIBRARY_PATH names another: the two are
// never mixed. Why the system's Qt did not serve goes into the log.
//
// A drive that reads neither Rock Ridge nor Joliet shows the plain ISO 9660
// names in lower case, where the program is "glyphora" and its libraries
// have names the loader does not look for. lib/names.txt lists them with
// their long names: the script then builds the disc's program folder anew in
// the private folder (a copy of the program, so that its RPATH and qt.conf
// are found beside it, and links with the long names to the disc's files)
// and tells the program where the disc is. Only names inside the disc's
// folder count, on both sides of a line: relative, without a ".." part, and
// none below a link the script made; other lines are skipped and noted.
// Without the list, or without a private folder, the short-named program
// starts as it is.
//
// When the program cannot start (the loader misses a library, the disc is
// mounted without the right to run programs), the reason goes to standard
// error and, on a desktop, into a window of the first dialog tool found
// (zenity, kdialog, xmessage): started from the desktop, nobody sees standard
// error. So the program's standard error passes through tee into the log
// while it runs; tee ignores SIGPIPE, so that a closed standard error never
// ends the program. Without a private folder or mkfifo the window still
// comes, with the exit code as the reason.
const char* const AutorunTemplate =
    "#!/bin/sh\n"
    "# Starts Glyphora Starter from the disc this script lies on.\n"
    "case \"$0\" in\n"
    "/*) dir=\"${0%/*}\" ;;\n"
    "*/*) dir=\"./${0%/*}\" ;;\n"
    "*) dir=. ;;\n"
    "esac\n"
    "program=\"$dir/glyphora-starter\"\n"
    "\n"
    "show() {\n"
    "    [ -n \"$DISPLAY$WAYLAND_DISPLAY\" ] || return 0\n"
    "    if command -v zenity >/dev/null 2>&1; then\n"
    "        zenity --error --no-markup --title=\"Glyphora Starter\" --text=\"$1\"\n"
    "    elif command -v kdialog >/dev/null 2>&1; then\n"
    "        kdialog --title \"Glyphora Starter\" --error \"$1\"\n"
    "    elif command -v xmessage >/dev/null 2>&1; then\n"
    "        printf '%s\\n' \"$1\" | xmessage -center -title \"Glyphora Starter\" -file -\n"
    "    fi\n"
    "}\n"
    "\n"
    "temp=\n"
    "note() {\n"
    "    printf 'autorun.sh: %s\\n' \"$1\" >&2\n"
    "    [ -z \"$temp\" ] || printf 'autorun.sh: %s\\n' \"$1\" >>\"$temp/log\"\n"
    "}\n"
    "log() {\n"
    "    [ -z \"$temp\" ] || printf 'autorun.sh: %s\\n' \"$1\" >>\"$temp/log\"\n"
    "}\n"
    "leave() {\n"
    "    [ -z \"$temp\" ] || rm -rf \"$temp\"\n"
    "    temp=\n"
    "}\n"
    "trap leave EXIT\n"
    "for signal in INT HUP TERM; do\n"
    "    trap \"leave; trap - $signal; kill -$signal \\$\\$\" $signal\n"
    "done\n"
    "for place in \"${TMPDIR:-/tmp}\" \"$XDG_RUNTIME_DIR\" /tmp; do\n"
    "    [ -n \"$place\" ] || continue\n"
    "    temp=$(mktemp -d \"$place/glyphora.XXXXXX\" 2>/dev/null) && [ -d \"$temp\" ] && break\n"
    "    temp=\n"
    "done\n"
    "\n"
    "# Names from lib/names.txt: relative, without a \"..\" part, and (the long\n"
    "# ones) below no link made here.\n"
    "named() {\n"
    "    case \"/$1/\" in\n"
    "    //|//*|*/../*) return 1 ;;\n"
    "    esac\n"
    "}\n"
    "unlinked() {\n"
    "    rest=$1\n"
    "    at=\"$temp/disc\"\n"
    "    while :; do\n"
    "        case \"$rest\" in\n"
    "        */*) at=\"$at/${rest%%/*}\" rest=${rest#*/} ;;\n"
    "        *) return 0 ;;\n"
    "        esac\n"
    "        [ ! -L \"$at\" ] || return 1\n"
    "    done\n"
    "}\n"
    "# The system's Qt serves where it is Qt 6.@QT_MINOR@ or a later Qt 6, every\n"
    "# library the program loads is found and loads, and so does the platform\n"
    "# plugin of that Qt, with its GIF plugin beside it. The program then runs\n"
    "# as a copy in the private folder, where neither the disc's lib/ nor its\n"
    "# qt.conf lies beside it: the loader and Qt see the system's alone. Why\n"
    "# not, goes into the log.\n"
    "systemqt() {\n"
    "    mkdir \"$temp/system\" && cp \"$source\" \"$temp/system/glyphora-starter\" || return 1\n"
    "    if ! found=$(LD_TRACE_LOADED_OBJECTS=1 \"$temp/system/glyphora-starter\" 2>&1); then\n"
    "        log \"the system's Qt does not load: $(printf '%s\\n' \"$found\" | tail -n 2)\"\n"
    "        return 1\n"
    "    fi\n"
    "    version= qtlib=\n"
    "    while read -r name arrow rest; do\n"
    "        # \"NAME => PATH (ADDRESS)\"; the path may hold blanks\n"
    "        path=${rest% (*}\n"
    "        if [ \"$rest\" = \"not found\" ]; then\n"
    "            log \"the system has no $name\"\n"
    "            return 1\n"
    "        fi\n"
    "        case \"$name\" in\n"
    "        libQt6*) ;;\n"
    "        *) continue ;;\n"
    "        esac\n"
    "        real=$(readlink -f \"$path\") && this=${real##*/} && this=${this#*.so.}\n"
    "        case \"$this\" in\n"
    "        6.*.*) ;;\n"
    "        *)\n"
    "            log \"the system's $name has no version in its name: $real\"\n"
    "            return 1\n"
    "            ;;\n"
    "        esac\n"
    "        if [ -n \"$version\" ] && [ \"$this\" != \"$version\" ]; then\n"
    "            log \"the system's Qt libraries are of two versions: $version and $this ($real)\"\n"
    "            return 1\n"
    "        fi\n"
    "        version=$this qtlib=${path%/*}\n"
    "    done <<EOF\n"
    "$found\n"
    "EOF\n"
    "    minor=${version#6.}\n"
    "    minor=${minor%%.*}\n"
    "    case \"$minor\" in\n"
    "    ''|*[!0-9]*) minor=-1 ;;\n"
    "    esac\n"
    "    if [ \"$minor\" -lt @QT_MINOR@ ]; then\n"
    "        log \"the system's Qt ${version:-(none)} is older than the program's Qt 6.@QT_MINOR@\"\n"
    "        return 1\n"
    "    fi\n"
    "    platform=${QT_QPA_PLATFORM%%[;:]*}\n"
    "    if [ -z \"$platform\" ]; then\n"
    "        platform=xcb\n"
    "        [ -n \"$DISPLAY\" ] || [ -z \"$WAYLAND_DISPLAY\" ] || platform=wayland\n"
    "    fi\n"
    "    case \"$platform\" in\n"
    "    wayland*) platform=wayland-generic ;;\n"
    "    esac\n"
    "    for plugin in \"platforms/libq$platform.so\" imageformats/libqgif.so; do\n"
    "        plugin=\"$qtlib/qt6/plugins/$plugin\"\n"
    "        if [ ! -f \"$plugin\" ]; then\n"
    "            log \"the system's Qt $version has no $plugin\"\n"
    "            return 1\n"
    "        fi\n"
    "        if ! found=$(LD_TRACE_LOADED_OBJECTS=1 /lib64/ld-linux-x86-64.so.2 \"$plugin\" 2>&1) ||\n"
    "            printf '%s\\n' \"$found\" | grep -q '=> not found'; then\n"
    "            log \"the system's $plugin does not load: $(printf '%s\\n' \"$found\" | tail -n 2)\"\n"
    "            return 1\n"
    "        fi\n"
    "    done\n"
    "    log \"the system's Qt $version in $qtlib serves\"\n"
    "}\n"
    "\n"
    "# The disc's program under its long name, or (read without Rock Ridge and\n"
    "# Joliet) under its short one.\n"
    "source=\"$dir/glyphora-starter\"\n"
    "[ -e \"$source\" ] || source=\"$dir/glyphora\"\n"
    "program=\"$source\"\n"
    "case \"$dir\" in\n"
    "/*) disc=\"$dir\" ;;\n"
    "*) disc=\"$PWD/$dir\" ;;\n"
    "esac\n"
    "if [ -z \"$temp\" ]; then\n"
    "    note \"no private folder in TMPDIR, XDG_RUNTIME_DIR or /tmp: the disc's Qt starts as it is\"\n"
    "elif systemqt; then\n"
    "    program=\"$temp/system/glyphora-starter\"\n"
    "    set -- \"$disc/\" \"$@\"\n"
    "else\n"
    "    log \"the disc's Qt starts\"\n"
    "    rm -rf \"$temp/system\"\n"
    "    if [ \"$source\" = \"$dir/glyphora\" ] && [ -r \"$dir/lib/names.txt\" ] && mkdir \"$temp/disc\" &&\n"
    "        cp \"$source\" \"$temp/disc/glyphora-starter\"; then\n"
    "        tab=$(printf '\\t')\n"
    "        while IFS=\"$tab\" read -r short long; do\n"
    "            if ! named \"$short\" || ! named \"$long\" || ! unlinked \"$long\"; then\n"
    "                note \"lib/names.txt: skipped a name outside the disc's folder: $short$tab$long\"\n"
    "                continue\n"
    "            fi\n"
    "            case \"$long\" in\n"
    "            */*) mkdir -p \"$temp/disc/${long%/*}\" ;;\n"
    "            esac\n"
    "            ln -s \"$disc/$short\" \"$temp/disc/$long\"\n"
    "        done <\"$dir/lib/names.txt\"\n"
    "        program=\"$temp/disc/glyphora-starter\"\n"
    "        set -- \"$disc/\" \"$@\"\n"
    "    fi\n"
    "fi\n"
    "\n"
    "reason=\n"
    "if [ -n \"$temp\" ] && mkfifo \"$temp/errors\" 2>/dev/null; then\n"
    "    (trap '' PIPE; exec tee -a \"$temp/log\" \"$temp/output\") <\"$temp/errors\" >&2 &\n"
    "    # a subshell opens the pipe, so that the shell's own word on how the\n"
    "    # program ended (\"Hangup\") never goes into it after tee has ended\n"
    "    (exec \"$program\" \"$@\") 2>\"$temp/errors\"\n"
    "    status=$?\n"
    "    case $status in\n"
    "    126|127)\n"
    "        # nothing of the program runs that could hold the pipe: tee ends now\n"
    "        wait\n"
    "        reason=$(tail -n 5 \"$temp/output\")\n"
    "        ;;\n"
    "    esac\n"
    "else\n"
    "    \"$program\" \"$@\"\n"
    "    status=$?\n"
    "fi\n"
    "leave\n"
    "case $status in\n"
    "126|127)\n"
    "    case \"${LC_ALL:-${LC_MESSAGES:-$LANG}}\" in\n"
    "    de*) heading=\"Glyphora Starter kann nicht starten.\" ;;\n"
    "    *) heading=\"Glyphora Starter cannot start.\" ;;\n"
    "    esac\n"
    "    printf '%s\\n' \"$heading\" >&2\n"
    "    show \"$heading\n${reason:-$program: exit code $status}\" 2>/dev/null\n"
    "    ;;\n"
    "esac\n"
    "exit $status\n";

// The start script for a program built with this tool's Qt (the same build).
std::string AutorunScript()
{
    std::string script = AutorunTemplate;
    const std::string minor = std::to_string(QT_VERSION_MINOR);
    for (std::size_t at; (at = script.find("@QT_MINOR@")) != std::string::npos;)
        script.replace(at, 10, minor);
    return script;
}

// The date every file and the volume carry: 2000-01-01 00:00:00 UTC, the date
// the sample page PDFs carry too.
const char* const DiscDate = "=946684800";
const char* const DiscVolumeDate = "2000010100000000";

// Adds a run bit for everyone who may read the file.
void MakeRunnable(const fs::path& path)
{
    const fs::perms mode = fs::status(path).permissions();
    fs::perms add = fs::perms::none;
    if ((mode & fs::perms::owner_read) != fs::perms::none)
        add |= fs::perms::owner_exec;
    if ((mode & fs::perms::group_read) != fs::perms::none)
        add |= fs::perms::group_exec;
    if ((mode & fs::perms::others_read) != fs::perms::none)
        add |= fs::perms::others_exec;
    std::error_code ec;
    fs::permissions(path, add, fs::perm_options::add, ec);
    if (ec)
        throw Failure("cannot make " + path.string() + " runnable: " + ec.message());
}

// The last lines of a tool's output, for a failure message.
std::string LastLines(const std::string& output, std::size_t count)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line != "\r")
            lines.push_back(line);
    std::string tail;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : "\n") + lines[i];
    return tail;
}

std::vector<std::string> XorrisoArguments(const fs::path& root, const fs::path& image,
                                          const std::string& volumeId)
{
    return {
        // No start-up files: the image depends on the arguments alone.
        "-no_rc",
        "-abort_on", "FAILURE",
        "-return_with", "SORRY", "32",
        "-report_about", "SORRY",
        "-outdev", "stdio:" + image.string(),
        "-volid", volumeId,
        "-rockridge", "on",
        "-joliet", "on",
        // Plain ISO 9660 names in 8.3 form: every name the program reads fits.
        "-compliance", "iso_9660_level=1",
        // Fixed dates for the volume and every file.
        "-volume_date", "uuid", DiscVolumeDate,
        "-volume_date", "c", DiscDate,
        "-volume_date", "m", DiscDate,
        "-volume_date", "all_file_dates", DiscDate,
        "-iso_nowtime", DiscDate,
        "-map", root.string(), "/",
        // As on any pressed disc: owned by root, readable by all, written by
        // none, and runnable where the tree's file was.
        "-find", "/", "-exec", "mkisofs_r", "--",
        "-commit",
        "-end",
    };
}

// The file managers' name and picture of the disc: IconFile names the picture
// on the disc; Icon, a themed icon, is for those that only know that key.
std::string VolumeInfo()
{
    return std::string("[Volume Info]\n"
                       "Name=") +
           EditionName + "\n" +
           "Icon=media-optical\n"
           "IconFile=" + DiscIconFile + "\n";
}

void WriteRunnable(const fs::path& path, const std::string& bytes)
{
    WriteFile(path, bytes);
    MakeRunnable(path);
}

// Little-endian numbers for the icon file.
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// A Windows icon file with the pictures as 32-bit bitmaps (alpha in the
// pixels, and the AND mask older Windows versions use): every Windows
// version shows them.
std::string IconFile(const std::vector<QImage>& pictures)
{
    std::vector<std::string> bitmaps;
    for (const QImage& picture : pictures) {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        const int size = image.width();
        std::string bmp;
        Put32(bmp, 40);       // BITMAPINFOHEADER
        Put32(bmp, size);
        Put32(bmp, 2 * size); // the pixels and the mask
        Put16(bmp, 1);
        Put16(bmp, 32);
        Put32(bmp, 0);        // BI_RGB
        const std::uint32_t maskRow = ((size + 31) / 32) * 4;
        Put32(bmp, size * size * 4 + maskRow * size);
        for (int i = 0; i < 4; ++i)
            Put32(bmp, 0);
        for (int y = size - 1; y >= 0; --y) // bottom row first
            for (int x = 0; x < size; ++x) {
                const QRgb p = image.pixel(x, y);
                bmp += static_cast<char>(qBlue(p));
                bmp += static_cast<char>(qGreen(p));
                bmp += static_cast<char>(qRed(p));
                bmp += static_cast<char>(qAlpha(p));
            }
        for (int y = size - 1; y >= 0; --y) {
            std::string row(maskRow, '\0');
            for (int x = 0; x < size; ++x)
                if (qAlpha(image.pixel(x, y)) < 128)
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            bmp += row;
        }
        bitmaps.push_back(bmp);
    }
    std::string ico;
    Put16(ico, 0);
    Put16(ico, 1); // an icon
    Put16(ico, static_cast<unsigned>(bitmaps.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(bitmaps.size());
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const int size = pictures[i].width();
        ico += static_cast<char>(size >= 256 ? 0 : size);
        ico += static_cast<char>(size >= 256 ? 0 : size);
        ico += '\0'; // no palette
        ico += '\0';
        Put16(ico, 1);
        Put16(ico, 32);
        Put32(ico, static_cast<std::uint32_t>(bitmaps[i].size()));
        Put32(ico, offset);
        offset += static_cast<std::uint32_t>(bitmaps[i].size());
    }
    for (const std::string& bmp : bitmaps)
        ico += bmp;
    return ico;
}

} // namespace

QImage DiscIcon(int size)
{
    // A dark blue tile with a white G and three lines of text beside it:
    // shapes only, no font, so the picture is the same on every machine.
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x4f, 0x91));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QPen stroke(Qt::white, 7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
    QPainterPath g;
    g.arcMoveTo(QRectF(9, 14, 34, 36), 40);
    g.arcTo(QRectF(9, 14, 34, 36), 40, 280);
    g.lineTo(42, 34);
    g.lineTo(29, 34);
    p.drawPath(g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(47, 20 + 10 * i, 9 - 2 * i, 4));
    p.end();
    return icon;
}

std::string VolumeId(const std::string& edition)
{
    std::string id;
    for (char c : edition) {
        if (id.size() == MaxVolumeIdLength)
            break;
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u))
            id += static_cast<char>(std::toupper(u));
        else if (!id.empty() && id.back() != '_')
            id += '_';
    }
    while (!id.empty() && id.back() == '_')
        id.pop_back();
    return id;
}

void AddProgram(const fs::path& program, const fs::path& root)
{
    std::ifstream in(program, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in || bytes.str().empty())
        throw Failure("cannot read the program " + program.string());
    if (IsElfFile(program)) {
        AddProgramWithLibraries(program, root);
        MakeRunnable(root / DiscProgram);
    } else {
        WriteRunnable(root / DiscProgram, bytes.str());
    }
    WriteRunnable(root / AutorunFile, AutorunScript());
    WriteFile(root / VolumeInfoFile, VolumeInfo());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!DiscIcon(64).save(&buffer, "PNG"))
        throw Failure("cannot draw the disc's icon");
    WriteFile(root / DiscIconFile, png.toStdString());
}

std::string FindWindowsStrip(const fs::path& program)
{
    std::ifstream in(program, std::ios::binary);
    char magic[2] = {};
    in.read(magic, sizeof magic);
    if (!in || magic[0] != 'M' || magic[1] != 'Z')
        throw Failure("the Windows program " + program.string() + " is no Windows program");
    const QString found = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-strip"));
    if (found.isEmpty())
        throw Failure("x86_64-w64-mingw32-strip is needed for the Windows program and was not found; install "
                      "the Debian package binutils-mingw-w64-x86-64");
    return found.toStdString();
}

void AddWindowsProgram(const std::string& strip, const fs::path& program, const fs::path& root)
{
    CopyStripped(strip, program, root / WindowsProgram, StripLevel::All);
    WriteFile(root / WindowsIcon, IconFile({DiscIcon(48), DiscIcon(32), DiscIcon(16)}));
    WriteFile(root / WindowsAutorun, std::string("[autorun]\r\n") + "open=" + WindowsProgram + "\r\n" +
                                         "icon=" + WindowsIcon + "\r\n" + "label=" + EditionName + "\r\n");
}

std::string FindXorriso()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (found.isEmpty())
        throw Failure("xorriso is needed for the disc image and was not found; install the Debian "
                      "package xorriso (apt-get install xorriso)");
    return found.toStdString();
}

namespace {

// Runs xorriso without a shell and returns what it printed; throws Failure
// when it fails. What names the task (the image written or read).
std::string RunXorriso(const std::string& xorriso, const QStringList& args, const std::string& what)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(xorriso), args);
    if (!process.waitForStarted(-1))
        throw Failure("cannot start " + xorriso + ": " + process.errorString().toStdString());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const std::string output = process.readAll().toStdString();
    if (process.exitStatus() != QProcess::NormalExit)
        throw Failure("xorriso ended abnormally while " + what + "\n" + LastLines(output, 8));
    if (process.exitCode() != 0)
        throw Failure("xorriso failed (exit code " + std::to_string(process.exitCode()) + ") " + what + "\n" +
                      LastLines(output, 8));
    return output;
}

void WriteImageOnce(const std::string& xorriso, const fs::path& root, const fs::path& image,
                    const std::string& volumeId)
{
    QStringList args;
    for (const std::string& a : XorrisoArguments(root, image, volumeId))
        args << QString::fromStdString(a);
    RunXorriso(xorriso, args, "writing " + image.string());
    std::error_code ec;
    if (!fs::is_regular_file(image, ec) || fs::file_size(image, ec) == 0)
        throw Failure("xorriso wrote no image to " + image.string());
}

// Every file of the image with data, by where its data starts: the path as
// a reader sees it with ReadFs (nothing: Rock Ridge; else plain ISO 9660).
std::map<std::pair<std::uint64_t, std::uint64_t>, std::string>
FilesByData(const std::string& xorriso, const fs::path& image, const QStringList& readFs)
{
    const std::string output =
        RunXorriso(xorriso,
                   QStringList{"-no_rc"} + readFs +
                       QStringList{"-indev", QString::fromStdString("stdio:" + image.string()), "-find", "/",
                                   "-exec", "report_lba", "--"},
                   "reading " + image.string());
    // "File data lba:  0 ,       70 ,        1 ,        2 , '/lib/libQt6Core.so.6'"
    static const std::regex line(R"(^File data lba:\s*\d+\s*,\s*(\d+)\s*,\s*\d+\s*,\s*(\d+)\s*,\s*'/(.*)'\s*$)");
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> files;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line) && std::stoull(m[2]) > 0)
            files[{std::stoull(m[1]), std::stoull(m[2])}] = m[3];
    }
    return files;
}

// The short names of the program's libraries and Qt's settings file, as a
// reader of plain ISO 9660 shows them in the image (lower case), each with
// its long name: "short<TAB>long" per line, paths from the disc's root.
std::string ShortNameList(const std::string& xorriso, const fs::path& image)
{
    const auto longNames = FilesByData(xorriso, image, {});
    const auto shortNames = FilesByData(xorriso, image, {"-read_fs", "ecma119", "-ecma119_map", "lowercase"});
    const std::string libraries = std::string(LibraryFolder) + "/";
    std::string list;
    for (const auto& [data, longName] : longNames) {
        if (longName.rfind(libraries, 0) != 0 && longName != QtConfFile)
            continue;
        const auto found = shortNames.find(data);
        if (found == shortNames.end())
            throw Failure("the image holds " + longName + " under no plain ISO 9660 name");
        list += found->second + "\t" + longName + "\n";
    }
    return list;
}

} // namespace

void WriteImage(const std::string& xorriso, const fs::path& root, const fs::path& image,
                const std::string& volumeId)
{
    const fs::path libraries = root / LibraryFolder;
    std::error_code ec;
    if (!fs::is_directory(libraries, ec)) {
        WriteImageOnce(xorriso, root, image, volumeId);
        return;
    }
    // A reader without Rock Ridge and Joliet sees the libraries under short
    // names the loader does not look for; the start script links the long
    // names to them from the list of both. The list's own presence is part
    // of the names the image gives, so the first image has an empty one.
    const fs::path list = libraries / ShortNamesFile;
    WriteFile(list, "");
    WriteImageOnce(xorriso, root, image, volumeId);
    WriteFile(list, ShortNameList(xorriso, image));
    fs::remove(image, ec);
    WriteImageOnce(xorriso, root, image, volumeId);
}

} // namespace master
