/*
 * Keeps one market-data API connection and the codes each screen wants quoted. Requests go through
 * SubscriptionBook, whose per-consumer changes go out as unsubscribe then subscribe calls, split
 * into single and combination codes; optional snapshots through the trading session follow outside
 * the lock. SetFrontAddress must come before ConnectMD, and each front connection subscribes every
 * held code again. Quotes pushed on the API thread go straight to the refresh queue, single ones
 * also to active plug-ins, while UI changes are posted to the GUI thread.
 */
#include "session/CMdMode.h"

#include <QMetaObject>
#include <cstring>
#include <vector>

#include "logsys/AppLog.h"
#include "session/CRefreshThd.h"
#include "session/SecureZero.h"

namespace pravex::session {

namespace {

// A nonzero result from CreateKestrinMdApi yields nullptr, which leaves ConnectMD with no API and
// the link down.
IKestrinMdApi* createDefaultMdApi(const QByteArray& logDir, int logLevel) {
    IKestrinMdApi* api = nullptr;
    if (CreateKestrinMdApi(logDir.constData(), logLevel, &api) != 0) return nullptr;
    return api;
}

}  // namespace

CMdMode::CMdMode(SessionPorts ports, CRefreshThd* queue, Options options)
    : ports_(ports), queue_(queue), options_(std::move(options)) {
    if (!options_.factory) options_.factory = createDefaultMdApi;
}

CMdMode::~CMdMode() {
    // Disconnects first, then zeroes the passwords and certificate PIN kept in options_, so they
    // do not outlive this object in memory.
    DisconnectMd();
    secureZero(options_.safeLevel.Password, sizeof options_.safeLevel.Password);
    secureZero(options_.safeLevel.CertPin, sizeof options_.safeLevel.CertPin);
    secureZero(options_.proxy.Password, sizeof options_.proxy.Password);
}

void CMdMode::ui(std::function<void()> work) {
    guiContext_.post("CMdMode", "ui", std::move(work));
}

void CMdMode::SetFrontAddress(const QString& address) {
    std::lock_guard l(mutex_);
    frontAddress_ = address;
}

void CMdMode::ConnectMD() {
    logsys::guarded("CMdMode", "ConnectMD", [&] {
        std::lock_guard l(mutex_);
        // A second ConnectMD while an API exists does nothing; a new one is created only after
        // DisconnectMd. connected_ stays false until OnFrontConnected.
        if (api_) return;
        connected_ = false;
        api_ = options_.factory(options_.logDir, options_.logLevel);
        if (!api_) return;
        api_->RegisterFront(frontAddress_.toLatin1().constData(), 0);
        api_->RegisterSpi(this);
        // Init gets pointers to the proxy and safe-level fields of options_, which live as long as
        // this object.
        api_->Init(&options_.proxy, &options_.safeLevel);
    });
}

void CMdMode::DisconnectMd() {
    logsys::guarded("CMdMode", "DisconnectMd", [&] {
        IKestrinMdApi* api = nullptr;
        {
            std::lock_guard l(mutex_);
            connected_ = false;
            // Swapping under the lock makes api_ null at once for every other caller, so call()
            // stops sending before the old API is released.
            std::swap(api, api_);
        }
        if (api) {
            // Detaches this object as the callback receiver before Release.
            api->RegisterSpi(nullptr);
            api->Release();  // outside the lock: it joins the network thread
        }
    });
}

bool CMdMode::IsMdConnected() const {
    std::lock_guard l(mutex_);
    return connected_ && api_;
}

void CMdMode::call(const QStringList& codes, bool subscribe) {
    // Runs with the lock held. While disconnected nothing is sent; codes kept in the book go out
    // later through ReSubMarketData on the next connection.
    if (codes.isEmpty() || !api_ || !connected_) return;
    QStringList singles, combos;
    for (const QString& c : codes) (SubscriptionBook::IsCombination(c) ? combos : singles) << c;
    auto send = [&](const QStringList& list, bool combination) {
        if (list.isEmpty()) return;
        std::vector<QByteArray> bytes;
        std::vector<char*> ptrs;
        bytes.reserve(std::size_t(list.size()));
        for (const QString& c : list) bytes.push_back(c.toLatin1());
        // Pointers are taken only after every byte array is built, and bytes outlives the API
        // call, so each char* stays valid.
        for (QByteArray& b : bytes) ptrs.push_back(b.data());
        const int n = int(ptrs.size());
        if (combination)
            subscribe ? api_->SubscribeCombineMarketData(ptrs.data(), n - 1, n, 0)
                      : api_->UnSubscribeCombineMarketData(ptrs.data(), n - 1, n, 0);
        else
            subscribe ? api_->SubscribeMarketData(ptrs.data(), n - 1, n, 0) : api_->UnSubscribeMarketData(ptrs.data(), n - 1, n, 0);
    };
    send(singles, false);
    send(combos, true);
}

void CMdMode::apply(const SubscriptionChange& change) {
    // Removals go out before additions.
    call(change.unsubscribe, false);
    call(change.subscribe, true);
}

void CMdMode::snapshot(const QStringList& codes, bool combination) {
    if (!options_.snapshot) return;
    // A combination code never goes to the single-contract snapshot, which
    // the counter refuses for it, whichever list it came in.
    for (const QString& c : codes) options_.snapshot(c, combination || SubscriptionBook::IsCombination(c));
}

void CMdMode::SubMarketData(const QStringList& codes) {
    logsys::guarded("CMdMode", "SubMarketData", [&] {
        std::lock_guard l(mutex_);
        // Codes sent here are not in the book, so ReSubMarketData after a reconnect does not send
        // them again.
        call(codes, true);
    });
}

void CMdMode::UnSubMarketData(const QStringList& codes) {
    logsys::guarded("CMdMode", "UnSubMarketData", [&] {
        std::lock_guard l(mutex_);
        call(codes, false);
    });
}

void CMdMode::ReSubMarketData() {
    logsys::guarded("CMdMode", "ReSubMarketData", [&] {
        std::lock_guard l(mutex_);
        call(book_.All(), true);
    });
}

void CMdMode::ReqSubMarketData(const QString& singleCodes, const QString& comboCodes) {
    logsys::guarded("CMdMode", "ReqSubMarketData", [&] {
        const QStringList singles = SubscriptionBook::SplitCodes(singleCodes);
        const QStringList combos = SubscriptionBook::SplitCodes(comboCodes);
        {
            std::lock_guard l(mutex_);
            // Unlike ReqSubTMarketData, an empty list still reaches Replace for its consumer.
            apply(book_.Replace(Consumer::Board, singles));
            apply(book_.Replace(Consumer::BoardCombo, combos));
        }
        // Snapshots run after the lock is released, so the trading-session call is made without
        // holding it.
        snapshot(singles, false);
        snapshot(combos, true);
    });
}

void CMdMode::ReqSubTMarketData(const QString& codes) {
    logsys::guarded("CMdMode", "ReqSubTMarketData", [&] {
        const QStringList list = SubscriptionBook::SplitCodes(codes);
        if (list.isEmpty()) return;
        {
            std::lock_guard l(mutex_);
            apply(book_.Replace(Consumer::Chain, list));
        }
        snapshot(list, false);
    });
}

void CMdMode::ReqMySubMarketData(const QString& codes) {
    logsys::guarded("CMdMode", "ReqMySubMarketData", [&] {
        const QStringList list = SubscriptionBook::SplitCodes(codes);
        if (list.isEmpty()) return;
        std::lock_guard l(mutex_);
        apply(book_.Add(Consumer::My, list));
    });
}

void CMdMode::ReqSubHold(const QString& contractCode) {
    const QString code = contractCode.trimmed();
    if (code.isEmpty()) return;
    // Trims, adds the code to My and snapshots that one code, as a combination when IsCombination
    // says so; ReqMySubMarketData itself takes no snapshot.
    ReqMySubMarketData(code);
    snapshot({code}, SubscriptionBook::IsCombination(code));
}

void CMdMode::ReqTradeCardHq(const QString& codes, bool keep) {
    logsys::guarded("CMdMode", "ReqTradeCardHq", [&] {
        const QStringList list = SubscriptionBook::SplitCodes(codes);
        QStringList now;
        {
            std::lock_guard l(mutex_);
            apply(keep ? book_.Add(Consumer::TradeCard, list) : book_.Replace(Consumer::TradeCard, list));
            // Snapshots cover every trade-card code now in the book, not only new ones: with A
            // held and keep set, codes "B" snapshot both A and B.
            now = book_.Codes(Consumer::TradeCard);
        }
        snapshot(now, false);
    });
}

QString CMdMode::BoardCodes() const { std::lock_guard l(mutex_); return book_.Text(Consumer::Board); }
QString CMdMode::BoardComboCodes() const { std::lock_guard l(mutex_); return book_.Text(Consumer::BoardCombo); }
QString CMdMode::ChainCodes() const { std::lock_guard l(mutex_); return book_.Text(Consumer::Chain); }
QString CMdMode::MyCodes() const { std::lock_guard l(mutex_); return book_.Text(Consumer::My); }
bool CMdMode::IsSubscribed(const QString& code) const { std::lock_guard l(mutex_); return book_.IsSubscribed(code); }

void CMdMode::OnFrontConnected() {
    logsys::guarded("CMdMode", "OnFrontConnected", [&] {
        logsys::logLine("[行情][连接成功]", 1);
        // connected_ is atomic and set without the lock; ReSubMarketData then takes the recursive
        // lock on this network thread.
        connected_ = true;
        ui([this] {
            if (!ports_.host) return;
            ports_.host->SetLinkPicture(false, true);
            ports_.host->ResetMdReconnectCounter();
        });
        ReSubMarketData();
    });
}

void CMdMode::OnFrontDisconnected(int, const char*) {
    logsys::guarded("CMdMode", "OnFrontDisconnected", [&] {
        logsys::logLine("[行情]连接失败！", 1);
        connected_ = false;
        // While the login window is open, the link picture and reconnect timer are left alone.
        if (ports_.host && ports_.host->IsLoginWindowOpen()) return;
        ui([this] {
            if (!ports_.host) return;
            ports_.host->SetLinkPicture(false, false);
            ports_.host->EnableReconnectTimer();
        });
    });
}

void CMdMode::OnRtnSingleHq(const CKestrinSingleHqField* quote) {
    if (!quote) return;
    logsys::guarded("CMdMode", "OnRtnSingleHq", [&] {
        // The quote goes to the queue on this thread; plug-ins get a copy of the raw structure
        // bytes under function 33100, and only when one is active.
        if (queue_) queue_->AddBuffer(0, quote, kLiveQuote);
        if (ports_.plugins && ports_.plugins->AnyPluginActive()) {
            PluginPacket p;
            p.functionId = kQuotePluginFunction;
            p.push = true;
            p.record = QByteArray(reinterpret_cast<const char*>(quote), int(sizeof *quote));
            ports_.plugins->Forward(p);
        }
    });
}

void CMdMode::OnRtnCombineHq(const CKestrinCombineHqField* quote) {
    if (!quote) return;
    logsys::guarded("CMdMode", "OnRtnCombineHq", [&] {
        // Combination quotes are queued with 1 instead of 0 and are not forwarded to plug-ins.
        if (queue_) queue_->AddBuffer(1, quote, true);
    });
}

}  // namespace pravex::session
