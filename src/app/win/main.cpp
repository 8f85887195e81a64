#include "app/win/WinProgram.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

int main()
{
    // The arguments as the system has them (UTF-16), not in the code page.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 0; wide && i < count; ++i)
        args.emplace_back(wide[i]);
    if (wide)
        LocalFree(wide);
    return RunWinProgram(args);
}
