#pragma once
// What the ordering reports while its windows exist, for both window
// libraries: a currency code that is not in the table goes to the front end's
// error box, and the ordering's exceptions are worded for the error report
// (ui/ErrorReport.h), ahead of the wording that was there. Both come back as
// they were when it ends.
#include "order/zkEuro.h"
#include "ui/ErrorReport.h"

#include <functional>
#include <string>

class TOrderReports {
public:
    // ShowError shows a text in the program's error box.
    explicit TOrderReports(std::function<void(const std::string& text)> showError);
    ~TOrderReports();
    TOrderReports(const TOrderReports&) = delete;
    TOrderReports& operator=(const TOrderReports&) = delete;

private:
    CurrencyNotFoundHandler previousCurrencyHandler_;
    ExceptionWording previousWording_;
};
