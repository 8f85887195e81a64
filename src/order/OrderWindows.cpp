#include "order/OrderWindows.h"

#include "order/Addcart.h"
#include "order/Cart.h"
#include "order/Exitcart.h"
#include "order/OrderTexts.h"
#include "order/Prtcart.h"
#include "order/zkEuro.h"
#include "ui/Dialogs.h"

struct TOrderWindows::Connections {
    CurrencyNotFoundHandler previousCurrencyHandler;
    ExceptionWording previousWording;
};

TOrderWindows::TOrderWindows(QWidget* parent) : connections_(std::make_unique<Connections>())
{
    connections_->previousCurrencyHandler = SetCurrencyNotFoundHandler([](const std::string&) {
        ProgramMessageBox(nullptr, OrderText(TOrderText::CurrencyNotFound), MB_ICONERROR | MB_OK);
    });
    ExceptionWording previous = SetExceptionWording(nullptr);
    connections_->previousWording = previous;
    SetExceptionWording(
        [previous](const std::exception& e) -> std::optional<std::string> {
            if (std::optional<std::string> text = OrderExceptionText(e))
                return text;
            return previous ? previous(e) : std::nullopt;
        });
    addCart_ = std::make_unique<TAddCartForm>(parent);
    cart_ = std::make_unique<TCartForm>(parent);
    exitCart_ = std::make_unique<TExitCartForm>(parent);
    prtCart_ = std::make_unique<TPrtCartForm>(parent);
}

TOrderWindows::~TOrderWindows()
{
    prtCart_.reset();
    exitCart_.reset();
    cart_.reset();
    addCart_.reset();
    SetExceptionWording(connections_->previousWording);
    SetCurrencyNotFoundHandler(connections_->previousCurrencyHandler);
}

std::vector<TTextWindow*> TOrderWindows::TextWindows() const
{
    // The order form is created last but told before the leave-with-cart dialog.
    return {addCart_.get(), cart_.get(), prtCart_.get(), exitCart_.get()};
}
