/*
 * Paints each horizontal section in two halves: the bottom half holds the model's column header,
 * the top half a slice of the group cell over that section. Each section draws the whole group
 * rectangle clipped to its own width, so together the sections show one merged cell per group.
 * Nothing is painted until a chain model is set.
 */
#include "options/ui/ChainHeaderView.h"

#include <QPainter>

#include "options/ui/ChainTableModel.h"

namespace pravex::options::ui {

ChainHeaderView::ChainHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

void ChainHeaderView::setChainModel(ChainTableModel* model) { chain_ = model; }

QSize ChainHeaderView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    // Two rows of text, each the font height plus 6 pixels.
    s.setHeight(2 * (fontMetrics().height() + 6));
    return s;
}

void ChainHeaderView::paintSection(QPainter* p, const QRect& rect, int logical) const {
    if (!rect.isValid() || !chain_) return;
    const int half = rect.height() / 2;
    const QRect bottom(rect.x(), rect.y() + half, rect.width(), rect.height() - half);
    const QPen grid(QColor(0x80, 0, 0));
    p->save();
    p->fillRect(rect, background_);
    p->setPen(grid);
    p->drawRect(bottom.adjusted(0, 0, -1, -1));
    p->setPen(text_);
    p->drawText(bottom, Qt::AlignCenter, chain_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
    // The group cell spans its columns: each section paints its own slice of it.
    const ChainTableModel::Group g = chain_->groupOf(logical);
    // The group rectangle spans from the first group column's left edge to the last one's right
    // edge, so text centred in it lands over the whole group even though each section draws only
    // its own slice.
    const int x0 = sectionViewportPosition(g.first);
    const int x1 = sectionViewportPosition(g.last) + sectionSize(g.last);
    const QRect top(x0, rect.y(), x1 - x0, half);
    p->setClipRect(QRect(rect.x(), rect.y(), rect.width(), half));
    p->setPen(grid);
    p->drawRect(top.adjusted(0, 0, -1, -1));
    p->setPen(text_);
    p->drawText(top, Qt::AlignCenter, g.text);
    p->restore();
}

}  // namespace pravex::options::ui
