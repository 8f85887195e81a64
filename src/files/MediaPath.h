#pragma once
#include <string>

// Resolves a path of the CD tree. When the exact path exists it is returned as
// it is; otherwise its components are looked up ignoring letter case (ASCII)
// in their folders: discs mounted without Rock Ridge show lower-case names,
// copies keep mixed case. Where a folder holds several names that differ only
// in case, the exact name comes first, then the others in byte order, and the
// first under which the rest of the path exists wins. When no spelling leads
// to an existing entry, each component takes its first spelling as far as one
// exists and the rest stays as given, so the result names the file the caller
// would have opened.
std::string MediaPath(const std::string& path);

// File and folder tests on CD paths, through the resolver.
bool MediaFileExists(const std::string& path);
bool MediaDirectoryExists(const std::string& path);
