// Choosing the fastest front: operator preference, ties, failed probes.
#include <gtest/gtest.h>

#include <map>

#include "base/Gbk.h"
#include "session/sites/FrontChoice.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

// One table entry: the front's network operator text and its measured delay in ms, where -1 marks
// a failed probe.
struct P {
    const char* op;
    double delay;
};

std::vector<CProbeField> probes(std::initializer_list<P> list) {
    std::vector<CProbeField> out;
    int port = 7000;
    for (const P& p : list) {
        CProbeField f = makeProbe(QStringLiteral("10.0.0.1:%1").arg(port++), QString::fromLatin1(p.op));
        f.DelayMs = p.delay;
        out.push_back(f);
    }
    return out;
}

}  // namespace

// Each row gives fronts, front kind, the caller's operator preference and the expected index, with
// -1 meaning none.
TEST(FrontChoice, Table) {
    const struct {
        const char* name;
        std::vector<CProbeField> fronts;
        char kind;
        int myOperator;
        int expected;
    } rows[] = {
        {"no fronts", {}, '0', 4, -1},
        {"all failed", probes({{"1", -1}, {"2", -1}}), '0', 4, -1},
        {"at or above the no-answer bound", probes({{"1", 999999}, {"2", 1e7}}), '1', 4, -1},
        {"any operator: smallest delay", probes({{"1", 30}, {"2", 10}, {"3", 20}}), '0', 4, 1},
        {"tie keeps the first", probes({{"1", 10}, {"2", 10}}), '0', 4, 0},
        {"failed fastest-looking skipped", probes({{"1", -1}, {"2", 50}}), '1', 4, 1},
        {"preferred operator wins over faster other", probes({{"2", 5}, {"1", 40}}), '0', 1, 1},
        {"operator beginning with 4 counts as preferred", probes({{"2", 5}, {"41", 30}, {"1", 40}}), '0', 1, 1},
        {"preference 2 also takes operator 0", probes({{"1", 5}, {"0", 20}, {"2", 30}}), '1', 2, 1},
        {"preference 3 does not take operator 0", probes({{"0", 5}, {"3", 20}}), '0', 3, 1},
        {"preferred all failed: fall back to all", probes({{"1", -1}, {"2", 25}, {"3", 15}}), '0', 1, 2},
        {"no preferred front: fall back to all", probes({{"2", 25}, {"3", 15}}), '0', 1, 1},
        {"preference 4 ignores operators", probes({{"1", 25}, {"3", 15}}), '0', 4, 1},
        {"upgrade kind ignores operators", probes({{"1", 25}, {"3", 15}}), '3', 1, 1},
        {"kind 4 ignores operators", probes({{"!", 25}, {"!", 15}, {"!", 15}}), '4', 1, 1},
        {"tie among preferred keeps first", probes({{"3", 9}, {"1", 12}, {"1", 12}}), '0', 1, 1},
    };
    // Shown by the rows: a delay of -1, or of 999999 or more, is never chosen, and a tie keeps the
    // earlier entry. For kinds '0' and '1' with preference 1 to 3, matching fronts and fronts
    // whose operator begins with 4 come first, and all fronts are used when none of those
    // answered. For example, with preference 1, operator 2 at 5 ms loses to operator 1 at 40 ms,
    // giving index 1.
    for (const auto& r : rows)
        EXPECT_EQ(chooseFastestFront(r.fronts, r.kind, r.myOperator), r.expected) << r.name;
}

TEST(FrontChoice, ProbeRecordsFromAddresses) {
    // Spaces around the address are trimmed before it splits at the colon. A new record starts
    // with DelayMs -1, the not-yet-probed value.
    const CProbeField p = makeProbe(QStringLiteral(" host.example:41205 "), QStringLiteral("2"));
    EXPECT_EQ(getField(p.Host), QStringLiteral("host.example"));
    EXPECT_EQ(unpacked(p.Port), 41205);
    EXPECT_EQ(unpacked(p.DelayMs), -1);
    EXPECT_EQ(getField(p.NetOperator), QStringLiteral("2"));
    // Text without a colon gives port 0.
    EXPECT_EQ(unpacked(makeProbe(QStringLiteral("nohost"), {}).Port), 0);

    // "bad" (no port) and the port-0 entry are dropped, leaving 2 of 4 entries, each marked with
    // operator "!".
    const auto list = upgradeAddressProbes(QStringLiteral("1.2.3.4:80;bad;5.6.7.8:0;9.9.9.9:443;"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(getField(list[1].Host), QStringLiteral("9.9.9.9"));
    EXPECT_EQ(getField(list[0].NetOperator), QStringLiteral("!"));
}

namespace {

// Answers with the delay given for each "host:port"; anything else does not answer.
struct DelayTable final : IFrontProber {
    // Keyed by "host:port", built in Probe from the record the same way.
    std::map<QString, double> delays;
    // Keeps the timeout the caller passed, so the test can check it is kFrontProbeTimeoutMs.
    int timeoutMs = 0;
    void Probe(std::vector<CProbeField>& list, int timeout) override {
        timeoutMs = timeout;
        for (CProbeField& p : list) {
            const auto it = delays.find(getField(p.Host) + ':' + QString::number(unpacked(p.Port)));
            // An unlisted address gets -1, the failed-probe value.
            p.DelayMs = it == delays.end() ? -1 : it->second;
        }
    }
};

}  // namespace

// The result is the winning entry's own address text, so a skipped invalid entry cannot shift the
// choice. An empty string means nothing answered.
TEST(FrontChoice, FastestUpgradeAddressNamesTheAnsweringEntryNotItsPosition) {
    const struct {
        const char* name;
        const char* addresses;
        std::map<QString, double> delays;
        const char* expected;
    } rows[] = {
        {"none configured", "", {}, ""},
        {"none answers", "10.0.0.1:80;10.0.0.2:80", {}, ""},
        {"the first does not answer", "10.0.0.1:80;10.0.0.2:81", {{"10.0.0.2:81", 40}}, "10.0.0.2:81"},
        {"the faster of two", "10.0.0.1:80;10.0.0.2:81", {{"10.0.0.1:80", 40}, {"10.0.0.2:81", 12}}, "10.0.0.2:81"},
        {"a tie keeps the first", "10.0.0.1:80;10.0.0.2:81", {{"10.0.0.1:80", 12}, {"10.0.0.2:81", 12}}, "10.0.0.1:80"},
        {"unusable entries before it are skipped", "bad;10.0.0.3:0;10.0.0.4:82",
         {{"10.0.0.4:82", 30}}, "10.0.0.4:82"},
        {"unusable entries between", "10.0.0.1:80;bad;10.0.0.4:82",
         {{"10.0.0.1:80", 50}, {"10.0.0.4:82", 30}}, "10.0.0.4:82"},
    };
    for (const auto& r : rows) {
        DelayTable prober;
        prober.delays = r.delays;
        EXPECT_EQ(fastestUpgradeAddress(QString::fromLatin1(r.addresses), prober), QString::fromLatin1(r.expected)) << r.name;
        // The timeout is checked only for rows with a non-empty address list.
        if (*r.addresses) EXPECT_EQ(prober.timeoutMs, kFrontProbeTimeoutMs) << r.name;
    }
}
