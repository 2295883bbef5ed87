/*
 * Builds probe records from "host:port" text, has a prober measure their delays, and picks the
 * index of the fastest answered one. ApiFrontProber creates a short-lived API instance for each
 * Probe call and releases it afterwards. fastestUpgradeAddress chains upgradeAddressProbes, Probe
 * and chooseFastestFront with kind '4', so no operator preference applies.
 */
#include "session/sites/FrontChoice.h"

#include <QStringList>
#include <cstring>

#include "base/Gbk.h"
#include "vendor/KestrinTraderApi.h"

namespace pravex::sites {

TraderApiFactory defaultTraderApiFactory() {
    return [] {
        IKestrinTraderApi* api = nullptr;
        // A non-zero creation result yields null, which callers treat as no instance.
        return CreateKestrinTraderApi("", 0, 0, &api) == 0 ? api : nullptr;
    };
}

void ApiFrontProber::Probe(std::vector<CProbeField>& probes, int timeoutMs) {
    // Every delay is reset to -1 first, so when no instance can be created all probes read as
    // unanswered.
    for (CProbeField& p : probes) p.DelayMs = -1;
    if (probes.empty()) return;
    IKestrinTraderApi* api = factory_ ? factory_() : nullptr;
    if (!api) return;
    api->ProbeFronts(probes.data(), int(probes.size()), timeoutMs);
    api->Release();
}

CProbeField makeProbe(const QString& address, const QString& netOperator) {
    CProbeField p;
    std::memset(&p, 0, sizeof p);
    const QString a = address.trimmed();
    const qsizetype colon = a.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? a : a.left(colon);
    bool ok = false;
    // A port that is not a number or lies outside 1..65535 becomes 0; "host:70000" and plain
    // "host" both give Port 0.
    const int port = colon < 0 ? 0 : a.mid(colon + 1).trimmed().toInt(&ok);
    setField(p.Host, host.trimmed());
    p.Port = ok && port > 0 && port <= 65535 ? port : 0;
    p.DelayMs = -1;
    setField(p.NetOperator, netOperator);
    return p;
}

std::vector<CProbeField> upgradeAddressProbes(const QString& upgradeAddress) {
    std::vector<CProbeField> out;
    for (const QString& entry : upgradeAddress.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        CProbeField p = makeProbe(entry, QStringLiteral("!"));
        // Entries with port 0 are dropped, so "a:1;b;c:x" keeps only "a:1".
        if (p.Port > 0) out.push_back(p);
    }
    return out;
}

QString fastestUpgradeAddress(const QString& upgradeAddress, IFrontProber& prober, int timeoutMs) {
    std::vector<CProbeField> probes = upgradeAddressProbes(upgradeAddress);
    if (probes.empty()) return {};
    prober.Probe(probes, timeoutMs);
    const int best = chooseFastestFront(probes, '4', 4);
    if (best < 0) return {};
    const CProbeField& p = probes[std::size_t(best)];
    return getField(p.Host) + QLatin1Char(':') + QString::number(p.Port);
}

namespace {

// A probe has answered when its delay is at least 0 and below kNoAnswerDelay.
bool answered(const CProbeField& p) { return p.DelayMs != -1 && p.DelayMs >= 0 && p.DelayMs < kNoAnswerDelay; }

template <class Accept>
int fastest(const std::vector<CProbeField>& probes, Accept accept) {
    int best = -1;
    for (int i = 0; i < int(probes.size()); ++i) {
        const CProbeField& p = probes[std::size_t(i)];
        if (!answered(p) || !accept(p)) continue;
        // The strict '<' keeps the earlier index when two delays are equal.
        if (best < 0 || p.DelayMs < probes[std::size_t(best)].DelayMs) best = i;
    }
    return best;
}

}  // namespace

int chooseFastestFront(const std::vector<CProbeField>& probes, char kind, int myOperator) {
    const auto any = [](const CProbeField&) { return true; };
    // For example, with myOperator 2 the first pass accepts operators "2", "0" and anything
    // starting with "4". When it finds nothing, every answered front counts.
    if ((kind == '0' || kind == '1') && myOperator <= 3) {
        const QString preferred = QString::number(myOperator);
        const int first = fastest(probes, [&](const CProbeField& p) {
            const QString op = getField(p.NetOperator);
            return op == preferred || op.startsWith(QLatin1Char('4')) || (myOperator == 2 && op == QLatin1String("0"));
        });
        if (first >= 0) return first;
    }
    return fastest(probes, any);
}

}  // namespace pravex::sites
