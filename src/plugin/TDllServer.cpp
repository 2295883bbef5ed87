/*
 * Hosts the plug-in libraries. Loading maps a library, gives it the host callback with this object
 * as context, initialises it and hands it the addresses of the shared objects. The load rules then
 * decide which forms and first commands follow before the plug-in is marked active. Answers go
 * through a queue to a worker that delivers them, by request number, to the owning plug-in. Pushes
 * and commands reach the active entries straight away. Every plug-in call and every change to
 * entries_ or routes_ happens under the recursive sendLock_.
 */
#include "plugin/TDllServer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cstring>

#include "logsys/AppLog.h"
#include "plugin/PushMapping.h"

namespace pravex::plugin {

namespace {
// Function ids of the funds and positions answers. When the terminal requested them itself, they
// are passed on to plug-ins.
constexpr std::int32_t kFundsAnswer = 338300;
constexpr std::int32_t kPositionsAnswer = 338303;
// Marks where the funds and positions broadcast in processDllResponse stops.
constexpr char kTradeCard[] = "c_tradecard";

// The terminal numbers its own requests above the plug-ins' range (some of
// them negative too, such as the after-login queries).
bool pluginRequest(std::int32_t requestId) { return requestId <= PRAVEX_FIRST_PLUGIN_REQUEST; }
// True for a funds or positions answer to one of the terminal's own requests rather than a
// plug-in's.
bool ownFundsOrPositions(const AnswerNode& n) {
    return !pluginRequest(n.requestId) && (n.functionId == kFundsAnswer || n.functionId == kPositionsAnswer);
}

void logText(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }

QString notLinked(const QString& library) {
    return QStringLiteral("szDllName = [") + library + QStringLiteral("未关联上Dll...");
}
}  // namespace

// gui_ is created on the constructing thread, so gui_->thread() later tells onGui which thread
// counts as the GUI thread.
TDllServer::TDllServer(QString pluginFolder, IPluginHostServices& services)
    : folder_(std::move(pluginFolder)),
      services_(services),
      gui_(std::make_unique<QObject>()),
      response_([this](const AnswerNode& node) { processDllResponse(node); }) {}

// Shutdown does nothing on a second call, so destroying after an explicit Shutdown is fine.
// Clearing entries_ and retired_ releases the PluginLibrary objects, including those kept after an
// unload.
TDllServer::~TDllServer() {
    logsys::guarded("TDllServer", "~TDllServer", [&] {
        Shutdown();
        std::lock_guard l(sendLock_);
        entries_.clear();
        retired_.clear();
    });
}

// Plug-ins call this static trampoline. The context is the `this` registered through
// FuncExeProcess in LoadDll, and a null context returns -1.
std::int32_t TDllServer::hostEntry(void* context, void* a, void* b, std::int32_t reserved, std::uint8_t flag,
                                   std::int32_t message) {
    auto* host = static_cast<TDllServer*>(context);
    if (!host) return -1;
    return host->ProcessDllRequest(a, b, reserved, flag, message);
}

// Linear search by name. The pointer is valid only while entries_ is unchanged, so callers hold
// sendLock_ while they use it.
TDllServer::Entry* TDllServer::find(const QString& library) {
    for (Entry& e : entries_)
        if (e.name == library) return &e;
    return nullptr;
}

const TDllServer::Entry* TDllServer::find(const QString& library) const {
    return const_cast<TDllServer*>(this)->find(library);
}

// Queued work runs later from gui_'s event loop, so the caller does not wait for it. An exception
// it throws is caught and logged by guarded.
void TDllServer::onGui(std::function<void()> work) {
    if (QThread::currentThread() == gui_->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(gui_.get(), [work = std::move(work)] { logsys::guarded("TDllServer", "onGui", work); },
                              Qt::QueuedConnection);
}

// ---- loading

bool TDllServer::LoadDll(const QString& library) {
    // The entry is added inactive, so commands and pushes skip it until LoadPlugin activates it.
    // The shared-object messages pass the address of each shared_ field, not its value.
    return logsys::guarded("TDllServer", "LoadDll", [&]() -> bool {
        const std::optional<QString> path = resolveInFolder(folder_, library);
        if (!path) return false;  // the loader that asked reports
        QString why;
        std::unique_ptr<PluginLibrary> lib = PluginLibrary::open(*path, &why);
        if (!lib) {
            logText(QStringLiteral("TDllServer LoadDll: ") + *path + QStringLiteral(" refused: ") + why, 3);
            return false;
        }
        const PluginExports& x = lib->exports();
        std::lock_guard l(sendLock_);
        // Reloading a name first unloads the old copy, which keeps names unique in entries_.
        if (find(library)) unload(library);
        x.FuncExeProcess(&TDllServer::hostEntry, this);
        entries_.push_back({library, std::move(lib), false, {}});
        x.FuncInit(0);
        x.FuncDllProcess(&shared_.appLog, nullptr, PRAVEX_MSG_APP_LOG, 0, 1);
        x.FuncDllProcess(&shared_.orderLog, nullptr, PRAVEX_MSG_ORDER_LOG, 0, 1);
        x.FuncDllProcess(&shared_.store, nullptr, PRAVEX_MSG_STORE, 0, 1);
        return true;
    });
}

// The host overwrites the file, already-active and condition flags in facts, so the rule sees the
// current state. When the rule says not to load, the result is whether the plug-in is already
// active.
bool TDllServer::LoadPlugin(PluginKind kind, LoadFacts facts) {
    return logsys::guarded("TDllServer", "LoadPlugin", [&]() -> bool {
        const QString name = QString::fromLatin1(libraryName(kind));
        facts.filePresent = resolveInFolder(folder_, name).has_value();
        facts.alreadyActive = IsDllActivate(name);
        facts.conditionActive = IsDllActivate(QString::fromLatin1(libraryName(PluginKind::Condition)));
        const LoadRule rule = loadRule(kind, facts);
        if (!rule.whenMissing.text.isEmpty()) logText(rule.whenMissing.text, rule.whenMissing.level);
        if (!rule.load) return facts.alreadyActive;
        if (!LoadDll(name)) {
            logText(rule.whenFailed.text, rule.whenFailed.level);
            return false;
        }
        std::lock_guard l(sendLock_);
        Entry* e = find(name);
        if (!e) return false;
        for (const FormSpec& form : rule.forms) {
            // PanelFor may return null. The form is still loaded and the panel recorded, but
            // FormBuilt is told only for a real parent.
            void* parent = services_.PanelFor(form.panel);
            e->library->exports().FuncLoadForm(parent, form.formKind);
            e->panels.push_back(form.panel);
            if (parent) services_.FormBuilt(parent, name, form.formKind);
        }
        // Active before the first commands, so the quick-code lists, the
        // status colours and the rest reach the plug-in.
        e->active = true;
        noteActive();
        for (int command : rule.commands) {
            PravexPluginBlock block{};
            void* data = services_.CommandData(command);
            // Quick-code lists go wrapped in a block whose at40.data points at the service data,
            // with length 4, instead of as the raw data.
            if (command == PRAVEX_MSG_QUICK_CODES || command == PRAVEX_MSG_QUICK_PRODUCTS) {
                block.at40.data = data;
                block.length = 4;
                data = &block;
            }
            processExeRequest(data, 0, name, command);
        }
        return true;
    });
}

void TDllServer::SetupPlugins(const LoadFacts& facts) {
    // Each kind is loaded in the listed order. One that fails is logged by its rule and does not
    // stop the rest.
    for (PluginKind kind : afterLoginPlugins()) LoadPlugin(kind, facts);
}

bool TDllServer::LoadUnionAccessDll(const std::vector<QByteArray>& records, const LoadFacts& facts) {
    LoadFacts f = facts;
    f.unionNeeded = unionAccessNeeded(records);
    if (!f.unionNeeded) return false;
    // A plug-in that cannot be loaded is logged by its rule; the login goes on.
    return LoadPlugin(PluginKind::UnionAccess, f);
}

// Routes are dropped here, so a later answer to one of this plug-in's requests finds no owner. The
// library moves to retired_ and stays mapped until the host is destroyed. Panels are moved out
// before erase destroys the entry.
void TDllServer::unload(const QString& library) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->name != library) continue;
        it->active = false;
        it->library->exports().FuncDestory();
        routes_.RemoveLibrary(library);
        retired_.push_back(std::move(it->library));
        const std::vector<Panel> panels = std::move(it->panels);
        entries_.erase(it);
        noteActive();
        // Its pages go with it, so none stays empty among the window's pages.
        for (Panel panel : panels) services_.ReleasePanel(panel);
        return;
    }
}

void TDllServer::UnLoadDll(const QString& library) {
    logsys::guarded("TDllServer", "UnLoadDll", [&] {
        std::lock_guard l(sendLock_);
        unload(library);
    });
}

// The proxy check happens before the unloads; unloading a name that is not loaded does nothing.
bool TDllServer::UnLoadTradeModules() {
    return logsys::guarded("TDllServer", "UnLoadDll", [&]() -> bool {
        std::lock_guard l(sendLock_);
        const QString comm = QString::fromLatin1(libraryName(PluginKind::CommTrade));
        const QString combine = QString::fromLatin1(libraryName(PluginKind::CombineTrade));
        const bool proxy = find(combine) != nullptr;
        unload(comm);
        unload(combine);
        return proxy;
    });
}

// exchange makes only the first call run. Unlike unload, entries stay listed but inactive. Each
// FuncDestory is guarded separately, so one that throws does not skip the rest.
void TDllServer::Shutdown() {
    if (shutDown_.exchange(true)) return;
    response_.Stop();  // no delivery runs while the plug-ins are destroyed
    std::lock_guard l(sendLock_);
    for (Entry& e : entries_) {
        e.active = false;
        logsys::guarded("TDllServer", "UnLoadAllDll", [&] { e.library->exports().FuncDestory(); });
    }
    noteActive();
}

// A relaxed atomic is enough because the flag is only read as a hint whether a push is worth
// building.
void TDllServer::noteActive() {
    bool any = false;
    for (const Entry& e : entries_) any = any || e.active;
    anyActive_.store(any, std::memory_order_relaxed);
}

// ---- queries

int TDllServer::GetDllObjIndex(const QString& library) const {
    std::lock_guard l(sendLock_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == library) return int(i);
    return -1;
}

bool TDllServer::IsDllActivate(const QString& library) const {
    std::lock_guard l(sendLock_);
    const Entry* e = find(library);
    return e && e->active;
}

std::vector<QString> TDllServer::LoadedNames() const {
    std::lock_guard l(sendLock_);
    std::vector<QString> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

std::size_t TDllServer::RouteCount() const {
    std::lock_guard l(sendLock_);
    return routes_.Count();
}

void TDllServer::DrainAnswers() { response_.Drain(); }

// ---- commands

void TDllServer::processExeRequest(void* data, std::intptr_t length, const QString& library, int message) {
    // A name that is not loaded is logged at level 4; a loaded but inactive plug-in is skipped
    // silently.
    logsys::guarded("TDllServer", "processExeRequest", [&] {
        std::lock_guard l(sendLock_);
        Entry* e = find(library);
        if (!e) {
            logText(notLinked(library), 4);
            return;
        }
        if (!e->active) return;
        // The length travels as the pointer-sized second argument.
        e->library->exports().FuncDllProcess(data, reinterpret_cast<void*>(length), message, 0, 1);
    });
}

bool TDllServer::LoadForm(const QString& library, void* panel, int formKind) {
    return logsys::guarded("TDllServer", "LoadForm", [&]() -> bool {
        std::lock_guard l(sendLock_);
        Entry* e = find(library);
        if (!e || !e->active) return false;
        e->library->exports().FuncLoadForm(panel, formKind);
        return true;
    });
}

// Generic entry is tried first, then proxy entry. Unlike processExeRequest, there is no active
// check, and a missing plug-in is not logged.
void TDllServer::SendToTradeModule(void* data, std::intptr_t length, int message) {
    logsys::guarded("TDllServer", "processExeRequest", [&] {
        std::lock_guard l(sendLock_);
        Entry* e = find(QString::fromLatin1(libraryName(PluginKind::CommTrade)));
        if (!e) e = find(QString::fromLatin1(libraryName(PluginKind::CombineTrade)));
        if (e) e->library->exports().FuncDllProcess(data, reinterpret_cast<void*>(length), message, 0, 1);
    });
}

// Activity is checked before the record is copied. processExeRequest checks it again under the
// lock.
void TDllServer::SendCommand(const char* library, int command, int eventKind, const QByteArray& record) {
    // The refresh handlers hand every order event over; only an active
    // plug-in takes it, and one that is not loaded is no fault.
    if (!IsDllActivate(QString::fromLatin1(library))) return;
    PravexPluginBlock block{};
    block.functionId = eventKind;
    QByteArray copy = record;  // the plug-in sees a record it may not keep
    // The non-const data() on the copy gives it its own buffer, so the plug-in never writes into
    // the caller's record.
    block.at40.data = copy.isEmpty() ? nullptr : copy.data();
    block.length = int(copy.size());
    // With no record and event kind 0, the plug-in gets null instead of an empty block.
    processExeRequest(record.isEmpty() && eventKind == 0 ? nullptr : &block, 0, QString::fromLatin1(library), command);
}

// ---- answers and pushes

void TDllServer::Forward(const session::PluginPacket& p) {
    // Pushes are delivered on the calling thread. Order and trade pushes that carry a push kind
    // keep their own function id and kind. Other pushes are mapped by callbackPushSource, and
    // those it does not know are dropped.
    logsys::guarded("TDllServer", "processExeRequest", [&] {
        if (p.push) {
            if (p.functionId == session::plugin::kOrderTradePush && p.pushKind) {
                deliverPush(nullptr, p.functionId, p.pushKind, p.record);
                return;
            }
            if (const auto source = callbackPushSource(p.functionId)) {
                const PushTarget t = pushFor(*source);
                deliverPush(nullptr, t.pushId, t.pushKind, p.record);
            }
            return;
        }
        // Only plug-in requests and the terminal's own funds and positions answers are taken.
        if (!pluginRequest(p.requestId) && p.functionId != kFundsAnswer && p.functionId != kPositionsAnswer) return;
        AnswerNode node;
        node.functionId = p.functionId;
        node.record = p.record;
        // detach gives the node its own bytes, unshared with the network thread's record, before
        // it crosses to the worker.
        node.record.detach();
        node.info = p.info;
        node.requestId = p.requestId;
        node.isLast = p.isLast;
        response_.AddBuffer(std::move(node));
    });
}

// Runs on the CResponse worker. Block a carries the function id, request number and record; block
// b points at a local copy of the answer info.
void TDllServer::processDllResponse(const AnswerNode& node) {
    std::lock_guard l(sendLock_);
    PravexPluginBlock a{};
    PravexPluginBlock b{};
    TRspInfo info = node.info;
    QByteArray record = node.record;
    a.functionId = node.functionId;
    a.pushId = node.requestId;  // the request number, so a plug-in can match answers
    a.at40.data = record.isEmpty() ? nullptr : record.data();
    b.at40.data = &info;
    if (const std::optional<QString> library = routes_.Find(node.requestId)) {
        // On the last part of an answer the route is removed, so a later reuse of that request
        // number is not sent to this plug-in.
        if (node.isLast) routes_.Remove(node.requestId);
        Entry* e = find(*library);
        if (!e) {
            logText(notLinked(*library), 4);
            return;
        }
        if (!e->active) return;
        a.length = int(record.size());
        // The last argument is 1 for the final part of an answer and 0 for parts that follow.
        e->library->exports().FuncDllProcess(&a, &b, PRAVEX_MSG_ANSWER, 0, node.isLast ? 1 : 0);
        return;
    }
    if (ownFundsOrPositions(node)) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Broadcast goes in load order. If the trade card is not loaded, every active plug-in
            // gets the answer.
            if (entries_[i].name == QLatin1String(kTradeCard)) break;  // plug-ins after it ask for their own
            if (!entries_[i].active) continue;
            entries_[i].library->exports().FuncDllProcess(&a, &b, PRAVEX_MSG_ANSWER, 0, 1);
        }
        return;
    }
    logText(QStringLiteral("nFuncID = [") + QString::number(node.functionId) + QStringLiteral("] nRequestID = [") +
                QString::number(node.requestId) + QStringLiteral("]未关联上Dll请求编号..."),
            4);
}

void TDllServer::Push(const char* library, int pushId, int pushKind, const QByteArray& record) {
    logsys::guarded("TDllServer", "processDllResponse", [&] { deliverPush(library, pushId, pushKind, record); });
}

// A null library sends the push to every active plug-in; otherwise only to the one with that name.
// The record copy is made before the lock is taken. pushKind is cut to 8 bits.
void TDllServer::deliverPush(const char* library, int pushId, int pushKind, const QByteArray& record) {
    QByteArray copy = record;
    PravexPluginBlock a{};
    PravexPluginBlock b{};
    a.functionId = PRAVEX_PUSH_FUNCTION;
    a.pushId = pushId;
    a.at40.data = copy.isEmpty() ? nullptr : copy.data();
    a.length = int(copy.size());
    a.pushKind = std::uint8_t(pushKind);
    std::lock_guard l(sendLock_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.active || (library && e.name != QLatin1String(library))) continue;
        e.library->exports().FuncDllProcess(&a, &b, PRAVEX_MSG_ANSWER, 0, 1);
    }
}

}  // namespace pravex::plugin
