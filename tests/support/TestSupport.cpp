/*
 * Lets tests run the program's windows with nobody at the screen and gives them small disc trees
 * to read. Two hooks carry the control: one takes each message box request and returns a button,
 * the other gets each modal dialog and runs a queued step on it. Both hooks point back at the
 * object that set them, which clears them when it goes. The tree builder sends every relative name
 * through one case rule before it touches the disk, so files are written and looked up under the
 * same spelling.
 */
#include "TestSupport.h"

#include "ui/TApplication.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <gif_lib.h>

#include <cctype>
#include <map>
#include <cstdlib>
#include <stdexcept>

QApplication& TestApp()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static.
    static int argc = 1;
    static char name[] = "glyphora-tests";
    static char* argv[] = {name, nullptr};
    static TApplication* app = [] {
        // Must come before the constructor, which picks the platform plugin. A value already in
        // the environment wins.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Never deleted, so no static destructor tears the application down at exit.
        return new TApplication(argc, argv);
    }();
    return *app;
}

// --- BoxAnswerer ------------------------------------------------------------

BoxAnswerer::BoxAnswerer()
{
    // The hook captures this, so the object must stay where it is while the hook is set.
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
        boxes.push_back(r);
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        // The low four bits select the button set; icon and default-button flags above them are
        // masked off.
        switch (r.style & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL: return static_cast<int>(IDYES);
        default: return static_cast<int>(IDOK);
        }
    });
}

// Clears the hook instead of restoring an earlier one, so the lifetimes of two answerers must not
// overlap.
BoxAnswerer::~BoxAnswerer() { SetMessageBoxHook(nullptr); }

std::vector<std::string> BoxAnswerer::Texts() const
{
    std::vector<std::string> out;
    for (const auto& b : boxes)
        out.push_back(b.text);
    return out;
}

// --- ModalScript ---------------------------------------------------------------

namespace {
// Counts the showings of the windows it watches, so that a check meant for
// one showing leaves a later one alone.
class ShowingCounter : public QObject {
public:
    std::map<const QObject*, int> showings;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++showings[watched];
        // False lets the event go on to the window.
        return false;
    }
};
} // namespace

ModalScript::ModalScript() : counter_(std::make_unique<ShowingCounter>())
{
    SetModalHook([this](QDialog* dialog) {
        shown.push_back(dialog);
        if (!dialog->isVisible()) {
            // Nothing would end this loop: only hiding a visible window does.
            ++hiddenWhileModal;
            // Hiding an already hidden window does nothing, so it is shown first to make the hide
            // count.
            dialog->show();
            dialog->hide();
            return;
        }
        auto* counter = static_cast<ShowingCounter*>(counter_.get());
        // Qt moves a filter that is installed again instead of adding it twice, so a window shown
        // repeatedly still counts one per Show.
        dialog->installEventFilter(counter);
        // Read before the step runs. If the step closes the window and it is shown again, the
        // count goes from 0 to 1, and the timer below, still holding 0, leaves the new showing
        // alone.
        const int showing = counter->showings[dialog];
        if (!steps.empty()) {
            // Taken off the queue before it runs, so a step that opens another modal window hands
            // that one the next step.
            Step step = std::move(steps.front());
            steps.pop_front();
            step(dialog);
        }
        // After what the window posted for itself (a close waiting for the
        // end of its showing).
        QPointer<QDialog> guard(dialog);
        // With counter as its context the timer is dropped when the script is destroyed, so the
        // captured this cannot dangle. The guard covers a dialog deleted in the meantime.
        QTimer::singleShot(0, counter, [this, counter, guard, showing] {
            if (guard && guard->isVisible() && counter->showings[guard.data()] == showing) {
                ++leftOpen;
                guard->reject();
            }
        });
    });
}

ModalScript::~ModalScript() { SetModalHook(nullptr); }

// --- MediaFixture -----------------------------------------------------------

MediaFixture::MediaFixture() : MediaFixture(Options{}) {}

MediaFixture::MediaFixture(const Options& options) : options_(options)
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // Set before the first MakeDir or WriteFile, since Path builds on it.
    root_ = dir_.path().toStdString() + "/";
    if (options.systemFolder) {
        MakeDir("QMSYS/MCD");
        MakeDir("QMSYS/SCD");
        MakeDir("QMSYS/UCD");
        MakeDir("QMSYS/BON");
        MakeDir("QMSYS/BMP");
        if (options.imageFolder)
            MakeDir("QMSYS/IMG");
    }
    MakeDir("HTML");
    WriteFile("HTML/index.htm", "<!DOCTYPE html><title>Katalog</title>");
    if (options.systemFolder && options.titlePictures) {
        const QColor german(40, 60, 90), english(90, 60, 40);
        WriteBmp("QMSYS/BMP/ttl_16.BMP", 620, 426, german, 4);
        WriteBmp("QMSYS/BMP/ttl_256.BMP", 620, 426, german, 8);
        WriteBmp("QMSYS/BMP/ttl_hi.BMP", 620, 426, german, 16);
        WriteBmp("QMSYS/BMP/ttl_hix.BMP", 620, 426, german, 24);
        WriteBmp("QMSYS/BMP/ttle_16.BMP", 620, 426, english, 4);
        WriteBmp("QMSYS/BMP/ttle_256.BMP", 620, 426, english, 8);
        WriteBmp("QMSYS/BMP/ttle_hi.BMP", 620, 426, english, 16);
        WriteBmp("QMSYS/BMP/ttle_hix.BMP", 620, 426, english, 24);
    }
}

std::string MediaFixture::Name(const std::string& relative) const
{
    std::string name = relative;
    // Only the relative part changes, never the temporary root: "QMSYS/BMP/ttl_16.BMP" becomes
    // "qmsys/bmp/ttl_16.bmp".
    if (options_.lowerCase)
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string MediaFixture::Path(const std::string& relative) const
{
    return root_ + Name(relative);
}

void MediaFixture::MakeDir(const std::string& relative) const
{
    QDir().mkpath(QString::fromStdString(Path(relative)));
}

// Replaces an existing file; a short write throws just as a failed open does.
void MediaFixture::WriteFile(const std::string& relative, const std::string& content) const
{
    const std::string path = Path(relative);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()))
        throw std::runtime_error("cannot write " + path);
}

void MediaFixture::WriteBmp(const std::string& relative, int width, int height,
                            const QColor& color, int depth) const
{
    // Qt writes 1-, 8-, 24- and 32-bit BMPs; the depth only has to read back.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, color.lighter(150));
    // Depths 4 and 8 both end up as an indexed image, while 16 and 24 stay RGB.
    if (depth <= 8)
        image = image.convertToFormat(QImage::Format_Indexed8);
    const std::string path = Path(relative);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    if (!image.save(QString::fromStdString(path), "BMP"))
        throw std::runtime_error("cannot write " + path);
}

void MediaFixture::WriteGif(const std::string& relative, int width, int height,
                            const QColor& color) const
{
    const std::string path = Path(relative);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif)
        throw std::runtime_error("cannot write " + path);
    GifColorType colors[2] = {
        {static_cast<GifByteType>(color.red()), static_cast<GifByteType>(color.green()),
         static_cast<GifByteType>(color.blue())},
        {255, 255, 255}};
    // Giflib wants a power of two as the colour count. The screen descriptor takes its own copy of
    // the map, so this one is freed below.
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Squares of 8 pixels: at (8, 0) the sum is 1, giving white; at (8, 8) it is 2, giving the
        // passed colour.
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = (x / 8 + y / 8) % 2 == 0 ? 0 : 1;
        EGifPutLine(gif, row.data(), width);
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
}
