/*
 * Maps control kinds onto Qt classes by run-time casts, so that code walking a window can ask for
 * a widget's kind, caption and children without knowing its class. A null widget or one of no
 * matching class gives false, an empty caption or an empty list, and setting its caption does
 * nothing.
 */
#include "ui/ControlKinds.h"

#include "ui/Controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

bool IsKind(const QWidget* w, ControlKind kind)
{
    if (!w)
        return false;
    switch (kind) {
    // The casts accept derived classes as well, so a TLabel counts as a label, too.
    case ControlKind::Label: return qobject_cast<const QLabel*>(w) != nullptr;
    case ControlKind::GroupBox: return qobject_cast<const QGroupBox*>(w) != nullptr;
    case ControlKind::Button: return qobject_cast<const QPushButton*>(w) != nullptr;
    case ControlKind::CheckBox: return qobject_cast<const QCheckBox*>(w) != nullptr;
    case ControlKind::RadioButton: return qobject_cast<const QRadioButton*>(w) != nullptr;
    case ControlKind::Memo:
        return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
    case ControlKind::Notebook:
        return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
    case ControlKind::Panel: return qobject_cast<const TPanel*>(w) != nullptr;
    case ControlKind::ScrollBox: return qobject_cast<const QScrollArea*>(w) != nullptr;
    case ControlKind::TabSet:
        // A QTabWidget's own tab bar is a child of it and belongs to the notebook, so it isn't
        // reported as a tab set.
        return qobject_cast<const QTabBar*>(w) &&
               !qobject_cast<const QTabWidget*>(w->parentWidget());
    }
    return false;
}

QString ControlCaption(const QWidget* w)
{
    // TLabel has to be asked before its base QLabel: its text() is already the shown form, with
    // "&&" turned into "&", and only Caption() has the stored one.
    if (auto* l = qobject_cast<const TLabel*>(w))
        return l->Caption();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return {};
}

void SetControlCaption(QWidget* w, const QString& caption)
{
    // The same order as in ControlCaption: setText on a TLabel would bypass the stored caption and
    // its "&" rule.
    if (auto* l = qobject_cast<TLabel*>(w))
        l->SetCaption(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(caption);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
}

std::vector<QWidget*> ChildControls(const QWidget* w)
{
    std::vector<QWidget*> out;
    if (!w)
        return out;
    // Widgets that are windows of their own, such as dialogs, can be children, too, but aren't
    // controls of this one.
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
            out.push_back(c);
    return out;
}

std::vector<QWidget*> NotebookPages(const QWidget* notebook)
{
    std::vector<QWidget*> out;
    if (auto* t = qobject_cast<const QTabWidget*>(notebook))
        for (int i = 0; i < t->count(); ++i)
            out.push_back(t->widget(i));
    else if (auto* s = qobject_cast<const QStackedWidget*>(notebook))
        for (int i = 0; i < s->count(); ++i)
            out.push_back(s->widget(i));
    return out;
}

std::vector<QWidget*> ScrollBoxChildren(const QWidget* scrollBox)
{
    // A scroll area without an inner widget passes null on, for which ChildControls returns an
    // empty list.
    if (auto* s = qobject_cast<const QScrollArea*>(scrollBox))
        return ChildControls(s->widget());
    return {};
}
