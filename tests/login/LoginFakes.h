/*
 * FakeView answers the login logic's queries from fields a test sets beforehand, and it records
 * every view command into public fields the test reads afterwards. FakeServices appends each
 * connection request to `calls` as one text line and returns preset error texts. MakeConfig writes
 * a Client.ini into the temporary home and loads it through the real loader. WaitFor pumps Qt
 * events so queued work, such as a speed test, can finish while a test waits.
 */
#pragma once
// Fakes for the login window's view and services, and a configuration on a
// temporary home.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <memory>

#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "session/login/LoginDialogLogic.h"
#include "support/TempHome.h"

namespace pravex::login::test {

struct Box {
    QString text, caption;
    BoxIcon icon;
};

class FakeView : public ILoginView {
public:
    LoginInput input;
    bool remember = false;
    std::vector<Box> boxes;
    bool loginEnabled = true;
    bool waiting = false;
    QString code, label;
    // Holds the index from the last SelectSite call; it is -2 until one arrives.
    int site = -2;
    int passwordChanges = 0;
    // Stays -1 until EndDialog is called.
    int ended = -1;  // 1 ok, 0 cancel
    // Preset answer for AskYesNo. The question is also pushed onto boxes with BoxIcon::None, so
    // tests see prompts and message boxes in one ordered list.
    bool answerYes = false;
    LoginField focused = LoginField::None;

    LoginInput Input() const override { return input; }
    bool SaveNameChecked() const override { return remember; }
    // Writes into the same fields that SaveNameChecked and Input return, so what the logic shows
    // is what it reads back, as with a real form.
    void ShowUserInfo(bool r, const QString& lastId) override {
        remember = r;
        input.account = lastId;
    }
    void MessageBox(const QString& t, const QString& c, BoxIcon i) override { boxes.push_back({t, c, i}); }
    bool AskYesNo(const QString& t, const QString& c) override {
        boxes.push_back({t, c, BoxIcon::None});
        return answerYes;
    }
    void Focus(LoginField f) override { focused = f; }
    void SetLoginEnabled(bool e) override { loginEnabled = e; }
    void ShowWaiting(bool v) override { waiting = v; }
    void SetConfirmCode(const QString& c) override { code = c; }
    void ClearConfirmBox() override { input.confirmCode.clear(); }
    void SetLoginTypeLabel(const QString& t) override { label = t; }
    void SelectSite(int i) override { site = i; }
    void OpenPasswordChange() override { ++passwordChanges; }
    void EndDialog(bool ok) override { ended = ok ? 1 : 0; }
};

class FakeServices : public ILoginServices {
public:
    QStringList calls;
    QString lastError = QStringLiteral("[112011]密码错误");
    QString reason = QStringLiteral("对方关闭连接");
    // Stays -1 until EndProgram is called, then becomes 1 for an upgrade and 0 otherwise.
    int endProgram = -1;
    void ConnectSite(int index, const QString& account, const QString& password) override {
        // Arguments are joined by spaces, so tests compare whole lines such as "ConnectSite 0
        // 100001 demo100001".
        calls << QStringLiteral("ConnectSite %1 %2 %3").arg(index).arg(account, password);
    }
    void ConnectSessions(const QString& account, const QString& password) override {
        calls << QStringLiteral("ConnectSessions %1 %2").arg(account, password);
    }
    void ReleaseTrade() override { calls << QStringLiteral("ReleaseTrade"); }
    QString LastLoginError() const override { return lastError; }
    QString DisconnectReason() const override { return reason; }
    void EndProgram(bool upgrade) override { endProgram = upgrade ? 1 : 0; }
};

// Client.ini with the given site lines on a temporary home.
inline std::unique_ptr<TLoadIniFile_Impl> MakeConfig(const pravex::test::TempHome& home, const QStringList& sites,
                                                     const QString& extraParam = QString(),
                                                     TextFilter unscramble = {}) {
    // The extra lines come first: with Windows ini rules the first key wins.
    QByteArray ini = "[Param]\n" + extraParam.toUtf8() + "\nUseConfirmCode=1\nConfirmCodeType=0\n[LoginServer]\nCount=" +
                     QByteArray::number(sites.size()) + "\nindex=0\n";
    // Keys are numbered from one and the text is GBK-encoded; two sites give Count=2, Server1 and
    // Server2.
    for (int i = 0; i < sites.size(); ++i) ini += "Server" + QByteArray::number(i + 1) + "=" + pravex::toGbk(sites[i]) + "\n";
    home.write(QStringLiteral("Client.ini"), ini);
    ConfigOptions o;
    // The loader looks in this directory, so it reads the file just written. LoadIniFile runs
    // before the return, so callers get a filled configuration.
    o.programDir = home.path();
    o.unscramble = std::move(unscramble);
    auto config = std::make_unique<TLoadIniFile_Impl>(o);
    config->LoadIniFile();
    return config;
}

// Processes events in slices of up to 10 ms until pred holds or ms elapse, then returns pred
// evaluated once more, so a condition met right at the deadline still passes.
template <class Pred>
bool WaitFor(Pred pred, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

}  // namespace pravex::login::test
