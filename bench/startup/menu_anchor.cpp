// The goal line of the start-up benchmark: the least Qt Widgets program that
// shows what the main window first shows. A fixed 620x425 window paints the
// same title picture file of the CD tree and the menu texts in the same fonts
// at the same places: the four bars with their captions (Arial, 13 pixels,
// white) and the phone line (the window font "MS Sans Serif", 11 pixels).
// It links Qt only, none of the program's libraries; the vendor data come
// from the header that holds them as constants.
//
//     bench_menu_anchor MEDIA_ROOT/
//
// The language follows the program's rule (the first of LC_ALL, LC_MESSAGES
// and LANG that is set: German when it names German, English otherwise), and
// the picture its colour-depth rule (QMSYS/BMP/ttl_hix.BMP or ttle_hix.BMP on
// a screen of 15 bits or more), so that both read the same file.
#include "core/Vendor.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

bool German()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return std::strncmp(value, "de", 2) == 0 && (value[2] == 0 || value[2] == '_' || value[2] == '.');
    }
    return false;
}

QString TitlePicture(const QString& root, bool german, int depth)
{
    const QString stem = german ? QStringLiteral("ttl") : QStringLiteral("ttle");
    const char* suffix = depth >= 15 ? "_hix" : depth > 9 ? "_hi" : depth == 4 ? "_16" : "_256";
    return root + QStringLiteral("QMSYS/BMP/") + stem + QLatin1String(suffix) + QStringLiteral(".BMP");
}

class TMenu : public QWidget {
public:
    TMenu(QImage picture, bool german) : picture_(std::move(picture))
    {
        setFixedSize(620, 425);
        const QString phone = german ? QStringLiteral("Telefon %1, Telefax %2").arg(Vendor::Phone, Vendor::Fax)
                                     : QStringLiteral("phone %1, fax %2").arg(Vendor::PhoneIntl, Vendor::FaxIntl);
        captions_[0] = german ? QStringLiteral("50 kostenlose Schriften installieren")
                              : QStringLiteral("View & install 50 free typefaces");
        captions_[1] = german ? QStringLiteral("So kommen Sie zu viel mehr Schriften!")
                              : QStringLiteral("Get many more typefaces!");
        captions_[2] = german ? QStringLiteral("50 Bonus-Schriften installieren")
                              : QStringLiteral("View & install 50 bonus typefaces");
        captions_[3] = german ? QStringLiteral("Beenden") : QStringLiteral("Exit");
        phone_ = phone;
        captionFont_.setFamily(QStringLiteral("Arial"));
        captionFont_.setPixelSize(13);
        windowFont_.setFamily(QStringLiteral("MS Sans Serif"));
        windowFont_.setPixelSize(11);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.drawImage(0, 0, picture_);
        p.setFont(captionFont_);
        for (int i = 0; i < 4; ++i) {
            const int top = 224 + 26 * i;
            p.setPen(QColor(127, 127, 0));
            p.setBrush(QColor(0, 64, 128));
            p.drawRect(296, top, 288, 20);
            p.setPen(Qt::white);
            p.drawText(QRect(310, top + 2, 280, 19), Qt::AlignLeft | Qt::AlignTop, captions_[i]);
        }
        p.setFont(windowFont_);
        p.setPen(Qt::black);
        p.drawText(QRect(296, 352, 320, 16), Qt::AlignLeft | Qt::AlignTop, phone_);
    }

private:
    QImage picture_;
    QString captions_[4], phone_;
    QFont captionFont_, windowFont_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_menu_anchor MEDIA_ROOT/\n");
        return 2;
    }
    const bool german = German();
    const QString file = TitlePicture(QString::fromLocal8Bit(argv[1]), german, app.primaryScreen()->depth());
    QImage picture(file);
    if (picture.isNull()) {
        std::fprintf(stderr, "bench_menu_anchor: cannot read %s\n", qPrintable(file));
        return 1;
    }
    TMenu menu(std::move(picture), german);
    menu.show();
    return QApplication::exec();
}
