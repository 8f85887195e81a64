/*
 * Supplies the leave dialog's texts and maps the stored choice to an outcome. At most one of the
 * two outcome flags is set, so ending the program and showing the cart exclude each other.
 */
#include "order/ExitcartLogic.h"

#include "order/CartItems.h"

namespace {

constexpr TExitCartTexts EnglishTexts = {
    "Your shopping cart",
    "Your shopping carts contains items. These will be erased if you quit this program now.",
    "Return to program",
    "Go to shopping cart",
    "Quit anyway",
};

constexpr TExitCartTexts GermanTexts = {
    "Ihr Einkaufskorb",
    "Sie haben noch Artikel in Ihrem Einkaufskorb. Wenn Sie jetzt das Programm verlassen, geht "
    "diese Bestellung verloren.",
    "Zurück ins Programm",
    "Zum Einkaufskorb",
    "Programm verlassen",
};

} // namespace

const TExitCartTexts& TExitCartLogic::Texts(bool english) { return english ? EnglishTexts : GermanTexts; }

bool TExitCartLogic::MustAsk() { return !CartIsEmpty(); }

TExitCartOutcome TExitCartLogic::Outcome() const
{
    switch (Choice) {
    case QuitAnyway: return {true, false};
    case GoToCart: return {false, true};
    // Covers ReturnToProgram and any other number passed to Choose, so only an explicit QuitAnyway
    // ends the program.
    default: return {false, false};
    }
}
