// The title pictures of the main menu, German and English, in the four colour
// depths.
#include "RenderText.h"

#include <QLinearGradient>

namespace master {

using namespace render;

namespace {

QImage TitleImage(const Plan& plan, bool english)
{
    QImage image(620, 426, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    StartPainter(p);

    // Upper part: a calm dark blue field with big letters in the background.
    const double split = 206;
    QLinearGradient sky(0, 0, 0, split);
    sky.setColorAt(0, QColor(14, 28, 66));
    sky.setColorAt(1, QColor(32, 62, 116));
    p.fillRect(QRectF(0, 0, 620, split), sky);
    p.save();
    p.setClipRect(QRectF(0, 0, 620, split));
    QRawFont deco = Raw(plan.titleSerifBold, 250);
    Draw(p, deco, Supported(deco, "Ag"), 360, -40, QColor(44, 78, 134));
    QRawFont deco2 = Raw(plan.titleSerif, 130);
    Draw(p, deco2, Supported(deco2, "&"), 336, -10, QColor(36, 66, 120));
    p.restore();

    QRawFont title = Fitted(plan.titleSerifBold, "Glyphora", 340, 72, 30);
    Draw(p, title, Supported(title, "Glyphora"), 30, 26, Qt::white);
    QRawFont edition = Raw(plan.titleSans, 28);
    Draw(p, edition, Supported(edition, english ? "Starter Edition" : "Starter Edition"), 34, 114,
         QColor(236, 196, 96));
    QRawFont tagline = Raw(plan.titleSans, 15);
    const char* line = english ? "50 free typefaces to view and install" : "50 kostenlose Schriften zum Ansehen und Installieren";
    Draw(p, tagline, Supported(tagline, Q(line)), 34, 160, QColor(206, 216, 236));

    // A golden rule between the two parts.
    p.fillRect(QRectF(0, split, 620, 3), QColor(200, 160, 64));
    p.fillRect(QRectF(0, split + 3, 620, 1), QColor(120, 96, 40));

    // Lower left: a card with some of the CD's fonts; the right part stays
    // plain silver for the menu, the contact lines and the language switch.
    const QRectF card(22, 228, 252, 176);
    p.fillRect(card.translated(3, 3), QColor(128, 128, 128));
    p.fillRect(card, QColor(255, 255, 255));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(card);
    QRawFont heading = Raw(plan.titleSans, 11);
    Draw(p, heading, Supported(heading, english ? "Type samples" : "Schriftproben"), card.left() + 12,
         card.top() + 8, QColor(120, 96, 40));
    double baseline = card.top() + 46;
    int shown = 0;
    for (const CdFamily* e : plan.InGroup(Group::Main)) {
        if (!e->shipped || !e->family->Latin() || shown == 6)
            continue;
        QRawFont font = Fitted(SlotPath(*e->family, Regular), Q(e->family->name), card.width() - 24, 19, 10);
        DrawOnBaseline(p, font, Supported(font, Q(e->family->name)), card.left() + 12, baseline,
                       QColor(30, 30, 34));
        baseline += 24;
        ++shown;
    }
    p.end();
    return image;
}

} // namespace

void RenderTitlePictures(const Plan& plan, bool english, const fs::path& root)
{
    const QImage image = TitleImage(plan, english);
    WriteVariants(root, TitlePictures(english), image);
}

} // namespace master
