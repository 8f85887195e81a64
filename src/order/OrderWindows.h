#pragma once
// The ordering windows as start-up creates them, after the sample pages
// window: add-to-cart dialog, cart window, leave-with-cart dialog, order form
// window. While they exist, a currency code that is not found is reported in
// the program's error box and the ordering's errors are worded for the error
// report.
#include <memory>
#include <vector>

class QWidget;
class TAddCartForm;
class TCartForm;
class TExitCartForm;
class TOrderReports;
class TPrtCartForm;
class TTextWindow;

class TOrderWindows {
public:
    explicit TOrderWindows(QWidget* parent);
    ~TOrderWindows();
    TOrderWindows(const TOrderWindows&) = delete;
    TOrderWindows& operator=(const TOrderWindows&) = delete;

    // In the order a language switch tells them.
    std::vector<TTextWindow*> TextWindows() const;

private:
    std::unique_ptr<TOrderReports> reports_;
    std::unique_ptr<TAddCartForm> addCart_;
    std::unique_ptr<TCartForm> cart_;
    std::unique_ptr<TExitCartForm> exitCart_;
    std::unique_ptr<TPrtCartForm> prtCart_;
};
