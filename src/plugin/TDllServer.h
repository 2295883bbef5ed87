#pragma once
// The plug-in host: loads the plug-in libraries from the program's plug-in
// folder, hands them counter answers, pushes and commands, and serves their
// requests (trader requests sent on the trading session with request numbers
// of their own, status lines, the login chain's unified-account step).
//
// Threads. Created, loaded, unloaded and destroyed on the GUI thread.
// Forward (answers) may be called from any network thread: it copies the
// answer and queues it for the delivery worker CResponse, which delivers in
// arrival order. Pushes and commands are delivered on the caller's thread.
// Every call into a plug-in (FuncDllProcess) and every change of the plug-in
// list or the routes is made under one re-entrant send lock, so a plug-in may
// call back into the host from inside FuncDllProcess; a plug-in must not block
// there waiting for another thread that needs the host. Requests that touch
// windows, made from a plug-in's own thread, are queued to the GUI thread.
//
// Shutdown: the worker stops first, then every plug-in gets FuncDestory, in
// load order; the libraries are unmapped when the host is destroyed.
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "plugin/CResponse.h"
#include "plugin/LoadMatrix.h"
#include "plugin/PluginHostServices.h"
#include "plugin/PluginLibrary.h"
#include "plugin/PluginRoutes.h"
#include "session/SessionPorts.h"

namespace pravex::plugin {

// The objects every plug-in is handed after FuncInit (messages 9, 11 and 0);
// opaque to the plug-ins, which receive the address of each reference.
struct SharedObjects {
    void* appLog = nullptr;
    void* orderLog = nullptr;
    void* store = nullptr;
};

class TDllServer final : public session::IPluginForward, public session::IPluginHandOff {
public:
    TDllServer(QString pluginFolder, IPluginHostServices& services);
    ~TDllServer() override;
    TDllServer(const TDllServer&) = delete;
    TDllServer& operator=(const TDllServer&) = delete;

    void SetSharedObjects(const SharedObjects& objects) { shared_ = objects; }
    const QString& Folder() const { return folder_; }

    // ---- loading (GUI thread)
    // Maps and initialises one plug-in (inactive). False when the name leaves
    // the folder, the file is missing, an export is missing (logged) or its
    // start fails (logged).
    bool LoadDll(const QString& library);
    // Loads one plug-in as its rule says for these facts (the host fills in
    // the file, the active flags), builds its forms, marks it active and sends
    // its first commands. True when it is active afterwards.
    bool LoadPlugin(PluginKind kind, LoadFacts facts);
    // The after-login plug-ins in their order.
    void SetupPlugins(const LoadFacts& facts);
    // The unified-account step: true when the plug-in was loaded and the login
    // waits for its request 5001; false when the login goes on now (no
    // record asks for it, or it could not be loaded: logged).
    bool LoadUnionAccessDll(const std::vector<QByteArray>& unifiedAuthRecords, const LoadFacts& facts);
    // Unloads one plug-in: inactive, FuncDestory, its routes dropped, the
    // panels its forms were built in released.
    void UnLoadDll(const QString& library);
    // Unloads both order-entry plug-ins; true when the proxy one was loaded
    // (its proxy-client connections are then to be dropped).
    bool UnLoadTradeModules();
    // Stops the worker, then calls FuncDestory of every plug-in in load order.
    void Shutdown();

    // ---- queries (any thread)
    int GetDllObjIndex(const QString& library) const;
    bool IsDllActivate(const QString& library) const;
    std::vector<QString> LoadedNames() const;
    std::size_t RouteCount() const;
    // Blocks until every queued answer was delivered (tests, shutdown).
    void DrainAnswers();

    // ---- commands (GUI thread)
    // One command to one plug-in, when it is loaded and active.
    void processExeRequest(void* data, std::intptr_t length, const QString& library, int message);
    // Lets an active plug-in build one more form in `panel` (the settings
    // form, kind 1); false when it is not active.
    bool LoadForm(const QString& library, void* panel, int formKind);
    // One command to the order-entry plug-in in use (generic, else proxy), active or not.
    void SendToTradeModule(void* data, std::intptr_t length, int message);

    // ---- IPluginForward (any thread): answers queued, callback pushes delivered
    void Forward(const session::PluginPacket& packet) override;
    // ---- IPluginHandOff (GUI thread): to active plug-ins only, nothing logged otherwise
    void SendCommand(const char* library, int command, int eventKind, const QByteArray& record) override;
    void Push(const char* library, int pushId, int pushKind, const QByteArray& record) override;
    // Whether any plug-in is active (pushes reach nobody otherwise). Any thread.
    bool AnyPluginActive() const override { return anyActive_.load(std::memory_order_relaxed); }

    // The entry the plug-ins call (any thread).
    int ProcessDllRequest(void* a, void* b, int reserved, std::uint8_t flag, int message);

private:
    struct Entry {
        QString name;
        std::unique_ptr<PluginLibrary> library;
        bool active = false;
        std::vector<Panel> panels;  // where its forms were built
    };
    static std::int32_t hostEntry(void* context, void* a, void* b, std::int32_t reserved, std::uint8_t flag,
                                  std::int32_t message);
    Entry* find(const QString& library);
    const Entry* find(const QString& library) const;
    void processDllResponse(const AnswerNode& node);
    void deliverPush(const char* library, int pushId, int pushKind, const QByteArray& record);
    int traderRequest(void* a, void* b, std::uint8_t flag);
    // Request 3023: fills the plug-in's record from the quote board in front.
    int quoteSnapshot(void* a);
    void unload(const QString& library);
    // Runs `work` on the GUI thread: now when called there, else queued.
    void onGui(std::function<void()> work);
    // Keeps anyActive_ equal to the entries' flags; send lock held.
    void noteActive();

    QString folder_;
    IPluginHostServices& services_;
    SharedObjects shared_;
    mutable std::recursive_mutex sendLock_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<PluginLibrary>> retired_;  // unloaded, still mapped
    PluginRoutes routes_;
    std::unique_ptr<QObject> gui_;
    std::atomic<bool> shutDown_{false};
    std::atomic<bool> anyActive_{false};
    CResponse response_;  // last: its thread stops before the rest goes
};

}  // namespace pravex::plugin
