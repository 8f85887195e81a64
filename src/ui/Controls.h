#pragma once
// The few control kinds the windows are built from, on top of Qt widgets.
// Captions keep their stored form ("View && install"); what is shown follows
// the caption rule: "&&" shows one "&", a single "&" marks the accelerator.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>

class QLineEdit;

// Texts of the logic (UTF-8) as Qt strings.
inline QString Q(const char* text) { return QString::fromUtf8(text); }
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// The text a label shows for a stored caption.
QString CaptionDisplayText(const QString& caption);

// Mouse events of a widget in the form the windows' handlers take them:
// MouseMove, MouseDown/MouseUp with any button, Click after a complete left click.
class TMouseEvents : public QObject {
    Q_OBJECT
public:
    explicit TMouseEvents(QWidget* target);
signals:
    void MouseMove();
    void MouseDown(Qt::MouseButton button);
    void MouseUp(Qt::MouseButton button);
    void Click();
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    QWidget* target_;
    bool leftPressed_ = false;
};

// Text control: transparent, sized to its text, with a stored caption.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& caption = {});
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetAutoSize(bool on);
    TMouseEvents* Mouse() const { return mouse_; }
private:
    QString caption_;
    bool autoSize_ = true;
    TMouseEvents* mouse_;
};

// Filled rectangle with an outline.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);
    QColor BrushColor() const { return brush_; }
    QColor PenColor() const { return pen_; }
    void SetBrushColor(const QColor& c);
    void SetPenColor(const QColor& c);
    TMouseEvents* Mouse() const { return mouse_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QColor brush_ = Qt::white;
    QColor pen_ = Qt::black;
    TMouseEvents* mouse_;
};

enum class TPictureDecode { Now, ReadWhenShown };

// Picture control: draws its picture at its own size in the top left corner.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    // Loads a BMP or GIF file of the CD (through the image library's checked
    // reading); throws std::runtime_error with the sentence for the user when
    // it cannot. TPictureDecode::ReadWhenShown checks only what the file's header claims
    // now (CheckPicture) and reads the file, too, when it is first drawn or
    // asked for; a file that cannot be read or decoded then leaves the
    // control empty.
    void LoadFromFile(const std::string& path, TPictureDecode decode = TPictureDecode::Now);
    void SetPicture(const QPixmap& pixmap);
    const QPixmap& Picture() const;
    TMouseEvents* Mouse() const { return mouse_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    mutable QPixmap picture_;
    mutable std::string pendingPath_; // its header checked, not yet read
    TMouseEvents* mouse_;
};

// Raised panel in the window's colour.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
    TMouseEvents* Mouse() const { return mouse_; }
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    TMouseEvents* mouse_;
};

// Paint box: a plain surface its owner paints in a handler.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
signals:
    void Paint(QPainter& painter);
protected:
    void paintEvent(QPaintEvent*) override;
};

// The control builders: each makes a control as a child of `parent` at its
// place in the window's design. Builders of a window's own (a page, a row of
// buttons) carry the same prefix: New<Control>.
TLabel* NewLabel(QWidget* parent, int left, int top);
QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height);
