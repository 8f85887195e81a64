#pragma once
// The control kinds the windows' text and font walks know, mapped onto Qt in
// this one place:
//   label        TLabel (and any QLabel)
//   group box    QGroupBox
//   button       QPushButton
//   check box    QCheckBox
//   radio button QRadioButton
//   memo         QPlainTextEdit, QTextEdit
//   notebook     QTabWidget, QStackedWidget (a container of pages)
//   panel        TPanel
//   scroll box   QScrollArea (its children are those of its inner widget)
//   tab set      QTabBar on its own (a row of tab captions)
#include <QString>
#include <vector>

class QWidget;

enum class ControlKind { Label, GroupBox, Button, CheckBox, RadioButton, Memo, Notebook, Panel,
                         ScrollBox, TabSet };

bool IsKind(const QWidget* w, ControlKind kind);

// Stored caption of a label, group box or button kind ("&&" kept).
QString ControlCaption(const QWidget* w);
void SetControlCaption(QWidget* w, const QString& caption);

// Direct child controls in child order.
std::vector<QWidget*> ChildControls(const QWidget* w);
// Pages of a notebook, in order.
std::vector<QWidget*> NotebookPages(const QWidget* notebook);
// Child controls of a scroll box (those of its inner widget).
std::vector<QWidget*> ScrollBoxChildren(const QWidget* scrollBox);
