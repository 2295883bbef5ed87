#pragma once
// The rules of the margin window (TfrmQueryBail) and the fee window
// (TfrmQueryFare) behind their buttons: what is asked of the session, when
// a refresh is refused, and the rows of a fill. The widgets only read their
// boxes into a filter and show rows and refusals. GUI thread.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/StoreRecords.h"
#include "query/BailFilter.h"
#include "query/FareFilter.h"
#include "query/QueryGuard.h"

namespace pravex::query {

// What the windows need from the session and the store.
struct RatePorts {
    std::function<bool()> connected;                                // the trading link is up
    std::function<void()> queryMargins;                             // margin rates of every contract
    std::function<void()> queryFees;                                // fee rates of every contract
    std::function<std::vector<data::TContractRecord>()> contracts;  // the store's contracts
    std::function<std::int64_t()> monotonicMs;
};

enum class Refusal { None, Disconnected, TooSoon };
// The message box text of a refusal (untranslated), empty for None.
QString RefusalText(Refusal r);

inline constexpr std::int64_t kRateRefreshMs = 10'000;
inline constexpr std::int64_t kFeeQueryMs = 1'000;

class TQueryBailLogic {
public:
    explicit TQueryBailLogic(RatePorts ports) : ports_(std::move(ports)) {}
    void FormShow() { refresh_.Reset(); }
    // "查询": asks the session; the rows come with the next Fill.
    void Query();
    // "刷新": refused when the link is down or within 10 s of the last refresh.
    Refusal Refresh();
    std::vector<QStringList> Fill(const BailFilter& filter) const;

private:
    RatePorts ports_;
    LastQuery refresh_;
};

class TQueryFareLogic {
public:
    explicit TQueryFareLogic(RatePorts ports) : ports_(std::move(ports)) {}
    void FormCreate();  // asks the session for the fee rates
    void FormShow() { shared_.Reset(); }
    // "查询" and "刷新" share one time: a query within 1 s, or a refresh
    // within 10 s of either, is refused; a refresh also when the link is down.
    Refusal Query();
    Refusal Refresh();
    std::vector<QStringList> Fill(const FareFilter& filter) const;

private:
    RatePorts ports_;
    LastQuery shared_;
};

}  // namespace pravex::query
