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
    line.replace(at, 2, document);
    return line;
}
