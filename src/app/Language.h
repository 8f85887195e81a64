#pragma once
// The interface language: German (0) or English (1), and the caption tables
// through which the main window exchanges its texts.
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

// Sets Language from the system: German locales give 0, everything else 1.
void DetectSystemLanguage();
// The language for a locale identifier (primary language in the low 10 bits).
int LanguageForLocale(unsigned localeId);

// Exchanges the captions of Form and its controls: every caption that equals a
// row's German, English or third text becomes the row's text in Column.
void TranslateCaptions(QWidget* form, int column, const std::vector<TCaptionTriple>& table);
