// The sample pages: which families each page shows, and the page's picture
// in the sample pages window, in the four colour depths.
#include "RenderText.h"

#include <algorithm>

namespace master {

using namespace render;

// Page numbers start at 1, since the first index is (page - 1) * perPage. The shipped families are
// dealt out in order and wrap round at the end of the list: with 7 shipped and 3 per page, page 3
// gets indexes 6, 0 and 1. With nothing shipped the result is empty.
std::vector<const CdFamily*> PageFamilies(const Plan& plan, int page)
{
    const std::vector<const CdFamily*> shipped = plan.Shipped();
    std::vector<const CdFamily*> out;
    if (shipped.empty())
        return out;
    // Rounded up, so that the pages together reach the whole list even when it does not divide
    // evenly.
    const std::size_t perPage = std::max<std::size_t>(3, (shipped.size() + SamplePageCount - 1) / SamplePageCount);
    // Capped at the length of the list, so that wrapping round never puts one entry on a page
    // twice.
    const std::size_t count = std::min(perPage, shipped.size());
    for (std::size_t j = 0; j < count; ++j)
        out.push_back(shipped[((page - 1) * perPage + j) % shipped.size()]);
    return out;
}

void RenderPagePictures(const Plan& plan, int page, const fs::path& root)
{
    QImage image(597, 146, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    StartPainter(p);

    // Left: the page number on a dark block.
    p.fillRect(QRectF(0, 0, 96, 146), QColor(20, 34, 120));
    QRawFont number = Raw(plan.titleSerifBold, 54);
    const QString n = QString::number(page);
    Draw(p, number, n, (96 - TextWidth(number, n)) / 2, 28, Qt::white);
    QRawFont label = Raw(plan.titleSans, 10);
    const QString pageLabel = "Seite / Page";
    Draw(p, label, pageLabel, (96 - TextWidth(label, pageLabel)) / 2, 104, QColor(236, 196, 96));

    // Right: the names of the page's fonts, each in itself.
    const std::vector<const CdFamily*> families = PageFamilies(plan, page);
    const std::size_t rows = std::min<std::size_t>(4, families.size());
    // Four rows get 128 / 4 = 32 pixels each and start from font size 24; with three or fewer the
    // cap of 34 applies.
    const double row = rows ? std::min(34.0, 128.0 / rows) : 34;
    for (std::size_t i = 0; i < rows; ++i) {
        const Family& f = *families[i]->family;
        const std::string path = SlotPath(f, Regular);
        const QString text = f.Latin() ? Q(f.name) : Q(Scripts()[f.script].sample);
        QRawFont font = Fitted(path, Supported(Raw(path, row - 8), text), 460, row - 8, 10);
        DrawOnBaseline(p, font, Supported(font, text), 112, 8 + row * i + row * 0.75, QColor(24, 24, 28));
    }
    QRawFont file = Raw(plan.titleSans, 10);
    const QString pdf = Q(SamplePageDocument(page));
    Draw(p, file, pdf, 597 - 10 - TextWidth(file, pdf), 128, QColor(130, 130, 136));
    p.fillRect(QRectF(96, 145, 501, 1), QColor(210, 210, 214));
    // Painting has to be finished before the image is handed on.
    p.end();

    WriteVariants(root, SamplePagePictures(page), image);
}

} // namespace master
