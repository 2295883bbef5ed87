#pragma once
// The main window's side of the counter's messages: what the login told
// (notice, identity text, last login, password risk, risk notices), the
// personal queue of pushed messages, the bottom-right pop-up's list and
// position, the message window's page and mode, and the read confirmations.
// The widgets (messages/ui) show what this class says; the store's list of
// the last full query and the session are reached through ports. GUI thread.
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "messages/NoticePopupRules.h"
#include "vendor/records/Messages.h"

namespace pravex::messages {

// Main-window values the login sequence fills.
struct LoginValues {
    QString notice;         // lines separated by "^"
    QString identity;       // the reserved identity text
    int lastLoginDate = 0;  // yyyymmdd
    int lastLoginTime = 0;  // hhmmss
    QString lastLoginAddress;
    QString passwordRisk;   // "1" not changed for long, "2" initial password, empty none
    QString riskType, riskNotice1, riskNotice2;
    QString loginKind;      // of the login answer
};

struct MessagePorts {
    // The store's list of the last full query, in answer order.
    std::function<std::vector<CMessageNotificationField>()> storeMessages;
    // Sends the read confirmation of one message (the key is never empty).
    std::function<void(const QString& key)> confirmRead;
    // Asks the counter for every message (the store's list is emptied first).
    std::function<void()> queryMessages;
    std::function<int()> tradeDate;  // yyyymmdd
    // "不再提示": the stored switch and the trading date stored with it.
    std::function<bool()> storedShowHint;
    std::function<int()> storedHintDate;
    std::function<void(bool show, int tradeDate)> storeShowHint;
};

// What the pop-up shows.
struct PopupView {
    bool visible = false;
    bool attentionVisible = false;  // page "注意"
    bool messagesVisible = false;   // page "消息"
    PopupPage selected = PopupPage::None;
    QString riskSentence;
    QString title, time, content, position;  // position: "n/total"
};

// What the message window shows.
struct SysMsgView {
    int page = 0;  // 0 "系统通知", 1 "个人消息"
    QString notice, identity, lastLogin, lastAddress, riskLabel;
    QString title, time, content;  // one message
    bool nextVisible = false;      // "下一条"
};

class TMessageCenter {
public:
    enum class SysMsgMode { LoginNotice = 0, OneMessage = 2 };

    explicit TMessageCenter(MessagePorts ports) : ports_(std::move(ports)) {}

    LoginValues& Login() { return login_; }
    const LoginValues& Login() const { return login_; }

    // ---- the personal queue and the answers
    // A pushed message: to the head of the personal queue.
    void Pushed(const CQhMessageNotificationPushField& push);
    // A full query was answered: pushed messages learn their key (and read
    // flag) from the matching message of the answer, so they can be confirmed.
    void Answered();
    const std::deque<CMessageNotificationField>& Personal() const { return personal_; }
    // Messages not read yet: the store's unread ones and the queued pushes
    // that the store does not list.
    int UnreadCount() const;

    // ---- the pop-up
    // The notification entry: false when the pop-up is not touched.
    bool ShowNoticePopup(PopupMode mode);
    // "上一条" (−1) and "下一条" (+1).
    void MovePopup(int delta);
    // "X", with "不再提示" ticked or not.
    void ClosePopup(bool noMore);
    const PopupView& Popup() const { return popup_; }
    int PopupCount() const { return int(list_.size()); }

    // ---- the message window
    void PrepareSysMsg(int page) { page_ = page; }
    void SetSysMsgPage(int page) { page_ = page; }
    void SetSysMsgMode(SysMsgMode mode, const QString& key = QString());
    SysMsgMode Mode() const { return mode_; }
    SysMsgView RenderSysMsg() const;
    // "下一条": outside the login-notice mode the head of the personal queue goes.
    void NextSysMsg();
    // A message of the full list opened: shown by key and confirmed by key.
    void OpenFromList(const QString& key);
    // The window the login sequence opens at its end: when the login kind is
    // set or messages are unread.
    bool OpenAtLogin() const;

    // The one place read confirmations go out: by key, never empty.
    void Confirm(const CMessageNotificationField& m);

private:
    std::vector<CMessageNotificationField> storeNewestFirst() const;
    void display();

    MessagePorts ports_;
    LoginValues login_;
    std::deque<CMessageNotificationField> personal_;  // newest first
    // The pop-up.
    std::vector<CMessageNotificationField> list_;
    int current_ = 0;
    int total_ = 0;
    bool closed_ = false;
    bool offThisRun_ = false;
    PopupView popup_;
    // The message window.
    int page_ = 0;
    SysMsgMode mode_ = SysMsgMode::LoginNotice;
    QString key_;
    QSet<QString> confirmed_;  // keys confirmed in this run
};

// A message as the one-message page and the pop-up show it.
QString MessageTitle(const CMessageNotificationField& m);

// The full list's rows, newest first, that the category box keeps: number,
// date, time (six digits), title, read-flag text, content and the key.
std::vector<QStringList> FullListRows(const std::vector<CMessageNotificationField>& answerOrder, int boxIndex);

}  // namespace pravex::messages
