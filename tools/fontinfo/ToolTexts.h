#pragma once
// Texts of the command-line tools (glyphora-fontinfo, glyphora-master,
// glyphora-preview), German or English like the program's windows, chosen by
// the user's locale instead of the flag panel.
#include <exception>
#include <string>

// Sets Language from the locale that governs messages (LC_ALL, then
// LC_MESSAGES, then LANG): German for every German locale, English for all
// others and when none is set.
void ChooseToolLanguage();

// Why a font file was refused, as one sentence in the current language: what
// the reader found wrong and, in parentheses, its reason where it gives one.
// The file is named by the caller; no source unit, no line.
std::string FontRefusalText(const std::exception& failure);

// A remark the font reader or the file library shows while reading ("invalid
// glyphIndex"), in the current language.
std::string LibraryRemarkText(const std::string& remark);
