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

// UTF-8 of a UTF-16 text. An unpaired surrogate (which Windows allows in
// names) becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
