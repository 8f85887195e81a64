#pragma once
// The leave-with-cart dialog's behaviour without its controls: the texts,
// the user's choice and what it means for the program's end.
#include <cstdint>

// The dialog's texts in one language.
struct TExitCartTexts {
    const char* caption;
    const char* label1;
    const char* button1;
    const char* button2;
    const char* button3;
};

// What the close guard does after the dialog.
struct TExitCartOutcome {
    bool ProgramEnds; // the cart is lost
    bool ShowCart;    // the cart window follows; the program keeps running
};

class TExitCartLogic {
public:
    static const TExitCartTexts& Texts(bool english);

    // The user's choice, by button; the close box counts as a return to the program.
    enum : std::int32_t { ReturnToProgram = 1, GoToCart = 2, QuitAnyway = 3 };
    std::int32_t Choice = ReturnToProgram;

    // The program is about to end: true when the cart holds products and
    // the dialog must ask first; with an empty cart the program ends at once.
    static bool MustAsk();
    // Every showing starts with a return to the program.
    void Show() { Choice = ReturnToProgram; }
    void Choose(std::int32_t choice) { Choice = choice; }
    // What the choice of the last showing leads to.
    TExitCartOutcome Outcome() const;
};
