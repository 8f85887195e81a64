// The parts of the file layer's system side that are the same on every
// system: the bounds of CD files and the hidden copies' names and lifetime.
// The system calls themselves are in zkFilePosix.cpp and zkFileWin32.cpp.
#include "files/zkFileSys.h"

#include <utility>

namespace zkfile_sys {

std::int64_t MaxCdFileBytes(CdFileKind kind)
{
    switch (kind) {
    case CdFileKind::List: return MaxListFileBytes;
    case CdFileKind::Picture: return MaxPictureFileBytes;
    case CdFileKind::Font: return MaxFontFileBytes;
    }
    return 0;
}

bool IsWindowsDeviceName(const std::string& name)
{
    // What counts is the part before the first dot, without trailing blanks.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device)
            return true;
    // COM1 to COM9 and LPT1 to LPT9, also with the superscript digits.
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    const std::string digit = base.substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// --- hidden copies ------------------------------------------------------------------

THiddenCopy::THiddenCopy(std::string path, THandle hold) : path_(std::move(path)), hold_(hold) {}

THiddenCopy THiddenCopy::Unnamed(std::string folder, THandle hold)
{
    THiddenCopy copy({}, hold);
    copy.folder_ = std::move(folder);
    return copy;
}

THiddenCopy::THiddenCopy(THiddenCopy&& other) noexcept
    : path_(std::exchange(other.path_, {})), folder_(std::exchange(other.folder_, {})),
      hold_(std::exchange(other.hold_, InvalidFileHandle))
{
}

THiddenCopy& THiddenCopy::operator=(THiddenCopy&& other) noexcept
{
    if (this != &other) {
        Discard();
        path_ = std::exchange(other.path_, {});
        folder_ = std::exchange(other.folder_, {});
        hold_ = std::exchange(other.hold_, InvalidFileHandle);
    }
    return *this;
}

THiddenCopy::~THiddenCopy() { Discard(); }

std::error_code THiddenCopy::MoveTo(const std::string& dest)
{
    // A copy without a name gets a hidden one first, so that it replaces what
    // is at Dest in one step, as a named copy does.
    if (Nameless())
        if (const std::error_code ec = LinkToHiddenEntry(hold_, folder_, path_))
            return ec;
    return Placed(RenameEntry(path_, dest));
}

std::error_code THiddenCopy::MoveToNew(const std::string& dest)
{
    if (Nameless())
        return Placed(LinkToNewEntry(hold_, dest));
    return Placed(RenameToNewEntry(path_, dest));
}

std::error_code THiddenCopy::Placed(std::error_code renamed)
{
    if (renamed)
        return renamed;
    path_.clear();
    folder_.clear();
    Close(std::exchange(hold_, InvalidFileHandle));
    return {};
}

void THiddenCopy::Discard() noexcept
{
    // Removed while still held, so that no cleaner ever sees it unheld. A copy
    // without a name goes with its handle.
    RemoveFile(path_);
    path_.clear();
    folder_.clear();
    Close(std::exchange(hold_, InvalidFileHandle));
}

bool IsHiddenCopyName(const std::string& name)
{
    const std::size_t prefix = sizeof HiddenCopyPrefix - 1;
    if (name.size() != prefix + HiddenCopyRandom || name.compare(0, prefix, HiddenCopyPrefix) != 0)
        return false;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace zkfile_sys
