/*
 * Chooses the picture variant for the display. The platform's planes and bits per pixel become a
 * colour count, the count an order of candidate stems, and the first candidate whose file exists
 * wins.
 */
#include "ui/ColorDepth.h"

#include "core/Globals.h"
#include "files/MediaPath.h"
#include "files/zkFileSys.h"
#include "platform/Platform.h"

#include <limits>

std::int32_t ColorCountFor(int planes, int bitsPerPixel)
{
    if (bitsPerPixel == 32)
        return std::numeric_limits<std::int32_t>::max();
    // Multiplied in 64 bits. 4 planes of 1 bit give 16 colours, 1 plane of 8 bits gives 256; from
    // 31 bits on the count no longer fits and is capped.
    const long long bits = static_cast<long long>(planes) * bitsPerPixel;
    if (bits <= 0)
        return 1;
    if (bits >= 31)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(1LL << bits);
}

std::int32_t DisplayColorCount()
{
    Platform& p = CurrentPlatform();
    return ColorCountFor(p.DisplayColorPlanes(), p.DisplayBitsPerPixel());
}

std::vector<std::string> PictureCandidates(std::int32_t count, const std::string& name16,
                                           const std::string& name256, const std::string& nameHi,
                                           const std::string& nameHix)
{
    if (count >= 32768)
        return {nameHix, nameHi, name256, name16};
    if (count > 1000)
        return {nameHi, name256, name16};
    // Only exactly 16 colours puts name16 first; other counts up to 1000, even 2, start with
    // name256.
    if (count == 16)
        return {name16, name256};
    return {name256, name16};
}

std::string PictureForColorDepth(const std::string& name16, const std::string& name256,
                                 const std::string& nameHi, const std::string& nameHix)
{
    const auto stems = PictureCandidates(DisplayColorCount(), name16, name256, nameHi, nameHix);
    std::string path;
    for (const auto& stem : stems) {
        path = MediaRoot + ColorPictureFile(stem);
        std::string resolved = MediaPath(path);
        if (zkfile_sys::FileExists(resolved))
            return resolved;
    }
    // No candidate exists: the last one's path comes back as built, without going through
    // MediaPath, so the caller still has a name to report or try.
    return path;
}

std::string PictureForColorDepth(const TPictureSet& picture)
{
    return PictureForColorDepth(picture.name16, picture.name256, picture.nameHi, picture.nameHix);
}
