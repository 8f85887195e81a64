#pragma once
#include <string>

// Resolves a path of the CD tree. When the exact path exists it is returned as
// it is; otherwise each missing component is looked up case-insensitively in
// its folder (discs mounted without Rock Ridge show lower-case names, copies
// keep mixed case). Components that match nothing are kept as given, so the
// result names the file the caller would have opened.
std::string MediaPath(const std::string& path);

// File and folder tests on CD paths, through the resolver.
bool MediaFileExists(const std::string& path);
bool MediaDirectoryExists(const std::string& path);
