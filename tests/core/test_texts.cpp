// The text helpers of the windows' tables.
#include "core/Globals.h"
#include "core/Texts.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

namespace {

TEST(Texts, PlaceholdersAndLanguage)
{
    struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* text;
    } cases[] = {
        {"%1 von %2 Dateien", {"3", "5"}, "3 von 5 Dateien"},
        {"%2, %1, %2", {"a", "b"}, "b, a, b"},
        {"%1 (%3)", {"x"}, "x (%3)"},         // no argument: stays
        {"100% %1", {"%2"}, "100% %2"},       // arguments are not read again
        {"%", {}, "%"},
    };
    // The pattern is printed on failure because the cases have no names of their own.
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.pattern, c.args), c.text) << c.pattern;

    // The loop below writes the global Language; the guard puts the old value back for later
    // tests.
    ProgramStateGuard state;
    // The first pair is spelled out because the list takes its element type from it. Only 1
    // selects English here.
    for (const auto& [language, text] : {std::pair{0, "Ja"}, {1, "Yes"}, {2, "Ja"}}) {
        Language = language;
        EXPECT_STREQ(GermanOrEnglish("Ja", "Yes"), text) << language;
    }
}

} // namespace
