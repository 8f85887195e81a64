#pragma once
// Texts shown to the user belong to the windows: each window family has one
// function that gives its texts in the current language, written as a table
// with one row per text. These two helpers serve those tables.
#include <initializer_list>
#include <string>
#include <string_view>

// The German or the English text by Language (1 English, anything else
// German). Texts that stay German in both languages are written without it,
// so that they stand out in the tables.
const char* GermanOrEnglish(const char* german, const char* english);

// Pattern with %1 ... %9 replaced by the arguments in order; a placeholder
// without an argument, and every other character, stays as it is.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// The program's name: the main window's title and every message box's.
extern const char* const ProgramTitle; // "Glyphora Starter Edition"
