#pragma once
// The chain grid's header in two rows: the group cells (calls, the series
// over the strike, puts) merged across their columns above the column headers.
#include <QHeaderView>

namespace pravex::options::ui {

class ChainTableModel;

class ChainHeaderView : public QHeaderView {
public:
    explicit ChainHeaderView(QWidget* parent = nullptr);
    void setChainModel(ChainTableModel* model);
    void setColors(const QColor& background, const QColor& text) {
        background_ = background;
        text_ = text;
        viewport()->update();
    }

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    ChainTableModel* chain_ = nullptr;
    QColor background_{Qt::gray};
    QColor text_{Qt::yellow};
};

}  // namespace pravex::options::ui
