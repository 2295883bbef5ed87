/*
 * Draws the profit bar and reacts to its menu. The constructor builds one box per entry of
 * FigureTable, each with a caption label and a centred value label, and keeps the three widgets in
 * arrays indexed by the figure's tag. SetLayout stores a layout, fixes the bar's height, recolours
 * every value and places the boxes at offset 0. LayOut and paintEvent both compute a box's left
 * edge as width × (slot + offset), so the boxes and their separators stay aligned. ShowFigures
 * copies texts from a ProfitCalculator, and recolour keeps the last applied colour per tag in
 * shownColour_.
 */
#include "profit/ui/ufrmRealPL.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "profit/ProfitCalculator.h"

namespace pravex::profit::ui {

namespace {
constexpr const char* kClass = "TfrmRealPL";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
constexpr int kValueTop = 18, kValueHeight = 20;
}  // namespace

// Red is the low byte, green the next and blue the third; the fourth byte is dropped. For example
// 0x0000FF00 gives green 255. The unsigned cast keeps a negative input from spreading its sign bit
// before the shifts.
QColor ColourOf(std::int32_t c) {
    const auto v = std::uint32_t(c);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// This is the inverse of ColourOf. Qt's alpha is lost, and the top byte is always 0.
std::int32_t WindowsColourOf(const QColor& c) {
    return std::int32_t(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16));
}

TfrmRealPL::TfrmRealPL(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRealPL"));
    setWindowTitle(tr2("实时盈亏计算"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    for (const FigureDef& d : FigureTable()) {
        auto* box = new QWidget(this);
        box->setObjectName(QString::fromLatin1(d.key));
        box->setProperty("tag", d.tag);
        // The caption is prefixed with CaptionIndent(tag) spaces. It starts with zero width, and
        // LayOut gives it its real size.
        auto* caption = new QLabel(QString(CaptionIndent(d.tag), u' ') + tr2(d.caption), box);
        caption->setGeometry(0, 0, 0, kValueTop);
        auto* value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(d.key) + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignCenter);
        // All three arrays are indexed by the table's tag and not by table order, so LayOut,
        // recolour and ShowFigure can look a figure up by tag.
        boxes_[std::size_t(d.tag)] = box;
        captions_[std::size_t(d.tag)] = caption;
        values_[std::size_t(d.tag)] = value;
    }
    pmRealPL = new QMenu(this);
    pmRealPL->setObjectName(QStringLiteral("pmRealPL"));
    mniConfig = pmRealPL->addAction(tr2("自定义资金栏"));
    mniLeft = pmRealPL->addAction(tr2("向左移动"));
    mniLeft->setShortcut(QKeySequence(Qt::Key_Left));
    mniRight = pmRealPL->addAction(tr2("向右移动"));
    mniRight->setShortcut(QKeySequence(Qt::Key_Right));
    mniRefresh = pmRealPL->addAction(tr2("刷新盈亏"));
    mniStayOnTop = pmRealPL->addAction(tr2("总在最前"));
    mniStayOnTop->setObjectName(QStringLiteral("mniStayOnTop"));  // one of the main window's "总在最前" items
    mniStayOnTop->setCheckable(true);
    // The actions are added to the bar itself, so Left and Right scroll while the bar or a child
    // has focus, not only while the menu is open.
    for (QAction* a : {mniLeft, mniRight}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(mniConfig, &QAction::triggered, this, [this] { if (OnConfigure) logsys::guarded(kClass, "mniConfigClick", OnConfigure); });
    connect(mniLeft, &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniLeftClick", [&] { ScrollLeft(); }); });
    connect(mniRight, &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniRightClick", [&] { ScrollRight(); }); });
    connect(mniRefresh, &QAction::triggered, this, [this] { if (OnRefresh) logsys::guarded(kClass, "mniRefreshClick", OnRefresh); });
    // This uses toggled, so a programmatic setChecked on mniStayOnTop reaches OnStayOnTop as well
    // as a click does.
    connect(mniStayOnTop, &QAction::toggled, this, [this](bool on) {
        if (OnStayOnTop) logsys::guarded(kClass, "mniStayOnTopClick", [&] { OnStayOnTop(on); });
    });
    // Applies the default layout that layout_ starts with, so the boxes have geometry and colours
    // before the first real layout arrives.
    SetLayout(layout_);
}

void TfrmRealPL::SetLayout(const BarLayout& layout) {
    layout_ = layout;
    setFixedHeight(layout_.height);
    // Every figure is recoloured here, because ShowFigures skips any figure whose text is
    // unchanged and so would never pick up new layout colours.
    for (int tag = 0; tag < kFigureCount; ++tag) recolour(tag);
    LayOut(0);
}

void TfrmRealPL::LayOut(int offset) {
    offset_ = offset;
    const int w = layout_.width;
    for (int tag = 0; tag < kFigureCount; ++tag) {
        QWidget* box = boxes_[std::size_t(tag)];
        const int slot = layout_.figures[std::size_t(tag)].slot;
        // A hidden figure (slot < 0) is collapsed to zero width and hidden. paintEvent also skips
        // it, so it gets no separator.
        if (slot < 0) {
            box->setGeometry(0, 0, 0, height());
            box->hide();
            continue;
        }
        // The box is one pixel narrower than the slot, leaving room for the separator. With width
        // 80, slot 2 and offset 0, the box covers x 160 to 238 and the separator is drawn at 239.
        // The caption takes y 2 to 17 and the value takes y 18 to 37.
        box->setGeometry(w * (slot + offset), 0, w - 1, height());
        captions_[std::size_t(tag)]->setGeometry(0, 2, w - 1, kValueTop - 2);
        values_[std::size_t(tag)]->setGeometry(0, kValueTop, w - 1, kValueHeight);
        box->show();
    }
    update();
}

void TfrmRealPL::ScrollLeft() {
    // LayOut and the repaint happen only when the scroll helper actually moves the offset. At an
    // end the helper returns the same value and nothing is redrawn.
    const int next = profit::ScrollLeft(offset_);
    if (next != offset_) LayOut(next);
}

void TfrmRealPL::ScrollRight() {
    const int next = profit::ScrollRight(offset_, width(), layout_);
    if (next != offset_) LayOut(next);
}

void TfrmRealPL::ShowFigures(const ProfitCalculator& calc) {
    for (int tag = 0; tag < kFigureCount; ++tag) {
        if (layout_.figures[std::size_t(tag)].slot < 0) continue;  // hidden figures are not drawn
        // Most figures do not move with a push: compare before making a text.
        if (values_[std::size_t(tag)]->text() == calc.Text(tag).latin1()) continue;
        // The conversion to QString is done only for a figure that changed. ShowFigure then
        // recolours it, because the colour depends on the text.
        ShowFigure(tag, calc.Text(tag).toString());
    }
}

void TfrmRealPL::ShowFigure(int tag, const QString& text) {
    QLabel* value = values_[std::size_t(tag)];
    // The text is set only when it differs, which avoids a needless relayout and repaint of the
    // label.
    if (value->text() != text) value->setText(text);
    recolour(tag);
}

QString TfrmRealPL::FigureText(int tag) const { return values_[std::size_t(tag)]->text(); }

// This returns the colour last applied by recolour, not one read back from the style sheet.
std::int32_t TfrmRealPL::FigureTextColour(int tag) const { return shownColour_[std::size_t(tag)]; }

void TfrmRealPL::recolour(int tag) {
    // FigureColour picks the colour from the value's text and the figure's configured colours.
    const std::int32_t colour = FigureColour(tag, values_[std::size_t(tag)]->text(), layout_.figures[std::size_t(tag)].colours);
    // The empty style sheet check forces the first application. Otherwise a computed colour equal
    // to the zero that shownColour_ starts with would never be set.
    if (colour == shownColour_[std::size_t(tag)] && !values_[std::size_t(tag)]->styleSheet().isEmpty()) return;
    shownColour_[std::size_t(tag)] = colour;
    values_[std::size_t(tag)]->setStyleSheet(QStringLiteral("color: %1").arg(ColourOf(colour).name()));
}

void TfrmRealPL::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    const int w = layout_.width;
    for (const FigureSetting& s : layout_.figures) {
        if (s.slot < 0) continue;
        // This is the same x as the right edge of the box in LayOut, so the line lands in the
        // pixel column the box leaves free.
        const int x = w * (s.slot + offset_) + w - 1;
        p.drawLine(x, 5, x, height() - 10);
    }
}

void TfrmRealPL::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The current offset is kept on a resize. Only the boxes' height, which follows the bar's
    // height, changes.
    LayOut(offset_);
}

// popup does not block, so the menu's actions run later through their connections.
void TfrmRealPL::contextMenuEvent(QContextMenuEvent* e) { pmRealPL->popup(e->globalPos()); }

}  // namespace pravex::profit::ui
