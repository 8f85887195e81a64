/*
 * Builds the four ordering windows on one parent and takes them down in reverse, with the error
 * reporting set up before the first window and removed after the last.
 */
#include "order/OrderWindows.h"

#include "order/Addcart.h"
#include "order/Cart.h"
#include "order/Exitcart.h"
#include "order/OrderReports.h"
#include "order/Prtcart.h"
#include "ui/Dialogs.h"

TOrderWindows::TOrderWindows(QWidget* parent)
    : reports_(std::make_unique<TOrderReports>([](const std::string& text) {
          ProgramMessageBox(nullptr, text, MB_ICONERROR | MB_OK);
      }))
{
    addCart_ = std::make_unique<TAddCartForm>(parent);
    cart_ = std::make_unique<TCartForm>(parent);
    exitCart_ = std::make_unique<TExitCartForm>(parent);
    prtCart_ = std::make_unique<TPrtCartForm>(parent);
}

TOrderWindows::~TOrderWindows()
{
    // Written out so that the order does not depend on how the members are declared.
    prtCart_.reset();
    exitCart_.reset();
    cart_.reset();
    addCart_.reset();
    reports_.reset();
}

std::vector<TTextWindow*> TOrderWindows::TextWindows() const
{
    // The order form is created last but told before the leave-with-cart dialog.
    return {addCart_.get(), cart_.get(), prtCart_.get(), exitCart_.get()};
}
