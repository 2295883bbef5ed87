#pragma once
// TfrmRealPL "实时盈亏计算": the borderless profit bar inside the main window's
// panel pnlPL. Each shown figure sits in a box of the slot width with its
// caption above its value and a black separator at its right edge; the
// context menu configures, scrolls, refreshes and toggles "总在最前". The bar
// only shows what the calculator holds; the wiring feeds it. GUI thread.
#include <QWidget>
#include <array>
#include <functional>

#include "profit/ProfitLayout.h"

class QAction;
class QLabel;
class QMenu;

namespace pravex::profit {
class ProfitCalculator;
}

namespace pravex::profit::ui {

class TfrmRealPL final : public QWidget {
public:
    explicit TfrmRealPL(QWidget* parent = nullptr);

    // Hooks of the context menu (set by the wiring).
    std::function<void()> OnConfigure;         // "自定义资金栏"
    std::function<void()> OnRefresh;           // "刷新盈亏"
    std::function<void(bool on)> OnStayOnTop;  // "总在最前"

    void SetLayout(const BarLayout& layout);
    const BarLayout& Layout() const { return layout_; }
    int Offset() const { return offset_; }
    // Places the shown figures' boxes for the scroll offset.
    void LayOut(int offset);
    void ScrollLeft();
    void ScrollRight();
    // Every figure's text and colour from the calculator.
    void ShowFigures(const ProfitCalculator& calc);
    void ShowFigure(int tag, const QString& text);
    QString FigureText(int tag) const;
    // Colour of a figure's text as a Windows colour integer.
    std::int32_t FigureTextColour(int tag) const;
    QLabel* ValueLabel(int tag) const { return values_[std::size_t(tag)]; }
    QWidget* Box(int tag) const { return boxes_[std::size_t(tag)]; }

    QMenu* pmRealPL = nullptr;
    QAction* mniConfig = nullptr;
    QAction* mniLeft = nullptr;
    QAction* mniRight = nullptr;
    QAction* mniRefresh = nullptr;
    QAction* mniStayOnTop = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void recolour(int tag);

    BarLayout layout_ = BarLayout::Defaults();
    int offset_ = 0;
    std::array<QWidget*, kFigureCount> boxes_{};
    std::array<QLabel*, kFigureCount> captions_{};
    std::array<QLabel*, kFigureCount> values_{};
    std::array<std::int32_t, kFigureCount> shownColour_{};
};

// A Windows colour integer 0x00BBGGRR as a Qt colour and back.
QColor ColourOf(std::int32_t windowsColour);
std::int32_t WindowsColourOf(const QColor& colour);

}  // namespace pravex::profit::ui
