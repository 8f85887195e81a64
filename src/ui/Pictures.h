#pragma once
// Small pictures that are part of the window design: the window icon and the flags.
#include <QPixmap>

QPixmap ProgramIcon();   // 16 x 16
QPixmap FlagUS();        // 24 x 16
QPixmap FlagUK();        // 24 x 16
QPixmap FlagGermany();   // 24 x 16
