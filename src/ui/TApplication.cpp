#include "ui/TApplication.h"

#include "ui/Dialogs.h"

#include <QFont>
#include <QStringList>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The windows are laid out for the Windows design fonts. Where those are
    // missing, metric-compatible free fonts keep the texts inside their places:
    // Qt tries a family's substitutes, in their order, before it asks the
    // system for a fallback (which for these names would be whatever sans
    // face fontconfig prefers, of other widths). An installed design font is
    // still found under its own name first.
    const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    QFont::insertSubstitutions("MS Sans Serif", sans);
    QFont::insertSubstitutions("Small Fonts", sans);
    QFont::insertSubstitutions("Arial", sans);
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}
