/*
 * Checks card number handling from the blank stripping up to the verdict on a whole number.
 * CardTypeIndex finds a row of CardRanges from the length and the leading part, or gives a
 * negative result. CardTypeName turns that result into text in the current Language, and
 * CardNumberPlausible also looks at the check digit where the row wants one. Most tests walk a
 * table of cases and print the number on failure. Tests that set Language hold a ProgramStateGuard
 * first.
 */
#include "OrderState.h"
#include "ProgramState.h"
#include "core/Globals.h"

#include "order/Ccard.h"
#include "order/StrToInt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A number of the given leading part followed by eight zeros.
std::string WithRest(const std::string& prefix)
{
    // The row depends on what stands before the last eight characters, so prefixes of 5 to 8
    // characters give numbers of 13 to 16.
    return prefix + "00000000";
}

TEST(StripSpaces, RemovesOnlyBlanks)
{
    EXPECT_EQ(StripSpaces("4111 1111 1111 1111"), "4111111111111111");
    EXPECT_EQ(StripSpaces("  41  11 "), "4111");
    // Dashes and tabs stay in, so they count towards the length later.
    EXPECT_EQ(StripSpaces("4111-1111\t1111"), "4111-1111\t1111");
    EXPECT_EQ(StripSpaces(""), "");
}

TEST(LuhnDouble, DigitSumOfTwiceTheDigit)
{
    // Indexed by the digit: 7 doubled is 14, and 1 + 4 gives 5.
    const int expected[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(LuhnDouble(d), expected[d]) << d;
}

// Both bounds of every row find the row; one step outside finds the neighbour
// or nothing.
TEST(CardTypeIndex, RowBoundaries)
{
    // -1 means an accepted length without a matching row, -2 a wrong length. The length takes part
    // in the choice: 40000 makes 13 digits and finds row 0, 40000000 makes 16 and finds row 11,
    // while 4000000 makes 15 and finds nothing.
    const struct {
        const char* prefix;
        int index;
    } cases[] = {
        {"39999", -1},    {"40000", 0},     {"49999", 0},     {"50000", -1},
        {"299999", -1},   {"300000", 1},    {"305999", 1},    {"306000", -1},
        {"359999", -1},   {"360000", 2},    {"369999", 2},    {"370000", -1},
        {"379999", -1},   {"380000", 3},    {"389999", 3},    {"390000", -1},
        {"1799999", -1},  {"1800000", 4},   {"1800999", 4},   {"1801000", -1},
        {"2013999", -1},  {"2014000", 5},   {"2014999", 5},   {"2015000", -1},
        {"2130999", -1},  {"2131000", 6},   {"2131999", 6},   {"2132000", -1},
        {"2148999", -1},  {"2149000", 7},   {"2149999", 7},   {"2150000", -1},
        {"3399999", -1},  {"3400000", 8},   {"3499999", 8},   {"3500000", -1},
        {"3699999", -1},  {"3700000", 9},   {"3799999", 9},   {"3800000", -1},
        {"29999999", -1}, {"30000000", 10}, {"39999999", 10}, {"40000000", 11},
        {"49999999", 11}, {"50999999", -1}, {"51000000", 12}, {"55999999", 12},
        {"56000000", -1}, {"60109999", -1}, {"60110000", 13}, {"60119999", 13},
        {"60120000", -1}, {"99999999", -1},
        // leading parts below 10000 (leading zeros, signs) count as a wrong length
        {"04000", -2},    {"00000000", -2}, {"-4111111", -2}, {"+4000", -2},
        {"+4000000", -1}, // 4000000 has 7 digits: no 15-digit row
    };
    for (const auto& c : cases) {
        const std::string number = WithRest(c.prefix);
        EXPECT_EQ(CardTypeIndex(number), c.index) << number;
        // Negative results must not be used as an index into CardRanges.
        if (c.index >= 0) {
            EXPECT_EQ(number.size(), static_cast<std::size_t>(CardRanges[c.index].Digits)) << number;
        }
    }
}

TEST(CardTypeIndex, LengthsOutsideThirteenToSixteen)
{
    // Without blanks these have 0, 12, 17, 19 and 17 characters.
    for (const char* number : {"", "411111111111", "41111111111111111", "4111-1111-1111-1111",
                               "4111 1111 1111 1111 1"})
        EXPECT_EQ(CardTypeIndex(number), CardLengthInvalid) << number;
    // Blanks do not count, dashes do.
    EXPECT_EQ(CardTypeIndex(" 4 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "), 11);
}

TEST(CardTypeName, NamesAndReasonsPerLanguage)
{
    ProgramStateGuard guard;
    const struct {
        const char* number;
        const char* english;
        const char* german;
    } cases[] = {
        {"4111 1111 1111 1111", "VISA", "VISA"},
        {"378282246310005", "American Express", "American Express"},
        {"201400000000000", "Enroute", "Enroute"},
        {"411111111111", "<Invalid number of digits>", "<Ungültige Anzahl von Ziffern>"},
        {"41111111111111111", "<Invalid number of digits>", "<Ungültige Anzahl von Ziffern>"},
        {"4111-1111-1111-1111", "<Invalid number of digits>", "<Ungültige Anzahl von Ziffern>"},
        {"9111111111111111", "<Card type unknown>", "<Kartenanbieter unbekannt>"},
    };
    for (const auto& c : cases) {
        // Each number is looked up under both settings in turn, so the text has to follow Language
        // at the time of the call. Only the reasons differ, the card names are the same.
        Language = 1;
        EXPECT_EQ(CardTypeName(c.number), c.english) << c.number;
        Language = 0;
        EXPECT_EQ(CardTypeName(c.number), c.german) << c.number;
    }
}

TEST(CardNumberPlausible, KindAndCheckDigit)
{
    // Luhn doubles every second digit from the right and wants a sum divisible by 10. 4111 1111
    // 1111 1111 gives 8 + 7 * 2 + 8 * 1 = 30, a last digit of 2 gives 31, and the swapped number
    // gives 32. The name is still found when the check digit is wrong.
    const struct {
        const char* number;
        bool plausible;
        const char* name;
    } cases[] = {
        {"4111 1111 1111 1111", true, "VISA"},
        {"4111 1111 1111 1112", false, "VISA"}, // wrong check digit
        {"4111111111111121", false, "VISA"},    // two digits swapped
        {"4222222222222", true, "VISA"},        // 13 digits
        {"4222222222223", false, "VISA"},
        {"378282246310005", true, "American Express"}, // 15 digits
        {"378282246310006", false, "American Express"},
        {"34000001234566", false, "<Card type unknown>"}, // 14 digits, no row for 340000
        {"30569309025904", true, "Diners Club"},
        {"38520000023237", true, "Diners Club"},
        {"180000000000002", true, "JCB"},
        {"213100000000001", true, "JCB"},
        {"3530111333300000", true, "JCB"},
        {"5555555555554444", true, "Eurocard/Mastercard"},
        {"6011111111111117", true, "Discover"},
        {"6011111111111118", false, "Discover"},
        {"9111111111111111", false, "<Card type unknown>"},
        {"411111111111", false, "<Invalid number of digits>"},
        {"41111111111111111", false, "<Invalid number of digits>"},
        {"4111-1111-1111-1111", false, "<Invalid number of digits>"},
        {"0000000000000000", false, "<Invalid number of digits>"}, // passes Luhn, no kind
    };
    ProgramStateGuard guard;
    // The expected names below are the English ones.
    Language = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(CardNumberPlausible(c.number), c.plausible) << c.number;
        EXPECT_EQ(CardTypeName(c.number), c.name) << c.number;
    }
}

// The enRoute rows have no check digit: any last digit, and even a
// non-digit among the last eight characters, is accepted.
TEST(CardNumberPlausible, EnRouteWithoutCheckDigit)
{
    int luhnFailures = 0;
    for (const char* prefix : {"2014000", "2149999"}) {
        for (char last = '0'; last <= '9'; ++last) {
            // 7 + 7 + 1 characters make the 15 digits these rows need; substr(7) below keeps the
            // last eight.
            const std::string number = std::string(prefix) + "0000000" + last;
            EXPECT_TRUE(CardNumberPlausible(number)) << number;
            // the same digits under a row that wants a check digit
            luhnFailures += !CardNumberPlausible("3700000" + number.substr(7));
        }
    }
    // Of the 20 numbers tried, one per prefix passes.
    EXPECT_EQ(luhnFailures, 18); // only one last digit of ten passes Luhn
    // Here the dash is one of the 15 characters, while the blank in the next number is stripped
    // and eight letters fill the length.
    EXPECT_TRUE(CardNumberPlausible("2014000-1234567"));
    EXPECT_TRUE(CardNumberPlausible("2149000 abcdefgh"));
}

TEST(CardCheck, NonDigitsInAConvertedPartRaiseTheConversionError)
{
    const struct {
        const char* number;
        const char* text; // what the conversion was given
        // True if the bad character stands before the last eight. That part is converted as a
        // whole, so the error carries all of it, while the check digit sum converts single
        // characters and the error carries just one.
        bool inLeadingPart;
    } cases[] = {
        {"4111x11111111111", "4111x111", true},
        {"411-111111111111", "411-1111", true},
        {"41111111 1111111x", "x", false},
        {"4111111111111-11", "-", false},
        {"411111111111111\xC3\xBC", "\xC3\xBC", false}, // 16 characters, the last one "ü"
        {"3700000-0000000", "-", false},
    };
    for (const auto& c : cases) {
        try {
            CardNumberPlausible(c.number);
            // Reached only when the call returns normally, so a missing exception does not pass
            // unnoticed.
            ADD_FAILURE() << c.number << " raised nothing";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Text(), c.text) << c.number;
        }
        // The row search converts the leading part itself, so looking up the index or the name
        // fails too.
        if (c.inLeadingPart) {
            EXPECT_THROW(CardTypeIndex(c.number), EConvertError) << c.number;
            EXPECT_THROW(CardTypeName(c.number), EConvertError) << c.number;
        } else {
            // The name needs only the length and the leading part, so a bad character further back
            // does not disturb it.
            EXPECT_NO_THROW(CardTypeName(c.number)) << c.number;
        }
    }
}

} // namespace
