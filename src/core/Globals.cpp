/*
 * Defines the program-wide variables and gives range-checked access to the command line.
 */
#include "core/Globals.h"

std::string MediaRoot;
int Language = 1;
bool UseBonusSet = false;
std::vector<std::string> CommandLine;

int ParamCount()
{
    // The test for an empty list keeps the result from becoming -1.
    return CommandLine.empty() ? 0 : static_cast<int>(CommandLine.size()) - 1;
}

std::string ParamStr(int index)
{
    if (index < 0 || index >= static_cast<int>(CommandLine.size()))
        return {};
    return CommandLine[static_cast<std::size_t>(index)];
}

void SetMediaRoot(const std::string& root)
{
    MediaRoot = root.substr(0, MaxMediaRootLength);
}
