#include "ui/DialogFonts.h"

#include "platform/Zkprgman.h"
#include "ui/ControlKinds.h"

#include <QWidget>

std::string DialogFontName;

namespace {

TDialogFontCache g_cache; // dialogFontName lives in DialogFontName

const QString NewName = QStringLiteral("Tahoma");

void SetFontName(QWidget* w, const QString& name)
{
    QFont f = w->font();
    f.setFamily(name);
    w->setFont(f);
}

// The font rule: a control of the kind whose own font is one of the design
// fonts gets the new name; size, style and colour stay.
void FontRule(QWidget* w, ControlKind kind, const QString& newName)
{
    if (!IsKind(w, kind) || !w->testAttribute(Qt::WA_SetFont))
        return;
    const QString family = w->font().family();
    if (family == QLatin1String("MS Sans Serif") || family == QLatin1String("Small Fonts"))
        SetFontName(w, newName);
}

void LabelsAndMemos(QWidget* w)
{
    FontRule(w, ControlKind::Label, NewName);
    FontRule(w, ControlKind::Memo, NewName);
}

void DialogRules(QWidget* w, const QString& name)
{
    FontRule(w, ControlKind::Label, name);
    FontRule(w, ControlKind::Memo, name);
    FontRule(w, ControlKind::CheckBox, name);
}

void GroupBoxStep(QWidget* d, const QString& name)
{
    if (!IsKind(d, ControlKind::GroupBox))
        return;
    FontRule(d, ControlKind::GroupBox, name);
    for (QWidget* e : ChildControls(d)) {
        FontRule(e, ControlKind::Label, name);
        FontRule(e, ControlKind::CheckBox, name);
    }
}

} // namespace

void AdaptWindowFonts(QWidget* form)
{
    if (!g_cache.windowTested) {
        g_cache.windowAvailable = IsFontInstalled("Tahoma", "Regular");
        g_cache.windowTested = true;
    }
    if (!g_cache.windowAvailable)
        return;
    SetFontName(form, NewName);
    for (QWidget* c : ChildControls(form)) {
        LabelsAndMemos(c);
        if (IsKind(c, ControlKind::Notebook))
            for (QWidget* page : NotebookPages(c))
                for (QWidget* d : ChildControls(page))
                    LabelsAndMemos(d);
        if (IsKind(c, ControlKind::ScrollBox))
            for (QWidget* d : ScrollBoxChildren(c))
                LabelsAndMemos(d);
    }
}

void AdaptDialogFonts(QWidget* form)
{
    if (!g_cache.dialogTested) {
        bool found = IsFontInstalled("Tahoma", "Regular");
        if (!found)
            found = IsFontInstalled("Tahoma Standard", "Regular");
        if (found)
            DialogFontName = "Tahoma";
        g_cache.dialogAvailable = found;
        g_cache.dialogTested = true;
    }
    if (!g_cache.dialogAvailable)
        return;
    const QString name = QString::fromStdString(DialogFontName);
    SetFontName(form, name);
    for (QWidget* c : ChildControls(form)) {
        DialogRules(c, name);
        if (IsKind(c, ControlKind::Notebook))
            for (QWidget* page : NotebookPages(c))
                for (QWidget* d : ChildControls(page)) {
                    GroupBoxStep(d, name);
                    DialogRules(d, name);
                }
        if (IsKind(c, ControlKind::Panel))
            for (QWidget* d : ChildControls(c)) {
                GroupBoxStep(d, name);
                DialogRules(d, name);
            }
        if (IsKind(c, ControlKind::ScrollBox))
            for (QWidget* d : ScrollBoxChildren(c))
                DialogRules(d, name);
    }
}

TDialogFontCache DialogFontCache()
{
    TDialogFontCache cache = g_cache;
    cache.dialogFontName = DialogFontName;
    return cache;
}

void SetDialogFontCache(const TDialogFontCache& cache)
{
    g_cache = cache;
    DialogFontName = cache.dialogFontName;
}
