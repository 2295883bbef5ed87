/*
 * Runs the site speed test on a worker thread. Start copies the sites and resets their speed
 * fields. It also builds one Connecting row per site, in the same order. run then probes every
 * login-server site and every name-server site at the same time, and writes the results back into
 * sites_ and rows_ under mutex_. The window reads those through Rows and Sites. pickSpeedWinner
 * reads the stored values back: day fractions for login-server sites and milliseconds for
 * name-server sites.
 */
#include "session/sites/SiteSpeedTest.h"

#include <QDateTime>

#include "logsys/AppLog.h"

namespace pravex::sites {

namespace {

constexpr double kMsPerDay = 86400000.0;

bool isNameServer(const TSiteEntry& e) { return siteKind(e) == QLatin1String(kSiteKindNameServer); }

double nowDays() { return double(QDateTime::currentMSecsSinceEpoch()) / kMsPerDay; }

CProbeField probeFor(const TSiteEntry& e) {
    return makeProbe(siteAddress(e) + QLatin1Char(':') + QString::number(e.Port), QString());
}

}  // namespace

QString speedStateText(SpeedState state) {
    switch (state) {
        case SpeedState::Connecting: return QStringLiteral("正在连接...");
        case SpeedState::Connected: return QStringLiteral("连接成功");
        case SpeedState::Failed: return QStringLiteral("连接失败");
    }
    return {};
}

QString speedDelayText(double ms) {
    // Negative stands for "no result". A fractional delay is truncated: 0.4 gives "<1(ms)" and
    // 12.7 gives "=12(ms)".
    if (ms < 0) return QStringLiteral(">99999(ms)");
    if (ms < 1) return QStringLiteral("<1(ms)");
    return QStringLiteral("=%1(ms)").arg(qint64(ms));
}

int pickSpeedWinner(const std::vector<TSiteEntry>& sites) {
    // The search starts at kSpeedBestStartMs, so a site needs a delay below 99999 ms to win. A
    // failed login-server site holds an end of 999999 days, and its converted delay is far above
    // that.
    double best = kSpeedBestStartMs;
    int winner = -1;
    for (int i = 0; i < int(sites.size()); ++i) {
        const TSiteEntry& e = sites[std::size_t(i)];
        double delay = 0;
        if (isNameServer(e)) {
            if (!(e.SpeedStart > 0)) continue;
            delay = e.SpeedStart;
        } else {
            // Example: SpeedStart 0.5 and SpeedResult 0.5 + 20/86400000 give about 20 ms. A
            // name-server site holding 12 would then win, so the result is its 1-based position.
            delay = (e.SpeedResult - e.SpeedStart) * kMsPerDay;
        }
        if (delay < best) {
            best = delay;
            winner = i;
        }
    }
    return winner < 0 ? 1 : winner + 1;
}

SiteSpeedTest::SiteSpeedTest(std::shared_ptr<IFrontProber> prober)
    : prober_(prober ? std::move(prober) : std::make_shared<ApiFrontProber>()) {}

SiteSpeedTest::~SiteSpeedTest() { Wait(); }

void SiteSpeedTest::Wait() {
    if (worker_.joinable()) worker_.join();
}

bool SiteSpeedTest::Start(const std::vector<TSiteEntry>& sites) {
    // running_ is set before the thread is created, so a second Start made during a run fails
    // here. Wait() then joins the previous, finished worker, because assigning to a joinable
    // std::thread terminates the program.
    if (running_) return false;
    Wait();
    {
        std::lock_guard lock(mutex_);
        sites_ = sites;
        rows_.clear();
        for (std::size_t i = 0; i < sites_.size(); ++i) {
            TSiteEntry& e = sites_[i];
            e.SpeedStart = 0;
            e.SpeedResult = 0;
            rows_.push_back({int(i) + 1, siteKind(e), siteName(e), SpeedState::Connecting, speedDelayText(-1)});
        }
    }
    running_ = true;
    worker_ = std::thread([this] {
        logsys::guarded("TNetWorkSpeedThd", "Execute", [&] { run(); });
        // running_ is cleared before OnDone, so a handler that asks Running() already sees false.
        running_ = false;
        logsys::guarded("TfrmTestSpeed", "WM_SPEED_DONE", [&] {
            if (OnDone) OnDone();
        });
    });
    return true;
}

void SiteSpeedTest::run() {
    // run works on a copy, so the mutex stays free during the probes and Rows() keeps answering.
    // The index vectors map each probe slot k back to its position i in sites_ and rows_.
    std::vector<TSiteEntry> sites = Sites();
    std::vector<CProbeField> loginProbes, nameProbes;
    std::vector<std::size_t> loginIndex, nameIndex;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (isNameServer(sites[i])) {
            nameProbes.push_back(probeFor(sites[i]));
            nameIndex.push_back(i);
        } else {
            loginProbes.push_back(probeFor(sites[i]));
            loginIndex.push_back(i);
        }
    }
    const double start = nowDays();
    // Both kinds at once: the name servers on a second thread.
    std::thread names([&] {
        logsys::guarded("TNetWorkSpeedThd", "Execute", [&] { prober_->Probe(nameProbes, kNameServerProbeTimeoutMs); });
    });
    logsys::guarded("TfrmTestSpeed", "TestLoginSvr", [&] { prober_->Probe(loginProbes, kLoginServerProbeTimeoutMs); });
    names.join();

    std::lock_guard lock(mutex_);
    for (std::size_t k = 0; k < loginIndex.size(); ++k) {
        TSiteEntry& e = sites_[loginIndex[k]];
        SpeedRow& row = rows_[loginIndex[k]];
        const double ms = loginProbes[k].DelayMs;
        e.SpeedStart = start;
        if (ms >= 0 && ms < kNoAnswerDelay) {
            // The delay is stored as an end time in days, which pickSpeedWinner turns back into
            // milliseconds. A failed row keeps the ">99999(ms)" text it was given at Start.
            e.SpeedResult = start + ms / 86400000.0;
            row.state = SpeedState::Connected;
            row.delayText = speedDelayText(ms);
        } else {
            e.SpeedResult = kNeverAnsweredEnd;
            row.state = SpeedState::Failed;
        }
    }
    for (std::size_t k = 0; k < nameIndex.size(); ++k) {
        TSiteEntry& e = sites_[nameIndex[k]];
        SpeedRow& row = rows_[nameIndex[k]];
        const double ms = nameProbes[k].DelayMs;
        // For name-server sites, SpeedStart holds the delay in milliseconds, or -1 when there was
        // no answer.
        e.SpeedStart = ms >= 0 && ms < kNoAnswerDelay ? ms : -1;
        row.state = e.SpeedStart > 0 ? SpeedState::Connected : SpeedState::Failed;
        if (e.SpeedStart > 0) row.delayText = speedDelayText(ms);
    }
}

std::vector<SpeedRow> SiteSpeedTest::Rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

std::vector<TSiteEntry> SiteSpeedTest::Sites() const {
    std::lock_guard lock(mutex_);
    return sites_;
}

}  // namespace pravex::sites
