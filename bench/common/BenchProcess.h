#pragma once
// What the benchmarks share: running a program as a whole process (wall clock
// from just before the start to its end, processor time and peak memory from
// wait4) and the statistics of paired runs.
//
// A pair is one run of our program and one of the program it is compared
// with, back to back, the order alternating from pair to pair. The figure of
// a pair is the quotient of the two; a benchmark reports the median of those
// quotients, so that a slow moment of the machine falls on both sides of the
// pair it hits instead of on one side of two separate medians.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

struct TProcessRun {
    bool started = false;
    int exitCode = -1;     // -1 when it did not end by itself
    int signal = 0;        // the signal that ended it, 0 when none
    double wallSeconds = 0;
    double cpuSeconds = 0; // user + system
    double maxRssMiB = 0;  // peak resident set size
    bool Succeeded() const { return started && exitCode == 0; }
};

struct TSpawnOptions {
    std::vector<std::string> environment; // NAME=VALUE, set on top of this process's
    std::string output = "/dev/null";     // standard output goes here
    std::string errors = "/dev/null";     // standard error goes here
    bool ownGroup = false;                // in a process group of its own (pid = group id)
};

using TClock = std::chrono::steady_clock;

// Starts Argv (Argv[0] looked up in PATH) without a shell; -1 on failure.
pid_t SpawnProcess(const std::vector<std::string>& argv, const TSpawnOptions& options = {});
// Waits for Pid and fills in its times, counting the wall clock from Start.
TProcessRun WaitForProcess(pid_t pid, TClock::time_point start);
// SpawnProcess + WaitForProcess.
TProcessRun RunProcess(const std::vector<std::string>& argv, const TSpawnOptions& options = {});

double Median(std::vector<double> values);
// The median over i of Ours[i] / Anchor[i].
double MedianOfRatios(const std::vector<double>& ours, const std::vector<double>& anchor);
// "met" or "MISSED", for a ratio that should stay at or below Goal.
const char* Verdict(double ratio, double goal);
// A command line as one text, for the report.
std::string CommandText(const std::vector<std::string>& argv);
