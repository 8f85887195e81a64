/*
 * Checks the conversion of text to integers from both sides: one table pairs accepted texts with
 * their 32-bit values, the other lists texts that must raise EConvertError, and the error must
 * carry the refused text unchanged.
 */
#include "order/StrToInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(StrToInt, SignAndDecimalDigitsWithinThirtyTwoBits)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"1000", 1000},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0000000000002147483647", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, AnythingElseRaisesWithTheText)
{
    const char* const texts[] = {
        "",    "-",      "+",      "--5",  "+-5",        " 5",          "5 ",
        "\t5", "1 000",  "1.5",    "1,5",  "1e3",        "0x10",        "$10",
        "12a", "x",      "\xD9\xA3" /* Arabic-Indic three */, "2147483648", "-2147483649",
        "99999999999999999999",
    };
    for (const char* text : texts) {
        try {
            StrToInt(text);
            // Reached only when StrToInt returned instead of throwing. ADD_FAILURE records this
            // without leaving the loop, so one run can report several wrongly accepted texts.
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Text(), text);
        }
    }
}

} // namespace
