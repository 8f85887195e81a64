/*
 * Installs the ordering's two error hooks on construction and puts the earlier ones back on
 * destruction.
 */
#include "order/OrderReports.h"

#include "order/OrderTexts.h"

#include <optional>
#include <utility>

TOrderReports::TOrderReports(std::function<void(const std::string& text)> showError)
{
    previousCurrencyHandler_ = SetCurrencyNotFoundHandler(
        [showError = std::move(showError)](const std::string&) { showError(OrderText(TOrderText::CurrencyNotFound)); });
    // Setting null first serves to fetch the current wording, which the new handler must capture
    // to fall back on for exceptions the ordering doesn't word.
    previousWording_ = SetExceptionWording(nullptr);
    SetExceptionWording([previous = previousWording_](const std::exception& e) -> std::optional<std::string> {
        if (std::optional<std::string> text = OrderExceptionText(e))
            return text;
        return previous ? previous(e) : std::nullopt;
    });
}

TOrderReports::~TOrderReports()
{
    SetExceptionWording(previousWording_);
    SetCurrencyNotFoundHandler(previousCurrencyHandler_);
}
