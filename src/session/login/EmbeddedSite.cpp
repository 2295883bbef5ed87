/*
 * Starts a simulated counter on loopback from a per-home configuration and turns its ports and
 * site settings into connection values for the login site. Start builds a counter only when none
 * is running, seeding counter.ini from the sample when the file is absent. Adopt swaps in a
 * counter made elsewhere, and adopted_ tells Stop to drop that counter without stopping it. The
 * destructor calls Stop.
 */
#include "session/login/EmbeddedSite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/ProgramLayout.h"
#include "counter/ConfigSeed.h"
#include "counter/SimulatedCounter.h"
#include "logsys/AppLog.h"

namespace pravex::login {

EmbeddedSite::EmbeddedSite(QString home, QString sampleConfig) : home_(std::move(home)), sample_(std::move(sampleConfig)) {}

EmbeddedSite::~EmbeddedSite() { Stop(); }

QString EmbeddedSite::DefaultSampleConfig() {
    const QString file = ProgramLayout::current().resDir() + QStringLiteral("/counter/counter.ini");
    // An empty result makes Start fail on any home that has no counter.ini yet.
    return QFileInfo::exists(file) ? file : QString();
}

std::optional<sites::SiteConnectionValues> EmbeddedSite::Start(QString* error) {
    const auto failed = [&](const QString& why) -> std::optional<sites::SiteConnectionValues> {
        if (error) *error = why;
        logsys::logLine(QStringLiteral("[本地模拟]启动失败: %1").arg(why).toUtf8().constData(), 3);
        return std::nullopt;
    };
    // A running counter is reused, so repeated calls return values for the same ports.
    if (!counter_ || !counter_->running()) {
        const QString folder = home_ + QStringLiteral("/counter");
        // On this failure the reported reason is only the folder path.
        if (!QDir().mkpath(folder)) return failed(folder);
        const QString ini = folder + QStringLiteral("/counter.ini");
        QString why;
        // The copy names the demo passwords: seeded owner-only.
        if (!QFileInfo::exists(ini) && (sample_.isEmpty() || !counter::seedCounterConfig(sample_, ini, &why)))
            return failed(QStringLiteral("missing ") + ini + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        // An existing counter.ini is never overwritten; the sample is copied only when the file is
        // absent and a sample path is set.
        counter::CounterConfig config;
        if (!counter::CounterConfig::load(ini, config, &why)) return failed(why);
        config.useInProcessFronts();
        counter_ = std::make_shared<counter::SimulatedCounter>(config, folder);
        // This counter was made here, so Stop must stop it.
        adopted_ = false;
        if (!counter_->start(&why)) {
            // A counter that fails to start is dropped, so the next Start builds a fresh one.
            counter_.reset();
            return failed(why);
        }
    }
    sites::SiteConnectionValues v;
    v.SiteType = QStringLiteral("LoginSvr");
    v.SiteName = QStringLiteral("本地模拟#Local simulation");
    v.Trade.Host = QStringLiteral("127.0.0.1");
    v.Trade.Port = counter_->tradePort();
    v.Trade.DisplayAddress = counter_->tradeAddress();
    v.Md.Host = QStringLiteral("127.0.0.1");
    v.Md.Port = counter_->mdPort();
    v.Md.DisplayAddress = counter_->mdAddress();
    const counter::CounterConfig& site = counter_->config();
    v.Options.VersionInfo = site.siteVersionInfo;
    v.Options.RequiredFiles = site.requiredFiles;
    // The simulated counter keeps its agents' proxy clients, as its name
    // server tells terminals.
    v.Options.ProxyClientAllowed = true;
    v.UpgradeMode = site.upgradeMode;
    // The upgrade endpoint is filled only when the counter reports a non-zero update port;
    // otherwise it keeps its default.
    if (counter_->updatePort() != 0) {
        v.Upgrade.Host = QStringLiteral("127.0.0.1");
        v.Upgrade.Port = counter_->updatePort();
    }
    return v;
}

void EmbeddedSite::Adopt(std::shared_ptr<counter::SimulatedCounter> running) {
    Stop();
    counter_ = std::move(running);
    adopted_ = counter_ != nullptr;
}

void EmbeddedSite::Stop() {
    // An adopted counter is only released, because its caller keeps it running.
    if (counter_ && !adopted_) counter_->stop();
    counter_.reset();
    adopted_ = false;
}

}  // namespace pravex::login
