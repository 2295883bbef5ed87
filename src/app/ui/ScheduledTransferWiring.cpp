/*
 * Connects the scheduled-transfer runner to the trader session, the main window and the data
 * store. Attach builds the runner once, with ports that send bank transfers, ask for passwords,
 * log and translate. It loads the saved records, adds the trade-menu item and starts a 3-second
 * timer that ticks the runner. Transfer answers arrive as window events and go to the runner.
 * After each load, tick, add or remove, the store gets a copy of the records with passwords
 * zeroed.
 */
#include "app/ui/ScheduledTransferWiring.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "account/ui/ufrmOrderFund.h"
#include "app/ui/BankWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/SecureZero.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {

namespace {
// Class name passed to logsys::guarded for the handlers here.
constexpr const char* kClass = "TfrmMain";
// Translates a UTF-8 literal through the language pack.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// Two masked questions; false when either is left empty or cancelled.
bool askPasswordsByDialog(QWidget* parent, TScheduledTransfer& r) {
    // Both prompts show the record's serial number and amount.
    const QString what = getField(r.SerialNo) + QLatin1Char(' ') + getField(r.Amount);
    bool ok = false;
    QString fund = QInputDialog::getText(parent, tr2("预约转账"), tr2("资金密码：") + what, QLineEdit::Password, {}, &ok);
    if (!ok || fund.isEmpty()) return false;
    QString bank = QInputDialog::getText(parent, tr2("预约转账"), tr2("银行密码：") + what, QLineEdit::Password, {}, &ok);
    if (!ok || bank.isEmpty()) return false;
    // The record is written only once both answers are given, so a cancel at the bank prompt
    // leaves it untouched.
    setField(r.FundPassword, fund);
    setField(r.BankPassword, bank);
    // The local copies are overwritten with zero characters after use.
    fund.fill(QChar(0));
    bank.fill(QChar(0));
    return true;
}
}  // namespace

ScheduledTransferWiring::ScheduledTransferWiring(Context context) : ctx_(context) {
    // Events arriving before Attach has made the runner are dropped.
    ctx_.grids.AddEventListener([this](session::WindowEvent e, const QByteArray& data) {
        if (e != session::WindowEvent::BankTransferAnswered || !runner_) return;
        // The data is "<a> <b>" split on spaces; a missing part becomes 0 through value() and
        // toInt().
        const QList<QByteArray> parts = data.split(' ');
        runner_->Answered(parts.value(0).toInt(), parts.value(1).toInt(), QString());
    });
}

ScheduledTransferWiring::~ScheduledTransferWiring() {
    // The QPointer is null if Qt already deleted the action, so this delete does nothing then.
    delete menuItem_.data();
}

void ScheduledTransferWiring::Attach(const QString& userDir, bool english) {
    // A second Attach does nothing.
    if (runner_) return;
    userDir_ = userDir;
    account::ScheduledTransferPorts ports;
    ports.connected = [this] { return ctx_.sessions.Trader().IsLoggedIn(); };
    ports.send = [this](const TScheduledTransfer& r, int requestId) {
        session::BankTransferRequest q;
        q.BankId = getField(r.BankID);
        // A TransferType of "1" sends '1', anything else '2'; a MoneyType of "1" sends '1',
        // anything else '0'.
        q.TransferType = getField(r.TransferType).trimmed() == QLatin1String("1") ? '1' : '2';
        q.MoneyType = getField(r.MoneyType).trimmed() == QLatin1String("1") ? '1' : '0';
        q.FundPassword = getFieldBytes(r.FundPassword);
        q.BankPassword = getFieldBytes(r.BankPassword);
        q.Amount = getField(r.Amount);
        q.Remark = getField(r.Note);
        const int rc = ctx_.sessions.Trader().QryBankTransfer(q, requestId);
        // The request's password copies are wiped right after the call; success is a return code
        // of 0.
        session::secureZero(q.FundPassword.data(), std::size_t(q.FundPassword.size()));
        session::secureZero(q.BankPassword.data(), std::size_t(q.BankPassword.size()));
        return rc == 0;
    };
    ports.askPasswords = [this](TScheduledTransfer& r) {
        // The AskPasswords hook replaces the dialog when set.
        return AskPasswords ? AskPasswords(r) : askPasswordsByDialog(&ctx_.main, r);
    };
    ports.orderLog = [this](const QString& line) { ctx_.main.ShowEntrustHint(line, true); };
    ports.translate = [](const QString& text) { return GetTransInfo(text); };
    // clock_ is used when set, otherwise the system clock.
    runner_ = std::make_unique<account::ScheduledTransferRunner>(clock_ ? *clock_ : SystemClock::instance(), ports);
    runner_->Load(ctx_.config.LoadScheduledTransfers());
    syncStore();

    menuItem_ = ctx_.main.mniTrade->addAction(tr2("预约转账"));
    menuItem_->setObjectName(QStringLiteral("mniNqk"));
    // The menu item is hidden in the English interface.
    menuItem_->setVisible(!english);
    connect(menuItem_.data(), &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniNqkClick", [&] { mniNqkClick(); }); });
    tmrSubFund = new QTimer(this);
    // The runner is ticked every 3000 ms.
    tmrSubFund->setInterval(3000);
    connect(tmrSubFund, &QTimer::timeout, this, [this] { logsys::guarded(kClass, "tmrSubFundTimer", [&] { tmrSubFundTimer(); }); });
    tmrSubFund->start();
}

void ScheduledTransferWiring::tmrSubFundTimer() {
    if (!runner_) return;
    runner_->Tick();
    syncStore();
}

void ScheduledTransferWiring::mniNqkClick() {
    if (!runner_) return;
    // Bank accounts are queried only when none are known and the trader is connected.
    if (ctx_.bank.Banks().isEmpty() && ctx_.sessions.Trader().IsConnected()) ctx_.sessions.Trader().QryClientBankacct();
    account::ui::TfrmOrderFund::Hooks hooks;
    hooks.records = [this] {
        std::vector<TScheduledTransfer> shown;
        for (const auto& r : runner_->Records())
            if (getField(r.State).trimmed() != QLatin1String("3")) shown.push_back(r);
        return shown;
    };
    hooks.connected = [this] { return ctx_.sessions.Trader().IsLoggedIn(); };
    hooks.add = [this](const TScheduledTransfer& r) { add(r); };
    hooks.remove = [this](const QString& serial) { remove(serial); };
    hooks.tradeDate = [this] { return ctx_.sessions.Trader().Info().TradeDate; };
    hooks.ask = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(&ctx_.main, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.warn = [this](const QString& text, const QString& caption) { QMessageBox::warning(&ctx_.main, caption, text); };
    account::ui::TfrmOrderFund window(hooks, ctx_.bank.Banks(), &ctx_.main);
    window.exec();
}

void ScheduledTransferWiring::add(const TScheduledTransfer& record) {
    // A failed file write is only logged; the runner still takes the record.
    if (!appendScheduledTransfer(userDir_ + QLatin1Char('/') + QLatin1String(kScheduledTransferFile), record))
        logsys::logLine("ScheduledTransferWiring::add: SubFund.ini cannot be written", 3);
    runner_->Add(record);
    syncStore();
}

void ScheduledTransferWiring::remove(const QString& serialNo) {
    runner_->Remove(serialNo);
    // The runner drops the record before the file does.
    removeScheduledTransfer(userDir_ + QLatin1Char('/') + QLatin1String(kScheduledTransferFile), serialNo);
    syncStore();
}

// The data store's list mirrors the runner's records, without passwords.
void ScheduledTransferWiring::syncStore() {
    // Works on a copy, so the runner's own records keep their passwords.
    std::vector<TScheduledTransfer> records = runner_->Records();
    for (auto& r : records) {
        session::secureZero(r.FundPassword, sizeof r.FundPassword);
        session::secureZero(r.BankPassword, sizeof r.BankPassword);
    }
    ctx_.store.ReplaceScheduledTransfers(std::move(records));
}

}  // namespace pravex::app
