#pragma once
// The PDF viewer as Windows registers it: the command line stored as the
// default value of HKEY_CLASSES_ROOT\AcroExch.Document\shell\open\command, with
// "%1" where the document goes. The Windows platform reads the value and starts
// the command this file makes of it.
#include <cstddef>
#include <optional>
#include <string>

inline constexpr const char* PdfViewerCommandKey = "AcroExch.Document\\shell\\open\\command";
// The longest registered command that is taken (the value is read into 256 bytes).
inline constexpr std::size_t MaxPdfViewerCommand = 255;

// Command with its first "%1" replaced by Document, textually: nothing else
// changes and no quotes are added (registered commands quote "%1" themselves).
// None when Command is longer than MaxPdfViewerCommand or holds no "%1".
std::optional<std::string> PdfViewerCommandLine(const std::string& command,
                                                const std::string& document);

// The command line as Windows should start it: when the program at its front
// is not quoted but its path holds a blank (C:\Program Files\...\X.exe "%1",
// as registrations are sometimes written), the path up to ".exe" is put in
// quotes. Unquoted, CreateProcess would try C:\Program.exe and every other
// cut at a blank first. Everything else is left as it is.
std::string QuoteCommandProgram(const std::string& commandLine);
