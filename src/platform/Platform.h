#pragma once
// What the operating system does for the program, behind one small interface:
// a Linux implementation (LinuxPlatform), a Windows one later, and an in-memory
// fake for tests (tests/support/FakePlatform.h).
#include <memory>
#include <string>

class Platform {
public:
    virtual ~Platform();

    // --- display -----------------------------------------------------------
    // Bits per pixel and colour planes of the desktop display.
    virtual int DisplayBitsPerPixel() = 0;
    virtual int DisplayColorPlanes() { return 1; }

    // --- files and folders --------------------------------------------------
    // Plain tests on the file system; the defaults ask the real one.
    virtual bool FileExists(const std::string& path);      // an existing non-folder
    virtual bool DirectoryExists(const std::string& path); // an existing folder

    // --- documents ----------------------------------------------------------
    // Open File with the desktop's default program ("open" verb), with WorkDir as
    // the working folder. Never goes through a shell. Returns whether a program
    // was started; callers may ignore it.
    virtual bool OpenDocument(const std::string& file, const std::string& workDir,
                              bool maximized) = 0;
};

// The platform the program talks to. Set once at start (main) or by a test;
// the pointer is not owned. Throws std::logic_error when none is set.
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);
bool HasCurrentPlatform();

// Sets a platform for the lifetime of a scope and restores the previous one.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform* p);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
private:
    Platform* previous_;
};
