#pragma once
// Records failed currency lookups for the ordering tests.
#include "order/zkEuro.h"

#include <string>
#include <vector>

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
