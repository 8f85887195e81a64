#include "files/MediaPath.h"

#include "core/Globals.h"
#include "files/zkFileSys.h"

#include <algorithm>
#include <vector>

namespace {

using zkfile_sys::EntryExists;

// Letter case as the CD's names know it: ASCII only, whatever the locale.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return false;
    return true;
}

// The other entries of Folder that Name may mean: those that differ from it
// only in letter case, in byte order.
std::vector<std::string> CaseTwins(const std::string& folder, const std::string& name)
{
    std::vector<std::string> twins;
    if (name == "." || name == "..")
        return twins;
    for (const std::string& entry : zkfile_sys::FolderEntries(folder))
        if (entry != name && SameIgnoringCase(entry, name))
            twins.push_back(entry);
    std::sort(twins.begin(), twins.end());
    return twins;
}

// The path of an existing entry for Parts[I..] below Folder (which ends in a
// separator or is empty): the exact name first, then its case twins in byte
// order, each followed as far as it leads; "" when none leads to an entry.
std::string FindExisting(const std::string& folder, const std::vector<std::string>& parts,
                         std::size_t i)
{
    auto follow = [&](const std::string& spelling) -> std::string {
        const std::string path = folder + spelling;
        if (!EntryExists(path))
            return {};
        return i + 1 == parts.size() ? path : FindExisting(path + '/', parts, i + 1);
    };
    if (std::string found = follow(parts[i]); !found.empty())
        return found;
    for (const std::string& twin : CaseTwins(folder, parts[i]))
        if (std::string found = follow(twin); !found.empty())
            return found;
    return {};
}

} // namespace

std::string MediaPath(const std::string& path)
{
    // Windows finds names whatever their letter case: the path is the file.
    if constexpr (PathDelim == '\\')
        return path;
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
    const std::string top = absolute ? "/" : "";
    std::string current = parts.empty() ? top : FindExisting(top, parts, 0);
    if (current.empty()) {
        // No spelling exists: each part as the first spelling that exists
        // (the exact one, else the first twin), until one is missing.
        current = top;
        bool resolving = true;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            std::string part = parts[i];
            if (resolving && !EntryExists(current + part)) {
                const std::vector<std::string> twins = CaseTwins(current, part);
                if (!twins.empty())
                    part = twins.front();
                else
                    resolving = false; // nothing below a missing folder can exist
            }
            current += part;
            if (i + 1 < parts.size())
                current += '/';
        }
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
