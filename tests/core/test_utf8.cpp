// UTF-8: one character decoded strictly, and texts cut into characters.
#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesValidSequencesOfEveryLength)
{
    struct Case {
        std::string text;
        std::size_t pos;
        char32_t value;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", 0, U'A', 1},
        {std::string(1, '\0'), 0, 0, 1},
        {"\x7F", 0, 0x7F, 1},
        {"\xC2\x80", 0, 0x80, 2},              // the smallest of two bytes
        {"Gr\xC3\xBC\xC3\x9F" "e", 2, 0xFC, 2}, // inside a text
        {"\xDF\xBF", 0, 0x7FF, 2},
        {"\xE0\xA0\x80", 0, 0x800, 3},
        {"\xE2\x82\xAC", 0, 0x20AC, 3},
        {"\xED\x9F\xBF", 0, 0xD7FF, 3},        // just below the surrogates
        {"\xEE\x80\x80", 0, 0xE000, 3},        // just above them
        {"\xEF\xBF\xBF", 0, 0xFFFF, 3},
        {"a\xF0\x9F\x98\x80", 1, 0x1F600, 4},
        {"\xF0\x90\x80\x80", 0, 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4}, // the very last
    };
    for (const Case& c : cases) {
        const std::optional<TUtf8Char> got = DecodeUtf8Char(c.text, c.pos);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->value, c.value) << c.text;
        EXPECT_EQ(got->length, c.length) << c.text;
    }
}

TEST(Utf8, InvalidSequencesAreNoCharacter)
{
    const std::pair<std::string, std::size_t> cases[] = {
        {"\x80", 0},                 // a continuation byte first
        {"a\xBF", 1},
        {"\xC3", 0},                 // cut by the end
        {"ab\xE2\x82", 2},
        {"\xF0\x9F\x98", 0},
        {"\xC3(", 0},                // cut by a byte that does not continue it
        {"\xE2(\xA1", 0},
        {"\xF0\x9F\x98(", 0},
        {"\xC0\xAF", 0},             // overlong
        {"\xC1\xBF", 0},
        {"\xE0\x9F\xBF", 0},
        {"\xF0\x8F\xBF\xBF", 0},
        {"\xED\xA0\x80", 0},         // surrogates
        {"\xED\xBF\xBF", 0},
        {"\xF4\x90\x80\x80", 0},     // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0}, // lead bytes of five and more
        {"\xFE", 0},
        {"\xFF", 0},
    };
    for (const auto& [text, pos] : cases)
        EXPECT_EQ(DecodeUtf8Char(text, pos), std::nullopt) << text << " at " << pos;
    // The end of the text is the end of the view, not of the bytes behind it.
    const std::string_view euro = "\xE2\x82\xAC";
    EXPECT_EQ(DecodeUtf8Char(euro.substr(0, 2), 0), std::nullopt);
}

TEST(Utf8, SplitsIntoCharactersAndKeepsStrayBytes)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"Gr\xC3\xBC\xC3\x9F" "e", {"G", "r", "\xC3\xBC", "\xC3\x9F", "e"}},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", {"\xE2\x82\xAC", "\xF0\x9F\x98\x80"}},
        {"a\x80\x80" "b", {"a\x80\x80", "b"}},  // stray continuation bytes stay behind
        {"\x80" "a", {"\x80", "a"}},            // ... or make a character of their own first
        {"\xFF\xC3" "A", {"\xFF", "\xC3", "A"}}, // an invalid or cut lead byte is one
    };
    for (const auto& [text, chars] : cases)
        EXPECT_EQ(SplitUtf8Chars(text), chars) << text;
}

TEST(Utf8, TakesTheFirstCharacters)
{
    const std::string grusse = "Gr\xC3\xBC\xC3\x9F" "e";
    const struct {
        std::string text;
        std::size_t count;
        std::string first;
    } cases[] = {
        {grusse, 0, ""},
        {grusse, 1, "G"},
        {grusse, 3, "Gr\xC3\xBC"},
        {grusse, 4, "Gr\xC3\xBC\xC3\x9F"},
        {grusse, 5, grusse},
        {grusse, 9, grusse},
        {"", 2, ""},
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"\x80\x80" "ab", 1, "\x80\x80"},
        {"a\x80" "b", 1, "a\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstUtf8Chars(c.text, c.count), c.first) << c.text << " " << c.count;
}

TEST(Utf8, CutsAtAByteLimitOnACharacterBoundary)
{
    const std::string grusse = "Gr\xC3\xBC\xC3\x9F" "e"; // 7 bytes
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    } cases[] = {
        {grusse, 8, grusse},
        {grusse, 7, grusse},
        {grusse, 6, "Gr\xC3\xBC\xC3\x9F"},
        {grusse, 5, "Gr\xC3\xBC"},
        {grusse, 4, "Gr\xC3\xBC"},
        {grusse, 3, "Gr"},
        {grusse, 0, ""},
        {"\xE2\x82\xAC", 2, ""},
        {"a\xF0\x9F\x98\x80", 4, "a"},
        {"a\xF0\x9F\x98\x80", 5, "a\xF0\x9F\x98\x80"},
        {"ab\x80\x80" "c", 3, "a"}, // stray bytes go with the character before them
        {"ab\x80\x80" "c", 4, "ab\x80\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutUtf8ToBytes(c.text, c.maxBytes), c.cut) << c.text << " " << c.maxBytes;
}

} // namespace
