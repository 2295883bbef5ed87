/*
 * Builds the scheduled-transfer dialog: a grid of the existing records with a tick column, and a
 * registration form whose values go through CheckScheduledTransfer before they reach the add hook.
 * All data comes and goes through the Hooks functions, and each missing hook counts as absent: no
 * records, no answer, not connected, trade date 0, and nothing is added or removed. Every button
 * slot runs inside logsys::guarded with the class name and a method label. Construction ends with
 * Reset and then Reload, so the form starts at the current time and the grid already shows the
 * records.
 */
#include "account/ui/ufrmOrderFund.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "account/BankTransferRules.h"
#include "base/Gbk.h"
#include "data/toolkit/ToolKit.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/login/ui/TPasswordEdit.h"

namespace pravex::account::ui {

namespace {
// Class name that logsys::guarded records with each slot's label.
constexpr const char* kClass = "TfrmOrderFund";
// Every caption goes through the translation lookup with its UTF-8 source text as the key.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
template <typename W>
W* named(W* w, const char* name) {
    // Returns the same pointer, so creating, naming and storing a widget fit in one expression.
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace

TfrmOrderFund::TfrmOrderFund(Hooks hooks, const QStringList& banks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmOrderFund"));
    setWindowTitle(tr2("预约转账"));
    auto* layout = new QVBoxLayout(this);

    // Column 0 holds the tick box and columns 1 to 7 hold the record fields that Reload fills in;
    // DeleteTicked reads the serial number from column 1.
    AdvGridPreService = named(new QTableWidget(0, 8, this), "AdvGridPreService");
    QStringList headers;
    for (const char* h : {"选中", "流水号", "预约类型", "预约金额", "银行编号", "币种", "触发时间", "备注"}) headers << tr2(h);
    AdvGridPreService->setHorizontalHeaderLabels(headers);
    AdvGridPreService->verticalHeader()->hide();
    // Cells cannot be edited, but the tick in column 0 still toggles because Reload makes that
    // item user-checkable.
    AdvGridPreService->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(AdvGridPreService, 1);
    auto* buttons = new QHBoxLayout();
    auto* btnQuery = named(new QPushButton(tr2("查询"), this), "btnQuery");
    chkSelectAll = named(new QCheckBox(tr2("全选"), this), "chkSelectAll");
    auto* btnDelete = named(new QPushButton(tr2("删除"), this), "btnDelete");
    buttons->addWidget(chkSelectAll);
    buttons->addStretch(1);
    buttons->addWidget(btnQuery);
    buttons->addWidget(btnDelete);
    layout->addLayout(buttons);

    auto* group = new QGroupBox(tr2("预约登记"), this);
    auto* form = new QGridLayout(group);
    cbbFundPretype = named(new QComboBox(group), "cbbFundPretype");
    cbbFundPretype->addItems({tr2("1 银转期"), tr2("2 期转银")});
    cbbFundPreBankList = named(new QComboBox(group), "cbbFundPreBankList");
    cbbFundPreBankList->addItems(banks);
    edtAmount = named(new QLineEdit(group), "edtAmount");
    // Key presses in the amount box pass through eventFilter first, where refused characters are
    // dropped.
    edtAmount->installEventFilter(this);
    edtAmountCN = named(new QLineEdit(group), "edtAmountCN");
    edtAmountCN->setReadOnly(true);
    cbbMoneyType = named(new QComboBox(group), "cbbMoneyType");
    cbbMoneyType->addItems({tr2("0 人民币"), tr2("1 美元")});
    dtpTrigger = named(new QTimeEdit(group), "dtpTrigger");
    dtpTrigger->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edtNote = named(new QLineEdit(group), "edtNote");
    edtFundPass = named(new login::TPasswordEdit(group), "edtFundPass");
    edtBankPass = named(new login::TPasswordEdit(group), "edtBankPass");
    btnConfirm = named(new QPushButton(tr2("确认"), group), "btnConfirm");
    auto* btnReset = named(new QPushButton(tr2("重置"), group), "btnReset");
    // Label and widget pairs in display order. Each pair becomes one grid row, with the label in
    // column 0 and the widget in column 1. The action buttons then go on the next free row, row 9.
    const std::pair<const char*, QWidget*> rows[] = {
        {"预约类型：", cbbFundPretype}, {"预约银行：", cbbFundPreBankList}, {"预约金额：", edtAmount},
        {"金额大写：", edtAmountCN},    {"币  种：", cbbMoneyType},        {"触发时间：", dtpTrigger},
        {"备  注：", edtNote},          {"资金密码：", edtFundPass},        {"银行密码：", edtBankPass},
    };
    int r = 0;
    for (const auto& [label, box] : rows) {
        form->addWidget(new QLabel(tr2(label), group), r, 0);
        form->addWidget(box, r++, 1);
    }
    auto* actions = new QHBoxLayout();
    actions->addWidget(btnConfirm);
    actions->addWidget(btnReset);
    form->addLayout(actions, r++, 1);
    layout->addWidget(group);
    layout->addWidget(new QLabel(tr2("注：定时出入金仅在终端开启时，根据本地时间触发，请保证触发时间期货柜台支持出入金！"), this));

    connect(btnQuery, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnQueryClick", [&] { Reload(); }); });
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { logsys::guarded(kClass, "chkSelectAllClick", [&] { SelectAll(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnDeleteClick", [&] { DeleteTicked(); }); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnConfirmClick", [&] { Confirm(); }); });
    connect(btnReset, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnResetClick", [&] { Reset(); }); });
    // The amount in words is refreshed only when editing ends with non-empty text, so clearing the
    // box leaves the old words until Reset. Text that is not a number converts to 0.
    connect(edtAmount, &QLineEdit::editingFinished, this, [this] {
        const QString t = edtAmount->text().trimmed();
        if (!t.isEmpty()) edtAmountCN->setText(TToolKit::MoneyToChinese(t.toDouble()));
    });
    Reset();
    Reload();
    resize(720, 560);
}

void TfrmOrderFund::Reload() {
    AdvGridPreService->setRowCount(0);
    // The grid is rebuilt from scratch on each call: all rows go first, then one row is added per
    // record. Without a records hook the grid stays empty.
    for (const TScheduledTransfer& rec : hooks_.records ? hooks_.records() : std::vector<TScheduledTransfer>{}) {
        const int row = AdvGridPreService->rowCount();
        AdvGridPreService->insertRow(row);
        auto* tick = new QTableWidgetItem();
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        AdvGridPreService->setItem(row, 0, tick);
        // A trimmed type field of "1" shows as 银转期 and any other value as 期转银. The currency works
        // the same way: "1" shows as 美元, anything else as 人民币.
        const bool in = getField(rec.TransferType).trimmed() == QLatin1String("1");
        const bool usd = getField(rec.MoneyType).trimmed() == QLatin1String("1");
        const QString cells[] = {getField(rec.SerialNo), in ? tr2("银转期") : tr2("期转银"), getField(rec.Amount),
                                 getField(rec.BankID),   usd ? tr2("美元") : tr2("人民币"), getField(rec.TriggerTime),
                                 getField(rec.Note)};
        // cells[c] lands in column c+1, right after the tick column.
        for (int c = 0; c < 7; ++c) AdvGridPreService->setItem(row, c + 1, new QTableWidgetItem(cells[c]));
    }
}

void TfrmOrderFund::SelectAll() {
    // Copies the select-all box's state onto every row's tick. Ticks changed by hand afterwards do
    // not update the box.
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < AdvGridPreService->rowCount(); ++row) AdvGridPreService->item(row, 0)->setCheckState(state);
}

void TfrmOrderFund::DeleteTicked() {
    QStringList serials;
    // Serial numbers are collected before anything is removed, so removals cannot shift the rows
    // being read. Reload rebuilds the grid afterwards.
    for (int row = 0; row < AdvGridPreService->rowCount(); ++row)
        if (AdvGridPreService->item(row, 0)->checkState() == Qt::Checked) serials << AdvGridPreService->item(row, 1)->text();
    // With nothing ticked, no question is asked.
    if (serials.isEmpty()) return;
    // Without an ask hook, or when the answer is No, nothing is removed.
    if (!hooks_.ask || !hooks_.ask(tr2("即将删除所选的预埋记录，确实要继续吗？"), tr2("删除确认"))) return;
    for (const QString& serial : serials)
        if (hooks_.remove) hooks_.remove(serial);
    Reload();
    // The rebuilt grid has no ticks, so the select-all box is cleared to match.
    chkSelectAll->setChecked(false);
}

void TfrmOrderFund::Confirm() {
    ScheduledTransferInput in;
    in.type = cbbFundPretype->currentText();
    in.bank = cbbFundPreBankList->currentText();
    in.fundPassword = edtFundPass->Password();
    in.bankPassword = edtBankPass->Password();
    in.currencyIndex = cbbMoneyType->currentIndex();
    in.amount = edtAmount->text();
    in.trigger = dtpTrigger->time();
    in.note = edtNote->text();
    // The trade date falls back to 0 without its hook, and the current clock time goes in for the
    // trigger check. Any non-empty message means the form failed: it is translated, shown through
    // warn, and nothing is added.
    const ScheduledTransferCheck c =
        CheckScheduledTransfer(in, hooks_.tradeDate ? hooks_.tradeDate() : 0, QTime::currentTime());
    if (!c.message.isEmpty()) {
        if (hooks_.warn) hooks_.warn(GetTransInfo(c.message), tr2("操作提示"));
        return;
    }
    // The connection is checked only after the form passes, so a form error is reported first even
    // while disconnected.
    if (!hooks_.connected || !hooks_.connected()) {
        if (hooks_.warn) hooks_.warn(tr2("交易服务器断开连接，请稍候重试！"), tr2("操作提示"));
        return;
    }
    // The record built by the check goes to the add hook, and the grid is reloaded to show it. The
    // form keeps its values.
    if (hooks_.add) hooks_.add(c.record);
    Reload();
}

void TfrmOrderFund::Reset() {
    cbbFundPretype->setCurrentIndex(0);
    // An empty bank list gets index -1, meaning no selection, instead of 0.
    cbbFundPreBankList->setCurrentIndex(cbbFundPreBankList->count() ? 0 : -1);
    edtAmount->clear();
    edtAmountCN->clear();
    cbbMoneyType->setCurrentIndex(0);
    edtNote->clear();
    dtpTrigger->setTime(QTime::currentTime());
    // Both password boxes are cleared through Wipe rather than a plain clear.
    edtFundPass->Wipe();
    edtBankPass->Wipe();
}

bool TfrmOrderFund::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtAmount && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Only printable characters are checked; control keys such as Backspace and the arrows
        // reach the box unchanged. Returning true swallows a refused key.
        if (!e->text().isEmpty() && e->text().at(0).isPrint() && !acceptAmountKey(edtAmount->text(), e->text().at(0), true))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pravex::account::ui
