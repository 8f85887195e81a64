// One run of glyphora-master: the fonts scanned and planned, the tree built
// under a hidden name beside its place, the program and the disc image
// added, and everything renamed into place once complete.
#include "Master.h"

#include "core/Texts.h"
#include "fonts/FontList.h"

#include <QCoreApplication>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace master {

namespace {

void Progress(const std::string& line)
{
    // The flush of endl shows each step at once, even when the output goes to a pipe.
    std::cout << line << std::endl;
}

void Note(const std::string& line)
{
    std::cerr << line << std::endl;
}

void MakeFolder(const fs::path& path)
{
    // A folder that already exists is no error here, which matters because groups may share a
    // parent folder.
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec)
        throw Failure("cannot create folder " + path.string() + ": " + ec.message());
}

// Keeps list fields inside their line and field: no separators, no line ends.
std::string FieldText(const std::string& s)
{
    // The text is still UTF-8 here. The cast to unsigned keeps its bytes above 127, which as
    // signed chars would count as below 32 and vanish. "A;B" with a line end becomes "A,B".
    std::string out;
    for (char c : s) {
        if (c == ';')
            out += ',';
        else if (static_cast<unsigned char>(c) >= 32)
            out += c;
    }
    return out;
}

void WriteList(const Plan& plan, Group group, const fs::path& path)
{
    // Builds the whole list in memory and writes it only after it has passed the check, so a list
    // that fails leaves no file behind.
    std::vector<const CdFamily*> entries = plan.InGroup(group);
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CdFamily& e = *entries[i];
        // Six fields: key, display name, then the files for regular, bold, bold italic and italic,
        // in that order. A style without a file leaves its field empty but keeps its separator, so
        // the later fields do not shift.
        text += Utf8ToCp1252(FieldText(e.key)) + ";" + Utf8ToCp1252(FieldText(e.display)) + ";" +
                e.files[Regular] + ";" + e.files[Bold] + ";" + e.files[BoldItalic] + ";" + e.files[Italic];
        // The end marker is an extra field on the last entry, not a line of its own. A group
        // without entries gives an empty file with no marker, which is why the check below lets it
        // pass.
        if (i + 1 == entries.size())
            text += ";..";
        text += "\r\n";
    }
    // Read it back as the program does: every entry in order, the end marker last.
    TFontTable check(group == Group::Serials      ? SerialsFontsCapacity
                     : group == Group::Printworks ? PrintworksFontsCapacity
                                                  : MainFontsCapacity);
    // The table has the capacity of the program's own, so a group with too many entries shows up
    // here as truncated or short. Bonus is checked with the capacity of the main list.
    const TFontListReadResult r = ParseFontList(text, check);
    if (!entries.empty() && (r.read != entries.size() || !r.endMarker || r.Truncated()))
        throw Failure("list " + path.string() + " does not read back as written");
    WriteFile(path, text);
}

void CopyFonts(const Plan& plan, const fs::path& root)
{
    for (const CdFamily* e : plan.Shipped())
        for (int s = 0; s < SlotCount; ++s) {
            // An empty file name means the style is not on the CD. The face is dereferenced below
            // without a test, so the plan may give a name only to a slot that has a face.
            if (e->files[s].empty())
                continue;
            const fs::path to = root / FontFolder(e->group) / (e->files[s] + FontExtension(e->group));
            std::error_code ec;
            // Without an overwrite option an existing target is an error, so two fonts that were
            // given the same file name stop the run instead of one replacing the other.
            fs::copy_file(e->family->faces[s]->path, to, fs::copy_options::none, ec);
            if (ec)
                throw Failure("cannot copy " + e->family->faces[s]->path + " to " + to.string() + ": " +
                              ec.message());
        }
}

// Fills an empty tree. The folders come first because the later steps write straight into them,
// and the licences come before the catalog, which takes their result. A failure is thrown to
// RunMaster, which removes the whole tree.
void Build(const Plan& plan, const fs::path& root, int jobs)
{
    const Group groups[] = {Group::Main, Group::Serials, Group::Printworks, Group::Bonus};
    for (Group g : groups) {
        MakeFolder(root / fs::path(ListFile(g)).parent_path());
        MakeFolder(root / PictureFolder(g));
        MakeFolder(root / FontFolder(g));
    }
    for (const std::string& folder : {ColorPictureFolder(), ImageLibraryFolder(), std::string(CatalogFolder)})
        MakeFolder(root / folder);

    Progress(GermanOrEnglish("Schriften kopieren", "copying fonts"));
    CopyFonts(plan, root);

    Progress(GermanOrEnglish("Schriftlisten schreiben", "writing font lists"));
    for (Group g : groups)
        WriteList(plan, g, root / ListFile(g));

    // Every picture and page is drawn on its own and goes into its own file,
    // so the order in which the threads finish them does not matter. The
    // fonts of the PDFs are registered before, in a fixed order.
    RegisterPdfFonts(plan);
    const std::vector<const CdFamily*> shipped = plan.Shipped();
    // The jobs: the sample pictures, the two title pictures, then picture and
    // PDF of every sample page.
    const std::size_t firstTitle = shipped.size(), firstPage = firstTitle + 2, pageCount = SamplePageCount;
    // From firstPage on, jobs come in pairs: even offsets are page pictures, odd ones PDFs. With
    // 100 shipped families, jobs 0 to 99 are samples, 100 and 101 the titles, 102 the picture of
    // page 1, 103 its PDF and 104 the picture of page 2.
    auto isPdf = [&](std::size_t i) { return i >= firstPage && (i - firstPage) % 2 == 1; };
    Progress(FormatText(GermanOrEnglish("%1 Musterbilder, die Titelbilder und %2 Musterseiten auf %3 %4 zeichnen",
                                        "drawing %1 sample pictures, the title pictures and %2 sample pages on %3 %4"),
                        {std::to_string(shipped.size()), std::to_string(pageCount), std::to_string(jobs),
                         jobs == 1 ? GermanOrEnglish("Thread", "thread") : GermanOrEnglish("Threads", "threads")}));
    // Plain counters, changed only in the second callback. They rely on RunJobs never running two
    // of those calls at the same time.
    std::size_t picturesDone = 0, pagesDone = 0;
    RunJobs(
        firstPage + 2 * pageCount, jobs,
        [&](std::size_t i) {
            if (i < firstTitle) {
                const CdFamily* e = shipped[i];
                RenderSamplePicture(*e, plan.titleSans, root / SamplePicture(e->group, e->files[Regular]));
            } else if (i < firstPage) {
                // The first title job draws the German picture, the second the English one.
                RenderTitlePictures(plan, i > firstTitle, root);
            } else {
                // Pages count from 1, and both jobs of a pair give the same number: offsets 0 and
                // 1 are page 1, offsets 2 and 3 page 2.
                const int page = static_cast<int>((i - firstPage) / 2) + 1;
                if (isPdf(i))
                    RenderPagePdf(plan, page, root / SamplePageDocument(page));
                else
                    RenderPagePictures(plan, page, root);
            }
        },
        [&](std::size_t i) {
            // The index test comes first, so only sample jobs raise the counter. With 60 samples
            // this reports at 25, 50 and 60.
            if (i < firstTitle && (++picturesDone % 25 == 0 || picturesDone == shipped.size()))
                Progress(GermanOrEnglish("Musterbilder ", "sample pictures ") + std::to_string(picturesDone) + "/" + std::to_string(shipped.size()));
            // A page is counted when its PDF is done; its picture job is not reported.
            if (isPdf(i) && (++pagesDone % 5 == 0 || pagesDone == pageCount))
                Progress(GermanOrEnglish("Musterseiten ", "sample pages ") + std::to_string(pagesDone) + "/" + std::to_string(pageCount));
        },
        isPdf);

    Progress(GermanOrEnglish("Lizenzen und Katalog", "licences and catalog"));
    const auto licences = WriteLicences(plan, root, Note);
    WriteCatalog(plan, root, licences);
}

// An existing output folder is replaced only when it is empty or holds a CD
// tree (a QMSYS folder); anything else is left alone.
void CheckReplaceable(const fs::path& out)
{
    std::error_code ec;
    if (!fs::exists(out, ec))
        return;
    if (!fs::is_directory(out, ec))
        throw Failure("output " + out.string() + " exists and is no folder");
    // On a file system that tells case apart, a tree may carry the folder in lower case, so both
    // spellings are accepted.
    std::string lower = SystemFolder;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (fs::is_empty(out, ec) || fs::is_directory(out / SystemFolder, ec) || fs::is_directory(out / lower, ec))
        return;
    throw Failure("output folder " + out.string() +
                  " is not empty and holds no CD tree (no QMSYS folder); it is not replaced");
}

// An existing image file is replaced only when it is an ISO 9660 image (or
// empty); anything else is left alone.
void CheckImageReplaceable(const fs::path& image, const fs::path& tree)
{
    // The added slash makes the prefix match whole folder names: for the tree /data/cd the image
    // /data/cd.iso is accepted and /data/cd/x.iso refused. Both paths must already be normalised
    // by Target, since the comparison is one of plain text.
    const std::string path = image.string(), folder = tree.string() + "/";
    if (image == tree || path.compare(0, folder.size(), folder) == 0)
        throw Failure("the image " + path + " cannot lie inside the tree " + tree.string());
    std::error_code ec;
    const fs::file_status status = fs::status(image, ec);
    if (!fs::exists(status))
        return;
    if (!fs::is_regular_file(status))
        throw Failure("image " + path + " exists and is no file; it is not replaced");
    if (fs::file_size(image, ec) == 0)
        return;
    // The volume descriptors start at 32 KiB; each begins with its type and "CD001".
    std::ifstream in(image, std::ios::binary);
    char id[5] = {};
    // 32768 is the start of the first descriptor; one more skips its type byte, so the five bytes
    // read are the identifier.
    in.seekg(32769);
    in.read(id, sizeof id);
    // A file too short to hold the identifier fails the read and is refused as well.
    if (!in || std::string(id, sizeof id) != "CD001")
        throw Failure("file " + path + " is no ISO 9660 image; it is not replaced");
}

// A path given on the command line as an absolute path without a trailing
// separator; a bare root cannot be replaced.
fs::path Target(const std::string& given, const char* what)
{
    // After normalising, "cd/" still ends in a separator and has no file name; its parent is the
    // same folder without the separator. HiddenBeside needs that form, as it builds on the file
    // name.
    fs::path target = fs::absolute(given).lexically_normal();
    if (!target.has_filename())
        target = target.parent_path();
    // The parent of a root is the root itself, so "/" arrives here unchanged.
    if (target == target.root_path())
        throw Failure(std::string(what) + " " + target.string() + " cannot be replaced");
    return target;
}

// For /data/cd, kind "partial" and process 123 this gives /data/.cd.partial-123. Sharing the
// parent folder lets the finished result be renamed into place rather than copied, and the process
// number keeps runs at the same time apart.
fs::path HiddenBeside(const fs::path& target, const char* kind)
{
    return target.parent_path() / ("." + target.filename().string() + "." + kind + "-" + std::to_string(::getpid()));
}

// Serves the error path, so it reports nothing and throws nothing that could hide the first
// failure. An empty path means there is nothing to remove.
void RemoveQuietly(const fs::path& path)
{
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove_all(path, ec);
}

struct TreeSize {
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
};

// Counts regular files only, not folders. Errors while walking the tree are thrown, so it is
// called inside the try block of RunMaster.
TreeSize SizeOf(const fs::path& root)
{
    TreeSize size;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            ++size.files;
            size.bytes += entry.file_size();
        }
    return size;
}

} // namespace

// Takes the options by value because it fills in the default font folders and program path.
// Returns 0 on success and 1 after a failure, whose message goes to the error output.
int RunMaster(Options options)
{
    std::vector<std::string>& fontFolders = options.fontFolders;
    std::string& program = options.program;
    const std::string& out = options.out;
    const std::string& iso = options.iso;
    const int jobs = options.jobs;
    const auto start = std::chrono::steady_clock::now();
    // Declared outside the try block so that the handler can remove them. Each is set just before
    // its path is made and cleared once the path has been renamed into place.
    fs::path temp, tempImage;
    try {
        if (fontFolders.empty()) {
            // Defaults apply only when no folder was named; those that do not exist are passed
            // over.
            for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"})
                if (fs::is_directory(folder))
                    fontFolders.push_back(folder);
            if (fontFolders.empty())
                throw Failure("no system font folder found; name one with --fonts");
        }

        const fs::path target = Target(out, "output folder");
        CheckReplaceable(target);

        // What the disc needs besides the fonts is checked before the long work.
        if (program.empty())
            program = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / DiscProgram).string();
        std::error_code ec;
        if (!fs::is_regular_file(program, ec))
            throw Failure("the program " + program + " is not there; build glyphora-starter or name it with --program");
        if (IsElfFile(program))
            FindStrip();
        // Looked up now and used only after the tree is built; stays empty when no Windows program
        // was named.
        std::string windowsStrip;
        if (!options.windowsProgram.empty()) {
            if (!fs::is_regular_file(options.windowsProgram, ec))
                throw Failure("the Windows program " + options.windowsProgram + " is not there");
            windowsStrip = FindWindowsStrip(options.windowsProgram);
        }
        // An empty image path means that no disc image is wanted; the later steps test this path,
        // not the option.
        fs::path image;
        std::string xorriso;
        if (!iso.empty()) {
            image = Target(iso, "image");
            CheckImageReplaceable(image, target);
            xorriso = FindXorriso();
        }

        std::string folders;
        for (const std::string& f : fontFolders)
            folders += (folders.empty() ? "" : ", ") + f;
        Progress(GermanOrEnglish("durchsuchen: ", "scanning ") + folders);
        const std::vector<std::string> files = FindFontFiles(fontFolders);
        if (files.empty())
            throw Failure("no TrueType files (*.ttf) in " + folders);
        std::vector<Family> families = CollectFamilies(files, Note);
        if (families.empty())
            throw Failure("none of the " + std::to_string(files.size()) + " TrueType files in " + folders +
                          " gives a usable family");
        Progress(FormatText(GermanOrEnglish("%1 Schriftdateien, %2 brauchbare Familien",
                                            "%1 font files, %2 usable families"),
                            {std::to_string(files.size()), std::to_string(families.size())}));
        // The families move into the plan, so the vector is not to be used after this. The plan
        // stays alive until the tree is finished, as the jobs work on pointers to its entries.
        const Plan plan = MakePlan(std::move(families));
        for (Group g : {Group::Main, Group::Serials, Group::Printworks, Group::Bonus}) {
            // Entries that are not shipped appear in the font lists without their files being
            // copied, so they are counted apart.
            std::size_t listed = 0, unlisted = 0;
            for (const CdFamily* e : plan.InGroup(g))
                (e->shipped ? listed : unlisted)++;
            Progress(GroupTitle(g) + ": " +
                     FormatText(GermanOrEnglish("%1 Familien", "%1 families"), {std::to_string(listed)}) +
                     (unlisted ? FormatText(GermanOrEnglish(" (+%1 Einträge anderer Ausgaben)",
                                                            " (+%1 entries of other editions)"),
                                            {std::to_string(unlisted)})
                               : std::string()));
        }

        const fs::path parent = target.parent_path();
        MakeFolder(parent);
        temp = HiddenBeside(target, "partial");
        // Clears what an earlier run with the same process number may have left. Its error is not
        // looked at, because the creation below fails if anything remains.
        fs::remove_all(temp, ec);
        // For a folder that already exists, create_directory returns false without an error code;
        // hence the test of both and the text for the case without a message.
        if (!fs::create_directory(temp, ec) || ec)
            throw Failure("cannot write into " + parent.string() + ": " +
                          (ec ? ec.message() : std::string("cannot create a folder")));

        // Zero or a negative number of jobs means one thread per processor core, and at least one.
        Build(plan, temp, jobs > 0 ? jobs : std::max(1, QThread::idealThreadCount()));
        Progress(GermanOrEnglish("das Programm hinzufügen: ", "adding the program ") + program);
        AddProgram(program, temp);
        if (!options.windowsProgram.empty()) {
            Progress(GermanOrEnglish("das Windows-Programm hinzufügen: ", "adding the Windows program ") +
                     options.windowsProgram);
            AddWindowsProgram(windowsStrip, options.windowsProgram, temp);
        }

        // The image is made from the hidden tree, after the programs were added and before
        // anything is replaced. If writing it fails, the old tree and the old image are both still
        // in place.
        if (!image.empty()) {
            Progress(GermanOrEnglish("das Abbild der CD schreiben: ", "writing the disc image ") + image.string());
            MakeFolder(image.parent_path());
            // Hidden beside the image and not beside the tree, as the two may lie on different
            // file systems and a rename cannot cross them.
            tempImage = HiddenBeside(image, "partial");
            RemoveQuietly(tempImage);
            WriteImage(xorriso, temp, tempImage, VolumeId(EditionName));
        }

        // Into place: the old tree goes only once the new one is complete.
        if (fs::exists(target)) {
            // A folder cannot be renamed onto one that has content, so the old tree first steps
            // aside under a hidden name and is deleted last.
            const fs::path old = HiddenBeside(target, "old");
            fs::rename(target, old);
            fs::rename(temp, target);
            fs::remove_all(old);
        } else {
            fs::rename(temp, target);
        }
        // The tree now has its final name; a later failure must not treat it as unfinished.
        temp.clear();
        if (!image.empty()) {
            // Renaming onto an existing file replaces it in one step, so the old image needs no
            // stepping aside.
            fs::rename(tempImage, image);
            tempImage.clear();
        }

        const TreeSize size = SizeOf(target);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // One digit after the point: 157286400 bytes divided by 1048576 give "150.0".
        auto decimal = [](double value) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", value);
            return std::string(text);
        };
        Progress(FormatText(GermanOrEnglish("fertig in %1 s: %2 Dateien, %3 MB in %4",
                                            "done in %1 s: %2 files, %3 MB in %4"),
                            {decimal(seconds), std::to_string(size.files), decimal(size.bytes / 1048576.0),
                             target.string()}));
        if (!image.empty())
            Progress(FormatText(GermanOrEnglish("Abbild der CD: %1 MB in %2", "disc image: %1 MB in %2"),
                                {decimal(fs::file_size(image) / 1048576.0), image.string()}));
        return 0;
    } catch (const std::exception& e) {
        // Whichever step failed, only the unfinished paths are removed; those already cleared are
        // empty and skipped.
        RemoveQuietly(temp);
        RemoveQuietly(tempImage);
        std::cerr << "glyphora-master: " << e.what() << std::endl;
        return 1;
    }
}

} // namespace master
