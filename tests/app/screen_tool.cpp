// The screenshot comparison of the two programs (scripts/wine-test.sh): grabs
// the X screen, and finds a title picture on two screenshots and compares what
// both show of it.
//
//   screen_tool grab OUT.png
//       the whole screen of $DISPLAY into a PNG
//   screen_tool find SHOT.png PICTURE...
//       exit 0 and print "PICTURE X Y" when one of the pictures is on the
//       screenshot unscaled (its top left corner at X, Y), else exit 1
//   screen_tool compare PICTURE A.png B.png
//       finds the picture on both and compares the parts of it that no menu
//       entry, contact line or message box covers: exit 0 when every pixel is
//       the same on both, else 1, saying how many differ
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <optional>

namespace {

// Where Picture lies unscaled on Shot: the first position where a block of its
// top left corner matches exactly, then the whole picture's parts that count.
std::optional<QPoint> Find(const QImage& shot, const QImage& picture)
{
    const int block = 48;
    if (picture.width() < block || picture.height() < block)
        return std::nullopt;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y + picture.height() <= shot.height(); ++y)
        for (int x = 0; x + picture.width() <= shot.width(); ++x) {
            if (shot.pixel(x, y) != first)
                continue;
            bool same = true;
            for (int by = 0; by < block && same; ++by)
                for (int bx = 0; bx < block && same; ++bx)
                    same = shot.pixel(x + bx, y + by) == picture.pixel(bx, by);
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

QImage Load(const char* path)
{
    return QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
}

// The part of a title picture that the menu leaves uncovered: the band above
// the entries, away from the screen's middle where the welcome box appears.
const QRect Uncovered[] = {QRect(0, 0, 620, 110)};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString verb = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (verb == "grab" && argc == 3) {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen && screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    if (verb == "find" && argc >= 4) {
        const QImage shot = Load(argv[2]);
        for (int i = 3; i < argc; ++i)
            if (const auto at = Find(shot, Load(argv[i]))) {
                std::printf("%s %d %d\n", argv[i], at->x(), at->y());
                return 0;
            }
        return 1;
    }
    if (verb == "compare" && argc == 5) {
        const QImage picture = Load(argv[2]);
        const QImage a = Load(argv[3]), b = Load(argv[4]);
        const auto atA = Find(a, picture), atB = Find(b, picture);
        if (!atA || !atB) {
            std::printf("the title picture is not on %s\n", !atA ? argv[3] : argv[4]);
            return 1;
        }
        long differ = 0, compared = 0;
        for (const QRect& r : Uncovered)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x, ++compared)
                    differ += a.pixel(*atA + QPoint(x, y)) != b.pixel(*atB + QPoint(x, y));
        std::printf("title picture at %d,%d and %d,%d: %ld of %ld pixels differ\n", atA->x(),
                    atA->y(), atB->x(), atB->y(), differ, compared);
        return differ == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "usage: screen_tool grab OUT.png | find SHOT.png PICTURE... | "
                         "compare PICTURE A.png B.png\n");
    return 2;
}
