/*
 * Builds the colour dialog: three flat panels, each painted from one entry of colours_, and three
 * buttons that record a Choice and close the dialog. A click on a panel runs PickColor, writes the
 * colour back into colours_ and repaints that panel. Colours are kept as 0x00BBGGRR and turned
 * into QColor only to paint or pick, so colours() returns the stored form. PickColor is set here
 * to a QColorDialog call and can be replaced before any click.
 */
#include "options/exercise/ui/OptionColorDialog.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "options/exercise/ui/DialogWidgets.h"
#include "logsys/AppLog.h"

namespace pravex::options::ui {
namespace {

// Red is the low byte and blue the third: 0x00332211 gives red 0x11, green 0x22 and blue 0x33; the
// top byte is ignored.
QColor fromBgr(unsigned c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The inverse of fromBgr with alpha dropped, so toBgr(fromBgr(c)) gives back c when c's top byte
// is zero.
unsigned toBgr(const QColor& c) { return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16; }

constexpr const char* kPanelNames[] = {"pnlOptionActual0", "pnlOptionActual1", "pnlOptionActual2"};
constexpr const char* kPanelTexts[] = {"虚值期权", "平值期权", "实值期权"};
constexpr const char* kExplanations[] = {"虚值期权：实值额小于零的买方期权", "平值期权：实值额等于零的买方期权",
                                         "实值期权：实值额大于零的买方期权"};

}  // namespace

TfrmOptColorSet::TfrmOptColorSet(const Colours& colours, QWidget* parent) : QDialog(parent), colours_(colours) {
    setObjectName(QStringLiteral("TfrmOptColorSet"));
    setWindowTitle(tr2("期权执行履约配置"));
    // An invalid colour from the system dialog means it was dropped, so it maps to nullopt and
    // pick leaves the panel as it was.
    PickColor = [this](const QColor& from) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(from, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    auto* grid = new QGridLayout;
    // Row i of the grid pairs panel i with its explanation, and i follows the order of Colours, so
    // panel 0 edits colours_[0].
    for (int i = 0; i < 3; ++i) {
        pnlColor[std::size_t(i)] = dialogButton(this, kPanelNames[i], kPanelTexts[i]);
        // Flat with an auto-filled background, so the Button colour that paint sets shows as the
        // panel face.
        pnlColor[std::size_t(i)]->setFlat(true);
        pnlColor[std::size_t(i)]->setAutoFillBackground(true);
        pnlColor[std::size_t(i)]->setMinimumWidth(110);
        grid->addWidget(pnlColor[std::size_t(i)], i, 0);
        grid->addWidget(new QLabel(tr2(kExplanations[i]), this), i, 1);
        // Painted before the click is connected, so each panel shows its starting colour.
        paint(i);
        // i is captured by value, so each panel picks its own entry, and the pick runs inside
        // logsys::guarded.
        connect(pnlColor[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { logsys::guarded("TfrmOptColorSet", "pnlColorClick", [&] { pick(i); }); });
    }
    btnOK = dialogButton(this, "btnOK", "确定");
    btnDefault = dialogButton(this, "btnDefault", "默认值");
    btnCancel = dialogButton(this, "btnCancel", "取消");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnDefault);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { finish(Choice::Colours); });
    // "默认值" records Striped without touching colours_, so colours() still returns the chosen or
    // starting colours.
    connect(btnDefault, &QPushButton::clicked, this, [this] { finish(Choice::Striped); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { finish(Choice::Cancel); });
}

void TfrmOptColorSet::pick(int which) {
    // An emptied PickColor makes panel clicks do nothing.
    if (!PickColor) return;
    const std::optional<QColor> c = PickColor(fromBgr(colours_[std::size_t(which)]));
    // Checked again because a replaced PickColor may return an invalid colour inside the optional.
    if (!c || !c->isValid()) return;
    colours_[std::size_t(which)] = toBgr(*c);
    paint(which);
}

void TfrmOptColorSet::paint(int which) {
    QPushButton* p = pnlColor[std::size_t(which)];
    QPalette pal = p->palette();
    // Only the Button role changes; the rest of the panel's palette is kept.
    pal.setColor(QPalette::Button, fromBgr(colours_[std::size_t(which)]));
    p->setPalette(pal);
}

void TfrmOptColorSet::finish(Choice choice) {
    // choice_ is set before the dialog closes, so a caller reading choice() after exec sees it;
    // closing by other means leaves choice_ as it was, Cancel at first.
    choice_ = choice;
    if (choice == Choice::Cancel) reject();
    else accept();
}

}  // namespace pravex::options::ui
