// Installing the whole main group of a CD tree through the font window, beside
// a plain "cp" of the same files followed by "fc-cache" of their folder.
//
//     bench_install MEDIA_ROOT/ [ROUNDS]
//
// Each round installs into empty folders under a private XDG_DATA_HOME, with the
// system's fontconfig configuration (which includes the user's fonts folder)
// and a private cache folder in front of the system's, so that nothing is
// written outside the benchmark's temporary folder. The rounds alternate which
// of the two goes first; the median times are compared.
//
// fc-cache sleeps two seconds after it has written a cache (so that later
// changes get later time stamps than the cache), which dominates its wall-clock
// time; the processor time (user + system) of both sides is printed as well.
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "fonts/FontInstall.h"
#include "fonts/FontInstTexts.h"
#include "platform/linux/LinuxPlatform.h"
#include "ui/Dialogs.h"
#include "ui/TApplication.h"

#include <QPushButton>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs a program without a shell and waits for it; returns its exit code.
int Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double CpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall;
    double cpu;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MEDIA_ROOT/ [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    char base[] = "/tmp/glyphora-bench-XXXXXX";
    if (!::mkdtemp(base))
        return 1;
    const std::string work = base;
    setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (work + "/xdg-cache").c_str(), 1);
    {
        std::FILE* conf = std::fopen((work + "/fonts.conf").c_str(), "w");
        std::fprintf(conf,
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n  <cachedir>%s/cache</cachedir>\n"
                     "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                     "</fontconfig>\n",
                     work.c_str());
        std::fclose(conf);
        setenv("FONTCONFIG_FILE", (work + "/fonts.conf").c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string programFolder = work + "/data/fonts";
    const std::string copyFolder = work + "/copied";

    TApplication app(argc, argv);
    LinuxPlatform platform;
    ScopedPlatform usePlatform(&platform);
    SetMediaRoot(argv[1]);
    Language = 1;
    std::vector<std::string> messages;
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
        messages.push_back(r.text);
        return int(IDOK);
    });

    TFontInstForm form;
    form.show();
    form.MainListBox->selectAll();
    std::vector<std::string> sources;
    std::uintmax_t bytes = 0;
    for (int row = 0; row < form.MainListBox->count(); ++row) {
        const TFontEntry* e =
            form.MainFonts.Entry(ItemEntryNumber(form.MainListBox->RawItemText(row)));
        for (const std::string* f : {&e->RegularFile, &e->ItalicFile, &e->BoldFile,
                                     &e->BoldItalicFile})
            if (!f->empty()) {
                sources.push_back(MediaRoot + FontFile(FontGroup::Main, false, *f));
                bytes += fs::file_size(sources.back());
            }
    }
    std::printf("main group: %d entries, %zu files, %.1f MB\n", form.MainListBox->count(),
                sources.size(), bytes / 1e6);

    auto fresh = [&] {
        fs::remove_all(programFolder);
        fs::remove_all(copyFolder);
        fs::remove_all(work + "/cache");
        fs::create_directories(copyFolder);
    };
    auto timeProgram = [&] {
        messages.clear();
        const double cpu0 = CpuSeconds(RUSAGE_SELF);
        const auto t0 = Clock::now();
        form.InstallMainButton->click();
        const Timing s{std::chrono::duration<double>(Clock::now() - t0).count(),
                       CpuSeconds(RUSAGE_SELF) - cpu0};
        if (messages != std::vector<std::string>{FontWindowText(TFontWindowText::Installed)}) {
            std::fprintf(stderr, "installation failed: %s\n",
                         messages.empty() ? "no message" : messages.front().c_str());
            std::exit(1);
        }
        return s;
    };
    auto timeCopy = [&] {
        std::vector<std::string> cp{"cp"};
        for (const std::string& s : sources)
            cp.push_back(s);
        cp.push_back(copyFolder);
        const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
        const auto t0 = Clock::now();
        if (Run(cp) != 0 || Run({"fc-cache", copyFolder}) != 0) {
            std::fprintf(stderr, "cp or fc-cache failed\n");
            std::exit(1);
        }
        return Timing{std::chrono::duration<double>(Clock::now() - t0).count(),
                      CpuSeconds(RUSAGE_CHILDREN) - cpu0};
    };

    // A first round of each warms the page cache for the sources.
    fresh();
    timeCopy();
    timeProgram();
    std::vector<double> programWall, programCpu, copyWall, copyCpu;
    for (int r = 0; r < rounds; ++r) {
        fresh();
        Timing p, c;
        if (r % 2 == 0) {
            p = timeProgram();
            c = timeCopy();
        } else {
            c = timeCopy();
            p = timeProgram();
        }
        programWall.push_back(p.wall);
        programCpu.push_back(p.cpu);
        copyWall.push_back(c.wall);
        copyCpu.push_back(c.cpu);
        std::printf("round %d: program %.3f s (cpu %.3f s), cp + fc-cache %.3f s (cpu %.3f s)\n",
                    r + 1, p.wall, p.cpu, c.wall, c.cpu);
    }
    const double pw = Median(programWall), cw = Median(copyWall);
    const double pc = Median(programCpu), cc = Median(copyCpu);
    std::printf("median wall clock: program %.3f s, cp + fc-cache %.3f s, ratio %.2f (goal <= 1.30)\n",
                pw, cw, pw / cw);
    std::printf("median processor time: program %.3f s, cp + fc-cache %.3f s, ratio %.2f\n", pc,
                cc, pc / cc);
    form.hide();
    SetMessageBoxHook(nullptr);
    fs::remove_all(work);
    return 0;
}
