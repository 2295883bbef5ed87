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

// True only when no group or other bit is set and the owner can read. Mode 0600 passes; 0640 fails
// on the group read bit.
bool ownerOnly(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return !(QFile::permissions(path) & others) && (QFile::permissions(path) & QFileDevice::ReadOwner);
}

// Seeds from the sample in the program's resource folder, then loads both the seeded copy and the
// sample. This shows the copy keeps the accounts and the GBK notice text.
TEST(ConfigSeed, ShippedSampleBecomesAPrivateConfigThatLoads) {
    test::TempHome home;
    const QString sample = ProgramLayout::detect(QString()).resDir() + "/counter/counter.ini";
    CounterConfig shipped;
    QString error;
    ASSERT_TRUE(seedCounterConfig(sample, home.file("counter.ini"), &error)) << error.toStdString();
    EXPECT_TRUE(ownerOnly(home.file("counter.ini"))) << "the file names the demo passwords";
    CounterConfig seeded;
    ASSERT_TRUE(CounterConfig::load(home.file("counter.ini"), seeded, &error)) << error.toStdString();
    ASSERT_TRUE(CounterConfig::load(sample, shipped, &error)) << error.toStdString();
    EXPECT_EQ(seeded.accounts.size(), shipped.accounts.size());
    EXPECT_EQ(seeded.notice, shipped.notice) << "GBK text kept";
}

// Each case seeds two targets from the same sample so their tokens can be compared. A published
// placeholder must become a new token of 32 or more characters, different for each target; an
// empty token must stay empty.
TEST(ConfigSeed, PublishedAdminTokenIsReplacedAndNoneStaysNone) {
    const struct {
        const char* sampleToken;
        bool replaced;
    } cases[] = {{"change-me-admin-token", true}, {"", false}};
    for (const auto& c : cases) {
        test::TempHome home;
        // The sample uses CRLF line endings, and its account password must pass through seeding
        // unchanged.
        home.write("sample.ini", QByteArray("[Counter]\r\nAdminPort=0\r\nAdminToken=") + c.sampleToken +
                                     "\r\n[Account.1]\r\nPassword=p1\r\n");
        QString tokens[2];
        for (int i = 0; i < 2; ++i) {
            const QString target = home.file(QStringLiteral("h%1/counter.ini").arg(i));
            QString error;
            ASSERT_TRUE(seedCounterConfig(home.file("sample.ini"), target, &error)) << error.toStdString();
            EXPECT_TRUE(ownerOnly(target));
            tokens[i] = IniFile(target).readString("Counter", "AdminToken");
            EXPECT_EQ(IniFile(target).readString("Account.1", "Password"), QStringLiteral("p1"));
        }
        if (c.replaced) {
            EXPECT_NE(tokens[0], QString::fromLatin1(c.sampleToken)) << "the sample's token is published";
            EXPECT_GE(tokens[0].size(), 32);
            EXPECT_NE(tokens[0], tokens[1]) << "each counter has its own";
        } else {
            EXPECT_TRUE(tokens[0].isEmpty()) << "no token: the admin port stays closed";
        }
    }
}

// An existing target is never replaced: seeding fails with an error and the file keeps its own
// token. A missing sample also fails.
TEST(ConfigSeed, NeverOverwritesAConfiguration) {
    test::TempHome home;
    home.write("sample.ini", "[Counter]\r\nAdminToken=published\r\n");
    home.write("counter.ini", "[Counter]\r\nAdminToken=mine\r\n");
    QString error;
    EXPECT_FALSE(seedCounterConfig(home.file("sample.ini"), home.file("counter.ini"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(IniFile(home.file("counter.ini")).readString("Counter", "AdminToken"), QStringLiteral("mine"));
    EXPECT_FALSE(seedCounterConfig(home.file("missing.ini"), home.file("other/counter.ini"), &error));
}

}  // namespace
}  // namespace pravex::counter
