#include "ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

QPixmap ProgramIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 64, 128));
    p.setPen(QColor(127, 127, 0));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f("DejaVu Serif");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "G");
    return pm;
}

QPixmap FlagUS()
{
    QPixmap pm(24, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QColor red(178, 34, 52), blue(60, 59, 110);
    // 13 stripes do not divide 16 pixels; alternating 1-pixel stripes read as the flag here
    for (int i = 0; i < 16; i += 2)
        p.fillRect(0, i, 24, 1, red);
    p.fillRect(0, 0, 11, 9, blue);
    p.setPen(Qt::white);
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
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(24, 0, 0, 16);
    p.setPen(QPen(red, 1.5));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(24, 0, 0, 16);
    p.setRenderHint(QPainter::Antialiasing, false);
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
    p.fillRect(0, 0, 24, 5, Qt::black);
    p.fillRect(0, 5, 24, 6, QColor(221, 0, 0));
    p.fillRect(0, 11, 24, 5, QColor(255, 206, 0));
    return pm;
}
