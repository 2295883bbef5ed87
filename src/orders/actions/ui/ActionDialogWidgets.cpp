/*
 * Builds the Qt dialogs of the order actions. TfrmModiPrice and TfrmHoldDone show an order's or a
 * position's fixed fields with editable price and volume. TfrmLockHold lists positions from which
 * a lock order is picked. Each OK button runs confirm(), which checks the input, warns and focuses
 * the failing field, or accepts; result() then reads the trimmed texts. TfrmLockHold gets
 * positions, quotes and sending through its Hooks, and its order button sends without closing the
 * dialog. QtActionDialogs runs each dialog modally and returns a result only on accept.
 */
#include "orders/actions/ui/ActionDialogWidgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Gbk.h"
#include "logsys/AppLog.h"
#include "orders/actions/ActionText.h"
#include "orders/actions/OrderActions.h"

namespace pravex::actions::ui {
namespace {

// '1' shows as buying; every other code, including 0, shows as selling.
QString directionText(char d) { return d == '1' ? actions::tr(QStringLiteral("买入")) : actions::tr(QStringLiteral("卖出")); }

// '1' shows as opening and '4' as closing today; any other code shows as a plain close.
QString offsetText(char o) {
    switch (o) {
    case '1': return actions::tr(QStringLiteral("开仓"));
    case '4': return actions::tr(QStringLiteral("平今仓"));
    default: return actions::tr(QStringLiteral("平仓"));
    }
}

QLineEdit* readOnly(const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    return e;
}

// Only reject is wired here. The OK button is returned so each dialog can connect it to its own
// check, which calls accept itself; wiring accepted here would close the dialog unchecked.
QPushButton* okCancel(QDialog* d, QVBoxLayout* layout, const QString& okText) {
    auto* box = new QDialogButtonBox(d);
    auto* ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
    box->addButton(actions::tr(QStringLiteral("取消")), QDialogButtonBox::RejectRole);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    layout->addWidget(box);
    return ok;
}

}  // namespace

// The dialogs take their warning routine as a WarnFn, so this modal box can be replaced.
void ShowWarning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

// ---- TfrmModiPrice

TfrmModiPrice::TfrmModiPrice(const ModiPriceInput& in, QWidget* parent, WarnFn warn)
    : QDialog(parent), in_(in), warn_(std::move(warn)) {
    setWindowTitle(actions::tr(QStringLiteral("撤单改价")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(actions::tr(QStringLiteral("委托号：")), readOnly(QString::number(in.EntrustNo), this));
    auto* code = readOnly(in.ContractCode, this);
    code->setEnabled(false);
    form->addRow(actions::tr(QStringLiteral("合约：")), code);
    form->addRow(actions::tr(QStringLiteral("交易编码：")), readOnly(in.TradingCode, this));
    auto* dir = readOnly(directionText(in.Direction), this);
    dir->setEnabled(false);
    form->addRow(actions::tr(QStringLiteral("买卖：")), dir);
    form->addRow(actions::tr(QStringLiteral("开平：")), readOnly(offsetText(in.Offset), this));
    edtPrice = new QLineEdit(in.Price, this);
    form->addRow(actions::tr(QStringLiteral("改单委托价格：")), edtPrice);
    edtVolume = new QLineEdit(QString::number(in.Volume), this);
    // Whether the volume can be edited follows in.VolumeEnabled. result() reads the field either
    // way.
    edtVolume->setEnabled(in.VolumeEnabled);
    form->addRow(actions::tr(QStringLiteral("数量：")), edtVolume);
    auto* hedge = new QCheckBox(actions::tr(QStringLiteral("套保")), this);
    hedge->setEnabled(false);
    // The checkbox is display only. Its tooltip carries the translated hedge text, and it is
    // ticked only when the text equals the hedge word exactly.
    hedge->setToolTip(actions::tr(in.HedgeText));
    hedge->setChecked(in.HedgeText == QStringLiteral("套保"));
    form->addRow(QString(), hedge);
    layout->addLayout(form);
    btnOk = okCancel(this, layout, actions::tr(QStringLiteral("确定")));
    connect(btnOk, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmModiPrice", "btnOkClick", [&] { confirm(); }); });
}

// toInt gives 0 for text that is not a number. confirm() has already run the check before accept.
ModiPriceResult TfrmModiPrice::result() const {
    return {edtPrice->text().trimmed(), edtVolume->text().trimmed().toInt()};
}

void TfrmModiPrice::confirm() {
    // CheckModiPrice returns a failure holding the message and the field, or nothing when the
    // input passes. On failure the dialog stays open.
    if (const auto f = CheckModiPrice(edtPrice->text(), edtVolume->text(), in_.Limits)) {
        warn_(this, actions::tr(QStringLiteral("操作提示")), f->text);
        (f->field == Field::Volume ? edtVolume : edtPrice)->setFocus();
        return;
    }
    accept();
}

// ---- TfrmHoldDone

TfrmHoldDone::TfrmHoldDone(const HoldDoneInput& in, QWidget* parent, WarnFn warn)
    : QDialog(parent), in_(in), warn_(std::move(warn)) {
    setWindowTitle(in.Title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* code = readOnly(in.ContractCode, this);
    // The exchange code is shown only as the contract's tooltip.
    code->setToolTip(in.Exchange);
    form->addRow(actions::tr(QStringLiteral("合约：")), code);
    form->addRow(actions::tr(QStringLiteral("交易编码：")), readOnly(in.TradingCode, this));
    form->addRow(actions::tr(QStringLiteral("买卖：")), readOnly(directionText(in.Direction), this));
    form->addRow(actions::tr(QStringLiteral("开平：")), readOnly(in.OffsetText, this));
    edtPrice = new QLineEdit(in.Price, this);
    edtPrice->setReadOnly(!in.PriceEditable);
    form->addRow(actions::tr(QStringLiteral("价格：")), edtPrice);
    edtVolume = new QLineEdit(QString::number(in.Volume), this);
    edtVolume->setReadOnly(!in.VolumeEditable);
    // The tooltip shows the available volume that the check compares the entered volume with.
    edtVolume->setToolTip(QString::number(in.Available));
    form->addRow(actions::tr(QStringLiteral("数量：")), edtVolume);
    chkHedge = new QCheckBox(actions::tr(QStringLiteral("套保")), this);
    chkHedge->setVisible(in.HedgeVisible);
    chkHedge->setChecked(in.HedgeChecked);
    form->addRow(QString(), chkHedge);
    layout->addLayout(form);
    btnOk = okCancel(this, layout, actions::tr(QStringLiteral("确定")));
    connect(btnOk, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmHoldDone", "btnOkClick", [&] { confirm(); }); });
}

HoldDoneResult TfrmHoldDone::result() const {
    return {edtPrice->text().trimmed(), edtVolume->text().trimmed().toInt(), chkHedge->isChecked()};
}

void TfrmHoldDone::confirm() {
    // The price is checked against the given up and down limits, and the volume against Available.
    if (const auto f = CheckHoldDone(edtPrice->text(), edtVolume->text(), in_.UpLimit, in_.DownLimit, in_.Available)) {
        warn_(this, actions::tr(QStringLiteral("操作提示")), f->text);
        (f->field == Field::Volume ? edtVolume : edtPrice)->setFocus();
        return;
    }
    accept();
}

// ---- TfrmLockHold

TfrmLockHold::TfrmLockHold(const LockHoldInput& in, Hooks hooks, QWidget* parent, WarnFn warn)
    : QDialog(parent), in_(in), hooks_(std::move(hooks)), warn_(std::move(warn)) {
    setWindowTitle(actions::tr(QStringLiteral("锁仓")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    grdHold = new QTableWidget(0, 6, this);
    grdHold->setHorizontalHeaderLabels({actions::tr(QStringLiteral("合约")), actions::tr(QStringLiteral("买持(未平手数)")),
                                        actions::tr(QStringLiteral("卖持(未平手数)")), actions::tr(QStringLiteral("投机套保")),
                                        actions::tr(QStringLiteral("今买开")), actions::tr(QStringLiteral("今卖开"))});
    grdHold->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHold->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdHold);
    // Only double clicks on the long-hold column (1) or the short-hold column (2) pick a row;
    // column 1 means the long side.
    connect(grdHold, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        logsys::guarded("TfrmLockHold", "grdHoldDblClick", [&] {
            if (column == 1 || column == 2) pick(row, column == 1);
        });
    });
    auto* form = new QFormLayout;
    edtCode = readOnly(in.ContractCode, this);
    edtTradingCode = readOnly(in.TradingCode, this);
    edtDirection = readOnly(QString(), this);
    edtOffset = readOnly(QString(), this);
    edtPrice = new QLineEdit(this);
    edtVolume = readOnly(QString(), this);
    chkHedge = new QCheckBox(actions::tr(QStringLiteral("套保")), this);
    chkHedge->setChecked(in.Hedge == '1');
    chkHedge->setEnabled(in.HedgeEnabled);
    form->addRow(actions::tr(QStringLiteral("合约：")), edtCode);
    form->addRow(actions::tr(QStringLiteral("交易编码：")), edtTradingCode);
    form->addRow(actions::tr(QStringLiteral("买卖：")), edtDirection);
    form->addRow(actions::tr(QStringLiteral("开平：")), edtOffset);
    form->addRow(actions::tr(QStringLiteral("价格：")), edtPrice);
    form->addRow(actions::tr(QStringLiteral("数量：")), edtVolume);
    form->addRow(QString(), chkHedge);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* order = new QPushButton(actions::tr(QStringLiteral("下单")), this);
    auto* refresh = new QPushButton(actions::tr(QStringLiteral("刷新持仓")), this);
    auto* quit = new QPushButton(actions::tr(QStringLiteral("退出")), this);
    buttons->addWidget(order);
    buttons->addWidget(refresh);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(order, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmLockHold", "btnOrderClick", [&] { placeOrder(); }); });
    connect(refresh, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmLockHold", "btnRefreshClick", [&] { reload(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Loaded once at construction and afterwards only by the refresh button, so a pick uses the
    // snapshot held in lines_.
    reload();
}

void TfrmLockHold::reload() {
    // Without a positions hook the grid is emptied.
    lines_ = hooks_.positions ? hooks_.positions() : std::vector<LockHoldLine>{};
    grdHold->setRowCount(int(lines_.size()));
    for (int r = 0; r < int(lines_.size()); ++r) {
        const LockHoldLine& l = lines_[std::size_t(r)];
        // The hedge kind is kept as the counter's word (the pick compares it); shown translated.
        const QStringList cells{l.EntrustCode, QString::number(l.BHoldAmount), QString::number(l.SHoldAmount), actions::tr(l.Hedge),
                                QString::number(l.TodayBuyOpen), QString::number(l.TodaySellOpen)};
        for (int c = 0; c < cells.size(); ++c) grdHold->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void TfrmLockHold::pick(int row, bool longSide) {
    // The row indexes lines_, the same snapshot the grid shows, so the two line up until the next
    // reload.
    if (row < 0 || row >= int(lines_.size())) return;
    const LockHoldLine& l = lines_[std::size_t(row)];
    // LockOrderFor gives direction, offset and volume from the picked side and both hold amounts,
    // or a message when no lock order fits.
    const LockClick click = LockOrderFor(l.EntrustCode, longSide, l.BHoldAmount, l.SHoldAmount);
    if (!click.order) {
        warn_(this, actions::tr(QStringLiteral("锁仓提示")), click.message);
        return;
    }
    direction_ = click.order->Direction;
    offset_ = click.order->Offset;
    edtCode->setText(l.EntrustCode);
    edtDirection->setText(directionText(direction_));
    edtOffset->setText(offsetText(offset_));
    edtVolume->setText(QString::number(click.order->Volume));
    chkHedge->setChecked(l.Hedge == QStringLiteral("套保"));
    // Today's long and short opens are kept only to be passed to the send hook.
    todayLong_ = l.TodayBuyOpen;
    todayShort_ = l.TodaySellOpen;
    // The limits are reset to 0 and the price cleared, so a contract without a quote keeps no
    // price or limits from an earlier pick.
    upLimit_ = downLimit_ = 0;
    edtPrice->clear();
    // The quote is read as price at index 0, up limit at 1 and down limit at 2.
    if (hooks_.quote)
        if (const auto q = hooks_.quote(l.EntrustCode, direction_)) {
            edtPrice->setText(PriceText((*q)[0]));
            upLimit_ = (*q)[1];
            downLimit_ = (*q)[2];
        }
}

void TfrmLockHold::placeOrder() {
    // Validation uses the texts shown, but the request takes direction and offset from the codes
    // saved by pick, not from the displayed words.
    const LockFields f{edtCode->text(), edtTradingCode->text(), edtDirection->text(), edtOffset->text(),
                       edtPrice->text(), edtVolume->text()};
    if (const auto fail = CheckLockOrder(f, upLimit_, downLimit_)) {
        warn_(this, actions::tr(QStringLiteral("操作提示")), fail->text);
        if (fail->field == Field::Price) edtPrice->setFocus();
        return;
    }
    // Without a send hook a valid order goes nowhere. The dialog stays open after sending, so
    // several orders can be placed.
    if (!hooks_.send) return;
    const TEntrustOrderReq req = MakeRequest(edtCode->text().trimmed(), edtTradingCode->text().trimmed(), direction_,
                                             offset_, edtPrice->text().trimmed(), edtVolume->text().toInt(),
                                             chkHedge->isChecked() ? '1' : '0');
    hooks_.send(req, todayLong_, todayShort_);
}

// ---- QtActionDialogs

std::optional<ModiPriceResult> QtActionDialogs::ModiPrice(const ModiPriceInput& in) {
    // Built without a warn argument. exec() blocks until the dialog closes, and result() is read
    // only after an accept.
    TfrmModiPrice dlg(in, parent_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.result();
}

std::optional<HoldDoneResult> QtActionDialogs::HoldDone(const HoldDoneInput& in) {
    TfrmHoldDone dlg(in, parent_);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.result();
}

void QtActionDialogs::LockHold(const LockHoldInput& in) {
    // Returns nothing: any orders go out through lockHooks_ while the dialog is open.
    TfrmLockHold dlg(in, lockHooks_, parent_);
    dlg.exec();
}

}  // namespace pravex::actions::ui
