#pragma once
#include <string>

// The message of a failed whole-number conversion of `text`:
// language 0 German, otherwise English.
std::string ConvertErrorMessage(const std::string& text, int language);
