/*
 * Turns the preview's argument list into a request, or into the text of a refusal. The checks run
 * in a fixed order (argument count, window name, root, rows) and the first that fails decides the
 * message. One table of windows serves the name lookup, the question whether rows are required,
 * and the names listed in the messages.
 */
#include "PreviewArguments.h"

#include "app/Startup.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "order/CartItems.h"

#include <charconv>

namespace {

// A product row 1 to 15 of the cart as the command line gives it; 0 when it is none.
int ProductRow(const std::string& text)
{
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    // The whole text must be the number: "7x" parses as 7 but leaves end at the x, so it is
    // refused. Empty text, "+3" and values too large for an int fail too, while "07" passes as 7.
    if (error != std::errc() || end != text.data() + text.size() || row < FirstCartRow ||
        row > LastCartRow)
        return 0;
    return row;
}

struct TKnownWindow {
    const char* name;
    TPreviewWindow window;
    bool needsRows;
};
const TKnownWindow KnownWindows[] = {
    {"samples", TPreviewWindow::Samples, false},
    {"order", TPreviewWindow::Order, true},
    {"quit", TPreviewWindow::Quit, false},
};

std::string WindowNames()
{
    std::string names;
    for (const TKnownWindow& w : KnownWindows)
        names += (names.empty() ? "" : ", ") + std::string(w.name);
    return names;
}

} // namespace

std::string ReadPreviewArguments(const std::vector<std::string>& args, TPreviewRequest& request)
{
    // Guards args[0] and args[1] below; both main functions also rely on it when they hand the
    // root on after success.
    if (args.size() < 2)
        return FormatText(GermanOrEnglish("Aufruf: glyphora-preview WURZEL/ FENSTER [ZEILE...] (Fenster: %1)",
                                          "usage: glyphora-preview ROOT/ WINDOW [ROW...] (windows: %1)"),
                          {WindowNames()});
    const std::string& root = args[0];
    const std::string& name = args[1];
    const TKnownWindow* known = nullptr;
    for (const TKnownWindow& w : KnownWindows)
        if (name == w.name)
            known = &w;
    if (!known)
        return FormatText(GermanOrEnglish("unbekanntes Fenster \"%1\" (Fenster: %2)",
                                          "unknown window \"%1\" (windows: %2)"),
                          {name, WindowNames()});
    if (IsSwitchParameter(root) || !HasSystemFolder(root))
        return FormatText(GermanOrEnglish("kein Ordner QMSYS in \"%1\" (die Wurzel eines CD-Baums endet auf %2)",
                                          "no QMSYS folder in \"%1\" (a CD tree's root ends in %2)"),
                          {root, std::string(1, PathDelim)});
    // The sample pages window takes any rows and ignores them.
    std::vector<int> rows;
    // "quit" without rows is accepted and leaves the cart as it is.
    if (known->window != TPreviewWindow::Samples) {
        if (known->needsRows && args.size() == 2)
            return GermanOrEnglish("order braucht eine Produktzeile (1 bis 15)",
                                   "order needs a product row (1 to 15)");
        for (std::size_t i = 2; i < args.size(); ++i) {
            const int row = ProductRow(args[i]);
            if (!row)
                return FormatText(GermanOrEnglish("\"%1\" ist keine Produktzeile (1 bis 15)",
                                                  "\"%1\" is not a product row (1 to 15)"),
                                  {args[i]});
            rows.push_back(row);
        }
    }
    // Reached only when every check has passed, so a refusal leaves request untouched. Rows keep
    // their order and duplicates: "quit 3 3" counts row 3 twice.
    request = {root, known->window, rows};
    return {};
}
