/*
 * Checks EmbeddedSite, which starts a counter on loopback from a configuration file and keeps its
 * working files under a home folder. Start returns the trading and market-data fronts, or no value
 * with a reason in its out-parameter. A second Start must give back the same ports instead of
 * starting another counter. The files it writes must be readable by the owner only.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "session/login/EmbeddedSite.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"

using namespace pravex;
using namespace pravex::login;

TEST(EmbeddedSite, StartsTheCounterOnLoopbackOnceAndGivesItsFronts) {
    test::TempHome home;
    EmbeddedSite site(home.path(), test::sourceDir() + QStringLiteral("/res/counter/counter.ini"));
    QString error;
    const auto v = site.Start(&error);
    ASSERT_TRUE(v.has_value()) << error.toStdString();
    EXPECT_EQ(v->Trade.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(v->Md.Host, QStringLiteral("127.0.0.1"));
    EXPECT_GT(unpacked(v->Trade.Port), 0);
    EXPECT_GT(unpacked(v->Md.Port), 0);
    EXPECT_NE(unpacked(v->Trade.Port), 17001);  // free ports, not the stand-alone ones
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("counter/counter.ini"))));
    EXPECT_TRUE(test::isOwnerOnly(home.file(QStringLiteral("counter/counter.ini")))) << "it holds passwords";
    EXPECT_TRUE(test::isOwnerOnly(home.file(QStringLiteral("counter/counter.db"))));
    const auto again = site.Start();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(unpacked(again->Trade.Port), unpacked(v->Trade.Port));
}

TEST(EmbeddedSite, MissingConfigurationIsReported) {
    test::TempHome home;
    // The configuration path does not exist, so Start must fail and give a non-empty reason.
    EmbeddedSite site(home.path(), home.file(QStringLiteral("nowhere.ini")));
    QString error;
    EXPECT_FALSE(site.Start(&error).has_value());
    EXPECT_FALSE(error.isEmpty());
}
