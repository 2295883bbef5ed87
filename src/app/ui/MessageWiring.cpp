/*
 * Connects the counter's system messages to the main window through one TMessageCenter. The
 * center's ports read stored message answers, confirm reads and query through the trader session,
 * and keep the show-hint switch in the trade config. Listeners on TradeGrids pass pushes, login
 * answers and the message grid's answers into the center. Each of these then refreshes whichever
 * message windows are visible, the notice pop-up and the status bar's unread count. Attach can be
 * called more than once: it refreshes the login values each time but wires the menu entries and
 * the picture only the first time.
 */
#include "app/ui/MessageWiring.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <cstring>

#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "messages/ui/TMsgfrm.h"
#include "messages/ui/ufrmQrySysMe.h"
#include "messages/ui/ufrmSysMsg.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "vendor/records/Messages.h"

namespace pravex::app {

namespace {
// The class name passed with every handler name to logsys::guarded in this file.
constexpr const char* kClass = "TfrmMain";

// Each stored raw answer is copied byte for byte into a record, and any answer whose size is not
// exactly one record is skipped. Three stored answers with one of them short therefore yield two
// records.
std::vector<CMessageNotificationField> storeMessages(const data::TBasicInfo_Impl& store) {
    std::vector<CMessageNotificationField> out;
    for (const QByteArray& r : store.Answers(data::AnswerList::SystemMessage)) {
        if (r.size() != qsizetype(sizeof(CMessageNotificationField))) continue;
        CMessageNotificationField m;
        std::memcpy(&m, r.constData(), sizeof m);
        out.push_back(m);
    }
    return out;
}
}  // namespace

MessageWiring::MessageWiring(Context context) : ctx_(context) {
    messages::MessagePorts ports;
    // These ports capture this; center_ is a member and is destroyed together with this object.
    ports.storeMessages = [this] { return storeMessages(ctx_.store); };
    ports.confirmRead = [this](const QString& key) {
        // While the trader session is disconnected, the read confirmation is dropped and not
        // retried here.
        if (ctx_.sessions.Trader().IsConnected()) ctx_.sessions.Trader().MessageReadStatusConfirm(key);
    };
    ports.queryMessages = [this] { queryMessages(); };
    // A trade date that is not a number converts to 0.
    ports.tradeDate = [this] { return ctx_.main.Session.TradeDate.toInt(); };
    ports.storedShowHint = [this] { return ctx_.config.sShowHintMsg; };
    ports.storedHintDate = [this] { return ctx_.config.CurrentTradeDate.toInt(); };
    // Turning the hint on writes only "1" under Param. Turning it off on trade date n also stores
    // n as CurrentTradeDate, in memory and in the file.
    ports.storeShowHint = [this](bool show, int tradeDate) {
        ctx_.config.sShowHintMsg = show;
        ctx_.config.WriteTradeString(QStringLiteral("Param"), QStringLiteral("sShowHintMsg"), show ? QStringLiteral("1") : QStringLiteral("0"));
        // Switched off for this trading date: the date goes with the switch.
        if (!show) {
            ctx_.config.CurrentTradeDate = QString::number(tradeDate);
            ctx_.config.WriteTradeString(QStringLiteral("Param"), QStringLiteral("CurrentTradeDate"), ctx_.config.CurrentTradeDate);
        }
    };
    center_ = std::make_unique<messages::TMessageCenter>(std::move(ports));

    // TradeGrids keeps these listeners. When alive_ is destroyed with this object, the weak copies
    // expire and the listeners stop calling into it.
    std::weak_ptr<bool> alive = alive_;
    ctx_.grids.AddEventListener([this, alive](session::WindowEvent event, const QByteArray& data) {
        if (!alive.expired()) logsys::guarded(kClass, "ShowSysMsg", [&] { onEvent(int(event), data); });
    });
    ctx_.grids.AddGridListener([this, alive](session::Grid grid) {
        // Only an answer for the SystemMessages grid counts as a full-query answer; other grids
        // are ignored.
        if (!alive.expired() && grid == session::Grid::SystemMessages) logsys::guarded(kClass, "ShowSysMsg", [&] { answered(); });
    });
    // This only shows a message window that already exists; it never creates one. The destructor
    // clears it again.
    ctx_.main.ShowSysMsg = [this] {
        if (sysMsg_) sysMsg_->show();
    };
}

// The callback is cleared so the main window cannot call into this object after it is gone. The
// pop-up is deleted by hand because it was created without a parent.
MessageWiring::~MessageWiring() {
    ctx_.main.ShowSysMsg = nullptr;
    ctx_.main.imgSysMsg->removeEventFilter(this);
    delete popup_.data();  // a top-level window of its own
}

void MessageWiring::Attach() {
    // The login values are refreshed on every call, before the attached_ check.
    const session::TradeSessionInfo info = ctx_.sessions.Trader().Info();
    messages::LoginValues& login = center_->Login();
    login.lastLoginDate = info.LastLoginDate;
    login.lastLoginTime = info.LastLoginTime;
    login.lastLoginAddress = info.LastLoginAddress;
    login.passwordRisk = info.PasswordRisk;
    login.loginKind = info.LoginKind;
    login.notice = info.LoginNotice;
    if (attached_) return;
    attached_ = true;
    // A missing action is skipped. Connecting with this as the context ends the connection when
    // this object is destroyed. name points to a string literal, so capturing the pointer stays
    // valid.
    const auto wire = [this](const char* name, void (MessageWiring::*open)()) {
        auto* a = ctx_.main.findChild<QAction*>(QLatin1String(name));
        if (!a) return;
        a->setEnabled(true);
        a->setToolTip(QString());
        connect(a, &QAction::triggered, this, [this, open, name] { logsys::guarded(kClass, name, [&] { (this->*open)(); }); });
    };
    wire("mniSysMsg", &MessageWiring::mniSysMsgClick);
    wire("mniQrySysMe", &MessageWiring::mniQrySysMeClick);
    // The picture's mouse releases arrive in eventFilter.
    ctx_.main.imgSysMsg->installEventFilter(this);
    ctx_.main.imgSysMsg->setCursor(Qt::PointingHandCursor);
    refreshHint();
}

// A push is handled completely and returns. A login notice, identity record or risk texts fall
// through to refresh the visible message window, and any other event is ignored.
void MessageWiring::onEvent(int event, const QByteArray& data) {
    using session::WindowEvent;
    messages::LoginValues& login = center_->Login();
    switch (WindowEvent(event)) {
    case WindowEvent::MessagePushed: {
        // A push of the wrong byte size is dropped before anything changes.
        if (data.size() != qsizetype(sizeof(CQhMessageNotificationPushField))) return;
        CQhMessageNotificationPushField push;
        std::memcpy(&push, data.constData(), sizeof push);
        center_->Pushed(push);
        showNoticePopup(messages::PopupMode::Push);
        // A push carries no key: the full query's answer gives it, so that
        // the message can be confirmed once it is read.
        queryMessages();
        refreshHint();
        return;
    }
    case WindowEvent::LoginNotice: login.notice = ctx_.sessions.Trader().Info().LoginNotice; break;
    case WindowEvent::IdentityInfo:
        if (data.size() == qsizetype(sizeof(CFutuIdentityInfoField))) {
            CFutuIdentityInfoField r;
            std::memcpy(&r, data.constData(), sizeof r);
            login.identity = getField(r.ReservedInfo);
        }
        break;
    case WindowEvent::LoginLogParts: {
        // "a;b;c" gives riskType a, riskNotice1 b and riskNotice2 c. A missing part becomes an
        // empty string, and parts after the third are ignored.
        const QStringList parts = QString::fromUtf8(data).split(u';');
        login.riskType = parts.value(0);
        login.riskNotice1 = parts.value(1);
        login.riskNotice2 = parts.value(2);
        break;
    }
    default: return;
    }
    if (sysMsg_ && sysMsg_->isVisible()) sysMsg_->RefreshData();
}

// The center takes the answer first, so the refreshed windows, the pop-up and the count below all
// see the new list.
void MessageWiring::answered() {
    center_->Answered();
    if (fullList_ && fullList_->isVisible()) fullList_->RefreshData();
    if (sysMsg_ && sysMsg_->isVisible()) sysMsg_->RefreshData();
    showNoticePopup(messages::PopupMode::QueryAnswer);
    refreshHint();
}

// The center decides whether the pop-up is due for this mode. The pop-up is created once without a
// parent and then reused.
void MessageWiring::showNoticePopup(messages::PopupMode mode) {
    if (!center_->ShowNoticePopup(mode)) return;
    if (!popup_) {
        popup_ = new messages::ui::TMsgfrm(*center_);
        popup_->OnClosed = [this] { refreshHint(); };
    }
    popup_->Render();
}

// Created on first use with the main window as its parent; each OnClosed updates the unread count.
messages::ui::TfrmSysMsg& MessageWiring::sysMsg() {
    if (!sysMsg_) {
        sysMsg_ = new messages::ui::TfrmSysMsg(*center_, &ctx_.main);
        sysMsg_->OnClosed = [this] { refreshHint(); };
    }
    return *sysMsg_;
}

// The window is made before the center prepares the page, so a page 0 preparation during login
// leaves it built but hidden.
void MessageWiring::PrepareSysMsg(int page) {
    sysMsg();
    center_->PrepareSysMsg(page);
    refreshHint();
}

// The notice pop-up is offered in Notice mode whether or not the message window opened.
void MessageWiring::OpenAtLogin() {
    if (center_->OpenAtLogin()) {
        center_->SetSysMsgMode(messages::TMessageCenter::SysMsgMode::LoginNotice);
        center_->SetSysMsgPage(0);
        messages::ui::TfrmSysMsg& window = sysMsg();
        // Opened by the login, it must not take the keyboard from the main
        // window; where the platform activates every new window anyway, the
        // main window gets it back.
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        // Reset right after show so that later shows activate the window as usual.
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (ctx_.main.isVisible()) ctx_.main.activateWindow();
    }
    showNoticePopup(messages::PopupMode::Notice);
}

// PrepareSysMsg happens first and the mode is set afterwards. RefreshData runs after show so the
// visible window holds the current data.
void MessageWiring::mniSysMsgClick() {
    PrepareSysMsg(0);
    center_->SetSysMsgMode(messages::TMessageCenter::SysMsgMode::LoginNotice);
    messages::ui::TfrmSysMsg& window = sysMsg();
    window.show();
    window.RefreshData();
    window.raise();
    window.activateWindow();
}

// The query goes out before the list opens, so its answer reaches the list through answered()
// while it is open.
void MessageWiring::mniQrySysMeClick() {
    queryMessages();
    messages::ui::FullListPorts ports;
    ports.messages = [this] { return storeMessages(ctx_.store); };
    ports.query = [this] { queryMessages(); };
    ports.open = [this](const QString& key) { openMessage(key); };
    ports.monotonicMs = [] { return SystemClock::instance().monotonicMs(); };
    // The list lives on the stack and exec blocks until it closes. fullList_ is a QPointer, so it
    // turns null when the list is destroyed on return.
    messages::ui::TfrmQrySysMe list(std::move(ports), &ctx_.main);
    fullList_ = &list;
    // Runs before exec, because nothing here runs again until the modal list closes.
    if (OnFullListOpen) OnFullListOpen(list);
    list.exec();
}

// Page 1 is prepared, the message is chosen by key and the window is run modally. The query after
// exec returns fetches the list again once the message has been read.
void MessageWiring::openMessage(const QString& key) {
    PrepareSysMsg(1);
    center_->OpenFromList(key);  // shown by key and confirmed by key
    messages::ui::TfrmSysMsg& window = sysMsg();
    window.RefreshData();
    if (OnMessageOpen) OnMessageOpen(window);
    if (window.isVisible()) window.hide();  // shown non-modally before: modal now
    window.exec();
    queryMessages();
}

void MessageWiring::queryMessages() {
    session::CTraderMode& trader = ctx_.sessions.Trader();
    // Nothing is sent unless the session is connected and reports IsCounter20.
    if (trader.IsConnected() && trader.Info().IsCounter20()) trader.QryMessageNotification();
}

// With 3 unread messages the label reads the translated "消息" followed by "(3)" in red. With 0 it
// shows only the word and its style sheet is cleared. The "unread" property holds the same count.
void MessageWiring::refreshHint() {
    QLabel* picture = ctx_.main.imgSysMsg;
    const int unread = center_->UnreadCount();
    picture->setProperty("unread", unread);
    picture->setText(unread > 0 ? GetTransInfo(QStringLiteral("消息")) + QStringLiteral("(%1)").arg(unread)
                                : GetTransInfo(QStringLiteral("消息")));
    picture->setStyleSheet(unread > 0 ? QStringLiteral("color: red") : QString());
}

// A release on the picture opens page 1 in OneMessage mode. Unlike the menu entry, it raises the
// window but does not activate it. The event is still passed on to the base filter.
bool MessageWiring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ctx_.main.imgSysMsg && event->type() == QEvent::MouseButtonRelease)
        logsys::guarded(kClass, "imgSysMsgClick", [&] {
            PrepareSysMsg(1);
            center_->SetSysMsgMode(messages::TMessageCenter::SysMsgMode::OneMessage);  // the personal queue's head
            messages::ui::TfrmSysMsg& window = sysMsg();
            window.show();
            window.RefreshData();
            window.raise();
        });
    return QObject::eventFilter(watched, event);
}

}  // namespace pravex::app
