#pragma once
// UTF-8, the program's text inside, and UTF-16, the text of the Windows API.
// Plain conversions, no system calls: the Windows layers use them for every
// name they hand to or take from the system.
#include <optional>
#include <string>
#include <string_view>

// UTF-16 of a UTF-8 text; none when the text is no valid UTF-8 (a stray or
// cut sequence, an overlong form, a surrogate, a value beyond U+10FFFF). A
// path is never guessed at: what cannot be converted exactly is refused.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// UTF-8 of a UTF-16 text. An unpaired surrogate (which Windows allows in
// names) becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

#ifdef _WIN32
// The Windows API's wide strings are UTF-16 there.
inline std::optional<std::wstring> Utf8ToWide(std::string_view text)
{
    const std::optional<std::u16string> u16 = Utf8ToUtf16(text);
    if (!u16)
        return std::nullopt;
    return std::wstring(u16->begin(), u16->end());
}

inline std::string WideToUtf8(std::wstring_view text)
{
    return Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
#endif
