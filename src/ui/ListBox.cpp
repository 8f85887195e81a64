/*
 * A single-selection list that leaves the drawing of its rows to a handler and lets the user jump
 * to a row by typing its first character. The delegate asks the list for the handler and the row
 * height whenever it paints or measures. Printable keys go through SearchRow and are then
 * announced by KeyPress; other keys keep QListWidget's behaviour.
 */
#include "ui/ListBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Hands the drawing of every item to the list's handler, then adds the focus
// rectangle around the focused item.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so the pointer does not outlive it.
    explicit OwnerDrawDelegate(TListBox* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        TOwnerDrawState state;
        state.selected = option.state & QStyle::State_Selected;
        state.focused = option.state & QStyle::State_HasFocus;
        painter->save();
        if (list_->DrawItem())
            list_->DrawItem()(*painter, index.row(), option.rect, state);
        painter->restore();
        if (state.focused) {
            // the dotted rectangle of a focused list item, in the text colour
            painter->save();
            QPen pen(option.palette.color(state.selected ? QPalette::HighlightedText
                                                         : QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel beyond the given size, so a 100 by 16 item
            // gets a 99 by 15 rectangle to stay inside.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), list_->ItemHeight()};
    }

private:
    TListBox* list_;
};

} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new OwnerDrawDelegate(this));
}

void TListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    // Lays the rows out again, so that sizeHint is asked for the new height.
    doItemsLayout();
}

int TListBox::SearchRow(QChar key) const
{
    const int n = count();
    if (n == 0)
        return -1;
    const QChar wanted = key.toCaseFolded();
    const int start = currentRow();
    for (int step = 1; step <= n; ++step) {
        // Starts after the current row and wraps: with 5 rows and row 3 current, it tries 4, 0, 1,
        // 2, 3. The current row comes last, so repeated typing cycles through the matches. With no
        // current row (-1) it starts at 0.
        const int row = ((start < 0 ? -1 : start) + step) % n;
        const QString text = item(row)->text();
        if (!text.isEmpty() && text.front().toCaseFolded() == wanted)
            return row;
    }
    return -1;
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool character = text.size() == 1 && text.front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!character) {
        QListWidget::keyPressEvent(event);
        return;
    }
    const int row = SearchRow(text.front());
    if (row >= 0)
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    event->accept();
    // Emitted after the selection has moved, and also when no row matched.
    emit KeyPress(text.front());
}
