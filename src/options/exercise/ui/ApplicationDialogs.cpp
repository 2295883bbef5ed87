/*
 * Builds the two exercise application dialogs and runs their checks when a button is pressed. Each
 * button passes its ExecFlag to the dialog's press, which checks the volume box with
 * CheckApplication or CheckApplicationSH. A refusal shows the warning, clears the box and
 * refocuses it. An acceptance stores the flag and the checked volume (plus the split parts for the
 * F3/F5 dialog), then closes the dialog as accepted, and the caller reads those results
 * afterwards.
 */
#include "options/exercise/ui/ApplicationDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::options::ui {
namespace {

QString tr2(const char* text) { return i18n::Translator::current().GetTransInfo(QString::fromUtf8(text)); }

QLineEdit* volumeBox(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edtAmount"));
    // The validator admits only digits up to 99999999, which keeps typed values below the 32-bit
    // limit that ParseLots enforces.
    e->setValidator(new QIntValidator(0, 99999999, e));
    return e;
}

QLabel* shown(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Auto-default is off, so neither button becomes the dialog's default for the Enter key.
    b->setAutoDefault(false);
    return b;
}

// The form above the two buttons; each button presses with its flag.
void layOut(QDialog* d, QFormLayout* form, QPushButton* exec, QPushButton* drop, const char* className,
            const std::function<void(ExecFlag)>& press) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exec);
    buttons->addWidget(drop);
    auto* v = new QVBoxLayout(d);
    v->addLayout(form);
    v->addLayout(buttons);
    // Each click runs press inside logsys::guarded, tagged with the dialog's class name and the
    // handler name.
    QObject::connect(exec, &QPushButton::clicked, d, [className, press] {
        logsys::guarded(className, "btnExecClick", [&] { press(ExecFlag::Exercise); });
    });
    QObject::connect(drop, &QPushButton::clicked, d, [className, press] {
        logsys::guarded(className, "btnDropClick", [&] { press(ExecFlag::GiveUp); });
    });
}

void refuse(const Prompts& prompts, QLineEdit* box, const QString& text) {
    prompts.warn(tr2("操作提示"), text);
    // The box is cleared and focused so the user types a new volume.
    box->clear();
    box->setFocus();
}

}  // namespace

TfrmDoApp::TfrmDoApp(const ApplicationRow& row, Prompts prompts, QWidget* parent)
    : QDialog(parent), row_(row), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmDoApp"));
    setWindowTitle(tr2("期权申请"));
    const bool f6 = row.Exchange == QLatin1String("F6");
    auto* form = new QFormLayout;
    form->addRow(tr2("合约代码"), shown(row.Code, this));
    form->addRow(tr2("交易编码"), shown(row.TradingCode, this));
    form->addRow(tr2("交易类别"), shown(row.ExchangeName, this));
    form->addRow(tr2("剩余可申请"), shown(QString::number(row.Remaining), this));
    edtAmount = volumeBox(this);
    // On F4 the box starts with the full remaining volume. Elsewhere it starts empty, which only
    // F2 and F6 give-ups accept.
    if (row.Exchange == QLatin1String("F4")) edtAmount->setText(QString::number(row.Remaining));
    form->addRow(tr2("申请手数"), edtAmount);
    chkFuturesHedge = new QCheckBox(tr2("行权后期货对冲标志"), this);
    chkFuturesHedge->setObjectName(QStringLiteral("chkFuturesHedge"));
    // The futures hedge box is usable only on F6, and FuturesHedge reads false while it is
    // disabled.
    chkFuturesHedge->setEnabled(f6);
    form->addRow(QString(), chkFuturesHedge);
    btnExec = button(this, "btnExec", tr2("期权执行"));
    // F6's give-up button has its own caption.
    btnDrop = button(this, "btnDrop", f6 ? tr2("取消自动行权") : tr2("放弃行权"));
    layOut(this, form, btnExec, btnDrop, "TfrmDoApp", [this](ExecFlag flag) { press(flag); });
}

// A disabled box reads as false even if it is checked.
bool TfrmDoApp::FuturesHedge() const { return chkFuturesHedge->isEnabled() && chkFuturesHedge->isChecked(); }

void TfrmDoApp::press(ExecFlag flag) {
    const ApplicationCheck check = CheckApplication(row_.Exchange, flag, edtAmount->text(), row_.Remaining);
    if (!check.ok()) {
        refuse(prompts_, edtAmount, check.error);
        return;
    }
    // The results are stored only after the check passes, just before accept().
    flag_ = flag;
    volume_ = check.volume;
    accept();
}

TfrmDoAppSH::TfrmDoAppSH(const ApplicationRow& row, bool offerBoth, Prompts prompts, QWidget* parent)
    : QDialog(parent), row_(row), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmDoAppSH"));
    setWindowTitle(tr2("期权申请设置"));
    auto* form = new QFormLayout;
    form->addRow(tr2("合约代码"), shown(row.Code, this));
    form->addRow(tr2("交易类别"), shown(row.ExchangeName, this));
    form->addRow(tr2("交易编码"), shown(row.TradingCode, this));
    form->addRow(tr2("剩余手数"), shown(QString::number(row.Remaining), this));
    cbbPosition = new QComboBox(this);
    cbbPosition->setObjectName(QStringLiteral("cbbPosition"));
    cbbPosition->addItem(tr2("0 执行老仓"), int(PositionChoice::Old));
    cbbPosition->addItem(tr2("1 执行今仓"), int(PositionChoice::Today));
    // Item data holds the PositionChoice value that press converts back. The combined choice
    // appears only when offerBoth is set.
    if (offerBoth) cbbPosition->addItem(tr2("6 平今+平仓"), int(PositionChoice::TodayThenOld));
    form->addRow(tr2("持仓选择"), cbbPosition);
    edtAmount = volumeBox(this);
    form->addRow(tr2("申请数量"), edtAmount);
    chkFuturesHedge = new QCheckBox(tr2("行权后期货对冲标志"), this);
    chkFuturesHedge->setObjectName(QStringLiteral("chkFuturesHedge"));
    form->addRow(QString(), chkFuturesHedge);
    btnExec = button(this, "btnExec", tr2("期权执行"));
    btnDrop = button(this, "btnDrop", tr2("放弃执行"));
    layOut(this, form, btnExec, btnDrop, "TfrmDoAppSH", [this](ExecFlag flag) { press(flag); });
}

bool TfrmDoAppSH::FuturesHedge() const { return chkFuturesHedge->isChecked(); }

void TfrmDoAppSH::press(ExecFlag flag) {
    // With no current item the data converts to 0, which is PositionChoice::Old.
    const auto choice = PositionChoice(cbbPosition->currentData().toInt());
    const ApplicationCheck check = CheckApplicationSH(choice, edtAmount->text(), row_.Remaining, row_.Today);
    if (!check.ok()) {
        refuse(prompts_, edtAmount, check.error);
        return;
    }
    flag_ = flag;
    volume_ = check.volume;
    // The parts use the same remaining and today values as the check, so their volumes add up to
    // the accepted volume. Example: 10 lots with today 4 give 4 today and 6 old.
    parts_ = SplitApplication(choice, check.volume, row_.Remaining, row_.Today);
    accept();
}

}  // namespace pravex::options::ui
