/*
 * Works out the media root from the program's path and parameters, stores it, and reports whether
 * the system folder is there.
 */
#include "app/Startup.h"

#include "core/CdLayout.h"
#include "core/Globals.h"
#include "files/MediaPath.h"

bool IsSwitchParameter(const std::string& param)
{
    // "/NI" and a lone "/" are switches, "/mnt/cd" is not.
    return !param.empty() && param[0] == '/' && param.find('/', 1) == std::string::npos;
}

bool HasSystemFolder(const std::string& root)
{
    return MediaDirectoryExists(root + SystemFolder);
}

std::string ComputeMediaRoot(const std::string& programPath,
                             const std::vector<std::string>& params)
{
    std::string root;
    // The root keeps its trailing separator, because folder names are appended directly; a bare
    // program name gives an empty root.
    auto cut = programPath.rfind(PathDelim);
    if (cut != std::string::npos)
        root = programPath.substr(0, cut + 1);
    root = root.substr(0, MaxMediaRootLength);

    if (params.size() == 1 && params[0] == "/NI" && !HasSystemFolder(root))
        root += std::string("..") + PathDelim + ".." + PathDelim;
    // A path given as first parameter replaces whatever was derived above.
    if (!params.empty() && !IsSwitchParameter(params[0]))
        root = params[0];
    return root.substr(0, MaxMediaRootLength);
}

bool SetMediaRootFromCommandLine()
{
    std::vector<std::string> params;
    for (int i = 1; i <= ParamCount(); ++i)
        params.push_back(ParamStr(i));
    SetMediaRoot(ComputeMediaRoot(ParamStr(0), params));
    return HasSystemFolder(MediaRoot);
}
