#pragma once
// Paints a quote cell directly: background, one line of text in the cell's
// colour (the view's text colour when the cell has none of its own) and
// alignment. The current row is either filled with the selection colour or,
// with grid lines on, outlined as a whole in white. The style's item pipeline (style option with every
// role, text layout for eliding and wrapping) costs several times as much,
// and a board in front repaints all its visible cells every frame. Texts are
// laid out once per string and font and kept (QStaticText): prices repeat
// across cells and frames, and shaping was most of what a paint cost.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace pravex::quotes::ui {

class QuoteCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // On: the current row gets a white frame instead of the selection colour.
    void setFrameCurrentRow(bool on) { frame_ = on; }

    // Laid-out texts kept (for tests and benchmarks).
    int laidOutTexts() const { return int(texts_.size()); }

private:
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    bool frame_ = true;
    mutable QHash<QString, QStaticText> texts_;
    mutable QFont textsFont_;
};

}  // namespace pravex::quotes::ui
