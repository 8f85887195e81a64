#pragma once
// Program-wide state shared by the windows and the installation.
#include <string>
#include <vector>

// Separator between folder names in CD paths ("\" on Windows).
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// Folder that holds QMSYS and HTML; ends in PathDelim; at most 255 characters.
extern std::string MediaRoot;
// 0 German, 1 English; 1 until the main window is first shown.
extern int Language;
// Set by the main menu's bonus entry; while true the font window shows the bonus set.
extern bool UseBonusSet;

// The command line: element 0 is the program's own path, then the parameters.
extern std::vector<std::string> CommandLine;
int ParamCount();
std::string ParamStr(int index);

constexpr std::size_t MaxMediaRootLength = 255;
void SetMediaRoot(const std::string& root);   // cuts to 255 characters
