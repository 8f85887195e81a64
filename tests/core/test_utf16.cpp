// UTF-8 and UTF-16, as the Windows layers convert names and texts.
#include "core/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, ConvertsEveryPlaneBothWays)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"Arial (TrueType)", u"Arial (TrueType)"},
        {"Gr\xC3\xBC\xC3\x9F" "e", u"Gr\u00fc\u00dfe"},                 // two-byte forms
        {"\xE2\x82\xAC 5", u"\u20ac 5"},                                 // three bytes
        {"\xEF\xBF\xBF", u"\uffff"},                                     // the last of the plane
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},                           // a pair of surrogates
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                             // the very last
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},            // NUL is a character
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8;
    }
}

TEST(Utf16, InvalidUtf8IsRefusedNotGuessed)
{
    const char* cases[] = {
        "\x80",             // a continuation byte first
        "\xC3",             // cut at the end
        "\xC3(",            // cut in the middle
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong "/" in three bytes
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xFF",
        "\xC4RIAL",         // Windows ANSI, not UTF-8
    };
    for (const char* text : cases)
        EXPECT_EQ(Utf8ToUtf16(text), std::nullopt) << text;
}

TEST(Utf16, UnpairedSurrogatesBecomeTheReplacementCharacter)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD"); // wrong order
}

} // namespace
