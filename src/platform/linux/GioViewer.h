#pragma once
// The desktop's default applications through GIO, which follows the XDG rules
// (mimeapps.list in the config and data folders, then the .desktop files).
// No GIO header here: they do not mix with Qt's keywords.
#include <string>

inline constexpr const char* PdfContentType = "application/pdf";

// The desktop entry id of the default application for ContentType (for
// example "org.gnome.Evince.desktop"); "" when none is registered.
std::string DefaultApplicationFor(const std::string& contentType);

// Starts the application with desktop entry id App on the file at Path. The
// path reaches it as exactly one argument (or one URI), whatever blanks or
// quotes it holds; no shell is involved. Does not wait: GIO starts the
// program through an intermediate child that it reaps at once, so that no
// child of this process is left behind. Returns whether it could be started.
bool LaunchApplication(const std::string& app, const std::string& path);
