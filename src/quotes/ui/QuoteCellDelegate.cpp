#include "quotes/ui/QuoteCellDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace pravex::quotes::ui {

namespace {
constexpr int kPadding = 3;
// A board shows a few thousand distinct texts at most; past this the kept
// layouts start again from nothing rather than grow without bound.
constexpr int kMaxLaidOutTexts = 8192;

// Whether a shown column lies before (or after) display position `visual`.
bool shownBeyond(const QHeaderView& h, int visual, int step) {
    for (int v = visual + step; v >= 0 && v < h.count(); v += step)
        if (!h.isSectionHidden(h.logicalIndex(v))) return true;
    return false;
}

// The current row outlined as a whole: top and bottom edge of every cell,
// the left edge of the first shown column and the right edge of the last.
void drawRowFrame(QPainter* painter, const QRect& r, const QModelIndex& index, const QWidget* view) {
    const auto* table = qobject_cast<const QTableView*>(view);
    const QHeaderView* h = table ? table->horizontalHeader() : nullptr;
    const int visual = h ? h->visualIndex(index.column()) : -1;
    painter->save();
    painter->setPen(QPen(Qt::white, 1));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (h && !shownBeyond(*h, visual, -1)) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (h && !shownBeyond(*h, visual, 1)) painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

// Where a text of this size starts in `r` by the cell's alignment.
QPointF textOrigin(const QRect& r, const QSizeF& size, int flags) {
    qreal x = r.left();
    if (flags & Qt::AlignRight) x = r.left() + r.width() - size.width();
    else if (flags & Qt::AlignHCenter) x = r.left() + (r.width() - size.width()) / 2;
    qreal y = r.top();
    if (flags & Qt::AlignBottom) y = r.top() + r.height() - size.height();
    else if (flags & Qt::AlignVCenter) y = r.top() + (r.height() - size.height()) / 2;
    return {x, y};
}

}  // namespace

const QStaticText& QuoteCellDelegate::laidOut(const QString& text, const QFont& font) const {
    if (font != textsFont_ || texts_.size() >= kMaxLaidOutTexts) {
        texts_.clear();
        textsFont_ = font;
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        it = texts_.insert(text, laid);
    }
    return *it;
}

void QuoteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool current = option.state & QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (current && !frame_)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    else if (current)  // the style has drawn the selection under the cell
        painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid() ? foreground.value<QColor>() : option.palette.color(QPalette::Text));
    const QVariant align = index.data(Qt::TextAlignmentRole);
    const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextSingleLine;
    const QRect textRect = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QStaticText& laid = laidOut(text, painter->font());
    const QSizeF size = laid.size();
    if (size.width() <= textRect.width() && size.height() <= textRect.height())
        painter->drawStaticText(textOrigin(textRect, size, flags), laid);
    else  // too big for the cell: clipped as drawText clips
        painter->drawText(textRect, flags, text);
    if (current && frame_) drawRowFrame(painter, option.rect, index, option.widget);
}

}  // namespace pravex::quotes::ui
