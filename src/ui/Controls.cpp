/*
 * Implements the window controls on top of Qt widgets. The label, shape, image and panel each own
 * a TMouseEvents, which watches its widget through an event filter and turns Qt's mouse events
 * into signals. Setters store a state and have the widget resized or repainted; the paint handlers
 * draw from that state. TImage can put off reading its file until the picture is first needed.
 */
#include "ui/Controls.h"

#include "ui/zkImgMan.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>
#include <utility>

QString CaptionDisplayText(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The pair is consumed as one, so "A && &B" shows "A & B"; a single "&" at the very
            // end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            // a single "&" marks the next character as the accelerator
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

// --- TMouseEvents -----------------------------------------------------------

TMouseEvents::TMouseEvents(QWidget* target) : QObject(target), target_(target)
{
    // Without tracking, Qt reports moves only while a button is held down.
    target->setMouseTracking(true);
    target->installEventFilter(this);
}

bool TMouseEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        emit MouseMove();
        break;
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as this event instead of a press, so it must set
    // leftPressed_ as well, or the second Click would be lost.
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton)
            leftPressed_ = true;
        emit MouseDown(me->button());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Decided before leftPressed_ is cleared. A release outside the widget's rectangle gives
        // MouseUp but no Click, and MouseUp comes before Click.
        const bool click = me->button() == Qt::LeftButton && leftPressed_ &&
                           target_->rect().contains(me->position().toPoint());
        if (me->button() == Qt::LeftButton)
            leftPressed_ = false;
        emit MouseUp(me->button());
        if (click)
            emit Click();
        break;
    }
    default:
        break;
    }
    // False lets the event go on to the widget, which still handles it as usual.
    return false;
}

// --- TLabel -----------------------------------------------------------------

TLabel::TLabel(QWidget* parent, const QString& caption) : QLabel(parent)
{
    // Keeps a caption that looks like markup from being shown as rich text.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    mouse_ = new TMouseEvents(this);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    setText(CaptionDisplayText(caption));
    if (autoSize_)
        adjustSize();
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        adjustSize();
}

// --- TShape -----------------------------------------------------------------

TShape::TShape(QWidget* parent) : QWidget(parent) { mouse_ = new TMouseEvents(this); }

void TShape::SetBrushColor(const QColor& c)
{
    if (brush_ != c) {
        brush_ = c;
        update();
    }
}

void TShape::SetPenColor(const QColor& c)
{
    if (pen_ != c) {
        pen_ = c;
        update();
    }
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), brush_);
    p.setPen(pen_);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline drawn with drawRect reaches one pixel beyond the given width and height.
    // For a widget 100 wide, 99 puts the right edge on column 99, the last visible one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- TImage -----------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) { mouse_ = new TMouseEvents(this); }

void TImage::LoadFromFile(const std::string& path, TPictureDecode decode)
{
    if (decode == TPictureDecode::ReadWhenShown) {
        // Both ways of loading throw before SetPicture is called, so a failed load leaves the
        // earlier picture in place.
        if (const TPictureFailure failure = CheckPicture(path); failure != TPictureFailure::None)
            throw std::runtime_error(PictureErrorText(path, failure));
        SetPicture(QPixmap());
        // Set after SetPicture, which clears the pending path.
        pendingPath_ = path;
        return;
    }
    TPicture picture = LoadPicture(path);
    if (picture.failure != TPictureFailure::None)
        throw std::runtime_error(PictureErrorText(path, picture.failure));
    SetPicture(QPixmap::fromImage(std::move(picture.image)));
}

void TImage::SetPicture(const QPixmap& pixmap)
{
    picture_ = pixmap;
    pendingPath_.clear();
    update();
}

const QPixmap& TImage::Picture() const
{
    // The path is emptied before the file is read, so the file is tried once; if it fails, the
    // picture stays null and later paints don't read it again.
    if (!pendingPath_.empty())
        picture_ = QPixmap::fromImage(LoadPicture(std::exchange(pendingPath_, {})).image);
    return picture_;
}

void TImage::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = Picture();
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
}

// --- TPanel -----------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    mouse_ = new TMouseEvents(this);
}

// The panel fills its own background rather than through Qt's auto-fill,
// which would count it opaque: a picture under it (the main window's title)
// would then be drawn with the panel cut out of it, span by span and on
// threads started for that, instead of in one block copy.
void TPanel::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own, as a widget
        // can have only one active painter at a time. The frame is drawn last, over the fill.
        QPainter p(this);
        p.fillRect(rect(), palette().brush(backgroundRole()));
    }
    QFrame::paintEvent(event);
}

// --- TPaintBox --------------------------------------------------------------

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The painter lives only for this call, so a handler must paint directly and not keep a
    // reference to it.
    emit Paint(p);
}

TLabel* NewLabel(QWidget* parent, int left, int top)
{
    auto* label = new TLabel(parent);
    label->move(left, top);
    return label;
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, height);
    return edit;
}
