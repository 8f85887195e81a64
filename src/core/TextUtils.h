#pragma once
#include <cstddef>
#include <string>

// Sets the text's length: cuts it, or extends it with blanks.
void SetStrLength(std::string& text, std::size_t length);
// Removes the last n characters (all of them when the text is shorter).
void DropLastChars(std::string& text, std::size_t n);
// Removes leading and trailing blanks and control characters (bytes up to 32).
std::string TrimText(const std::string& text);
// Puts "0" in front until the text has at least n characters.
std::string ZeroPad(const std::string& text, std::size_t n);
