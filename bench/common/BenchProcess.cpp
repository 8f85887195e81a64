/*
 * Starts a command as a child process, waits for its end and turns what the kernel reports into
 * wall time, processor time and peak memory; the rest reduces such figures to medians and report
 * text. A failed start travels as pid -1 from the spawn to the wait, which then returns a run with
 * its defaults. The wait also reaps the child, so it can be done once per pid.
 */
#include "BenchProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t SpawnProcess(const std::vector<std::string>& argv, const TSpawnOptions& options)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        const std::string name(*e, eq ? static_cast<std::size_t>(eq - *e) : std::strlen(*e));
        const bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                          [&](const std::string& set) {
                                              // The "=" is part of the comparison: a set PATH=/x
                                              // replaces an inherited PATH=/bin, but not
                                              // PATHEXT=y.
                                              return set.compare(0, name.size() + 1, name + "=") == 0;
                                          });
        if (!replaced)
            env.emplace_back(*e);
    }
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    // These arrays point into the strings of env and argvCopy, so neither may grow or go away
    // before the spawn.
    std::vector<char*> envp, args;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (std::string& a : argvCopy)
        args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Appended, unlike the output above, so the errors of several runs sent to one file add up.
    posix_spawn_file_actions_addopen(&actions, 2, options.errors.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (options.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means the child's own pid, so a caller can signal the whole group with
        // kill(-pid).
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    // The error comes back as the result, and pid is then unspecified, hence the reset.
    if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

TProcessRun WaitForProcess(pid_t pid, TClock::time_point start)
{
    TProcessRun run;
    if (pid <= 0)
        return run;
    run.started = true;
    int status = 0;
    rusage usage{};
    // A signal only restarts the wait; another error leaves exitCode at -1, so Succeeded() is
    // false.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return run;
    }
    run.wallSeconds = std::chrono::duration<double>(TClock::now() - start).count();
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssMiB = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return run;
}

TProcessRun RunProcess(const std::vector<std::string>& argv, const TSpawnOptions& options)
{
    const TClock::time_point start = TClock::now();
    return WaitForProcess(SpawnProcess(argv, options), start);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // Sorts a copy: callers' vectors must keep their order, which pairs them by index. {4, 1, 3,
    // 2} gives (2 + 3) / 2 = 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOfRatios(const std::vector<double>& ours, const std::vector<double>& anchor)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < anchor.size(); ++i) {
        // A pair with a zero anchor is dropped whole: {2, 9, 3} over {4, 3, 0} leaves 0.5 and 3,
        // median 1.75.
        if (anchor[i] > 0)
            ratios.push_back(ours[i] / anchor[i]);
    }
    return Median(ratios);
}

const char* Verdict(double ratio, double goal)
{
    return ratio <= goal ? "met" : "MISSED";
}

std::string CommandText(const std::vector<std::string>& argv)
{
    std::string text;
    for (const std::string& a : argv) {
        if (!text.empty())
            text += ' ';
        text += a.find(' ') == std::string::npos ? a : "'" + a + "'";
    }
    return text;
}
