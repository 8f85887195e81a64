/*
 * Keeps one unowned, unsynchronised platform pointer for the whole process, so set it before other
 * threads read it; nested scopes must end in reverse order.
 */
#include "platform/Platform.h"

#include <stdexcept>

namespace {
Platform* g_platform = nullptr;
}

Platform::~Platform() = default;
RegistryKey::~RegistryKey() = default;

Platform& CurrentPlatform()
{
    if (!g_platform)
        throw std::logic_error("no platform layer set");
    return *g_platform;
}

void SetCurrentPlatform(Platform* platform) { g_platform = platform; }

ScopedPlatform::ScopedPlatform(Platform* p) : previous_(g_platform) { g_platform = p; }
ScopedPlatform::~ScopedPlatform() { g_platform = previous_; }
