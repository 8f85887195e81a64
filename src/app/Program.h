#pragma once
// The program entry: creates every window once, in order, and runs the
// message loop until the main window has closed.

// Arguments as main() gets them. Returns the exit code.
int RunProgram(int argc, char** argv);

// Creates the windows in their order over an existing application object
// (the command line must be set in CommandLine). Returns false when start-up
// was refused; the windows are then already gone.
bool CreateWindows();
void DestroyWindows();
