#pragma once
// The base of every window. A window derives from TForm, hands its design to
// the constructor, adds its controls and overrides the handlers it needs:
//
//     class TPdfForm : public TForm, public TTextWindow {
//     public:
//         explicit TPdfForm(QWidget* parent = nullptr)
//             : TForm(parent, {.clientSize = {615, 449}, .color = Qt::white})
//         {
//             RegisterAs(PdfForm);
//             ... create the controls, connect their signals to Handler(&TPdfForm::ListBoxClick) ...
//             FinishCreation(); // runs FormCreate
//         }
//         void FormCreate() override;          // AdaptWindowFonts(this) and the like
//         void FormShow() override;
//         void FormKeyPress(QChar key) override;
//         void SetEnglish() override;          // every text of the window
//         void SetGerman() override;
//     };
//
// The base gives the window the program's icon, its frame, a fixed client
// size, the background colour, the design font (black) and the centring on
// the screen, and runs the handlers through the central error report: an
// exception in a handler is shown in the error box and the program goes on.
// Modal showing goes through the test hook of Dialogs.h (ShowModal).
#include "ui/Dialogs.h"

#include <QChar>
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QSize>

#include <functional>
#include <vector>

class QCloseEvent;
class QKeyEvent;
class QPushButton;
class QShowEvent;

// The characters FormKeyPress takes for the keys that have no printable one.
inline constexpr QChar EscapeChar{u'\x1B'};
inline constexpr QChar ReturnChar{u'\r'};
inline constexpr QChar BackspaceChar{u'\b'};
inline constexpr QChar TabChar{u'\t'};

// A window whose texts follow the interface language: the main window calls
// one of the two on every language switch (and once when it is first shown).
class TTextWindow {
public:
    virtual ~TTextWindow() = default;
    virtual void SetEnglish() = 0;
    virtual void SetGerman() = 0;
};

// The frame of a window.
enum class TFormFrame {
    MainWindow, // a window of its own: title bar with the close box only
    Dialog,     // a dialog box: fixed border, system menu and close box
};

// How a window is designed.
struct TFormDesign {
    QSize clientSize{};                     // the client area; the user cannot resize it
    QColor color{};                         // background; invalid: the system's dialog colour
    TFormFrame frame = TFormFrame::Dialog;
    // The window font "MS Sans Serif" (Tahoma where installed, see
    // DialogFonts.h): FontPixels high when not 0, else FontPoints.
    int fontPoints = 8;
    int fontPixels = 0;
    bool centred = true;                    // centred on the screen whenever it is shown
};

class TForm : public QDialog {
    Q_OBJECT
public:
    TForm(QWidget* parent, const TFormDesign& design);
    ~TForm() override;

    // Shows the window modally and returns its result when it closes.
    int ShowModal();

    // The handlers; the defaults do nothing (FormCloseQuery allows the close).
    // FormCreate: once, at the end of the constructor (FinishCreation).
    virtual void FormCreate() {}
    // FormShow: on every showing, before the window appears and is centred.
    virtual void FormShow() {}
    // FormActivate: after FormShow, once per showing (the windows are shown
    // modally and become the active window once per showing).
    virtual void FormActivate() {}
    // FormKeyPress: a character key that no control took (Escape is
    // EscapeChar, Enter ReturnChar, Backspace BackspaceChar, Tab TabChar).
    // Escape does not close a window by itself: it clicks the cancel button
    // (SetCancelButton), after FormKeyPress, when the window has one.
    virtual void FormKeyPress(QChar key) { (void)key; }
    // FormCloseQuery, then FormClose when the close was allowed.
    virtual void FormCloseQuery(bool& canClose) { canClose = true; }
    virtual void FormClose() {}

protected:
    // Sets the program-wide variable that names this window (Form1,
    // FontInstForm, ...) to this window while it lives, unless it already
    // names another one.
    template <class T>
    void RegisterAs(T*& global)
    {
        if (global)
            return;
        global = static_cast<T*>(this);
        unregister_ = [&global, this] {
            if (global == this)
                global = nullptr;
        };
    }
    // Call at the end of the derived constructor: runs FormCreate.
    void FinishCreation();
    // A slot for connect() that runs Method of this window through the error
    // report, with the signal's arguments (or with fewer, as connect allows).
    template <class W, class... Args>
    auto Handler(void (W::*method)(Args...))
    {
        return [window = static_cast<W*>(this), method](Args... args) {
            RunHandler([&] { (window->*method)(args...); });
        };
    }
    // Runs Handler once the window is on the screen: at once outside the show
    // handlers, after the showing when called from FormShow or FormActivate.
    void WhenShown(std::function<void()> handler);
    // Like WhenShown, but when called from the show handlers, Handler waits
    // until the window's contents are on the screen (its first paint after
    // the showing), so that what it builds does not delay that paint.
    void WhenPainted(std::function<void()> handler);
    // The button that Escape clicks (its cancel button); none (the default)
    // leaves Escape to FormKeyPress alone. Only Escape without Shift, Ctrl or
    // Alt counts.
    void SetCancelButton(QPushButton* button);
    // Sets the client size and keeps it fixed.
    void SetClientSize(const QSize& size);
    // Sets the height of the whole window, frame included. The frame's
    // height is known once the window is on the screen: until then the
    // client area gets the whole height, and the height is set again (and the
    // window centred again, by its design) when the window is first activated.
    void SetOuterHeight(int height);
    void CentreOnScreen();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TFormDesign design_;
    bool showing_ = false;
    int pendingOuterHeight_ = 0; // to be set again once the frame is known
    std::vector<std::function<void()>> afterPaint_; // WhenPainted, waiting for the exposure
    std::function<void()> unregister_;
    QPointer<QPushButton> cancelButton_;
};
