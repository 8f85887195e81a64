/*
 * Builds the four ordering windows for one owner, each constructed and given its Create call
 * before the next begins, and hands out borrowed pointers to them.
 */
#include "order/win/WinOrderWindows.h"

#include "order/OrderReports.h"
#include "order/win/WinAddcart.h"
#include "order/win/WinCart.h"
#include "order/win/WinExitcart.h"
#include "order/win/WinPrtcart.h"

TWinOrderWindows::TWinOrderWindows(TWinForm* owner)
    : reports_(std::make_unique<TOrderReports>([](const std::string& text) {
          // Owned by the window that has the focus.
          WinProgramMessageBox(nullptr, text, MB_ICONERROR | MB_OK);
      }))
{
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
    // Spelled out so the windows go in reverse order of creation and reports_ outlives them all,
    // even if the members are rearranged in the header.
    prtCart_.reset();
    exitCart_.reset();
    cart_.reset();
    addCart_.reset();
    reports_.reset();
}

std::vector<TWinTextWindow*> TWinOrderWindows::TextWindows() const
{
    // The order form is created last but told before the leave-with-cart dialog.
    return {addCart_.get(), cart_.get(), prtCart_.get(), exitCart_.get()};
}
