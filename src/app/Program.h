#pragma once
// The program entry: creates every window once, in order, and runs the
// message loop until the main window has closed.

#include <functional>

// Arguments as main() gets them. Returns the exit code.
int RunProgram(int argc, char** argv);
// The program's start-up and end around Run, which takes the place of showing
// the main window and running the message loop: it runs once every window
// exists and returns the exit code. When start-up is refused, Run does not
// run and the result is 0.
int RunProgramWith(int argc, char** argv, const std::function<int()>& run);

// Creates the main window over an existing application object (the command
// line must be set in CommandLine) and arranges for the others. Returns false
// when start-up was refused; the main window is then already gone.
//
// The other windows (font window, sample pages window, the ordering windows)
// are not on the screen at start-up: they are built once the main window has
// first painted and its welcome was answered, or at their first use before
// that (the font window from the menu, the leave-with-cart dialog from the
// close guard), in their order, each told the language the main window has
// chosen, if it has chosen one.
bool CreateWindows();
// Builds the other windows now, when they are not built yet.
void BuildOtherWindows();
void DestroyWindows();
