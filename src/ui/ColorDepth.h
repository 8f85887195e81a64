#pragma once
// Pictures of the CD that exist in variants for displays of different colour
// depths (QMSYS/BMP): the choice of the variant that suits the display.
#include "core/CdLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// Number of colours of the desktop display (2147483647 for 32 bits per pixel).
std::int32_t DisplayColorCount();
std::int32_t ColorCountFor(int planes, int bitsPerPixel);

// Full path of the picture QMSYS/BMP/<stem>.BMP chosen by the display's colour
// count; the last candidate's path when no candidate exists.
std::string PictureForColorDepth(const std::string& name16, const std::string& name256,
                                 const std::string& nameHi, const std::string& nameHix);
std::string PictureForColorDepth(const TPictureSet& picture);
// The candidate stems in the order they are tried for a colour count.
std::vector<std::string> PictureCandidates(std::int32_t colorCount, const std::string& name16,
                                           const std::string& name256, const std::string& nameHi,
                                           const std::string& nameHix);
