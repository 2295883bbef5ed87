#pragma once
// Plugs the counter's messages into the main window: the login sequence's
// message steps (the window prepared quietly, opened at the end when the
// login kind is set or messages are unread, the notice pop-up), the login
// answers that fill the message window (notice, identity text, risk texts),
// pushed messages and full-query answers into the pop-up, the entries
// "系统消息" and "全量系统消息", and the status bar's "消息" picture with the
// number of unread messages. Lives with the login wiring; GUI thread.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "messages/MessageCenter.h"
#include "messages/ui/TMsgfrm.h"
#include "messages/ui/ufrmQrySysMe.h"
#include "messages/ui/ufrmSysMsg.h"

class QAction;

namespace pravex {
class TLoadIniFile_Impl;
}
namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class MessageWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        TLoadIniFile_Impl& config;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
    };
    explicit MessageWiring(Context context);
    ~MessageWiring() override;

    // After the account's folder exists: the menu entries and the picture.
    void Attach();
    // The login sequence's steps: preparation (page 0, quietly) and the end.
    void PrepareSysMsg(int page);
    void OpenAtLogin();
    // "系统消息": the message window on its first page, login-notice mode.
    void mniSysMsgClick();
    // "全量系统消息": the full list, after a new full query (modal).
    void mniQrySysMeClick();
    // Called with the full list before it runs modally (tests).
    std::function<void(messages::ui::TfrmQrySysMe&)> OnFullListOpen;
    // Called with the message window before a double-clicked row runs it modally (tests).
    std::function<void(messages::ui::TfrmSysMsg&)> OnMessageOpen;

    messages::TMessageCenter& Center() { return *center_; }
    messages::ui::TMsgfrm* Popup() const { return popup_.data(); }
    messages::ui::TfrmSysMsg* SysMsg() const { return sysMsg_.data(); }
    messages::ui::TfrmQrySysMe* FullList() const { return fullList_.data(); }

protected:
    // A click on the status bar's "消息" picture opens the personal messages.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEvent(int event, const QByteArray& data);
    void answered();
    void showNoticePopup(messages::PopupMode mode);
    messages::ui::TfrmSysMsg& sysMsg();
    void openMessage(const QString& key);
    void refreshHint();
    void queryMessages();

    Context ctx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<messages::TMessageCenter> center_;
    QPointer<messages::ui::TMsgfrm> popup_;  // owned by the application, deleted here
    QPointer<messages::ui::TfrmSysMsg> sysMsg_;
    QPointer<messages::ui::TfrmQrySysMe> fullList_;
    bool attached_ = false;
};

}  // namespace pravex::app
