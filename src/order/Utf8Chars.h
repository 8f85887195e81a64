#pragma once
// Characters of UTF-8 texts, for the ordering units that count characters
// rather than bytes (card numbers, currency items).
#include <cstddef>
#include <string>
#include <vector>

namespace utf8chars {

inline bool StartsChar(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The text cut into its characters; a stray continuation byte stays with the
// character before it.
inline std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> chars;
    for (char byte : text) {
        if (chars.empty() || StartsChar(byte))
            chars.emplace_back();
        chars.back() += byte;
    }
    return chars;
}

// The first `count` characters (never half a character).
inline std::string Leading(const std::string& text, std::size_t count)
{
    std::size_t end = 0, chars = 0;
    for (; end < text.size(); ++end)
        if (StartsChar(text[end]) && end > 0 && ++chars == count)
            break;
    return count == 0 ? std::string() : text.substr(0, end);
}

} // namespace utf8chars
