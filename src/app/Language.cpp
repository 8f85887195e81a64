/*
 * Chooses the interface language and exchanges texts that are already on the screen.
 * DetectSystemLanguage fills the global Language, UseQtTranslation adds or removes Qt's own German
 * texts, and TranslateCaptions walks a form and looks up each text in a table. The text a control
 * shows is itself the lookup key, so a caption that equals no row stays as it is.
 */
#include "app/Language.h"

#include "core/Globals.h"
#include "platform/Locale.h"
#include "platform/Platform.h"
#include "ui/ControlKinds.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTabBar>
#include <QTranslator>
#include <QWidget>

// Every column other than 0 and 1, negative ones too, gives Third. The result refers into the row
// and lives only as long as it does.
const QString& TCaptionTriple::InColumn(int column) const
{
    switch (column) {
    case 0: return German;
    case 1: return English;
    default: return Third;
    }
}

bool TCaptionTriple::Matches(const QString& caption) const
{
    return caption == German || caption == English || caption == Third;
}

void DetectSystemLanguage()
{
    Language = LanguageForLocale(CurrentPlatform().ThreadLocale());
}

bool UseQtTranslation(int language)
{
    // One translator per application, its child; read on the first German
    // switch, so that a start in English never touches the file.
    static QPointer<QTranslator> german;
    // A failed load is not repeated at each switch to German, but a new application object
    // compares unequal and gets its own try.
    static QPointer<QCoreApplication> missingFor; // the file was looked for and not found
    static bool installed = false;
    QCoreApplication* app = QCoreApplication::instance();
    // Nothing can be installed without an application object, so only English counts as reached.
    if (!app)
        return language != 0;
    if (language != 0) {
        if (german && installed)
            QCoreApplication::removeTranslator(german);
        installed = false;
        return true;
    }
    if (!german) {
        if (missingFor == app)
            return false;
        auto* translator = new QTranslator(app);
        if (!translator->load(QStringLiteral("qtbase_de"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            missingFor = app;
            return false;
        }
        // The translator dies with its application and the QPointer turns null, while installed
        // may still be true from that time; the reset makes the new one get installed.
        german = translator;
        installed = false;
    }
    // Installing tells every window; only a change of language is worth that.
    if (!installed)
        installed = QCoreApplication::installTranslator(german);
    return installed;
}

namespace {

// With rows {A, B, ?} and {B, C, ?} and column 1, the caption A becomes B in the first row and C
// in the second, so the order of the rows matters.
QString Translate(QString caption, int column, const std::vector<TCaptionTriple>& table)
{
    // later rows compare against the caption as earlier rows left it
    for (const auto& row : table)
        if (row.Matches(caption))
            caption = row.InColumn(column);
    return caption;
}

void ControlStep(QWidget* x, int column, const std::vector<TCaptionTriple>& table)
{
    for (ControlKind kind : {ControlKind::Label, ControlKind::GroupBox, ControlKind::Button,
                             ControlKind::CheckBox, ControlKind::RadioButton}) {
        if (!IsKind(x, kind))
            continue;
        const QString before = ControlCaption(x);
        const QString after = Translate(before, column, table);
        if (after != before)
            SetControlCaption(x, after);
    }
}

} // namespace

void TranslateCaptions(QWidget* form, int column, const std::vector<TCaptionTriple>& table)
{
    form->setWindowTitle(Translate(form->windowTitle(), column, table));

    // The walk goes down to fixed depths by container kind; a control nested deeper than these
    // loops reach keeps its text.
    for (QWidget* c : ChildControls(form)) {
        ControlStep(c, column, table);
        if (IsKind(c, ControlKind::Notebook)) {
            for (QWidget* page : NotebookPages(c))
                for (QWidget* d : ChildControls(page)) {
                    ControlStep(d, column, table);
                    if (IsKind(d, ControlKind::GroupBox))
                        for (QWidget* e : ChildControls(d))
                            ControlStep(e, column, table);
                    if (IsKind(d, ControlKind::Notebook))
                        for (QWidget* inner : NotebookPages(d))
                            for (QWidget* e : ChildControls(inner))
                                ControlStep(e, column, table);
                }
        }
        if (IsKind(c, ControlKind::GroupBox) || IsKind(c, ControlKind::Panel)) {
            for (QWidget* d : ChildControls(c)) {
                ControlStep(d, column, table);
                if (IsKind(d, ControlKind::ScrollBox))
                    for (QWidget* e : ScrollBoxChildren(d))
                        ControlStep(e, column, table);
            }
        }
        if (IsKind(c, ControlKind::ScrollBox))
            for (QWidget* d : ScrollBoxChildren(c))
                ControlStep(d, column, table);
        // Tab texts belong to the bar and not to child controls, so they are exchanged by index.
        // The cast relies on this kind being given to tab bars only.
        if (IsKind(c, ControlKind::TabSet)) {
            auto* tabs = static_cast<QTabBar*>(c);
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, Translate(tabs->tabText(i), column, table));
        }
    }
}
