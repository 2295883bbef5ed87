/*
 * Builds, for each test, a configuration rooted in a temporary home that holds only the login
 * servers added through addSite, and creates on demand a site over that configuration, the
 * recording host and the recording spi. Tests add entries first and then call makeSite, so the
 * site reads the entries the test wants.
 */
#pragma once
// A temporary home with a configuration, a recording host and callback, and
// a site component built on demand.
#include <gtest/gtest.h>

#include <memory>

#include "SiteTestSupport.h"
#include "config/LoadIniFile_Impl.h"
#include "session/sites/CConnectSite.h"
#include "support/TempHome.h"

namespace pravex::sites::test {

class SiteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigOptions o;
        o.programDir = home.path();
        config = std::make_unique<TLoadIniFile_Impl>(o);
        // Clears the configured login servers so that site indices refer only to the entries the
        // test adds, in the order it adds them.
        config->LoginServers.clear();
    }
    // Destroys the site first, so a derived TearDown can then stop the servers the site talks to.
    void TearDown() override { site.reset(); }

    void addSite(const QString& line) { config->LoginServers.push_back(parseSiteEntry(line)); }

    // A null prober leaves the site to probe fronts itself. Each call replaces the previous site
    // and registers the fixture's spi, which a test may then swap for its own.
    CConnectSite& makeSite(std::shared_ptr<IFrontProber> prober = nullptr, int receiveMs = 800) {
        ConnectSiteOptions o;
        o.prober = std::move(prober);
        o.timeouts.connectMs = 2000;
        o.timeouts.receiveMs = receiveMs;
        site = std::make_unique<CConnectSite>(*config, host, o);
        site->RegisterSpi(&spi);
        site->SetLoginAccount(QStringLiteral("8001"), QStringLiteral("secret-pw"));
        return *site;
    }

    pravex::test::TempHome home;
    std::unique_ptr<TLoadIniFile_Impl> config;
    RecordingHost host;
    RecordingSpi spi;
    std::unique_ptr<CConnectSite> site;
};

}  // namespace pravex::sites::test
