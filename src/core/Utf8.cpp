#include "core/Utf8.h"

std::optional<TUtf8Char> DecodeUtf8Char(std::string_view text, std::size_t pos)
{
    const auto b = static_cast<unsigned char>(text[pos]);
    char32_t c;
    std::size_t length;
    char32_t least; // the smallest value of this length: anything below is overlong
    if (b < 0x80)
        return TUtf8Char{b, 1};
    if ((b & 0xE0) == 0xC0)
        c = b & 0x1F, length = 2, least = 0x80;
    else if ((b & 0xF0) == 0xE0)
        c = b & 0x0F, length = 3, least = 0x800;
    else if ((b & 0xF8) == 0xF0)
        c = b & 0x07, length = 4, least = 0x10000;
    else
        return std::nullopt; // a continuation byte in first place, or F8 and above
    if (text.size() - pos < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return TUtf8Char{c, length};
}

std::vector<std::string> SplitUtf8Chars(std::string_view text)
{
    std::vector<std::string> chars;
    for (char byte : text) {
        if (chars.empty() || StartsUtf8Char(byte))
            chars.emplace_back();
        chars.back() += byte;
    }
    return chars;
}

std::string FirstUtf8Chars(std::string_view text, std::size_t count)
{
    if (count == 0)
        return {};
    // The first byte begins the first character, whatever it is.
    std::size_t end = 1, chars = 0;
    for (; end < text.size(); ++end)
        if (StartsUtf8Char(text[end]) && ++chars == count)
            break;
    return std::string(text.substr(0, end)); // substr takes at most what there is
}

std::string CutUtf8ToBytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t cut = maxBytes;
    while (cut > 0 && !StartsUtf8Char(text[cut]))
        --cut;
    return std::string(text.substr(0, cut));
}
