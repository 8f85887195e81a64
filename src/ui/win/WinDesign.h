#pragma once
// Small pictures that are part of the window design, drawn with GDI: the
// program's icon and the flags of the language switch.
#include <windows.h>

// The program's icon, 16 x 16 (and 32 x 32 for the task switcher); made once,
// kept for the run.
HICON WinProgramIcon(int size = 16);
// A flag, 24 x 16, with its top left corner at X, Y.
void DrawFlagUS(HDC dc, int x, int y);
void DrawFlagUK(HDC dc, int x, int y);
void DrawFlagGermany(HDC dc, int x, int y);
