#pragma once
#include "platform/Platform.h"

// Linux (and other X11/Wayland desktops): Qt for the display and the desktop's
// default programs (xdg-open, started without a shell), fontconfig for fonts.
class LinuxPlatform : public Platform {
public:
    int DisplayBitsPerPixel() override;
    bool OpenDocument(const std::string& file, const std::string& workDir,
                      bool maximized) override;
};
