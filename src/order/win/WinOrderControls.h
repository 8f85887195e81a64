#pragma once
// Controls the ordering windows share: panels that hold controls of their own
// (the cart's rows, the order form's payment pages), a scroll box around a
// panel, labels that size themselves to their text, and control texts in UTF-8.
//
// A panel passes its controls' commands and colour requests on to the window
// it belongs to, so that the window's Command sees every control however deep
// it sits, and the labels stand on the window's colour.
#include <windows.h>

#include <string>

class TWinForm;

// A control's text (UTF-8) and its replacement.
std::string WinTextOf(HWND control);
void WinSetText(HWND control, const std::string& text);

// A label (STATIC) as wide and high as its text in the label's own font, on
// one line; the top left corner stays. "&" marks are taken into account
// unless the label has SS_NOPREFIX.
void WinFitLabel(HWND label);
// The same with a new text.
void WinSetLabel(HWND label, const std::string& text);

// A one-line label of Form at X,Y of Parent (null: the window), sized to
// Text. Style adds to it (SS_NOPREFIX for texts that are data, not captions).
HWND NewWinLabel(TWinForm& form, HWND parent, int x, int y, const std::string& text,
                 DWORD style = 0);
// A one-line edit field of Form with a single-line border.
HWND NewWinEdit(TWinForm& form, HWND parent, int x, int y, int width, int height, int id = 0,
                const std::string& text = {});

// The bevel drawn around a panel.
enum class TWinBevel {
    None,
    Etched, // lowered outer and raised inner edge
};

// A panel at X,Y of Parent (client coordinates of Parent). Its controls are
// reached by Tab like the window's own.
HWND NewWinPanel(HWND parent, int x, int y, int width, int height, TWinBevel bevel);

// A scroll box: a panel with a vertical scroll bar (shown when the content is
// higher than the box) around a content panel that holds the controls. The
// box does not scroll on its own when a control gets the focus: the window
// calls WinScrollIntoView.
HWND NewWinScrollBox(HWND parent, int x, int y, int width, int height);
// The content panel of a scroll box.
HWND WinScrollContent(HWND scrollBox);
// The height of the content: the range the box scrolls over. The position is
// kept where the new range allows it.
void SetWinScrollRange(HWND scrollBox, int range);
int WinScrollRange(HWND scrollBox);
int WinScrollPosition(HWND scrollBox);
// Scrolls to Position (clamped to the range).
void SetWinScrollPosition(HWND scrollBox, int position);
// Scrolls as little as it takes to show Control, a control of the content
// panel, whole with Margin pixels above and below it (its top where it is
// higher than the box).
void WinScrollIntoView(HWND scrollBox, HWND control, int margin = 0);

// The default height of a one-line edit field in Font: the text's height and
// the field's border and margins.
int WinEditHeight(HFONT font);
