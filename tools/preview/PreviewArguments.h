#pragma once
// The command line of glyphora-preview, the same on every system:
//
//     glyphora-preview ROOT/ WINDOW [ROW...]
//
// Checked before any window exists. Each system's preview shows the windows
// of its own front end by these names.
#include <string>
#include <vector>

// The windows the preview knows.
enum class TPreviewWindow {
    Samples, // the sample pages window
    Order,   // the add-to-cart dialog and the cart window for each product row in turn
    Quit,    // one copy of each product row in the cart, then the main menu
};

struct TPreviewRequest {
    std::string Root;      // the CD tree, as given
    TPreviewWindow Window = TPreviewWindow::Samples;
    std::vector<int> Rows; // product rows 1 to 15
};

// Reads the arguments after the program's name. Returns the one-line reason
// (in the tool's language, without the program's name) when they are refused,
// else an empty string and Request filled.
std::string ReadPreviewArguments(const std::vector<std::string>& args, TPreviewRequest& request);
