#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The media root for a program at ProgramPath started with Params: the
// program's folder (cut after the last separator), two levels up for a lone
// "/NI" switch when the folder has no QMSYS, or the first parameter itself when
// it is not a switch. A switch is a parameter that starts with "/" and holds no
// other "/" (an absolute POSIX path is a root, not a switch).
std::string ComputeMediaRoot(const std::string& programPath,
                             const std::vector<std::string>& params);

bool IsSwitchParameter(const std::string& param);

// Whether Root + "QMSYS" is an existing folder (a file of that name does not count).
bool HasSystemFolder(const std::string& root);

// Number of colours of the desktop display (2147483647 for 32 bits per pixel).
std::int32_t DisplayColorCount();
std::int32_t ColorCountFor(int planes, int bitsPerPixel);

// Full path of the picture QMSYS/BMP/<stem>.BMP chosen by the display's colour
// count; the last candidate's path when no candidate exists.
std::string PictureForColorDepth(const std::string& name16, const std::string& name256,
                                 const std::string& nameHi, const std::string& nameHix);
// The candidate stems in the order they are tried for a colour count.
std::vector<std::string> PictureCandidates(std::int32_t colorCount, const std::string& name16,
                                           const std::string& name256, const std::string& nameHi,
                                           const std::string& nameHix);
