// A stand-alone counter's first configuration: the shipped sample, private,
// with an admin token nobody else knows.
#include <gtest/gtest.h>

#include <QFile>

#include "base/IniFile.h"
#include "base/ProgramLayout.h"
#include "counter/ConfigSeed.h"
#include "counter/CounterConfig.h"
#include "support/TempHome.h"

namespace pravex::counter {
namespace {

QString shippedSample() { return ProgramLayout::detect(QString()).resDir() + "/counter/counter.ini"; }

TEST(ConfigSeed, SampleBecomesAPrivateConfigWithItsOwnAdminToken) {
    test::TempHome home;
    CounterConfig sample;
    QString error;
    ASSERT_TRUE(CounterConfig::load(shippedSample(), sample, &error)) << error.toStdString();

    QString tokens[2];
    for (QString& token : tokens) {
        const QString target = home.file(QStringLiteral("h%1/counter.ini").arg(&token - tokens));
        ASSERT_TRUE(seedCounterConfig(shippedSample(), target, &error)) << error.toStdString();
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_FALSE(QFile::permissions(target) & others) << "owner-only: the file names the demo passwords";
        EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOwner);
        CounterConfig seeded;
        ASSERT_TRUE(CounterConfig::load(target, seeded, &error)) << error.toStdString();
        token = seeded.adminToken;
        EXPECT_NE(token, sample.adminToken) << "the sample's token is published";
        EXPECT_GE(token.size(), 32);
        // Everything else is the sample's.
        EXPECT_EQ(seeded.accounts.size(), sample.accounts.size());
        EXPECT_EQ(seeded.adminPort, sample.adminPort);
        EXPECT_EQ(seeded.notice, sample.notice) << "GBK text kept";
    }
    EXPECT_NE(tokens[0], tokens[1]) << "each counter has its own";
}

TEST(ConfigSeed, NeverOverwritesAConfiguration) {
    test::TempHome home;
    home.write("counter.ini", "[Counter]\r\nAdminToken=mine\r\n");
    QString error;
    EXPECT_FALSE(seedCounterConfig(shippedSample(), home.file("counter.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(IniFile(home.file("counter.ini")).readString("Counter", "AdminToken"), QStringLiteral("mine"));
    EXPECT_FALSE(seedCounterConfig(home.file("missing.ini"), home.file("other/counter.ini"), &error));
}

}  // namespace
}  // namespace pravex::counter
