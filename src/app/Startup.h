#pragma once
#include <string>
#include <vector>

// The media root for a program at ProgramPath started with Params: the
// program's folder (cut after the last separator), two levels up for a lone
// "/NI" switch when the folder has no QMSYS, or the first parameter itself when
// it is not a switch. A switch is a parameter that starts with "/" and holds no
// other "/" (an absolute POSIX path is a root, not a switch).
std::string ComputeMediaRoot(const std::string& programPath,
                             const std::vector<std::string>& params);

bool IsSwitchParameter(const std::string& param);

// Whether Root + "QMSYS" is an existing folder (a file of that name does not count).
bool HasSystemFolder(const std::string& root);

// Sets MediaRoot from the program's command line (CommandLine, see
// ComputeMediaRoot) and returns whether the CD's system folder is there;
// without it the program does not start.
bool SetMediaRootFromCommandLine();
