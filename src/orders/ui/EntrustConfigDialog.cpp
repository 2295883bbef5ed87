/*
 * Builds the 委托参数 dialog from two tables. kBools maps a caption to a bool member of
 * TradePreferences and a page, and kInts maps a caption to an int member, its list items and a
 * page. build() creates the pages and controls and records each control with its member pointer in
 * bools_ and ints_. FormShow() reads the ini at iniPath_ into loaded_ and fills every control, and
 * collect() copies loaded_ and overwrites it from the controls, so preferences with no control
 * pass through unchanged. btnOkClick hands the result to CommitEntrustConfig, and SetIniFile must
 * come before FormShow.
 */
#include "orders/ui/EntrustConfigDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/IniFile.h"
#include "i18n/Translation.h"
#include "orders/EntrustConfigCommit.h"
#include "orders/EntrustSound.h"

namespace pravex::orders::ui {
namespace {

QString tx(const QString& t) { return i18n::Translator::current().GetTransInfo(t); }

// Default entry order of the 下单顺序 page. FormShow falls back to it unless the stored order has
// exactly five names, and 还原默认顺序 restores it.
const QStringList kFieldNames{QStringLiteral("合约"), QStringLiteral("买卖"), QStringLiteral("开平"),
                              QStringLiteral("价格"), QStringLiteral("数量")};

// One check box row: its caption, the bool member it edits through a pointer-to-member, and the
// index of its page.
struct BoolKey {
    const char* caption;
    bool TradePreferences::*field;
    int page;  // 0 常规, 1 撤单/快捷, 2 其它设置
};

// Table order is also the order the boxes appear on each page. Captions double as object names
// after trimming, which is how check() finds a box, so only leading and trailing spaces are
// ignored in a lookup; inner spaces must match.
const BoolKey kBools[] = {
    {"使用快捷合约", &TradePreferences::UseQuickCode, 0},
    {"使用快捷品种", &TradePreferences::UseQuickMode, 0},
    {"使用模糊查询", &TradePreferences::UseFilterSearch, 0},
    {"上下键=Tab键", &TradePreferences::UPDOWNTAB, 0},
    {"左右键=Tab键", &TradePreferences::LEFTRIGHTTAB, 0},
    {"下单不清空上次委托数据", &TradePreferences::DonotClearLastEntrustData, 0},
    {"下单前再次确认", &TradePreferences::ConfirmEntrust, 0},
    {"启用 [平今+平仓] 功能", &TradePreferences::OpenDropTodayAndHis, 0},
    {"下单自动跳转到委托挂单页面", &TradePreferences::AutoJumpToQuery, 0},
    {"上海持仓优先平今仓", &TradePreferences::SHFirstCloseToday, 0},
    {"开仓成交后自动填写平仓单", &TradePreferences::AutoFillClosing, 0},
    {"打开市价下单按钮", &TradePreferences::MarketOrder, 0},
    {"手动修改价格后跟随价自动转固定价", &TradePreferences::AutoToStable, 0},
    {"跟随价按最新价变动(默认对手价)", &TradePreferences::FollowAsLastPrice, 0},
    {"隐藏买价、卖价显示栏", &TradePreferences::HideBuySalePrice, 0},
    {"启用取消按钮(初始化下单数据)", &TradePreferences::UseCancel, 0},
    {"启用3.0委托风格（仅支持普通）", &TradePreferences::bChangeToStyleV3, 0},
    {"大单委托时,大于最大下单数量时自动拆分", &TradePreferences::bUseBigAmountBreakFunc, 0},
    {"启用中金默认投机", &TradePreferences::bF4HedgeDefault, 0},
    {"简化委托面板", &TradePreferences::SimpleEntrustPanel, 0},
    {"启用预埋委托", &TradePreferences::UsePreEntrust, 0},
    {"弹窗提示错误信息  ", &TradePreferences::ShowErrorMsg, 0},
    {"双击委托撤单提示", &TradePreferences::DlClickWithDrawShowMessageBox, 1},
    {"撤单改价手数不可修改", &TradePreferences::WithdrawOnlyPrice, 1},
    {"启用撤单填单（默认不填单）", &TradePreferences::FillEntrust, 1},
    {"快捷平仓需要确认", &TradePreferences::QuickDropNeedConfirm, 1},
    {"反向开仓指令发送前需要确认", &TradePreferences::DopOpenNeedConfirm, 1},
    {"市价反手指令发送需要确认", &TradePreferences::QuickDropOpenNeedConfirm, 1},
    {"双击持仓快速平仓（有挂单先撤单）", &TradePreferences::DbFastClose, 1},
    {"启用快速锁仓功能（默认开仓）", &TradePreferences::FastLockHold, 1},
    {"通用委托单腿自动转普通委托", &TradePreferences::AutoCommToNormal, 1},
    {"系统在           分钟内无操作自动锁屏", &TradePreferences::UseAutoLock, 2},
    {"最小化为托盘图标", &TradePreferences::MiniToTray, 2},
    {"盈亏点数是否除最小价差", &TradePreferences::ProfitPointDivPriceStep, 2},
    {"是否显示资金栏（默认显示）", &TradePreferences::bShowFundBar, 2},
    {"pageDn 查询历史成交,关闭自动刷新", &TradePreferences::bkeepCurQryPage, 2},
    {"开仓或成交均价关联合约最小价差显示", &TradePreferences::bShowOpenRealAvg, 2},
    {"查委托和成交价关联合约最小价差显示", &TradePreferences::bShowBusinessPrice, 2},
    {"隐藏持仓快捷键显示栏", &TradePreferences::bHideHoldTool, 2},
    {"银转期允许输入资金密码", &TradePreferences::FundVisible, 2},
    {"期转银允许输入银行密码", &TradePreferences::BankVisible, 2},
};

// One combo box row. The stored int is the selected index, so the first item stands for 0.
struct IntKey {
    const char* caption;
    int TradePreferences::*field;
    std::initializer_list<const char*> items;
    int page;
};

// For example, WithDrawAllType 2 selects 撤委托界面选择的委托, the third item. Reordering the items here
// changes what every stored number means.
const IntKey kInts[] = {
    {"普通委托下单后默认开平方向：", &TradePreferences::NormalDefaultKp, {"不变", "开仓", "平仓", "对手方向"}, 0},
    {"下单后鼠标位置：", &TradePreferences::CurBackPlace, {"1 合约", "2 买卖", "3 开平", "4 价格", "5 数量"}, 0},
    {"全部撤单选项：", &TradePreferences::WithDrawAllType,
     {"撤所有可撤委托", "撤委托界面最近可撤委托", "撤委托界面选择的委托", "撤委托界面所有委托"}, 1},
    {"市价反手和反向开仓委托方式：", &TradePreferences::DropOpenType,
     {"1 开仓依赖平仓回报(先发送平仓指令,平仓全部成交后再发送开仓指令)", "2 开仓不依赖平仓回报(平仓指令和开仓指令同时发出)"}, 1},
    {"标题显示账号姓名：", &TradePreferences::ShowNameOnTaskNew, {"显示", "不显示", "模糊显示"}, 2},
    {"持仓资金设置：", &TradePreferences::FundHold, {"分开显示", "合并且持仓在上", "合并且持仓在下"}, 2},
};

// Restricts typing to digits. An empty text is still accepted, and toInt on it gives 0.
QLineEdit* digitsEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace

TfrmEntrustConfig::TfrmEntrustConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmEntrustConfig"));
    setWindowTitle(tx(QStringLiteral("委托参数")));
    // The default ask translates the question and returns true only for Yes. CommitEntrustConfig
    // receives it, so any question shown on OK is asked through it.
    ask = [this](const QString& text) {
        return QMessageBox::question(this, tx(QStringLiteral("操作提示")), tx(text), QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    error = [this](const QString& text) { QMessageBox::critical(this, tx(QStringLiteral("错误提示")), tx(text)); };
    build();
}

// The panel is created lazily on the first call and added as a hidden tab; later calls return the
// same panel. The currentChanged hook is connected only once, together with the creation, and
// calls OnStopConfigSelected whenever that tab becomes current and a handler is set.
QWidget* TfrmEntrustConfig::StopConfigPanel() {
    if (!pnlStopConfig_) {
        pnlStopConfig_ = new QWidget(pages_);
        pnlStopConfig_->setObjectName(QStringLiteral("pnlStopConfig"));
        const int index = pages_->addTab(pnlStopConfig_, tx(QStringLiteral("止损/盈设置")));
        pages_->setTabVisible(index, false);
        connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
            if (pnlStopConfig_ && pages_->widget(i) == pnlStopConfig_ && OnStopConfigSelected) OnStopConfigSelected();
        });
    }
    return pnlStopConfig_;
}

void TfrmEntrustConfig::ShowStopConfigPage(bool show) {
    // Goes through StopConfigPanel, so asking to show the page creates it if needed.
    pages_->setTabVisible(pages_->indexOf(StopConfigPanel()), show);
}

bool TfrmEntrustConfig::StopConfigPageShown() const {
    // Returns false while the panel was never created, without creating it.
    return pnlStopConfig_ && pages_->isTabVisible(pages_->indexOf(pnlStopConfig_));
}

void TfrmEntrustConfig::build() {
    auto* root = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    root->addWidget(pages_);
    // Page indexes 0 to 5 match the page field of kBools and kInts (0 to 2) and the fixed pages
    // built below: 3 下单顺序, 4 声音设置 and 5 开盘收盘.
    constexpr int kPages = 6;
    QWidget* page[kPages];
    QVBoxLayout* pageLayout[kPages];
    const char* titles[kPages] = {"常规", "撤单/快捷", "其它设置", "下单顺序", "声音设置", "开盘收盘"};
    for (int i = 0; i < kPages; ++i) {
        page[i] = new QWidget(pages_);
        pageLayout[i] = new QVBoxLayout(page[i]);
        pages_->addTab(page[i], tx(QString::fromUtf8(titles[i])));
    }
    // Each table entry becomes one box on its page. The box is paired with its member pointer so
    // FormShow and collect() can loop over the pairs without naming any field.
    for (const BoolKey& s : kBools) {
        auto* box = new QCheckBox(tx(QString::fromUtf8(s.caption)), page[s.page]);
        box->setObjectName(QString::fromUtf8(s.caption).trimmed());
        pageLayout[s.page]->addWidget(box);
        bools_.push_back({box, s.field});
        // The five boxes with cross-effects are picked out by member pointer rather than by
        // caption.
        if (s.field == &TradePreferences::UseQuickCode) quickCode_ = box;
        if (s.field == &TradePreferences::UseQuickMode) quickMode_ = box;
        if (s.field == &TradePreferences::UseFilterSearch) filterSearch_ = box;
        if (s.field == &TradePreferences::UPDOWNTAB) upDownTab_ = box;
        if (s.field == &TradePreferences::LEFTRIGHTTAB) leftRightTab_ = box;
    }
    // Quick code, quick variety and fuzzy search exclude each other, so ticking one unticks the
    // other two. While fuzzy search is on it also clears and disables both arrow-as-Tab boxes;
    // unticking it only enables them again. These handlers also run when FormShow changes the
    // boxes through setChecked.
    for (QCheckBox* b : {quickCode_, quickMode_, filterSearch_})
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
            if (on) exclusive(b);
            if (b == filterSearch_) {
                if (on) upDownTab_->setChecked(false), leftRightTab_->setChecked(false);
                upDownTab_->setEnabled(!on);
                leftRightTab_->setEnabled(!on);
            }
        });
    // Each combo gets its own form layout so that a single row can be hidden later. The
    // DropOpenType form is kept for SetReverseAllowed.
    for (const IntKey& s : kInts) {
        auto* form = new QFormLayout;
        auto* box = new QComboBox(page[s.page]);
        for (const char* item : s.items) box->addItem(tx(QString::fromUtf8(item)));
        form->addRow(tx(QString::fromUtf8(s.caption)), box);
        pageLayout[s.page]->addLayout(form);
        ints_.push_back({box, s.field});
        if (s.field == &TradePreferences::DropOpenType) cbbDropOpenType_ = box, dropOpenForm_ = form;
    }
    // These two edits are not in a table. The follow-price interval goes to the commit as raw
    // text, and collect() reads the auto-lock minutes on their own.
    auto* intervalForm = new QFormLayout;
    edtInterval_ = digitsEdit(page[0]);
    edtInterval_->setObjectName(QStringLiteral("edtUpdateTimeInterval"));
    intervalForm->addRow(tx(QStringLiteral("跟随价变动间隔:")), edtInterval_);
    edtAutoLock_ = digitsEdit(page[2]);
    edtAutoLock_->setObjectName(QStringLiteral("edtAutoLockTime"));
    pageLayout[0]->addLayout(intervalForm);
    pageLayout[2]->addWidget(edtAutoLock_);

    // Entry order page.
    lstOrder_ = new QListWidget(page[3]);
    pageLayout[3]->addWidget(lstOrder_);
    auto* up = new QPushButton(tx(QStringLiteral("上移")), page[3]);
    auto* down = new QPushButton(tx(QStringLiteral("下移")), page[3]);
    auto* reset = new QPushButton(tx(QStringLiteral("还原默认顺序")), page[3]);
    for (QPushButton* b : {up, down, reset}) pageLayout[3]->addWidget(b);
    // Up and down move the current row by one place; reset rebuilds the five default names.
    connect(up, &QPushButton::clicked, this, &TfrmEntrustConfig::btnUpClick);
    connect(down, &QPushButton::clicked, this, &TfrmEntrustConfig::btnDownClick);
    connect(reset, &QPushButton::clicked, this, &TfrmEntrustConfig::btnResetClick);
    // Both radio buttons have page 3 as parent, so Qt's auto-exclusivity makes them one choice.
    // FormShow always checks one of them.
    rbHorizontal_ = new QRadioButton(tx(QStringLiteral("横向排列")), page[3]);
    rbVertical_ = new QRadioButton(tx(QStringLiteral("纵向排列")), page[3]);
    pageLayout[3]->addWidget(new QLabel(tx(QStringLiteral("委托界面风格")), page[3]));
    pageLayout[3]->addWidget(rbHorizontal_);
    pageLayout[3]->addWidget(rbVertical_);

    // Sounds and market open/close times.
    chkUseSoundHint_ = new QCheckBox(tx(QStringLiteral("下单反馈启用声音提示")), page[4]);
    // The object name is the caption, so check() finds this box the same way it finds the table
    // boxes.
    chkUseSoundHint_->setObjectName(QStringLiteral("下单反馈启用声音提示"));
    pageLayout[4]->addWidget(chkUseSoundHint_);
    auto* grid = new QGridLayout;
    const char* sounds[4] = {"委托成功", "委托失败", "成交回报", "撤单成功"};
    // Row i pairs a sound file with its repeat interval: 0 委托成功, 1 委托失败, 2 成交回报, 3 撤单成功. FormShow
    // and collect() use the same order for the SoundPreferences fields.
    for (int i = 0; i < 4; ++i) {
        soundFiles_[std::size_t(i)] = addSoundRow(page[4], grid, i, tx(QString::fromUtf8(sounds[i])));
        soundIntervals_[std::size_t(i)] = digitsEdit(page[4]);
        grid->addWidget(new QLabel(tx(QStringLiteral("连续播放间隔        秒")), page[4]), i, 4);
        grid->addWidget(soundIntervals_[std::size_t(i)], i, 5);
    }
    pageLayout[4]->addLayout(grid);
    pageLayout[4]->addStretch();
    buildQuotationPage(page[5]);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(tx(QStringLiteral("确定")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(tx(QStringLiteral("取消")), QDialogButtonBox::RejectRole);
    // Only the OK button's clicked signal is connected, not the box's accepted signal, so the
    // dialog closes only when btnOkClick calls accept().
    connect(ok, &QPushButton::clicked, this, &TfrmEntrustConfig::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);
}

// Browse starts from the current path and ignores a cancelled file dialog. Play does nothing until
// SetSoundOutput has provided an output.
QLineEdit* TfrmEntrustConfig::addSoundRow(QWidget* page, QGridLayout* grid, int row, const QString& caption) {
    auto* file = new QLineEdit(page);
    auto* browse = new QPushButton(tx(QStringLiteral("浏览")), page);
    auto* play = new QPushButton(tx(QStringLiteral("播放")), page);
    connect(browse, &QPushButton::clicked, this, [this, file] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), file->text(), QStringLiteral("*.wav *.WAV"));
        if (!f.isEmpty()) file->setText(f);
    });
    connect(play, &QPushButton::clicked, this, [this, file] {
        if (sound_) sound_->playFile(file->text());
    });
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(file, row, 1);
    grid->addWidget(browse, row, 2);
    grid->addWidget(play, row, 3);
    return file;
}

// Market open and close: the switch, the times of the four exchanges and the two sounds.
void TfrmEntrustConfig::buildQuotationPage(QWidget* page) {
    // Relies on build() having given every page a QVBoxLayout before this runs.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    chkUseQuoSound_ = new QCheckBox(tx(QStringLiteral("开盘收盘声音提示")), page);
    chkUseQuoSound_->setObjectName(QStringLiteral("chkUseQuoSound"));
    layout->addWidget(chkUseQuoSound_);
    auto* times = new QGridLayout;
    times->addWidget(new QLabel(tx(QStringLiteral("交易所")), page), 0, 0);
    times->addWidget(new QLabel(tx(QStringLiteral("开盘时间")), page), 0, 1);
    times->addWidget(new QLabel(tx(QStringLiteral("收盘时间")), page), 0, 2);
    const char* exchanges[4] = {"郑州", "大连", "上海", "中金"};
    // Index 0 郑州, 1 大连, 2 上海, 3 中金 in openTimes_ and closeTimes_. FormShow's closeKeys follow the
    // same first three.
    for (int i = 0; i < 4; ++i) {
        QLineEdit*& open = openTimes_[std::size_t(i)];
        QLineEdit*& close = closeTimes_[std::size_t(i)];
        open = new QLineEdit(page);
        close = new QLineEdit(page);
        for (QLineEdit* e : {open, close})
            connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(NormaliseTimeEdit(e->text())); });
        times->addWidget(new QLabel(tx(QString::fromUtf8(exchanges[i])), page), i + 1, 0);
        times->addWidget(open, i + 1, 1);
        times->addWidget(close, i + 1, 2);
    }
    layout->addLayout(times);
    auto* sounds = new QGridLayout;
    quoteSounds_[0] = addSoundRow(page, sounds, 0, tx(QStringLiteral("开盘声音")));
    quoteSounds_[1] = addSoundRow(page, sounds, 1, tx(QStringLiteral("收盘声音")));
    quoteSounds_[0]->setObjectName(QStringLiteral("edtOpenSound"));
    quoteSounds_[1]->setObjectName(QStringLiteral("edtCloseSound"));
    layout->addLayout(sounds);
    layout->addStretch();
}

// Hides rather than removes: the two boxes and the combo keep their values, which collect() still
// writes back. check() returns null for an unknown caption, hence the test.
void TfrmEntrustConfig::SetReverseAllowed(bool allowed) {
    for (QCheckBox* box : {check(QStringLiteral("反向开仓指令发送前需要确认")), check(QStringLiteral("市价反手指令发送需要确认"))})
        if (box) box->setVisible(allowed);
    if (dropOpenForm_) dropOpenForm_->setRowVisible(cbbDropOpenType_, allowed);
}

// Unticks each other member of the exclusive trio. Their toggled handlers then run with off, and
// these do not call exclusive again.
void TfrmEntrustConfig::exclusive(QCheckBox* changed) {
    for (QCheckBox* b : {quickCode_, quickMode_, filterSearch_})
        if (b != changed) b->setChecked(false);
}

// Looks a box up by trimmed caption, matching the trimmed object names set in build(), so the
// untranslated caption must be passed. An unknown caption gives null.
QCheckBox* TfrmEntrustConfig::check(const QString& caption) const {
    for (const BoolControl& c : bools_)
        if (c.box->objectName() == caption.trimmed()) return c.box;
    if (chkUseSoundHint_->objectName() == caption.trimmed()) return chkUseSoundHint_;
    return nullptr;
}

// The folder of the ini becomes userDir_, which the commit receives.
void TfrmEntrustConfig::SetIniFile(const QString& path) {
    iniPath_ = path;
    userDir_ = QFileInfo(path).absolutePath();
}

void TfrmEntrustConfig::FormShow() {
    IniFile ini(iniPath_);
    // Reloaded on each show, so changes written to the file since the last show are seen.
    ini.reload();
    loaded_ = ReadTradePreferences(ini, QString(), english_);  // also corrects both quick tables on
    for (const BoolControl& c : bools_) c.box->setChecked(loaded_.*(c.field));
    // Stored ints are used directly as combo indexes. An out-of-range value leaves the combo
    // without a selection, and collect() then writes 0 for it.
    for (const IntControl& c : ints_) c.box->setCurrentIndex(loaded_.*(c.field));
    // The interval is shown from the loaded value, but collect() does not read it back; btnOkClick
    // passes the edit's text on separately.
    edtInterval_->setText(QString::number(loaded_.UpdateTimeInterval));
    // Minutes below 1 are shown as 1, the same floor collect() applies when saving.
    edtAutoLock_->setText(QString::number(std::max(1, loaded_.AutoLockMinutes)));
    lstOrder_->clear();
    // The stored order is split on '|' and its names are shown translated. collect() joins the
    // displayed texts back, each followed by '|'; with untranslated names, five names give
    // 合约|买卖|开平|价格|数量|.
    QStringList names = loaded_.EntrustOrder.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (names.size() != 5) names = kFieldNames;
    for (const QString& n : names) lstOrder_->addItem(tx(n.trimmed()));
    (loaded_.EntrustStyle == 1 ? rbVertical_ : rbHorizontal_)->setChecked(true);
    chkUseQuoSound_->setChecked(loaded_.Quotation.UseQuoSound);
    quoteSounds_[0]->setText(loaded_.Quotation.OpenSound);
    quoteSounds_[1]->setText(loaded_.Quotation.CloseSound);
    const SoundPreferences& s = loaded_.Sounds;
    chkUseSoundHint_->setChecked(s.UseSoundHint);
    // Files and intervals are paired by index with rows 0 to 3 of soundFiles_ and soundIntervals_.
    const QString files[4] = {s.EntrustOKSound, s.EntrustFalseSound, s.RealBackSound, s.WithDrawSound};
    const int intervals[4] = {s.EntrustOKTime1, s.EntrustOKTime2, s.EntrustOKTime3, s.EntrustOKTime4};
    // Only the first three exchanges have these keys, so 中金 (index 3) always shows its stored
    // close time.
    const char* closeKeys[3] = {"ZZCT", "DLCT", "SHCT"};
    for (int i = 0; i < 4; ++i) {
        soundFiles_[std::size_t(i)]->setText(files[i]);
        soundIntervals_[std::size_t(i)]->setText(QString::number(intervals[i]));
        openTimes_[std::size_t(i)]->setText(loaded_.Quotation.Open[std::size_t(i)]);
        QString close = loaded_.Quotation.Close[std::size_t(i)];
        // The window proposes 15:30 for the three commodity exchanges when nothing is stored.
        if (i < 3 && !ini.valueExists(QStringLiteral("Quotation"), QLatin1String(closeKeys[i])))
            close = QStringLiteral("15:30");
        closeTimes_[std::size_t(i)]->setText(close);
    }
    // The dialog always opens on the first page.
    pages_->setCurrentIndex(0);
}

TradePreferences TfrmEntrustConfig::collect() const {
    // Starting from loaded_ keeps each preference this dialog has no control for, including those
    // hidden by SetReverseAllowed.
    TradePreferences p = loaded_;
    for (const BoolControl& c : bools_) p.*(c.field) = c.box->isChecked();
    for (const IntControl& c : ints_) p.*(c.field) = std::max(0, c.box->currentIndex());
    p.AutoLockMinutes = std::max(1, edtAutoLock_->text().toInt());
    QString order;
    // Every item is followed by '|', so the saved string ends with one. FormShow's split with
    // SkipEmptyParts drops that empty tail.
    for (int i = 0; i < lstOrder_->count(); ++i) order += lstOrder_->item(i)->text() + QLatin1Char('|');
    p.EntrustOrder = order;
    p.EntrustStyle = rbVertical_->isChecked() ? 1 : 0;
    p.Quotation.UseQuoSound = chkUseQuoSound_->isChecked();
    p.Quotation.OpenSound = quoteSounds_[0]->text().trimmed();
    p.Quotation.CloseSound = quoteSounds_[1]->text().trimmed();
    SoundPreferences& s = p.Sounds;
    s.UseSoundHint = chkUseSoundHint_->isChecked();
    QString* files[4] = {&s.EntrustOKSound, &s.EntrustFalseSound, &s.RealBackSound, &s.WithDrawSound};
    int* intervals[4] = {&s.EntrustOKTime1, &s.EntrustOKTime2, &s.EntrustOKTime3, &s.EntrustOKTime4};
    for (int i = 0; i < 4; ++i) {
        *files[i] = soundFiles_[std::size_t(i)]->text().trimmed();
        *intervals[i] = soundIntervals_[std::size_t(i)]->text().toInt();  // unreadable: 0
        // Times are saved as shown, after NormaliseTimeEdit ran when each edit was left. Unlike
        // the file paths, they are not trimmed.
        p.Quotation.Open[std::size_t(i)] = openTimes_[std::size_t(i)]->text();
        p.Quotation.Close[std::size_t(i)] = closeTimes_[std::size_t(i)]->text();
    }
    return p;
}

void TfrmEntrustConfig::btnOkClick() {
    // The interval goes in as raw text rather than a number, so the commit can tell an empty field
    // apart. inUse_ carries the values SetInUse gave.
    CommitRequest r{userDir_, inUse_, collect(), edtInterval_->text(), english_, QDateTime::currentDateTime()};
    // IntervalMissing reports the error and keeps the dialog open with the focus on the interval.
    // Declined returns without a message and also keeps it open. Only Saved closes it.
    switch (CommitEntrustConfig(r, ask)) {
    case CommitResult::IntervalMissing:
        error(QStringLiteral("刷新价格间隔时间不能为空！"));
        edtInterval_->setFocus();
        return;
    case CommitResult::Declined:
        return;
    case CommitResult::Saved:
        accept();
        return;
    }
}

// With row 0 or no current row nothing happens. Otherwise the item is taken out and inserted one
// place higher, and the current row follows it.
void TfrmEntrustConfig::btnUpClick() {
    const int row = lstOrder_->currentRow();
    if (row <= 0) return;
    lstOrder_->insertItem(row - 1, lstOrder_->takeItem(row));
    lstOrder_->setCurrentRow(row - 1);
}

// With the last row or no current row nothing happens; otherwise the item moves one place down the
// same way.
void TfrmEntrustConfig::btnDownClick() {
    const int row = lstOrder_->currentRow();
    if (row < 0 || row >= lstOrder_->count() - 1) return;
    lstOrder_->insertItem(row + 1, lstOrder_->takeItem(row));
    lstOrder_->setCurrentRow(row + 1);
}

// Restores the five default names in their translated form.
void TfrmEntrustConfig::btnResetClick() {
    lstOrder_->clear();
    for (const QString& n : kFieldNames) lstOrder_->addItem(tx(n));
}

}  // namespace pravex::orders::ui
