#pragma once
// Plugs the plug-in host into the main window: the host over the program's
// plug-in folder, fed by the sessions, sending plug-in requests on the
// trading session, showing their status lines and continuing the login when
// the unified-account plug-in is done. Lives on the GUI thread, inside the
// login wiring; the sessions forward to the host until they are released,
// so they go before it (after Shutdown()).
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "plugin/TDllServer.h"

namespace pravex::login {
class LoginSessions;
}

namespace pravex::app {

class TfrmMain;

class PluginWiring final : public plugin::IPluginHostServices {
public:
    PluginWiring(TfrmMain& main, login::LoginSessions& sessions, QString folder, QString conditionAddress,
                 std::function<void()> unionDone);
    ~PluginWiring() override;

    plugin::TDllServer& Host() { return *host_; }
    // After the login: the account's plug-ins as its rights, the counter
    // version and the language say.
    void SetupPlugins(const QString& fundAccount, const QString& rights, bool counter20, bool english);
    // The host's worker stops, then every plug-in is destroyed in load order.
    void Shutdown();

    // IPluginHostServices
    int SendFuncRequest(int functionId, const void* data, int length, int requestId) override;
    QString OwnFundAccount() const override;
    bool IsConditionFuncId(int functionId) const override;
    void ShowReturnMsg(const QString& text, bool ok) override;
    void OrderLog(const QString& text, int level) override;
    void UnionAccessDone() override;

private:
    TfrmMain& main_;
    login::LoginSessions& sessions_;
    const QString conditionAddress_;  // set once: read from any thread
    std::function<void()> unionDone_;
    mutable std::mutex accountMutex_;
    QString fundAccount_;
    std::unique_ptr<plugin::TDllServer> host_;
};

}  // namespace pravex::app
