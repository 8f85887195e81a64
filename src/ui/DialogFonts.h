#pragma once
// Windows are designed with "MS Sans Serif" and "Small Fonts"; where "Tahoma"
// is installed they switch those texts to it once, while they are created.
#include <string>

class QFont;
class QString;
class QWidget;

// A control's font in one of the Windows design faces ("MS Sans Serif",
// "Small Fonts", "Arial", "Tahoma"). Qt is asked for the face under the family
// that draws it here: the face itself where installed, otherwise the first
// installed of its stand-ins (the substitutes TApplication names). Asked for a
// family it does not have, Qt first sorts every font of the system by
// likeness and then again for the stand-in it takes; the main window's two
// faces cost three such sorts before its first paint. The design face stays
// with the control: DesignFace() tells it, and the rules below go by it.
void SetDesignFont(QWidget* control, const QFont& font);
// The design face of a control's font: the one SetDesignFont was given, that
// of the parent the control takes its font from, or else its font's family.
QString DesignFace(const QWidget* control);
// The control's font with its design face as the family: the font to derive
// another from (bold, another size) for SetDesignFont.
QFont DesignFontOf(const QWidget* control);
// The family that draws a design face here (the face itself when neither it
// nor a stand-in is installed: Qt then falls back as usual).
QString InstalledFamily(const QString& face);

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
