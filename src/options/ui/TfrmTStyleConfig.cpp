/*
 * Edits a private copy of a chain style: two sample labels show the header and cell fonts and
 * backgrounds, and four swatches show the moneyness colours. Each button opens a standard font or
 * colour dialog, writes the choice into style_ and repaints through showSamples, so the samples
 * always match style_. Nothing reaches disk until OK, which saves style_ under the user folder and
 * accepts. Cancel rejects without saving.
 */
#include "options/ui/TfrmTStyleConfig.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "options/ui/ChainTableModel.h"

namespace pravex::options::ui {

namespace {
constexpr const char* kClass = "TfrmTStyleConfig";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// Packs a colour with red in the low byte, green next and blue above; QColor(255, 128, 0) gives
// 255 | 32768 = 33023.
int bgrOf(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Copies a font dialog's choice into a ChainFont and keeps every field of `was` that a QFont does
// not carry, such as its colour. A font with no point size keeps the old size. Style is a bit set:
// bold 1, italic 2, underline 4, strike-out 8, so bold and underlined gives 5.
ChainFont chainFont(const QFont& f, const ChainFont& was) {
    ChainFont c = was;
    c.name = f.family();
    c.size = f.pointSize() > 0 ? f.pointSize() : was.size;
    c.style = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
    return c;
}

}  // namespace

TfrmTStyleConfig::TfrmTStyleConfig(QString userDir, ChainStyle style, QWidget* parent)
    : QDialog(parent), userDir_(std::move(userDir)), style_(std::move(style)) {
    setObjectName(QStringLiteral("frmTStyleConfig"));
    setWindowTitle(tr2("期权链样式自定义"));
    auto* outer = new QVBoxLayout(this);

    auto* fonts = new QGroupBox(tr2("字体、颜色"), this);
    auto* fl = new QGridLayout(fonts);
    header_ = new QLabel(tr2("示例文字"), fonts);
    cells_ = new QLabel(tr2("示例文字"), fonts);
    for (QLabel* l : {header_, cells_}) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(160, 36);
        l->setAutoFillBackground(true);
    }
    header_->setObjectName(QStringLiteral("pnlHeaderSample"));
    cells_->setObjectName(QStringLiteral("pnlCellSample"));
    // Makes a named, translated button whose click runs through logsys::guarded, tagged with this
    // class and the button's name.
    const auto button = [this](QWidget* parent, const char* name, const char* text, std::function<void()> run) {
        auto* b = new QPushButton(tr2(text), parent);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [name, run = std::move(run)] { logsys::guarded(kClass, name, run); });
        return b;
    };
    // The header sample spans rows 0 and 1, beside its font and background buttons; the cell
    // sample does the same in rows 2 and 3.
    fl->addWidget(header_, 0, 0, 2, 1);
    fl->addWidget(button(fonts, "btnHeaderFont", "抬头字体", [this] {
                      bool ok = false;
                      const QFont f = QFontDialog::getFont(&ok, ChainQFont(style_.headerFont), this);
                      // A cancelled font or colour dialog leaves the style untouched.
                      if (ok) setHeaderFont(chainFont(f, style_.headerFont));
                  }), 0, 1);
    fl->addWidget(button(fonts, "btnHeaderColor", "抬头背景颜色", [this] {
                      const QColor c = QColorDialog::getColor(WinQColor(style_.headerBackground), this);
                      if (c.isValid()) setHeaderBackground(bgrOf(c));
                  }), 1, 1);
    fl->addWidget(cells_, 2, 0, 2, 1);
    fl->addWidget(button(fonts, "btnCellFont", "正文字体", [this] {
                      bool ok = false;
                      const QFont f = QFontDialog::getFont(&ok, ChainQFont(style_.font), this);
                      if (ok) setCellFont(chainFont(f, style_.font));
                  }), 2, 1);
    fl->addWidget(button(fonts, "btnCellColor", "正文背景颜色", [this] {
                      const QColor c = QColorDialog::getColor(WinQColor(style_.bgColor), this);
                      if (c.isValid()) setCellBackground(bgrOf(c));
                  }), 3, 1);
    outer->addWidget(fonts);

    auto* others = new QGroupBox(tr2("其它背景色"), this);
    auto* ol = new QGridLayout(others);
    const char* names[4] = {"btnInTheMoney", "btnAtTheMoney", "btnOutOfTheMoney", "btnStrike"};
    const char* texts[4] = {"实值背景色", "平值背景色", "虚值背景色", "执行价背景色"};
    // Pointers into style_ let one loop build all four buttons, with each lambda writing its own
    // field, so this order must match names and texts.
    int* targets[4] = {&style_.inTheMoney, &style_.atTheMoney, &style_.outOfTheMoney, &style_.strike};
    for (int i = 0; i < 4; ++i) {
        int* target = targets[i];
        ol->addWidget(button(others, names[i], texts[i], [this, target] {
                          const QColor c = QColorDialog::getColor(WinQColor(*target), this);
                          if (!c.isValid()) return;
                          *target = bgrOf(c);
                          showSamples();
                      }), i, 0);
        swatches_[i] = new QLabel(others);
        swatches_[i]->setMinimumSize(60, 20);
        swatches_[i]->setAutoFillBackground(true);
        ol->addWidget(swatches_[i], i, 1);
    }
    outer->addWidget(others);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr2("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(tr2("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The bool from btnOKClick is dropped here; when saving fails, the dialog stays open with the
    // edits kept.
    connect(ok, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnOKClick", [&] { btnOKClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(buttons);
    // Paints once so the samples show the style passed in before any choice is made.
    showSamples();
}

void TfrmTStyleConfig::showSamples() {
    // Sets the Window and WindowText palette roles; autoFillBackground, set in the constructor,
    // makes the Window role show as the background.
    const auto paint = [](QLabel* l, int background, int text) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, WinQColor(background));
        p.setColor(QPalette::WindowText, WinQColor(text));
        l->setPalette(p);
    };
    paint(header_, style_.headerBackground, style_.headerFont.color);
    header_->setFont(ChainQFont(style_.headerFont));
    paint(cells_, style_.bgColor, style_.font.color);
    cells_->setFont(ChainQFont(style_.font));
    const int colors[4] = {style_.inTheMoney, style_.atTheMoney, style_.outOfTheMoney, style_.strike};
    // Swatches carry no text, so text colour 0 is passed; swatch i shows the same field as button
    // i.
    for (int i = 0; i < 4; ++i) paint(swatches_[i], colors[i], 0);
}

void TfrmTStyleConfig::setHeaderFont(const ChainFont& f) { style_.headerFont = f; showSamples(); }
void TfrmTStyleConfig::setCellFont(const ChainFont& f) { style_.font = f; showSamples(); }
void TfrmTStyleConfig::setHeaderBackground(int color) { style_.headerBackground = color; showSamples(); }
void TfrmTStyleConfig::setCellBackground(int color) { style_.bgColor = color; showSamples(); }
// Sets all four moneyness colours with a single repaint, in the order of the buttons.
void TfrmTStyleConfig::setMoneyness(int inTheMoney, int atTheMoney, int outOfTheMoney, int strike) {
    style_.inTheMoney = inTheMoney;
    style_.atTheMoney = atTheMoney;
    style_.outOfTheMoney = outOfTheMoney;
    style_.strike = strike;
    showSamples();
}

// On a failed write it returns false and does not close the dialog, so the edits are not lost.
bool TfrmTStyleConfig::btnOKClick() {
    if (!SaveChainStyle(ChainStylePath(userDir_), style_)) return false;
    accept();
    return true;
}

}  // namespace pravex::options::ui
