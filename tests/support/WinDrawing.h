#pragma once
// For the tests of the Windows build that look at what GDI does: a window's
// client area as the window draws it on request, and whether GDI lists a
// font family. Windows only; header only.
#include <windows.h>

#include <string>

// A window's client area as it draws it on request (WM_PRINTCLIENT), kept in
// a bitmap of its own.
class WindowDrawing {
public:
    explicit WindowDrawing(HWND window)
    {
        ::GetClientRect(window, &client_);
        const HDC screen = ::GetDC(nullptr);
        bitmap_ = ::CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ::ReleaseDC(nullptr, screen);
        dc_ = ::CreateCompatibleDC(nullptr);
        old_ = ::SelectObject(dc_, bitmap_);
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_),
                       PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~WindowDrawing()
    {
        ::SelectObject(dc_, old_);
        ::DeleteDC(dc_);
        ::DeleteObject(bitmap_);
    }
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
    int Width() const { return client_.right; }
    int Height() const { return client_.bottom; }

private:
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Whether GDI lists a font family of that name (false for a name longer than
// GDI's face names).
inline bool GdiHasFamily(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    if (face.size() >= LF_FACESIZE)
        return false;
    face.copy(wanted.lfFaceName, face.size());
    int found = 0;
    const HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count) -> int {
            ++*reinterpret_cast<int*>(count);
            return 1;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, dc);
    return found > 0;
}
