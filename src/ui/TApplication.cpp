#include "ui/TApplication.h"

#include "ui/Dialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <qpa/qplatformfontdatabase.h>

namespace {

// The windows are laid out for the Windows design fonts. Where those are
// missing, metric-compatible free fonts keep the texts inside their places.
struct TStandIns {
    const char* face;
    QStringList standIns;
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    const QStringList sans = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    const TStandIns faces[] = {{"MS Sans Serif", sans},
                               {"Small Fonts", sans},
                               {"Arial", sans},
                               {"Tahoma", {"DejaVu Sans", "Liberation Sans"}}};
    const QStringList installed = QFontDatabase::families();
    auto isInstalled = [&installed](const QString& family) {
        for (const QString& f : installed)
            if (f.compare(family, Qt::CaseInsensitive) == 0 ||
                f.startsWith(family + " [", Qt::CaseInsensitive))
                return true;
        return false;
    };
    for (const TStandIns& f : faces) {
        QFont::insertSubstitutions(f.face, f.standIns);
        if (isInstalled(f.face))
            continue;
        for (const QString& s : f.standIns)
            if (isInstalled(s)) {
                QPlatformFontDatabase::registerAliasToFontFamily(s, f.face);
                break;
            }
    }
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
