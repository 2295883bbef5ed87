/*
 * Finds and starts the upgrade front of a name-server site. OnConnected clears the collected
 * fronts and asks for kind-'3' fronts for the stored account, and onFront keeps each kind-'3'
 * record. On the last answer, onFront probes every kept front, turns the fastest into a SiteFront
 * and hands it with the account to the StartUpgrade callback. mutex_ guards account_ and fronts_,
 * which the caller's thread and the API callbacks share. ConnectUpdateSite stores the account
 * before it connects, because OnConnected reads it from there.
 */
#include "session/sites/CUpdateSite.h"

#include "base/Gbk.h"
#include "logsys/AppLog.h"

namespace pravex::sites {

namespace {
void updateLog(const QString& text, int level) { logsys::logLine(text.toUtf8().constData(), level); }
}  // namespace

SiteFront siteFrontFromRecord(const CFrontInfoField& r) {
    SiteFront f;
    const QString address = getField(r.Address);
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    f.Host = colon < 0 ? address : address.left(colon).trimmed();
    f.Port = colon < 0 ? 0 : address.mid(colon + 1).trimmed().toInt();
    f.DisplayAddress = getField(r.DisplayAddress);
    f.SafeMode = getField(r.SafeMode);
    f.SafeString2 = getField(r.SafeString1);
    f.SafeString3 = getField(r.SafeString2);
    f.SafeString4 = getField(r.SafeString3);
    f.GmKind = getField(r.GmKind);
    f.CertStore = getField(r.CertStore);
    f.Option = r.Option;
    f.NetOperator = getField(r.NetOperator);
    return f;
}

// prober_ is declared before vorn_, so the default ApiFrontProber copies the factory before
// vorn_'s initializer moves it away.
CUpdateSite::CUpdateSite(StartUpgrade startUpgrade, TraderApiFactory factory, std::shared_ptr<IFrontProber> prober,
                         int probeTimeoutMs)
    : startUpgrade_(std::move(startUpgrade)),
      prober_(prober ? std::move(prober) : std::make_shared<ApiFrontProber>(factory)),
      probeTimeoutMs_(probeTimeoutMs),
      vorn_(std::move(factory)) {
    // Clearing on each connect means a reconnect collects a fresh list instead of appending to the
    // last one.
    vorn_.OnConnected = [this] {
        QString account;
        {
            std::lock_guard lock(mutex_);
            fronts_.clear();
            account = account_;
        }
        // The lock is released before the query, so onFront can take mutex_ when answers arrive.
        vorn_.QryFront(account, '3');
    };
    vorn_.OnDisconnected = [](int, const QString& text) { updateLog(QStringLiteral("[Vorn][升级]连接断开：") + text, 3); };
    vorn_.OnFront = [this](const CFrontInfoField* r, const TRspInfo* i, int id, bool last) { onFront(r, i, id, last); };
}

// The API is released here, while mutex_, account_ and fronts_ still exist; members are destroyed
// in reverse order, so vorn_ would otherwise outlive them.
CUpdateSite::~CUpdateSite() { vorn_.DisConnectVorn(); }

// The trimmed account is stored before connecting so that the OnConnected handler finds it.
bool CUpdateSite::ConnectUpdateSite(const QString& address, const QString& account, const TProxyInfo& proxy) {
    return logsys::guarded("CUpdateSite", "ConnectUpdateSite", [&] {
        {
            std::lock_guard lock(mutex_);
            account_ = account.trimmed();
        }
        vorn_.SetAddress(address);
        return vorn_.ConnectVorn(proxy);
    });
}

void CUpdateSite::DisConnectUpdateSite() { vorn_.DisConnectVorn(); }

// Returns a copy taken under the lock, so callers never see the vector while onFront appends to
// it.
std::vector<CFrontInfoField> CUpdateSite::UpgradeFronts() const {
    std::lock_guard lock(mutex_);
    return fronts_;
}

void CUpdateSite::onFront(const CFrontInfoField* record, const TRspInfo* info, int, bool isLast) {
    logsys::guarded("CUpdateSite", "OnRspFuncFrontQry", [&] {
        // An error answer returns at once, so when it is also the last answer no front is chosen.
        if (info && info->ErrorID != 0) {
            updateLog(QStringLiteral("[Vorn]获得站点信息失败：") + getField(info->ErrorMsg), 3);
            return;
        }
        if (record && record->FrontKind == '3') {
            std::lock_guard lock(mutex_);
            fronts_.push_back(*record);
            updateLog(QStringLiteral("[Vorn][升级接入]") + getField(record->Address), 2);
        }
        if (!isLast) return;
        // The list and the account are copied under the lock so the blocking probe runs without
        // holding mutex_.
        std::vector<CProbeField> probes;
        QString account;
        std::vector<CFrontInfoField> fronts;
        {
            std::lock_guard lock(mutex_);
            fronts = fronts_;
            account = account_;
        }
        // Probes are built in the same order as fronts, so the index chooseFastestFront returns
        // selects fronts[best].
        for (const CFrontInfoField& r : fronts) probes.push_back(makeProbe(getField(r.Address), getField(r.NetOperator)));
        if (probes.empty()) return;
        // Blocks the callback thread for up to probeTimeoutMs_.
        prober_->Probe(probes, probeTimeoutMs_);
        // Kind '3' skips the operator preference, so the answered front with the smallest delay
        // wins.
        const int best = chooseFastestFront(probes, '3', 4);
        if (best < 0) return;
        const SiteFront f = siteFrontFromRecord(fronts[std::size_t(best)]);
        updateLog(QStringLiteral("[Vorn][登录升级接入]") + f.Address(), 2);
        if (startUpgrade_) startUpgrade_(f, account);
    });
}

}  // namespace pravex::sites
