/*
 * Builds and drives the grid style window. build() creates the widgets and wires their signals,
 * and Fill() loads them from the opened TGridStyleConfig. Each font, colour or tick edit writes
 * straight into the logic's choice, switches or status colours, then refreshes the sample labels
 * and calls OnPreview when it is set. Fonts and colours are picked through the replaceable
 * StyleChoosers, so a null chooser makes its button do nothing. OK asks the logic to write and
 * closes with accept; Cancel only calls reject.
 */
#include "grid/ui/TfrmGridStyleConfig.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::grid {
namespace {

constexpr const char* kClass = "TfrmGridStyleConfig";

// Every visible text is passed to GetTransInfo, with the literal read as UTF-8.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Sample label for the preview. The auto-filled background makes the Window colour set by paint()
// show, and it has a panel frame, centred text and a 28 pixel minimum height.
QLabel* sample(QWidget* parent, const char* name, const char* text) {
    auto* l = named(new QLabel(tr2(text), parent), name);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setMinimumHeight(28);
    return l;
}

// Without a text colour the label keeps its current WindowText, as for the selected-row sample,
// which shows only a background.
void paint(QLabel* label, WinColor background, std::optional<WinColor> text = std::nullopt) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, qcolor(background));
    if (text) p.setColor(QPalette::WindowText, qcolor(*text));
    label->setPalette(p);
}

}  // namespace

// The font chooser yields a font only when the dialog reports ok. The colour chooser treats an
// invalid colour, which QColorDialog returns on cancel, as no choice.
StyleChoosers StyleChoosers::system() {
    StyleChoosers c;
    c.font = [](const QFont& current, QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, parent);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    c.color = [](const QColor& current, QWidget* parent) -> std::optional<QColor> {
        const QColor col = QColorDialog::getColor(current, parent);
        return col.isValid() ? std::optional<QColor>(col) : std::nullopt;
    };
    return c;
}

TfrmGridStyleConfig::TfrmGridStyleConfig(TGridStyleConfig& logic, StyleChoosers choosers, QWidget* parent)
    : QDialog(parent), logic_(logic), choosers_(std::move(choosers)) {
    setObjectName(QStringLiteral("frmGridStyleConfig"));
    setWindowTitle(tr2("外观自定义"));
    build();
}

void TfrmGridStyleConfig::build() {
    auto* root = new QHBoxLayout(this);
    auto* fieldsBox = new QGroupBox(tr2("显示字段选择"), this);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    chklstFiledSelect = named(new QListWidget(fieldsBox), "chklstFiledSelect");
    fieldsLayout->addWidget(chklstFiledSelect);
    root->addWidget(fieldsBox, 1);

    auto* right = new QVBoxLayout;
    auto* looks = new QGroupBox(tr2("字体、颜色"), this);
    auto* grid = new QVBoxLayout(looks);
    // Auto-default is off so that pressing Enter in the dialog does not press a font or colour
    // button that has focus.
    const auto button = [&](const char* name, const char* text) {
        auto* b = named(new QPushButton(tr2(text), looks), name);
        b->setAutoDefault(false);
        return b;
    };
    btnHeaderFont = button("btnHeaderFont", "抬头字体");
    btn1 = button("btn1", "抬头背景颜色");
    pnlDemoHeader = sample(looks, "pnlDemoHeader", "示例文字");
    btnFont = button("btnFont", "正文字体");
    btn2 = button("btn2", "正文背景颜色");
    pnlDemo = sample(looks, "pnlDemo", "示例文字");
    btnSelRowColor = button("btnSelRowColor", "表格选中行背景色");
    pnlSelRowColor = sample(looks, "pnlSelRowColor", "示例背景");
    for (QWidget* w : std::initializer_list<QWidget*>{btnHeaderFont, btn1, pnlDemoHeader, btnFont, btn2, pnlDemo,
                                                       btnSelRowColor, pnlSelRowColor})
        grid->addWidget(w);
    chkUseHQGrid = named(new QCheckBox(tr2("启用行情网格"), looks), "chkUseHQGrid");
    chkUseHQFlash = named(new QCheckBox(tr2("启用行情闪烁"), looks), "chkUseHQFlash");
    grid->addWidget(chkUseHQGrid);
    grid->addWidget(chkUseHQFlash);
    CbbEntrustStatusColor = named(new QComboBox(looks), "CbbEntrustStatusColor");
    pnlDemoStatus = sample(looks, "pnlDemoStatus", "ABC");
    // The status sample is a plain label, so its clicks and mouse entry reach the dialog only
    // through eventFilter.
    pnlDemoStatus->installEventFilter(this);
    pnlDemoStatus->setMouseTracking(true);
    grid->addWidget(CbbEntrustStatusColor);
    grid->addWidget(pnlDemoStatus);
    right->addWidget(looks);
    lblHint = named(new QLabel(this), "lblHint");
    right->addWidget(lblHint);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnOK = named(new QPushButton(tr2("确定"), this), "btnOK");
    btnCancel = named(new QPushButton(tr2("取消"), this), "btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    right->addLayout(buttons);
    root->addLayout(right);

    // Every handler except the two check boxes and Cancel runs through logsys::guarded, tagged
    // with the class name and a handler name.
    const auto guard = [](const char* method, auto run) { logsys::guarded(kClass, method, run); };
    connect(btnHeaderFont, &QPushButton::clicked, this, [=, this] { guard("btnHeaderFontClick", [&] { chooseFont(true); }); });
    connect(btnFont, &QPushButton::clicked, this, [=, this] { guard("btnFontClick", [&] { chooseFont(false); }); });
    // The colour buttons pass a reference into the logic's choice, so chooseColor writes the
    // picked colour in place.
    connect(btn1, &QPushButton::clicked, this,
            [=, this] { guard("btn1Click", [&] { chooseColor(logic_.choice().headerBackground); }); });
    connect(btn2, &QPushButton::clicked, this,
            [=, this] { guard("btn2Click", [&] { chooseColor(logic_.choice().background); }); });
    connect(btnSelRowColor, &QPushButton::clicked, this,
            [=, this] { guard("btnSelRowColorClick", [&] { chooseColor(logic_.choice().selectedRow); }); });
    connect(chklstFiledSelect, &QListWidget::itemClicked, this,
            [=, this](QListWidgetItem* item) { guard("chklstFiledSelectClick", [&] { onItemClicked(item); }); });
    connect(chklstFiledSelect, &QListWidget::itemChanged, this,
            [=, this](QListWidgetItem* item) { guard("chklstFiledSelectClickCheck", [&] { onItemChanged(item); }); });
    connect(CbbEntrustStatusColor, &QComboBox::currentIndexChanged, this,
            [=, this](int) { guard("CbbEntrustStatusColorChange", [&] { showStatus(); }); });
    // The switches are written as soon as a box toggles, with no preview call; Fill's setChecked
    // from the same switches writes the same values back.
    connect(chkUseHQGrid, &QCheckBox::toggled, this, [this](bool on) { logic_.switches().useQuotationNet = on; });
    connect(chkUseHQFlash, &QCheckBox::toggled, this, [this](bool on) { logic_.switches().useHQFlash = on; });
    connect(btnOK, &QPushButton::clicked, this, [=, this] { guard("btnOKClick", [&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmGridStyleConfig::Fill() {
    // filling_ stays set while items are created, because setCheckState emits itemChanged and
    // onItemChanged must not treat the stored ticks as user edits.
    filling_ = true;
    chklstFiledSelect->clear();
    for (const StyleField& f : logic_.fields()) {
        auto* item = new QListWidgetItem(f.header, chklstFiledSelect);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (f.enabled) flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(f.checked ? Qt::Checked : Qt::Unchecked);
    }
    // A quotation board shows the two quotation switches and hides the selected-row colour; any
    // other grid does the reverse.
    const bool board = logic_.quoteBoard();
    chkUseHQGrid->setVisible(board);
    chkUseHQFlash->setVisible(board);
    chkUseHQGrid->setChecked(logic_.switches().useQuotationNet);
    chkUseHQFlash->setChecked(logic_.switches().useHQFlash);
    btnSelRowColor->setVisible(!board);
    pnlSelRowColor->setVisible(!board);
    CbbEntrustStatusColor->clear();
    // Status texts are loaded only for order grids. Either way, the combo and its sample stay
    // hidden until a field that shows status colours is clicked.
    if (logic_.orderGrid()) {
        for (const QString& text : StatusColorTexts()) CbbEntrustStatusColor->addItem(GetTransInfo(text));
        CbbEntrustStatusColor->setCurrentIndex(0);
    }
    CbbEntrustStatusColor->setVisible(false);
    pnlDemoStatus->setVisible(false);
    filling_ = false;
    // With an empty combo, currentIndex is -1, so showStatus returns without touching the sample.
    showSamples();
    showStatus();
}

void TfrmGridStyleConfig::showSamples() {
    const StyleChoice& c = logic_.choice();
    pnlDemoHeader->setFont(fontOf(c.headerFont));
    paint(pnlDemoHeader, c.headerBackground, colorFromText(c.headerFont.color, kBlack));
    pnlDemo->setFont(fontOf(c.cellFont));
    paint(pnlDemo, c.background, colorFromText(c.cellFont.color, kBlack));
    paint(pnlSelRowColor, c.selectedRow);
}

void TfrmGridStyleConfig::showStatus() {
    const int status = CbbEntrustStatusColor->currentIndex();
    // Only indexes 0 to kStatusColorCount - 1 read statusColors; an empty combo gives -1.
    if (status < 0 || status >= kStatusColorCount) return;
    pnlDemoStatus->setText(CbbEntrustStatusColor->currentText());
    paint(pnlDemoStatus, kWhite, WinColor(logic_.statusColors()[std::size_t(status)]));
}

void TfrmGridStyleConfig::onItemClicked(QListWidgetItem* item) {
    // The item's row is the field's index in logic_.fields(), because Fill adds one item per field
    // in that order.
    const bool status = logic_.ShowsStatusColors(chklstFiledSelect->row(item));
    CbbEntrustStatusColor->setVisible(status);
    pnlDemoStatus->setVisible(status);
}

void TfrmGridStyleConfig::onItemChanged(QListWidgetItem* item) {
    if (filling_) return;
    const int row = chklstFiledSelect->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    // When SetChecked refuses, the stored tick is put back under a QSignalBlocker, so restoring it
    // does not fire itemChanged and re-enter this method.
    if (!logic_.SetChecked(row, checked)) {
        // An item that cannot change shows its stored state again.
        const QSignalBlocker block(chklstFiledSelect);
        if (row >= 0 && row < int(logic_.fields().size()))
            item->setCheckState(logic_.fields()[std::size_t(row)].checked ? Qt::Checked : Qt::Unchecked);
        return;
    }
    if (OnPreview) OnPreview();
}

void TfrmGridStyleConfig::chooseFont(bool header) {
    if (!choosers_.font) return;
    // Edits the header or cell font in place. The result keeps the old colour text and character
    // set, because gridFontOf takes them separately from the QFont.
    GridFont& target = header ? logic_.choice().headerFont : logic_.choice().cellFont;
    const std::optional<QFont> f = choosers_.font(fontOf(target), this);
    if (!f) return;
    target = gridFontOf(*f, target.color, target.charSet);
    showSamples();
    if (OnPreview) OnPreview();
}

void TfrmGridStyleConfig::chooseColor(WinColor& target) {
    if (!choosers_.color) return;
    const std::optional<QColor> c = choosers_.color(qcolor(target), this);
    if (!c) return;
    target = winColor(*c);
    showSamples();
    if (OnPreview) OnPreview();
}

void TfrmGridStyleConfig::pnlDemoStatusClick() {
    const int status = CbbEntrustStatusColor->currentIndex();
    if (!choosers_.color || status < 0 || status >= kStatusColorCount) return;
    // Status colours are stored as 32-bit integers; they go through WinColor for the chooser and
    // back through winColor for SetStatusColor.
    const std::optional<QColor> c =
        choosers_.color(qcolor(WinColor(logic_.statusColors()[std::size_t(status)])), this);
    if (!c) return;
    logic_.SetStatusColor(status, std::int32_t(winColor(*c)));
    showStatus();
}

bool TfrmGridStyleConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlDemoStatus) {
        // Release and double-click both open the chooser, and entering the label only sets the
        // hint. Every event still goes on to QDialog::eventFilter, so none is consumed here.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
            logsys::guarded(kClass, "pnlDemoStatusClick", [&] { pnlDemoStatusClick(); });
        else if (event->type() == QEvent::Enter)
            lblHint->setText(QStringLiteral("★ ") + tr2("单击或双击修改委托状态颜色"));
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGridStyleConfig::btnOKClick() {
    // A failed write is logged at level 3 with the grid name, and the window still closes with
    // accept.
    if (!logic_.Ok()) logsys::logLine(qPrintable(QStringLiteral("%1.btnOKClick: style of %2 not written")
                                                     .arg(QLatin1String(kClass), logic_.gridName())),
                                      3);
    accept();
}

}  // namespace pravex::grid
