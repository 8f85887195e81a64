/*
 * Cuts, trims and pads strings by bytes, so a multi-byte UTF-8 character counts as several.
 */
#include "core/TextUtils.h"

void SetStrLength(std::string& text, std::size_t length)
{
    text.resize(length, ' ');
}

void DropLastChars(std::string& text, std::size_t n)
{
    // Comparing first keeps the unsigned subtraction from wrapping.
    text.resize(n >= text.size() ? 0 : text.size() - n);
}

std::string TrimText(const std::string& text)
{
    // Without the cast, UTF-8 bytes could compare as negative and be trimmed.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string ZeroPad(const std::string& text, std::size_t n)
{
    if (text.size() >= n)
        return text;
    return std::string(n - text.size(), '0') + text;
}
