/*
 * Prepares command lines for a PDF viewer: one function puts the document into a template, the
 * other quotes the program's path.
 */
#include "platform/PdfViewer.h"

std::optional<std::string> PdfViewerCommandLine(const std::string& command,
                                                const std::string& document)
{
    if (command.size() > MaxPdfViewerCommand)
        return std::nullopt;
    const std::size_t at = command.find("%1");
    if (at == std::string::npos)
        return std::nullopt;
    std::string line = command;
    // Only the first "%1" is replaced, and the document goes in exactly as given, without added
    // quotes.
    line.replace(at, 2, document);
    return line;
}

// Turns C:\My Tools\view.exe /p into "C:\My Tools\view.exe" /p. A command that is empty, already
// starts with a quote or has no matching ".exe" comes back unchanged.
std::string QuoteCommandProgram(const std::string& commandLine)
{
    if (commandLine.empty() || commandLine.front() == '"')
        return commandLine;
    // The first ".exe" (in any letter case) that ends a word ends the program.
    for (std::size_t at = 0; at + 4 <= commandLine.size(); ++at) {
        std::string tail = commandLine.substr(at, 4);
        for (char& c : tail)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const std::size_t end = at + 4;
        // An ".exe" inside a longer word, as in "a.exe.old", does not end the program, so the
        // search goes on.
        if (tail != ".exe" || (end < commandLine.size() && commandLine[end] != ' ' &&
                                 commandLine[end] != '\t'))
            continue;
        const std::string program = commandLine.substr(0, end);
        if (program.find_first_of(" \t") == std::string::npos)
            return commandLine;
        return '"' + program + '"' + commandLine.substr(end);
    }
    return commandLine;
}
