// The sample picture of a family: its name on the group's colour, its
// letters and sentences, and each of its styles.
#include "RenderText.h"

#include <algorithm>

namespace master {

using namespace render;

void RenderSamplePicture(const CdFamily& entry, const std::string& titleSans, const fs::path& gifPath)
{
    const Family& f = *entry.family;
    const Script& script = Scripts()[f.script];
    const std::string regular = SlotPath(f, Regular);
    const QColor ink(24, 24, 28), grey(110, 110, 118), rule(200, 200, 206);
    const double left = 14, width = 385 - 28;

    QImage image(385, 408, QImage::Format_RGB32);
    image.fill(QColor(252, 251, 247));
    QPainter p(&image);
    StartPainter(p);

    // Head: the family name on the group's colour.
    p.fillRect(QRectF(0, 0, 385, 58), GroupColor(entry.group));
    const QString name = Q(f.name);
    if (f.Latin()) {
        QRawFont font = Fitted(regular, Supported(Raw(regular, 30), name), width, 30, 12);
        DrawOnBaseline(p, font, Supported(font, name), left, 40, Qt::white);
    } else {
        // The font has no Latin letters for its name: the name in the title
        // font, the name of its script in the font itself.
        QRawFont font = Fitted(titleSans, name, width, 22, 10);
        DrawOnBaseline(p, font, name, left, 26, Qt::white);
        QRawFont label = Raw(titleSans, 12);
        DrawOnBaseline(p, label, Q(std::string(script.german) + " \u00b7 " + script.english), left, 46,
                       QColor(220, 224, 236));
    }
    double y = 68;
    p.save();
    p.setClipRect(QRectF(0, y, 385, 277 - y)); // above the styles

    if (f.Latin()) {
        QRawFont alpha = Raw(regular, 22);
        for (const char* line : LatinLines)
            y += Draw(p, alpha, Supported(alpha, Q(line)), left, y, ink) - 3;
        y += 8;
        p.fillRect(QRectF(left, y, width, 1), rule);
        y += 8;
        QRawFont body = Raw(regular, 15);
        y += Draw(p, body, Supported(body, Q(GermanSentence)), left, y, ink, width) + 4;
        QRawFont small = Raw(regular, 11);
        y += Draw(p, small, Supported(small, Q(EnglishSentence)), left, y, grey, width);
    } else {
        QRawFont big = Raw(regular, 34);
        y += Draw(p, big, Supported(big, Q(script.sample)), left, y, ink, width) + 6;
        QRawFont alpha = Raw(regular, 20);
        y += Draw(p, alpha, Alphabet(script, alpha), left, y, ink, width) + 6;
    }
    p.restore();
    y = 285;
    p.fillRect(QRectF(left, y - 6, width, 1), rule);

    // The styles of the family, each in its own file, with the style's name
    // at the right.
    const double rowHeight = 29;
    QRawFont labelFont = Raw(titleSans, 10);
    for (int s = 0; s < SlotCount; ++s) {
        const std::string path = SlotPath(f, s);
        if (path.empty())
            continue;
        const double baseline = y + rowHeight * 0.72;
        const QString label = SlotNames[s];
        const double labelWidth = TextWidth(labelFont, label);
        DrawOnBaseline(p, labelFont, label, left + width - labelWidth, baseline, grey);
        QRawFont font = Fitted(path, f.Latin() ? Q(StyleWord) : Supported(Raw(path, 22), Q(script.sample)),
                               width - labelWidth - 10, std::min(22.0, rowHeight - 6), 9);
        const QString word = f.Latin() ? Supported(font, Q(StyleWord)) : Supported(font, Q(script.sample));
        DrawOnBaseline(p, font, word, left, baseline, ink);
        y += rowHeight;
    }
    p.end();
    SaveGif(image, gifPath);
}

} // namespace master
