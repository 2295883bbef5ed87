#pragma once
// The "local simulation" site: the simulated counter started inside the
// terminal on loopback with free ports. Its configuration is
// <home>/counter/counter.ini (copied from the shipped sample on first use);
// its database lives in the same folder.
#include <QString>
#include <memory>
#include <optional>

#include "session/sites/SiteHost.h"

namespace pravex::counter {
class SimulatedCounter;
}

namespace pravex::login {

class EmbeddedSite {
public:
    // `sampleConfig`: the shipped counter.ini copied when the home has none.
    EmbeddedSite(QString home, QString sampleConfig);
    ~EmbeddedSite();

    // Starts the counter once; later calls give the same fronts. Nothing
    // (and `error` says why) when it cannot start.
    std::optional<sites::SiteConnectionValues> Start(QString* error = nullptr);
    void Stop();
    counter::SimulatedCounter* Counter() { return counter_.get(); }
    // Serves the site from a counter the caller has made and started (a
    // seeded account, a large instrument table) instead of the configured
    // one; the caller keeps it running after Stop().
    void Adopt(std::shared_ptr<counter::SimulatedCounter> running);

    static QString DefaultSampleConfig();

private:
    QString home_;
    QString sample_;
    std::shared_ptr<counter::SimulatedCounter> counter_;
    bool adopted_ = false;
};

}  // namespace pravex::login
