#include "quotes/ui/QuoteCellDelegate.h"

#include <QPainter>

namespace pravex::quotes::ui {

namespace {
constexpr int kPadding = 3;
}

void QuoteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.isValid() ? foreground.value<QColor>() : option.palette.color(QPalette::Text));
    const QVariant align = index.data(Qt::TextAlignmentRole);
    const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextSingleLine;
    painter->drawText(option.rect.adjusted(kPadding, 0, -kPadding, 0), flags, index.data(Qt::DisplayRole).toString());
}

}  // namespace pravex::quotes::ui
