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

// Qt's own texts (the print dialog with its page setup and file chooser, the
// standard dialog buttons) in the interface language: 0 (German) installs
// Qt's German translation, qtbase_de.qm from Qt's translations folder, read
// from disc the first time German is chosen and kept for the run; 1
// (English) removes it. Returns false when German is asked for and the
// translation is not installed (Qt then speaks English).
bool UseQtTranslation(int language);

// Exchanges the captions of Form and its controls: every caption that equals a
// row's German, English or third text becomes the row's text in Column.
void TranslateCaptions(QWidget* form, int column, const std::vector<TCaptionTriple>& table);
