#pragma once
// Probing fronts and choosing the fastest one.
//
// A probe measures the connect delay of one front (milliseconds, -1 = no
// answer). The prober is an interface so that tests can fake delays; the
// default one lets a trader-API instance connect to every front at once.
#include <QString>
#include <functional>
#include <vector>

#include "vendor/records/Site.h"

namespace pravex {
class IKestrinTraderApi;
}

namespace pravex::sites {

inline constexpr int kFrontProbeTimeoutMs = 3000;
// Delays at or above this count as no answer.
inline constexpr double kNoAnswerDelay = 999999.0;

class IFrontProber {
public:
    virtual ~IFrontProber() = default;
    // Fills DelayMs of every probe within timeoutMs; blocks the caller.
    virtual void Probe(std::vector<CProbeField>& probes, int timeoutMs) = 0;
};

// Creates trader-API instances (tests may replace it).
using TraderApiFactory = std::function<IKestrinTraderApi*()>;
// The default factory: CreateKestrinTraderApi with no log.
TraderApiFactory defaultTraderApiFactory();

// Probes through a fresh trader-API instance from the factory.
class ApiFrontProber final : public IFrontProber {
public:
    explicit ApiFrontProber(TraderApiFactory factory = defaultTraderApiFactory()) : factory_(std::move(factory)) {}
    void Probe(std::vector<CProbeField>& probes, int timeoutMs) override;

private:
    TraderApiFactory factory_;
};

// A probe record for "host:port" (the last ':' separates) and an operator.
CProbeField makeProbe(const QString& address, const QString& netOperator);
// Probes for the pre-login upgrade addresses: "host:port" entries separated by
// ";", operator "!". Entries without a usable port are left out.
std::vector<CProbeField> upgradeAddressProbes(const QString& upgradeAddress);
// The fastest answering entry of the pre-login upgrade addresses as
// "host:port"; empty when none answers. Blocks up to `timeoutMs`: call it off
// the GUI thread. Any thread.
QString fastestUpgradeAddress(const QString& upgradeAddress, IFrontProber& prober, int timeoutMs = kFrontProbeTimeoutMs);

// The index of the fastest answered probe, or -1.
// Kinds '0' (trading) and '1' (market data) honour the preferred operator
// (1 China Telecom, 2 China Unicom, 3 China Mobile, 4 any): a first pass
// considers the fronts of that operator and those whose operator begins with
// "4" (and, for 2, those marked "0"); when it finds none, or the preference is
// 4 or more, every front counts. Other kinds take the smallest delay. Ties
// keep the earlier front.
int chooseFastestFront(const std::vector<CProbeField>& probes, char kind, int myOperator);

}  // namespace pravex::sites
