#pragma once
// The Windows program's entry: creates its windows once, in order, and runs
// the message loop until the main window has closed.
#include <functional>
#include <string>
#include <vector>

// Arguments as the system gives them (the first is the program as started).
// Returns the exit code.
int RunWinProgram(const std::vector<std::wstring>& args);
// The start-up and end around Run, which takes the place of showing the main
// window and running the message loop: it runs once every window exists and
// returns the exit code. When start-up is refused, Run does not run and the
// result is 0.
int RunWinProgramWith(const std::vector<std::wstring>& args, const std::function<int()>& run);

// Creates the windows in their order (the command line must be set in
// CommandLine). Returns false when start-up was refused; the windows are then
// already gone.
bool CreateWinWindows();
void DestroyWinWindows();

// Windows that no menu entry shows, for tools that show them (null unless the
// windows exist): the sample pages window, and the add-to-cart dialog, the
// entry of the ordering (TWinAddCartForm::AddToCart).
class TWinPdfForm;
class TWinAddCartForm;
TWinPdfForm* WinPdfWindow();
TWinAddCartForm* WinAddCartWindow();
