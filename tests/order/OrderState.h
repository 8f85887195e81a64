#pragma once
// Program-wide state the ordering tests change, restored when the guard ends.
#include "core/Globals.h"
#include "order/Cart.h"
#include "order/zkEuro.h"

#include <string>
#include <vector>

// Saves the cart and Language; puts both back on destruction.
class OrderStateGuard {
public:
    OrderStateGuard() : cart_(CartItems), language_(Language) {}
    ~OrderStateGuard()
    {
        CartItems = cart_;
        Language = language_;
    }
    OrderStateGuard(const OrderStateGuard&) = delete;
    OrderStateGuard& operator=(const OrderStateGuard&) = delete;

private:
    TCartTable cart_;
    int language_;
};

// Records the codes FindCurrency could not find while it lives.
class CurrencyFailures {
public:
    CurrencyFailures()
    {
        previous_ = SetCurrencyNotFoundHandler([this](const std::string& code) { codes.push_back(code); });
    }
    ~CurrencyFailures() { SetCurrencyNotFoundHandler(previous_); }
    CurrencyFailures(const CurrencyFailures&) = delete;
    CurrencyFailures& operator=(const CurrencyFailures&) = delete;

    std::vector<std::string> codes;

private:
    CurrencyNotFoundHandler previous_;
};
