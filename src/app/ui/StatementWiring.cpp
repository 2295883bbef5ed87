/*
 * Connects the settlement statement logic to the trader session and the main window. The
 * constructor builds TQueryBillLogic's ports from the session, the store and the config, then
 * listens for grid events. A statement check starts AutoQueryBill, the Statement grid triggers
 * statementArrived, a confirmation opens up order entry, and a monitoring-centre key answer may
 * open the centre's page. autoPending_ ties the automatic query to its answer so the window opens
 * only for that query, while cfmmcManual_ marks a key query asked from the window.
 */
#include "app/ui/StatementWiring.h"

#include <QAction>
#include <QDate>
#include <QDesktopServices>
#include <QUrl>
#include <cstring>
#include <utility>

#include "account/ui/ufrmQueryBill.h"
#include "app/PrivateMessages.h"
#include "app/ui/ActionWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";

// Computes year*10000 + month*100 + day as an integer; an invalid date gives 0.
int yyyymmdd(const QDate& d) { return d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0; }
}  // namespace

StatementWiring::StatementWiring(Context context) : QObject(&context.main), ctx_(std::move(context)) {
    account::TQueryBillLogic::Ports ports;
    ports.connected = [this] { return ctx_.sessions.Trader().IsConnected(); };
    ports.confirm = [this] { return ctx_.sessions.Trader().SettlementInfoConfirm(); };
    ports.afterLogin = [this] { PostMarkedMessage(&ctx_.main, WM_AFTER_LOGIN, 0); };
    ports.newQuery = [this] { ctx_.store.ClearBillText(); };
    // QueryType "1" selects monthly mode 2; any other value gives mode 0.
    ports.monthlyMode = ctx_.config.QueryType == QLatin1String("1") ? 2 : 0;
    ports.query = [this](const account::StatementRange& range, account::StatementKind kind, char currency) {
        // The counter answers a month for mode 2; any other mode asks for the first day.
        const char wireKind = kind == account::StatementKind::Monthly && range.mode == 2 ? '2' : '0';
        return ctx_.sessions.Trader().QrySettlementinfo(range.begin, wireKind, currency);
    };
    logic_ = std::make_unique<account::TQueryBillLogic>(std::move(ports));

    ctx_.grids.AddEventListener([this](session::WindowEvent event, const QByteArray& data) {
        if (event == session::WindowEvent::StatementCheck)
            logsys::guarded(kClass, "AutoQueryBill", [&] { AutoQueryBill(); });
        else if (event == session::WindowEvent::StatementConfirmed)
            logsys::guarded(kClass, "btnConfirmBillClick", [&] { statementConfirmed(); });
        else if (event == session::WindowEvent::MonitorKey)
            logsys::guarded(kClass, "AutoOpenCfmmcSite", [&] { monitorKeyArrived(data); });
    });
    ctx_.grids.AddGridListener([this](session::Grid grid) {
        if (grid == session::Grid::Statement) logsys::guarded(kClass, "ShowBillReport", [&] { statementArrived(); });
    });
    // By default the page opens in the system browser.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    menuItem_ = ctx_.main.findChild<QAction*>(QStringLiteral("mniBill"));
    if (menuItem_) {
        menuItem_->setEnabled(true);
        connect(menuItem_, &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniBillClick", [&] { OpenWindow(); }); });
    }
}

StatementWiring::~StatementWiring() {
    // The window is parented to the main window, which may outlive this object, so it is deleted
    // here explicitly.
    if (menuItem_) menuItem_->disconnect(this);
    delete window_.data();
}

account::ui::TfrmQueryBill* StatementWiring::Window() const { return window_.data(); }

bool StatementWiring::confirmationPending() const {
    const session::TradeSessionInfo info = ctx_.sessions.Trader().Info();
    // Confirmation is pending when the session says NeedConfirmBill is '1' and it does not hold
    // the right '-'.
    return info.NeedConfirmBill == '1' && !info.HasRight(QLatin1Char('-'));
}

void StatementWiring::OpenWindow() {
    // The window is built once. Its date is set only at creation, from the session's bill date, or
    // today when that date does not parse.
    if (!window_) {
        window_ = new account::ui::TfrmQueryBill(*logic_, &ctx_.main);
        window_->QueryCfmmcBill = [this] { QueryCfmmcBill(); };
        const QDate billDate = QDate::fromString(ctx_.sessions.Trader().Info().BillDate, QStringLiteral("yyyy-MM-dd"));
        window_->SetDate(billDate.isValid() ? billDate : QDate::currentDate());
    }
    window_->ShowStatement();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void StatementWiring::AutoQueryBill() {
    // One automatic query at a time, and only while confirmation is pending. A nonzero return
    // means the request was not sent, so the flag is cleared to let a later check retry.
    if (autoPending_ || !confirmationPending()) return;
    autoPending_ = true;
    ctx_.store.ClearBillText();
    const QDate billDate = QDate::fromString(ctx_.sessions.Trader().Info().BillDate, QStringLiteral("yyyy-MM-dd"));
    if (ctx_.sessions.Trader().QrySettlementinfo(yyyymmdd(billDate), '0', '0') != 0) autoPending_ = false;
}

// The last piece is in: bill.prn is written, the window shows it, and the
// automatic query opens the window.
void StatementWiring::statementArrived() {
    // The collected pieces are decoded from GBK, and the store's buffer is cleared so the next
    // statement starts empty.
    const QString text = fromGbk(ctx_.store.BillText());
    ctx_.store.ClearBillText();
    const auto path = ctx_.config.ShowBillReport(text, [](const QString& t) { return TranslateBillText(t); });
    // When no file is written, nothing is loaded and autoPending_ stays set.
    if (!path) return;
    logic_->LoadFile(*path);
    if (window_) window_->ShowStatement();
    if (autoPending_) {
        autoPending_ = false;
        // Confirmation is checked again here because it may have happened while the answer was
        // arriving.
        if (confirmationPending()) OpenWindow();
    }
}

void StatementWiring::statementConfirmed() {
    // Both callbacks may yield null; each step is skipped on its own.
    if (OrderPanel* panel = ctx_.orders ? ctx_.orders() : nullptr) {
        orders::TicketSession s = panel->Ticket().session();
        s.billConfirmed = true;
        panel->Ticket().setSession(s);
    }
    if (ActionWiring* actions = ctx_.actions ? ctx_.actions() : nullptr) actions->Actions().setStatementUnconfirmed(false);
}

void StatementWiring::QueryCfmmcBill() {
    cfmmcManual_ = true;
    ctx_.sessions.Trader().QryCfmmctradingaccountkey();
}

// The key answer: by hand the page opens; after login only with
// "CFMMC"/"AutoLogin" and once a day.
void StatementWiring::monitorKeyArrived(const QByteArray& record) {
    CCfmmctradingaccountkeyField r{};
    // A record of any other size is ignored before cfmmcManual_ is read, so a pending hand request
    // is kept.
    if (record.size() != qsizetype(sizeof r)) return;
    std::memcpy(&r, record.constData(), sizeof r);
    account::CfmmcKey key{getField(r.BrokerId), r.KeyId, getField(r.CurrentKey)};
    // The key has already been copied out, so the raw record's current key is wiped.
    std::memset(r.CurrentKey, 0, sizeof r.CurrentKey);
    // Reading the flag also resets it, so one request by hand opens the page at most once.
    const bool manual = std::exchange(cfmmcManual_, false);
    if (!key.Usable()) return;
    if (manual) {
        openCfmmcSite(key);
    } else if (ctx_.config.AutoLogin && !ctx_.main.Session.UserDir.isEmpty()) {
        const QString marker = ctx_.main.Session.UserDir + QStringLiteral("/ShowCfmmcBill.ini");
        if (account::CfmmcAutoOpenDue(marker, QDate::currentDate()) && account::MarkCfmmcOpened(marker)) openCfmmcSite(key);
    }
    key.Clear();
}

void StatementWiring::openCfmmcSite(account::CfmmcKey& key) {
    // The centre's host belongs to the deployment: "CFMMC"/"Host" of Client.ini.
    IniFile client(ctx_.config.clientIniPath(), false);
    // Without a "CFMMC"/"Host" entry, the public investor-service host is used.
    const QString host = client.readString(QStringLiteral("CFMMC"), QStringLiteral("Host"), QStringLiteral("investorservice.cfmmc.com"));
    QByteArray form = account::CfmmcFormData(key, ctx_.main.Session.LoginAccount);
    if (OpenUrl) OpenUrl(account::CfmmcLoginUrl(host, form));
    // The form holds the key, so it is zeroed once the URL has been handed to OpenUrl.
    form.fill('\0');
    key.Clear();
}

}  // namespace pravex::app
