#include "app/Language.h"

#include "core/Globals.h"
#include "platform/Locale.h"
#include "platform/Platform.h"
#include "ui/ControlKinds.h"

#include <QTabBar>
#include <QWidget>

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

namespace {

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
        if (IsKind(c, ControlKind::TabSet)) {
            auto* tabs = static_cast<QTabBar*>(c);
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabText(i, Translate(tabs->tabText(i), column, table));
        }
    }
}
