#include "platform/Platform.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {
Platform* g_platform = nullptr;
}

Platform::~Platform() = default;
RegistryKey::~RegistryKey() = default;

bool Platform::FileExists(const std::string& path)
{
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

bool Platform::DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::error_code Platform::CreateFolder(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return ec;
}

Platform& CurrentPlatform()
{
    if (!g_platform)
        throw std::logic_error("no platform layer set");
    return *g_platform;
}

void SetCurrentPlatform(Platform* platform) { g_platform = platform; }

ScopedPlatform::ScopedPlatform(Platform* p) : previous_(g_platform) { g_platform = p; }
ScopedPlatform::~ScopedPlatform() { g_platform = previous_; }
