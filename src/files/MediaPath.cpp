#include "files/MediaPath.h"

#include "files/zkFileSys.h"

#include <cctype>
#include <vector>

namespace {

using zkfile_sys::EntryExists;

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The entry of Folder whose name equals Name ignoring case, or "" when none.
// Entries are compared in sorted order so that the choice is stable when a
// folder holds several names that differ only in case.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    std::string best;
    for (const std::string& entry : zkfile_sys::FolderEntries(folder))
        if (SameIgnoringCase(entry, name) && (best.empty() || entry < best))
            best = entry;
    return best;
}

} // namespace

std::string MediaPath(const std::string& path)
{
    if (path.empty() || EntryExists(path))
        return path;

    // Split into components, remembering whether the path is absolute and
    // whether it ends in a separator.
    const bool absolute = path.front() == '/';
    const bool trailing = path.back() == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }

    std::string current = absolute ? "/" : "";
    bool resolving = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = current + part;
        if (resolving && part != "." && part != ".." && !EntryExists(candidate)) {
            std::string found = FindIgnoringCase(current, part);
            if (!found.empty())
                candidate = current + found;
            else
                resolving = false; // nothing below a missing folder can exist
        }
        current = candidate;
        if (i + 1 < parts.size())
            current += '/';
    }
    if (trailing && !current.empty() && current.back() != '/')
        current += '/';
    return current;
}

bool MediaFileExists(const std::string& path)
{
    return zkfile_sys::FileExists(MediaPath(path));
}

bool MediaDirectoryExists(const std::string& path)
{
    return zkfile_sys::DirectoryExists(MediaPath(path));
}
