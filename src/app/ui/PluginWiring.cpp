#include "app/ui/PluginWiring.h"

#include "app/ConditionFuncIds.h"
#include "app/ui/ufrmMain.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {

PluginWiring::PluginWiring(TfrmMain& main, login::LoginSessions& sessions, QString folder, QString conditionAddress,
                           std::function<void()> unionDone)
    : main_(main),
      sessions_(sessions),
      conditionAddress_(std::move(conditionAddress)),
      unionDone_(std::move(unionDone)),
      host_(std::make_unique<plugin::TDllServer>(std::move(folder), *this)) {
    plugin::SharedObjects shared;
    shared.store = nullptr;  // the store's C++ object means nothing to a C plug-in
    host_->SetSharedObjects(shared);
    sessions_.SetPluginHost(host_.get(), host_.get());
}

PluginWiring::~PluginWiring() { Shutdown(); }

void PluginWiring::SetupPlugins(const QString& fundAccount, const QString& rights, bool counter20, bool english) {
    {
        std::lock_guard l(accountMutex_);
        fundAccount_ = fundAccount;
    }
    plugin::LoadFacts facts;
    facts.rights = rights;
    facts.counter20 = counter20;
    facts.english = english;
    facts.connected = sessions_.Trader().IsConnected();
    host_->SetupPlugins(facts);
}

void PluginWiring::Shutdown() { host_->Shutdown(); }

int PluginWiring::SendFuncRequest(int functionId, const void* data, int length, int requestId) {
    return sessions_.Trader().SendFuncRequest(functionId, data, length, requestId);
}

QString PluginWiring::OwnFundAccount() const {
    std::lock_guard l(accountMutex_);
    return fundAccount_;
}

bool PluginWiring::IsConditionFuncId(int functionId) const {
    return app::IsConditionFuncId(conditionAddress_, functionId);
}

void PluginWiring::ShowReturnMsg(const QString& text, bool ok) { main_.ShowReturnMsg(GetTransInfo(text), ok); }

void PluginWiring::OrderLog(const QString& text, int level) {
    if (main_.Session.OrderLog) main_.Session.OrderLog->WriteLog(text.toUtf8().constData(), level);
}

void PluginWiring::UnionAccessDone() {
    if (unionDone_) unionDone_();
}

}  // namespace pravex::app
