/*
 * Switches the controls of a window to another font while each control keeps a record of the face
 * it was designed with. SetDesignFont stores that face as a property and sets the family that
 * draws it; DesignFace reads the record back, and the font rule goes by it instead of the drawn
 * family. AdaptWindowFonts and AdaptDialogFonts walk a form's controls and apply the rule by kind.
 * Each tests for its font once and keeps the result in g_cache, while InstalledFamily remembers
 * its lookups until the font database changes.
 */
#include "ui/DialogFonts.h"

#include "platform/Zkprgman.h"
#include "ui/ControlKinds.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

std::string DialogFontName;

namespace {

TDialogFontCache g_cache; // dialogFontName lives in DialogFontName

const QString NewName = QStringLiteral("Tahoma");

constexpr char DesignFaceProperty[] = "glyphoraDesignFace";

// Per face, until the font database changes (an application font added, the
// system's fonts reloaded).
QHash<QString, QString>& InstalledFamilies()
{
    static QHash<QString, QString> families;
    // Connected once, on the first call, so the application object must exist by then.
    static const bool watched = [] {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { families.clear(); });
        return true;
    }();
    (void)watched;
    return families;
}

void SetFontName(QWidget* w, const QString& name)
{
    // Starting from the design font keeps size and style. Going through SetDesignFont records the
    // new face, so the font rule no longer matches a control that was already switched.
    QFont f = DesignFontOf(w);
    f.setFamily(name);
    SetDesignFont(w, f);
}

// The font rule: a control of the kind whose own font is one of the design
// fonts gets the new name; size, style and colour stay.
void FontRule(QWidget* w, ControlKind kind, const QString& newName)
{
    // A control without a font of its own is left alone: it follows its parent, and giving it one
    // here would cut that link.
    if (!IsKind(w, kind) || !w->testAttribute(Qt::WA_SetFont))
        return;
    const QString family = DesignFace(w);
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
    // Goes one level deep: only direct children of the group box are reached.
    for (QWidget* e : ChildControls(d)) {
        FontRule(e, ControlKind::Label, name);
        FontRule(e, ControlKind::CheckBox, name);
    }
}

} // namespace

QString InstalledFamily(const QString& face)
{
    QHash<QString, QString>& known = InstalledFamilies();
    if (const auto it = known.constFind(face); it != known.constEnd())
        return *it;
    const QStringList installed = QFontDatabase::families();
    // The name as the database spells it (Qt keeps substitutes in lower
    // case); a family that several foundries make is listed once per
    // foundry, as "Family [Foundry]".
    auto installedAs = [&installed](const QString& family) -> QString {
        for (const QString& f : installed) {
            if (f.compare(family, Qt::CaseInsensitive) == 0)
                return f;
            // With the face "helvetica", an entry "Helvetica [Adobe]" yields its first 9
            // characters, "Helvetica". Requiring " [" right after the name keeps "Arial" from
            // matching "Arial Black".
            if (f.startsWith(family, Qt::CaseInsensitive) && f.mid(family.size()).startsWith(QLatin1String(" [")))
                return f.left(family.size());
        }
        return {};
    };
    QString family = installedAs(face);
    if (family.isEmpty()) {
        // Substitutes are tried in their listed order; the first installed one wins.
        for (const QString& standIn : QFont::substitutes(face)) {
            family = installedAs(standIn);
            if (!family.isEmpty())
                break;
        }
    }
    if (family.isEmpty())
        family = face;
    // A face that resolved to itself for lack of anything better is stored too, so the search is
    // not repeated for it.
    known.insert(face, family);
    return family;
}

void SetDesignFont(QWidget* control, const QFont& font)
{
    const QString face = font.family();
    QFont drawn = font;
    drawn.setFamily(InstalledFamily(face));
    control->setProperty(DesignFaceProperty, face);
    control->setFont(drawn);
}

QString DesignFace(const QWidget* control)
{
    // Qt's rule: a control without a font of its own shows its parent's.
    const QWidget* w = control;
    while (w && !w->testAttribute(Qt::WA_SetFont) && w->parentWidget())
        w = w->parentWidget();
    if (!w)
        return {};
    // The face SetDesignFont was given, unless the font was set another way
    // since.
    const QString family = w->font().family();
    const QVariant face = w->property(DesignFaceProperty);
    // If "MS Sans Serif" is drawn by "Arial", the font says "Arial" and the record still resolves
    // to "Arial", so "MS Sans Serif" is returned. After a plain setFont to "Courier New" the two
    // differ and the record is ignored.
    if (face.isValid() && InstalledFamily(face.toString()) == family)
        return face.toString();
    return family;
}

QFont DesignFontOf(const QWidget* control)
{
    QFont font = control->font();
    font.setFamily(DesignFace(control));
    return font;
}

void AdaptWindowFonts(QWidget* form)
{
    // Tested and available are separate flags so that a negative answer is remembered as well.
    if (!g_cache.windowTested) {
        g_cache.windowAvailable = IsFontInstalled("Tahoma", "Regular");
        g_cache.windowTested = true;
    }
    if (!g_cache.windowAvailable)
        return;
    // The form is switched without looking at its face; children without their own font follow it.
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
        // Finding either name selects the same face. When neither is found, DialogFontName keeps
        // its value.
        if (found)
            DialogFontName = "Tahoma";
        g_cache.dialogAvailable = found;
        g_cache.dialogTested = true;
    }
    if (!g_cache.dialogAvailable)
        return;
    // Read on each call, so a name put back by SetDialogFontCache takes effect.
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
    // Both parts belong together: once dialogTested is set, AdaptDialogFonts no longer looks for a
    // font and takes DialogFontName as it stands.
    g_cache = cache;
    DialogFontName = cache.dialogFontName;
}
