#pragma once
// What the error report says about an exception, for both window libraries:
// the Qt windows' (Dialogs.h) and the native Windows ones' (win/WinDialogs.h)
// show this text in their error box.
//
// Exceptions of the logic carry data, not sentences; the windows that know
// them tell the error report how the user reads them. A wording gives the
// text in the current language, or nothing for exceptions it does not know
// (the report then shows what()).
#include <exception>
#include <functional>
#include <optional>
#include <string>

using ExceptionWording = std::function<std::optional<std::string>(const std::exception&)>;
// Returns the previous wording, which a new one passes the others on to.
ExceptionWording SetExceptionWording(ExceptionWording wording);

// The text for an exception: the wording's, else what().
std::string ExceptionText(const std::exception& e);
// The text for the exception being handled (call inside a catch block); one
// that is no std::exception is an unknown error.
std::string CurrentExceptionText();
