#pragma once
// Windows are designed with "MS Sans Serif" and "Small Fonts"; where "Tahoma"
// is installed they switch those texts to it once, while they are created.
#include <string>

class QWidget;

// Main, font and sample pages windows: labels and memos, entering notebooks
// and scroll boxes.
void AdaptWindowFonts(QWidget* form);
// Ordering windows: labels, memos and check boxes, entering notebooks, panels
// and scroll boxes, with group boxes inside notebooks and panels.
void AdaptDialogFonts(QWidget* form);

extern std::string DialogFontName; // "" until a Tahoma font was found

// What the first calls found out, kept for the rest of the run (with
// DialogFontName); tests save, reset and restore it.
struct TDialogFontCache {
    bool windowTested = false;
    bool windowAvailable = false;
    bool dialogTested = false;
    bool dialogAvailable = false;
    std::string dialogFontName;
};
TDialogFontCache DialogFontCache();
void SetDialogFontCache(const TDialogFontCache& cache);
