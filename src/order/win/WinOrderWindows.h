#pragma once
// The ordering windows of the Windows program as start-up creates them, after
// the sample pages window: add-to-cart dialog, cart window, leave-with-cart
// dialog, order form window, all owned by the main window. While they exist
// they reach each other through WinAddCartForm, WinCartForm, WinExitCartForm
// and WinPrtCartForm; a currency code that is not found is reported in the
// program's error box, and the ordering's errors are worded for the error
// report (the wording before is asked for every other error).
#include "ui/win/WinDialogs.h"

#include <memory>
#include <vector>

class TOrderReports;
class TWinForm;
class TWinTextWindow;
class TWinAddCartForm;
class TWinCartForm;
class TWinExitCartForm;
class TWinPrtCartForm;

class TWinOrderWindows {
public:
    explicit TWinOrderWindows(TWinForm* owner);
    ~TWinOrderWindows();
    TWinOrderWindows(const TWinOrderWindows&) = delete;
    TWinOrderWindows& operator=(const TWinOrderWindows&) = delete;

    // In the order a language switch tells them.
    std::vector<TWinTextWindow*> TextWindows() const;

    TWinAddCartForm* AddCart() const { return addCart_.get(); }
    TWinCartForm* Cart() const { return cart_.get(); }
    TWinExitCartForm* ExitCart() const { return exitCart_.get(); }
    TWinPrtCartForm* PrtCart() const { return prtCart_.get(); }

private:
    std::unique_ptr<TOrderReports> reports_;
    std::unique_ptr<TWinAddCartForm> addCart_;
    std::unique_ptr<TWinCartForm> cart_;
    std::unique_ptr<TWinExitCartForm> exitCart_;
    std::unique_ptr<TWinPrtCartForm> prtCart_;
};
