#pragma once
// Paints a quote cell directly: background, one line of text in the cell's
// colour and alignment. The style's item pipeline (style option with every
// role, text layout for eliding and wrapping) costs several times as much,
// and a board in front repaints all its visible cells every frame.
#include <QStyledItemDelegate>

namespace pravex::quotes::ui {

class QuoteCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace pravex::quotes::ui
