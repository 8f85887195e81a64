#pragma once
// UTF-8, the program's text inside: decoding one character, and cutting texts
// into characters without ever leaving half a character behind.
//
// Two views of a text. Decoding is strict: a sequence is a character only when
// it is valid UTF-8, and the caller decides what an invalid one means (refuse
// the whole text, or take one byte as a stand-in and go on). Cutting only
// frames: every byte that is no continuation byte (10xxxxxx) begins a
// character, and a stray continuation byte stays with the character before
// it, so that texts that are not valid UTF-8 are cut the same way, never
// refused.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One decoded character: its value and the bytes it took.
struct TUtf8Char {
    char32_t value = 0;
    std::size_t length = 0; // 1 to 4
};

// The character whose sequence begins at byte `pos` of the text (pos below
// its size); none when the sequence is no valid UTF-8: a continuation byte or
// a byte from F8 on in first place, a sequence cut by the end of the text or
// by a byte that does not continue it, an overlong form, a surrogate, a value
// beyond U+10FFFF.
std::optional<TUtf8Char> DecodeUtf8Char(std::string_view text, std::size_t pos);

// Whether the byte begins a character (is no continuation byte).
inline bool StartsUtf8Char(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The text cut into its characters.
std::vector<std::string> SplitUtf8Chars(std::string_view text);

// The first `count` characters of the text (all of it when it has fewer).
std::string FirstUtf8Chars(std::string_view text, std::size_t count);

// The text cut to at most `maxBytes` bytes, at the end of a character: the
// longest such beginning.
std::string CutUtf8ToBytes(std::string_view text, std::size_t maxBytes);
