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

// Creates the windows in their order over an existing application object
// (the command line must be set in CommandLine). Returns false when start-up
// was refused; the windows are then already gone.
bool CreateWindows();
void DestroyWindows();
