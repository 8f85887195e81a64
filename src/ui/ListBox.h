#pragma once
// The list box of the windows: items drawn by the window (owner-drawn) at a
// fixed height, and a character key that moves to the next item beginning
// with it.
#include <QListWidget>

#include <functional>

class QKeyEvent;
class QPainter;

// State of a list item when it is drawn.
struct TOwnerDrawState {
    bool selected = false;
    bool focused = false;
};

// Single selection unless the window sets another mode. A character key moves
// to the next item whose text begins with that character (case does not
// matter), wrapping round at the end, and is then reported by KeyPress. The
// window's DrawItem handler paints every item; a dotted focus rectangle in the
// text colour follows around the focused one.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    using DrawItemHandler =
        std::function<void(QPainter&, int index, const QRect&, TOwnerDrawState)>;
    explicit TListBox(QWidget* parent = nullptr);
    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }
    void SetDrawItem(DrawItemHandler handler) { drawItem_ = std::move(handler); }
    const DrawItemHandler& DrawItem() const { return drawItem_; }
    // The row the search for Key finds from the current item on; -1 for none.
    int SearchRow(QChar key) const;
signals:
    void KeyPress(QChar key);
protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {} // replaced by SearchRow
private:
    int itemHeight_ = 13;
    DrawItemHandler drawItem_;
};
