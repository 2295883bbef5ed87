/*
 * Builds and drives the bank transfer page once the grids are attached. The constructor subscribes
 * to the grids' window events and installs the FundPassChecked hook on the main window; the
 * destructor removes that hook and deletes the page. Attach swaps the page into the trade tab at
 * kPageBank, connects its controls to the handlers, and then starts either the fund-password gate
 * or the bank-account query. Bank-account records and fund records arrive through event() as
 * fixed-size binary records: the first fill banks_ and the bank box, the second fill the
 * transferable amount. Every handler returns early while page_ is null, which is the state for a
 * login without the transfer right.
 */
#include "app/ui/BankWiring.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <cstring>

#include "account/ui/BankTransferPage.h"
#include "app/SafeLevel.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/TradePages.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "config/SiteEntry.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/SecureZero.h"
#include "session/login/LoginSessions.h"
#include "session/sites/CConnectSite.h"
#include "session/login/ui/TPasswordEdit.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::app {

namespace {
// Class name passed with each handler name to logsys::guarded.
constexpr const char* kClass = "TfrmMain";
const QString kParam = QStringLiteral("Param");
// Key under [Param] in the user's MyTrade.ini that holds the last bank id chosen in the bank box.
const QString kLastBank = QStringLiteral("cbbBankID");

QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

QByteArray bytesOf(const QString& text) { return text.toUtf8(); }
}  // namespace

// The listener captures this; event() does nothing until Attach has made the page.
BankWiring::BankWiring(Context context) : ctx_(context) {
    ctx_.grids.AddEventListener([this](session::WindowEvent e, const QByteArray& data) { event(e, data); });
    // The main window calls this hook; the body runs inside logsys::guarded like the page's other
    // handlers.
    ctx_.main.FundPassChecked = [this] { logsys::guarded(kClass, "FundPassChecked", [&] { FundPassChecked(); }); };
}

BankWiring::~BankWiring() {
    // Cleared before anything else is torn down, so the main window holds no callback into a
    // destroyed wiring.
    ctx_.main.FundPassChecked = nullptr;
    // page_ is a QPointer, so it reads null when the page was already destroyed with its tab
    // widget, and only a live page is deleted.
    if (page_) delete page_.data();
}

account::ui::BankTransferPage* BankWiring::Page() const { return page_.data(); }

bool BankWiring::connected() const { return ctx_.sessions.Trader().IsConnected(); }

// Runs at most once per wiring. It returns when a page already exists or no grid set is attached,
// and leaves page_ null when the trader's rights lack '7'.
void BankWiring::Attach(const QString& userDir) {
    if (page_ || !ctx_.grids.Set()) return;
    if (!ctx_.sessions.Trader().Info().HasRight(QLatin1Char('7'))) return;
    userDir_ = userDir;
    // The remembered bank id is read before any account arrives, so addBank can reselect it.
    lastBank_ = IniFile(userDir_ + QStringLiteral("/MyTrade.ini")).readString(kParam, kLastBank);

    auto* view = new grid::TGridView();
    view->setObjectName(QStringLiteral("AdvGridBankReq"));
    view->setGridModel(&ctx_.grids.Set()->BankReq());
    auto* page = new account::ui::BankTransferPage(view);
    page_ = page;
    // Business items are offered only when the config value, trimmed, is exactly "1".
    page->SetBusinessItems(ctx_.config.bShowBankOptTransfer.trimmed() == QLatin1String("1"));
    const MainFormConfig form = ctx_.config.LoadMainFormConfig(QString());
    // The notice is set only when the main form config has a non-blank transfer hint.
    if (form.TransferHint && !form.TransferHint->trimmed().isEmpty()) page->SetNotice(*form.TransferHint);

    // The placeholder at kPageBank is replaced in place and keeps its tab title. Removing and
    // inserting can shift the current index, so it is saved first and restored afterwards.
    QTabWidget* tabs = ctx_.main.pcTrade;
    const QString title = tabs->tabText(kPageBank);
    QWidget* old = tabs->widget(kPageBank);
    const int current = tabs->currentIndex();
    tabs->removeTab(kPageBank);
    tabs->insertTab(kPageBank, page, title);
    tabs->setCurrentIndex(current);
    // deleteLater hands the old widget's destruction to the event loop instead of deleting it
    // during this call.
    if (old) old->deleteLater();

    connect(page->btnBankReq, &QPushButton::clicked, this,
            [this] { logsys::guarded(kClass, "btnBankReqClick", [&] { btnBankReqClick(); }); });
    connect(page->cbbBankBusiFlag, &QComboBox::currentIndexChanged, this,
            [this] { logsys::guarded(kClass, "cbbBankBusiFlagChange", [&] { cbbBankBusiFlagChange(); }); });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in addBank, so
    // only user picks are written to MyTrade.ini.
    connect(page->cbbBankID, &QComboBox::activated, this, [this] {
        logsys::guarded(kClass, "cbbBankIDChange", [&] {
            // The bank id is the first space-separated word of the "<id> <name>" line; for "0102
            // Bank" it is "0102".
            lastBank_ = page_->cbbBankID->currentText().section(QLatin1Char(' '), 0, 0);
            IniFile(userDir_ + QStringLiteral("/MyTrade.ini")).writeString(kParam, kLastBank, lastBank_);
            ctx_.grids.RefreshGrid(session::Grid::Funds);
            cbbBankBusiFlagChange();
        });
    });
    // The old transferable amount is cleared until showFundInfo fills it from the new
    // trading-account answer.
    connect(page->cbbMoneyType, &QComboBox::activated, this, [this] {
        logsys::guarded(kClass, "cbbMoneyTypeChange", [&] {
            page_->edtCanDrawMoney->clear();
            if (connected()) ctx_.sessions.Trader().QryTradingaccount();
        });
    });
    connect(page->btnKBFund, &QPushButton::clicked, this, [this] { page_->ToggleKeyboard(page_->edtFundPass, page_->btnKBFund); });
    connect(page->btnKBBank, &QPushButton::clicked, this, [this] { page_->ToggleKeyboard(page_->edtBankPass, page_->btnKBBank); });
    connect(page->btnKBCheck, &QPushButton::clicked, this,
            [this] { page_->ToggleKeyboard(page_->edtCheckFundPass, page_->btnKBCheck); });
    connect(page->btnCheckFundPass, &QPushButton::clicked, this,
            [this] { logsys::guarded(kClass, "btnCheckFundPassClick", [&] { btnCheckFundPassClick(); }); });
    // Pressing Enter in the check field does the same as the check button.
    connect(page->edtCheckFundPass, &QLineEdit::returnPressed, this,
            [this] { logsys::guarded(kClass, "edtCheckFundPassKeyDown", [&] { btnCheckFundPassClick(); }); });

    // Arranges the amount field and the password fields for the business selected at start.
    cbbBankBusiFlagChange();
    // The fourth flag of "CommFiled" asks for the fund password before any transfer.
    if (form.CommFlagsSet && form.CommFlags[3]) {
        page->ShowFundCheckPanel(true);
    } else {
        // Without the gate the accounts are asked for now; with it, FundPassChecked asks for them
        // after the password passes.
        queryBankAccounts();
    }
    if (connected()) ctx_.sessions.Trader().QryBanktransferQry();
}

void BankWiring::queryBankAccounts() {
    // Asked for only while no bank account is known and the trader is connected, so later calls
    // send nothing once the box has entries.
    if (banks_.isEmpty() && connected()) ctx_.sessions.Trader().QryClientBankacct();
}

// The business code stored as the item data selects the BankBusiness and the password arrangement.
// Transfer type '4' disables the amount. Option direction '2' asks QryOptFund instead of the
// trading account. Any other business, including an unknown code where b is null, enables the
// amount.
void BankWiring::cbbBankBusiFlagChange() {
    if (!page_) return;
    const QString business = page_->cbbBankBusiFlag->currentData().toString();
    const account::BankBusiness* b = account::bankBusinessOf(business);
    const account::PasswordArrangement arrangement =
        account::ArrangeBankPasswords(business, ctx_.config.FundVisible, ctx_.config.BankVisible);
    if (b && b->transferType == '4') {
        page_->SetAmountEnabled(false);
    } else if (b && b->optionDirection == '2') {
        page_->edtCanDrawMoney->clear();
        if (connected()) ctx_.sessions.Trader().QryOptFund();
        page_->Arrange(arrangement);
        // Returns here so that no trading-account query follows the option fund query.
        return;
    } else {
        page_->SetAmountEnabled(true);
    }
    if (connected()) ctx_.sessions.Trader().QryTradingaccount();
    page_->Arrange(arrangement);
}

// The order is fixed: the certificate check, then the input check (the offending field gets
// focus), then the page is cleared, then the request is sent, then its password copies are wiped.
void BankWiring::btnBankReqClick() {
    if (!page_) return;
    if (!certificateVerified()) {
        QMessageBox::critical(&ctx_.main, tr2("系统提示"), tr2("数字证书验证错误！银期转帐操作不能继续进行！"));
        return;
    }
    const account::BankCheck check = account::CheckBankReqInput(page_->Input());
    if (!check.ok) {
        warn(GetTransInfo(check.message), tr2("操作提示"));
        page_->Focus(check.focus);
        return;
    }
    page_->ClearAfterSend();
    // A mutable copy of the checked request, so its passwords can be overwritten after sending.
    account::TBankReqParam request = check.request;
    send(request);
    // QString sizes count QChars, so the byte count is size times sizeof(QChar); a 6-character
    // password wipes 12 bytes.
    session::secureZero(request.fundPassword.data(), std::size_t(request.fundPassword.size()) * sizeof(QChar));
    session::secureZero(request.bankPassword.data(), std::size_t(request.bankPassword.size()) * sizeof(QChar));
}

// A login through a certificate site (the PIN asked at login) must prove
// its certificate again before money moves. This build carries no verifier
// for the national-cipher certificates of those sites, so such a login never
// sends a transfer.
bool BankWiring::certificateVerified() const {
    // True unless the site's secure channel is of the national-cipher kind.
    return !IsNationalCipherKind(siteSecureChannel(ctx_.sessions.Site().Site()));
}

void BankWiring::send(const account::TBankReqParam& request) {
    session::CTraderMode& trader = ctx_.sessions.Trader();
    // Function 338418 goes to FundDrawer with direction, currency and the amount as a double,
    // without passwords. Function 1013 goes to QryFundamt, and any other function to
    // QryBankTransfer.
    if (request.function == 338418) {
        trader.FundDrawer(request.optionDirection, request.currency, request.amount.toDouble());
        return;
    }
    session::BankTransferRequest r;
    r.BankId = request.bankId;
    r.TransferType = request.transferType;
    r.MoneyType = request.currency;
    r.FundPassword = bytesOf(request.fundPassword);
    r.BankPassword = bytesOf(request.bankPassword);
    r.Amount = request.amount;
    r.Remark = request.note;
    if (request.function == 1013)
        trader.QryFundamt(r);
    else
        trader.QryBankTransfer(r);
    // These are the UTF-8 byte copies, so their sizes are already byte counts.
    session::secureZero(r.FundPassword.data(), std::size_t(r.FundPassword.size()));
    session::secureZero(r.BankPassword.data(), std::size_t(r.BankPassword.size()));
}

void BankWiring::btnCheckFundPassClick() {
    if (!page_) return;
    // A blank password, after trimming, shows a warning and returns the focus to the field;
    // nothing is sent.
    const QString password = page_->edtCheckFundPass->Password().trimmed();
    if (password.isEmpty()) {
        warn(tr2("请输入资金密码！"), tr2("错误信息"));
        page_->edtCheckFundPass->setFocus();
        return;
    }
    if (!connected()) {
        warn(tr2("交易服务器断开连接，请稍候重试！"), tr2("操作提示"));
        return;
    }
    QByteArray bytes = password.toUtf8();
    ctx_.sessions.Trader().FuncClientPwdChk(bytes);
    // The UTF-8 copy handed to the trader is overwritten once the call returns.
    session::secureZero(bytes.data(), std::size_t(bytes.size()));
}

// Hides the gate, refreshes the account data, asks for the bank accounts, and tells the listener
// at once when accounts are already known.
void BankWiring::FundPassChecked() {
    if (page_) page_->ShowFundCheckPanel(false);
    if (ctx_.refresh) ctx_.refresh();
    queryBankAccounts();
    if (OnBanksChanged && !banks_.isEmpty()) OnBanksChanged();
}

void BankWiring::event(session::WindowEvent e, const QByteArray& data) {
    if (!page_) return;
    switch (e) {
    case session::WindowEvent::BankPageRefresh:
        // BankPageRefresh carries either one bank-account record of exactly the struct size or an
        // empty payload. A payload of any other size is ignored.
        if (data.size() == qsizetype(sizeof(CClientBankacctField))) {
            addBank(data);
        } else if (data.isEmpty() && connected()) {
            // A transfer or balance answer: the log and the funds again.
            ctx_.sessions.Trader().QryBanktransferQry();
            ctx_.sessions.Trader().QryTradingaccount();
        }
        return;
    case session::WindowEvent::FundRecord: showFundInfo(data); return;
    // The box is shown only when the errorPopups hook is missing or returns false.
    case session::WindowEvent::BankTransferRefused:
        // Without error pop-ups the red order hint alone is easily missed.
        if (!(ctx_.errorPopups && ctx_.errorPopups())) warn(QString::fromUtf8(data), tr2("操作提示"));
        return;
    default: return;
    }
}

// The caller has checked that the record is the struct's size. Each line is "<bank no> <translated
// bank name>", and a line already known is dropped. A new line is selected when its id equals
// lastBank_ or it is the first item: with A, then B (remembered), then C arriving, B ends
// selected.
void BankWiring::addBank(const QByteArray& record) {
    CClientBankacctField r;
    // Copied byte for byte into a local struct instead of reading the byte array's storage as the
    // struct.
    std::memcpy(&r, record.constData(), sizeof r);
    const QString line = getField(r.BankNo).trimmed() + QLatin1Char(' ') + GetTransInfo(getField(r.BankName).trimmed());
    if (banks_.contains(line)) return;
    banks_ << line;
    page_->cbbBankID->addItem(line);
    if (line.section(QLatin1Char(' '), 0, 0) == lastBank_ || page_->cbbBankID->count() == 1)
        page_->cbbBankID->setCurrentIndex(page_->cbbBankID->count() - 1);
    if (OnBanksChanged) OnBanksChanged();
}

void BankWiring::showFundInfo(const QByteArray& record) {
    // A record of any other size is ignored.
    if (record.size() != qsizetype(sizeof(CTradingaccountField))) return;
    CTradingaccountField r;
    std::memcpy(&r, record.constData(), sizeof r);
    // When transferableText gives no text, the field keeps what it shows.
    const auto text = account::transferableText(r.MoneyType[0], r.FetchBalance, page_->cbbMoneyType->currentIndex(),
                                                page_->cbbBankBusiFlag->currentData().toString());
    if (text) page_->edtCanDrawMoney->setText(*text);
}

void BankWiring::warn(const QString& text, const QString& caption) {
    QMessageBox::warning(&ctx_.main, caption, text);
}

}  // namespace pravex::app
