#include "ui/Form.h"

#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

Qt::WindowFlags FrameFlags(TFormFrame frame)
{
    const Qt::WindowFlags fixed = Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                  Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    switch (frame) {
    case TFormFrame::MainWindow: return Qt::Window | fixed;
    case TFormFrame::Dialog: break;
    }
    return Qt::Dialog | fixed | Qt::WindowSystemMenuHint;
}

// The character a key stands for, as the windows' key handlers take it; none
// for keys that are no character (arrows, function keys, ...).
QChar KeyCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape: return EscapeChar;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ReturnChar;
    case Qt::Key_Backspace: return BackspaceChar;
    case Qt::Key_Tab: return TabChar;
    default: break;
    }
    const QString text = event.text();
    return text.size() == 1 && text.front().isPrint() ? text.front() : QChar();
}

// The windows share one icon, drawn once for each application object.
const QIcon& WindowIcon()
{
    class THolder : public QObject {
    public:
        explicit THolder(QObject* app) : QObject(app), icon(ProgramIcon()) {}
        QIcon icon;
    };
    static QPointer<THolder> holder;
    if (!holder)
        holder = new THolder(QCoreApplication::instance());
    return holder->icon;
}

} // namespace

TForm::TForm(QWidget* parent, const TFormDesign& design) : QDialog(parent), design_(design)
{
    setWindowIcon(WindowIcon());
    setWindowFlags(FrameFlags(design.frame));
    setFixedSize(design.clientSize);
    QPalette pal = palette();
    if (design.color.isValid()) {
        pal.setColor(QPalette::Window, design.color);
        setAutoFillBackground(true);
    }
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    if (design.fontPixels > 0)
        windowFont.setPixelSize(design.fontPixels);
    else
        windowFont.setPointSize(design.fontPoints);
    SetDesignFont(this, windowFont);
}

TForm::~TForm()
{
    if (unregister_)
        unregister_();
}

int TForm::ShowModal() { return ::ShowModal(this); }

void TForm::FinishCreation()
{
    RunHandler([this] { FormCreate(); });
}

void TForm::WhenShown(std::function<void()> handler)
{
    if (!showing_) {
        handler();
        return;
    }
    QTimer::singleShot(0, this, [handler = std::move(handler)] { RunHandler(handler); });
}

void TForm::WhenPainted(std::function<void()> handler)
{
    if (!showing_) {
        handler();
        return;
    }
    afterPaint_.push_back(std::move(handler));
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // The window system shows the window: its exposure is handled by painting
    // the window and handing the contents to the window system. What waits
    // for that runs once the window system has taken them (a round trip to
    // it), so that it does not compete with putting the window on the screen.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed() && !afterPaint_.empty()) {
        QTimer::singleShot(0, this, [this, handlers = std::exchange(afterPaint_, {})]() mutable {
            QGuiApplication::sync();
            for (std::function<void()>& handler : handlers)
                QTimer::singleShot(0, this, [handler = std::move(handler)] { RunHandler(handler); });
        });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm::SetClientSize(const QSize& size) { setFixedSize(size); }

void TForm::SetOuterHeight(int height)
{
    const int frame = frameGeometry().height() - geometry().height();
    SetClientSize({width(), height - frame});
    pendingOuterHeight_ = frame == 0 ? height : 0;
}

void TForm::CentreOnScreen()
{
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool TForm::event(QEvent* event)
{
    // By its activation the window manager has framed the window.
    if (event->type() == QEvent::WindowActivate && pendingOuterHeight_ > 0) {
        const int height = std::exchange(pendingOuterHeight_, 0);
        const int frame = frameGeometry().height() - geometry().height();
        if (frame > 0) {
            SetClientSize({width(), height - frame});
            if (design_.centred)
                CentreOnScreen();
        }
    }
    return QDialog::event(event);
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    showing_ = true;
    // In place before the showing handler: a message it shows appears over
    // the window, not where the window was before (the top left at first).
    if (design_.centred)
        CentreOnScreen();
    RunHandler([this] { FormShow(); });
    if (design_.centred)
        CentreOnScreen();
    RunHandler([this] { FormActivate(); });
    showing_ = false;
    if (!afterPaint_.empty() && windowHandle())
        windowHandle()->installEventFilter(this); // a second installation changes nothing
}

void TForm::SetCancelButton(QPushButton* button) { cancelButton_ = button; }

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (const QChar key = KeyCharacter(*event); !key.isNull())
        RunHandler([this, key] { FormKeyPress(key); });
    if (event->matches(QKeySequence::Cancel)) {
        // A dialog box would close; these windows decide themselves, through
        // their cancel button.
        if (cancelButton_)
            RunHandler([button = cancelButton_] {
                if (button)
                    button->click();
            });
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    RunHandler([&] { FormCloseQuery(canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    RunHandler([this] { FormClose(); });
    QDialog::closeEvent(event);
}
