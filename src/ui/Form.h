#pragma once
// What every window of the program has in common.

// A window whose texts follow the interface language: the main window calls
// one of the two on every language switch (and once when it is first shown).
class TTextWindow {
public:
    virtual ~TTextWindow() = default;
    virtual void SetEnglish() = 0;
    virtual void SetGerman() = 0;
};
