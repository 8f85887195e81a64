#include "order/win/WinOrderWindows.h"

#include "order/OrderTexts.h"
#include "order/win/WinAddcart.h"
#include "order/win/WinCart.h"
#include "order/win/WinExitcart.h"
#include "order/win/WinPrtcart.h"
#include "order/zkEuro.h"

struct TWinOrderWindows::Connections {
    CurrencyNotFoundHandler previousCurrencyHandler;
    ExceptionWording previousWording;
};

TWinOrderWindows::TWinOrderWindows(TWinForm* owner) : connections_(std::make_unique<Connections>())
{
    connections_->previousCurrencyHandler = SetCurrencyNotFoundHandler([](const std::string&) {
        // Owned by the window that has the focus.
        WinProgramMessageBox(nullptr, OrderText(TOrderText::CurrencyNotFound), MB_ICONERROR | MB_OK);
    });
    ExceptionWording previous = SetExceptionWording(nullptr);
    connections_->previousWording = previous;
    SetExceptionWording([previous](const std::exception& e) -> std::optional<std::string> {
        if (std::optional<std::string> text = OrderExceptionText(e))
            return text;
        return previous ? previous(e) : std::nullopt;
    });
    addCart_ = std::make_unique<TWinAddCartForm>(owner);
    addCart_->Create();
    cart_ = std::make_unique<TWinCartForm>(owner);
    cart_->Create();
    exitCart_ = std::make_unique<TWinExitCartForm>(owner);
    exitCart_->Create();
    prtCart_ = std::make_unique<TWinPrtCartForm>(owner);
    prtCart_->Create();
}

TWinOrderWindows::~TWinOrderWindows()
{
    prtCart_.reset();
    exitCart_.reset();
    cart_.reset();
    addCart_.reset();
    SetExceptionWording(connections_->previousWording);
    SetCurrencyNotFoundHandler(connections_->previousCurrencyHandler);
}

std::vector<TWinTextWindow*> TWinOrderWindows::TextWindows() const
{
    // The order form is created last but told before the leave-with-cart dialog.
    return {addCart_.get(), cart_.get(), prtCart_.get(), exitCart_.get()};
}
