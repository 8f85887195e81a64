/*
 * Builds the window icon and the three flags in memory, without reading a file. The icon is copied
 * from a pixel table; the flags are painted at fixed coordinates on 24 x 16 pixmaps, where later
 * shapes cover earlier ones, so the order of the calls is part of each design. Nothing is cached:
 * each call makes a new pixmap. As these are QPixmaps, the application object must exist first.
 */
#include "ui/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

// The icon's pixels, non-premultiplied ARGB: a bar of the menu with a rounded
// olive outline and a bold serif "G" in white. Kept as pixels, so that
// drawing it at start-up opens no font.
namespace {
// Stored row by row from the top, 16 values to a row and so two source lines each; pixel (x, y) is
// entry y * 16 + x.
const QRgb ProgramIconPixels[16 * 16] = {
    0x00000000, 0x1d7b7b09, 0xb36b7515, 0xdd6e7712, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00,
    0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xdd6e7712, 0xb3697315, 0x1b7b7b09, 0x00000000,
    0x1d7b7b09, 0xea6a7416, 0xff345a4b, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff355a4b, 0xea6a7516, 0x1a76760a,
    0xb36b7515, 0xff345a4b, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff355a4a, 0xb26a7515,
    0xdd6e7712, 0xff004080, 0xff004080, 0xff004080, 0xff0d4a86, 0xff7f9fbf, 0xffd2dde9, 0xffdee6ef,
    0xffc3d2e1, 0xffcbd8e5, 0xffa4bbd2, 0xff537ea9, 0xff004080, 0xff004080, 0xff004080, 0xdd6e7712,
    0xff7f7f00, 0xff004080, 0xff004080, 0xff134e89, 0xffd6e0eb, 0xffffffff, 0xff82a1c1, 0xff014180,
    0xff004080, 0xff0a4785, 0xffa5bcd2, 0xffffffff, 0xff004080, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff004080, 0xffa3bad1, 0xffffffff, 0xffdfe7ef, 0xff024181, 0xff004080,
    0xff004080, 0xff004080, 0xff0f4b87, 0xfff7f9fb, 0xff004080, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff094784, 0xfff8fafc, 0xffffffff, 0xffa1b9d0, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff134e89, 0xff004080, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff2a5f95, 0xffffffff, 0xffffffff, 0xff89a7c4, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff2a5f95, 0xffffffff, 0xffffffff, 0xff88a6c4, 0xff004080, 0xff004080,
    0xff124d89, 0xffc0d0e0, 0xffdee6ef, 0xffe0e8f0, 0xff4977a4, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff0a4785, 0xfff9fbfc, 0xffffffff, 0xff9fb7cf, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xfff4f7fa, 0xffffffff, 0xff547faa, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff004080, 0xffa4bbd2, 0xffffffff, 0xffdce5ee, 0xff014180, 0xff004080,
    0xff004080, 0xff004080, 0xfff4f7fa, 0xffffffff, 0xff547faa, 0xff004080, 0xff004080, 0xff7f7f00,
    0xff7f7f00, 0xff004080, 0xff004080, 0xff15508a, 0xffd9e3ec, 0xffffffff, 0xff7799bb, 0xff004080,
    0xff004080, 0xff144f8a, 0xfff7f9fb, 0xffffffff, 0xff537ea9, 0xff004080, 0xff004080, 0xff7f7f00,
    0xdd6e7712, 0xff004080, 0xff004080, 0xff004080, 0xff0e4a87, 0xff82a1c1, 0xffd4dfea, 0xffdae3ed,
    0xffc3d2e1, 0xffccd9e6, 0xffa7bdd3, 0xff547faa, 0xff044382, 0xff004080, 0xff004080, 0xdd6e7712,
    0xb3697315, 0xff355a4b, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff365b4a, 0xb1697516,
    0x1b7b7b09, 0xea6a7416, 0xff355a4a, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080,
    0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff004080, 0xff365b4a, 0xea6a7416, 0x1875750b,
    0x00000000, 0x1a76760a, 0xb26a7515, 0xdd6e7712, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00,
    0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xff7f7f00, 0xdd6e7712, 0xb1697516, 0x1875750b, 0x00000000,
};
} // namespace

QPixmap ProgramIcon()
{
    // The image only refers to the table, with 16 * 4 = 64 bytes to a row. The format has to be
    // the non-premultiplied one, or the half-transparent edge pixels would get wrong colours.
    const QImage image(reinterpret_cast<const uchar*>(ProgramIconPixels), 16, 16, 16 * 4,
                       QImage::Format_ARGB32);
    return QPixmap::fromImage(image); // a copy: the table stays as it is
}

QPixmap FlagUS()
{
    QPixmap pm(24, 16);
    // A new pixmap has undefined content; this fill also supplies the white stripes between the
    // red ones.
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QColor red(178, 34, 52), blue(60, 59, 110);
    // 13 stripes do not divide 16 pixels; alternating 1-pixel stripes read as the flag here
    for (int i = 0; i < 16; i += 2)
        p.fillRect(0, i, 24, 1, red);
    // Painted after the stripes, since it has to cover their left ends in rows 0 to 8.
    p.fillRect(0, 0, 11, 9, blue);
    p.setPen(Qt::white);
    // The start column alternates to stagger the dots: rows 1 and 5 use x = 1, 3, 5, 7, 9 and rows
    // 3 and 7 use x = 2, 4, 6, 8, 10. All stay inside the 11 x 9 blue field.
    for (int y = 1; y < 9; y += 2)
        for (int x = 1 + (y / 2) % 2; x < 11; x += 2)
            p.drawPoint(x, y);
    return pm;
}

QPixmap FlagUK()
{
    QPixmap pm(24, 16);
    pm.fill(QColor(1, 33, 105));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 16, 46);
    // Both white diagonals come before the red ones, or the second white line would cut the first
    // red one. The red pen of 1.5 leaves about 1.25 pixels of white on either side.
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(24, 0, 0, 16);
    p.setPen(QPen(red, 1.5));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(24, 0, 0, 16);
    // Only the slanting lines need smoothing; the bars below lie on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The upright cross goes over the diagonals, again white before red: white covers columns 9 to
    // 14 and red 10 to 13, which leaves a white edge one pixel wide. The horizontal bars do the
    // same with rows 5 to 10 and 6 to 9.
    p.fillRect(9, 0, 6, 16, Qt::white);
    p.fillRect(0, 5, 24, 6, Qt::white);
    p.fillRect(10, 0, 4, 16, red);
    p.fillRect(0, 6, 24, 4, red);
    return pm;
}

QPixmap FlagGermany()
{
    QPixmap pm(24, 16);
    QPainter p(&pm);
    // The bands of 5, 6 and 5 rows add up to the full 16, so no fill is needed beforehand.
    p.fillRect(0, 0, 24, 5, Qt::black);
    p.fillRect(0, 5, 24, 6, QColor(221, 0, 0));
    p.fillRect(0, 11, 24, 5, QColor(255, 206, 0));
    return pm;
}
