#pragma once
// The site speed test behind the "站点连通性测试" window: every site of the
// list is probed once on a worker thread; login-server sites by a plain TCP
// connect (start and end time kept in the entry), name-server sites all at
// once through the prober (delay kept in the entry). The window polls Rows()
// and is told through OnDone, which runs on the worker thread (the window
// posts it to itself).
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "config/SiteEntry.h"
#include "session/sites/FrontChoice.h"

namespace pravex::sites {

inline constexpr int kNameServerProbeTimeoutMs = 1500;
inline constexpr int kLoginServerProbeTimeoutMs = 3000;
// A login-server site that never answered gets this end time (days).
inline constexpr double kNeverAnsweredEnd = 999999.0;
inline constexpr double kSpeedBestStartMs = 99999.0;

enum class SpeedState { Connecting, Connected, Failed };

struct SpeedRow {
    int number = 0;  // 1-based
    QString kind;
    QString name;
    SpeedState state = SpeedState::Connecting;
    QString delayText;
};

QString speedStateText(SpeedState state);
// "=12(ms)", "<1(ms)"; ">99999(ms)" before a result.
QString speedDelayText(double ms);

// The 1-based position of the fastest site (ties keep the earlier one); 1
// when no site wins. Login-server delays are end - start (day fractions); a
// name-server site counts only with a delay above 0.
int pickSpeedWinner(const std::vector<TSiteEntry>& sites);

class SiteSpeedTest {
public:
    explicit SiteSpeedTest(std::shared_ptr<IFrontProber> prober = nullptr);
    ~SiteSpeedTest();
    SiteSpeedTest(const SiteSpeedTest&) = delete;
    SiteSpeedTest& operator=(const SiteSpeedTest&) = delete;

    std::function<void()> OnDone;  // worker thread

    // Starts a test over a copy of the sites; false while one is running.
    bool Start(const std::vector<TSiteEntry>& sites);
    bool Running() const { return running_; }
    void Wait();
    std::vector<SpeedRow> Rows() const;
    std::vector<TSiteEntry> Sites() const;
    int PickWinner() const { return pickSpeedWinner(Sites()); }

private:
    void run();

    std::shared_ptr<IFrontProber> prober_;
    mutable std::mutex mutex_;
    std::vector<TSiteEntry> sites_;
    std::vector<SpeedRow> rows_;
    std::thread worker_;
    std::atomic<bool> running_{false};
};

}  // namespace pravex::sites
