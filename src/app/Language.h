#pragma once
// The interface language: German (0) or English (1), and the caption tables
// through which the main window exchanges its texts.
#include "platform/Locale.h"

#include <QString>
#include <vector>

class QWidget;

struct TCaptionTriple {
    QString German;  // column 0
    QString English; // column 1
    QString Third;   // column 2: takes part in matching only
    const QString& InColumn(int column) const;
    bool Matches(const QString& caption) const;
};

// Sets Language from the system: German locales give 0, everything else 1
// (LanguageForLocale in platform/Locale.h).
void DetectSystemLanguage();

// Exchanges the captions of Form and its controls: every caption that equals a
// row's German, English or third text becomes the row's text in Column.
void TranslateCaptions(QWidget* form, int column, const std::vector<TCaptionTriple>& table);
