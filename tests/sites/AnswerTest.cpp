// The login server's answer text: both layouts at every field count, refusals,
// and the counts that must be refused before any field is used.
#include <gtest/gtest.h>

#include <QStringList>

#include "sitewire/LoginSvrAnswer.h"

using namespace pravex::sites;

namespace {

LoginSvrSiteInfo sampleSite(int layout) {
    LoginSvrSiteInfo s;
    s.Layout = layout;
    s.Trade = {QStringLiteral("电信交易"), QStringLiteral("10.0.0.1"), 41205, QStringLiteral("ssl"), QStringLiteral("ca"),
               QStringLiteral("s3"), QStringLiteral("s4"), QStringLiteral("gergmssl"),
               layout == 2 ? QStringLiteral("store1") : QString(), 0, {}};
    s.Md = {QStringLiteral("电信行情"), QStringLiteral("10.0.0.2"), 41213, QString(), QString(), QString(), QString(),
            QStringLiteral("xasjgmssl"), layout == 2 ? QStringLiteral("store2") : QString(), 0, {}};
    s.AutoLogin = true;
    s.QueryType = QStringLiteral("2");
    s.CommFiled = QStringLiteral("BHCG");
    s.MoveHint = QStringLiteral("欢迎");
    s.DownloadType = QStringLiteral("3");
    s.DownloadAddress = QStringLiteral("/pkg/setup.zip");
    s.UseConfirmCode = true;
    s.VersionInfo = QStringLiteral("2;1.0.0.9");
    s.ConfirmCodeType = QStringLiteral("1");
    s.SiteOption14 = true;
    s.ReverseAllowed = false;
    s.UnifiedAuth = true;
    s.RiskRatio = true;
    s.RequiredFiles = QStringLiteral("a.dll&1.0|b.dll&2.0");
    s.HasDormantTexts = true;
    s.DormantText1 = QStringLiteral("休眠一");
    s.DormantText2 = QStringLiteral("休眠二");
    s.ProxyClientAllowed = true;
    s.SiteOption24 = true;
    s.Option25 = QStringLiteral("1;1;x;");
    s.Option26 = QStringLiteral("1");
    s.Option27 = QStringLiteral("30");
    return s;
}

// What a client must make of the first `count` fields of `full`.
LoginSvrSiteInfo expectedAt(LoginSvrSiteInfo full, int count) {
    const int shift = full.Layout == 2 ? 2 : 0;
    auto has = [&](int layout1Index) { return layout1Index + shift < count; };
    if (!has(16)) full.ReverseAllowed = true;
    if (!has(17)) full.UnifiedAuth = false;
    if (!has(19)) full.RiskRatio = false;
    if (!has(20)) full.RequiredFiles.clear();
    if (!has(22)) {
        full.HasDormantTexts = false;
        full.DormantText1.clear();
        full.DormantText2.clear();
    }
    if (!has(23)) full.ProxyClientAllowed.reset();
    if (!has(24)) full.SiteOption24 = false;
    if (!has(25)) full.Option25 = QStringLiteral("0;0;;");
    if (!has(26)) full.Option26 = QStringLiteral("0");
    if (!has(27)) full.Option27 = QStringLiteral("15");
    if (full.Layout == 1 && count <= 28) {
        full.Trade.GmKind.clear();
        full.Md.GmKind.clear();
    }
    return full;
}

}  // namespace

TEST(LoginSvrAnswer, Layout1AtEveryFieldCountFrom16To29) {
    const LoginSvrSiteInfo full = sampleSite(1);
    for (int count = kLayout1MinFields; count <= fullFieldCount(1); ++count) {
        const QString text = formatLoginSvrAnswer(full, count);
        ASSERT_EQ(text.split(QLatin1Char('#')).size(), count);
        const LoginSvrAnswer a = parseLoginSvrAnswer(text);
        ASSERT_EQ(a.kind, LoginSvrAnswer::Site) << count << " " << a.problem.toStdString();
        EXPECT_EQ(a.site, expectedAt(full, count)) << "fields: " << count;
    }
}

TEST(LoginSvrAnswer, Layout2AtEveryFieldCountFrom18To30) {
    const LoginSvrSiteInfo full = sampleSite(2);
    for (int count = kLayout2MinFields; count <= fullFieldCount(2); ++count) {
        const LoginSvrAnswer a = parseLoginSvrAnswer(formatLoginSvrAnswer(full, count));
        ASSERT_EQ(a.kind, LoginSvrAnswer::Site) << count << " " << a.problem.toStdString();
        EXPECT_EQ(a.site, expectedAt(full, count)) << "fields: " << count;
    }
}

TEST(LoginSvrAnswer, SixteenFieldsLeaveReverseOrdersAllowedAndUnifiedAuthOff) {
    QStringList f;
    f << QStringLiteral("t;10.1.1.1;7001;;ssl;a;b;c;;;m;10.1.1.2;7002;;;;;");
    for (int i = 1; i < 16; ++i) f << QStringLiteral("0");
    const LoginSvrAnswer a = parseLoginSvrAnswer(f.join(QLatin1Char('#')));
    ASSERT_EQ(a.kind, LoginSvrAnswer::Site);
    EXPECT_TRUE(a.site.ReverseAllowed);
    EXPECT_FALSE(a.site.UnifiedAuth);
    EXPECT_EQ(a.site.Trade.Address(), QStringLiteral("10.1.1.1:7001"));
    EXPECT_EQ(a.site.Trade.SafeMode, QStringLiteral("ssl"));
    EXPECT_EQ(a.site.Md.Address(), QStringLiteral("10.1.1.2:7002"));
}

TEST(LoginSvrAnswer, Layout1NationalCipherKindsFromField28) {
    LoginSvrSiteInfo s = sampleSite(1);
    const LoginSvrAnswer a = parseLoginSvrAnswer(formatLoginSvrAnswer(s));
    ASSERT_EQ(a.kind, LoginSvrAnswer::Site);
    EXPECT_EQ(a.site.Trade.GmKind, QStringLiteral("gergmssl"));
    EXPECT_EQ(a.site.Md.GmKind, QStringLiteral("xasjgmssl"));
}

TEST(LoginSvrAnswer, RefusalForms) {
    const struct {
        QString text;
        LoginSvrAnswer::Kind kind;
        bool upgrade;
        QString message, type, address;
    } rows[] = {
        {QStringLiteral("FALSE#版本过低#0"), LoginSvrAnswer::Refusal, false, QStringLiteral("版本过低"), {}, {}},
        {QStringLiteral("FALSE#有新版本#1#3#/pkg/new.zip"), LoginSvrAnswer::Refusal, true, QStringLiteral("有新版本"),
         QStringLiteral("3"), QStringLiteral("/pkg/new.zip")},
        {QStringLiteral("FALSE#别的原因#7"), LoginSvrAnswer::Refusal, false, QStringLiteral("别的原因"), {}, {}},
        {QStringLiteral("FALSE#缺字段"), LoginSvrAnswer::Invalid, false, {}, {}, {}},
        {QStringLiteral("FALSE#升级#1#3"), LoginSvrAnswer::Invalid, false, {}, {}, {}},
    };
    for (const auto& r : rows) {
        const LoginSvrAnswer a = parseLoginSvrAnswer(r.text);
        EXPECT_EQ(a.kind, r.kind) << r.text.toStdString();
        if (a.kind != LoginSvrAnswer::Refusal) continue;
        EXPECT_EQ(a.refusal.UpgradeOffered, r.upgrade);
        EXPECT_EQ(a.refusal.Message, r.message);
        EXPECT_EQ(a.refusal.DownloadType, r.type);
        EXPECT_EQ(a.refusal.DownloadAddress, r.address);
    }
    // The server side builds what the client reads.
    const LoginSvrRefusal offer{true, QStringLiteral("升级"), QStringLiteral("1"), QStringLiteral("http://x/y")};
    const LoginSvrAnswer back = parseLoginSvrAnswer(formatLoginSvrRefusal(offer));
    EXPECT_TRUE(back.refusal.UpgradeOffered);
    EXPECT_EQ(back.refusal.DownloadAddress, QStringLiteral("http://x/y"));
}

TEST(LoginSvrAnswer, CountsAreCheckedBeforeUse) {
    const QString layout1 = formatLoginSvrAnswer(sampleSite(1), 16);
    const QString layout2 = formatLoginSvrAnswer(sampleSite(2), 18);
    const QString goodFronts = layout1.section(QLatin1Char('#'), 0, 0);
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"empty", QString()},
        {"layout 1 with 15 fields", layout1.section(QLatin1Char('#'), 0, 14)},
        {"layout 2 with 17 fields", layout2.section(QLatin1Char('#'), 0, 16)},
        {"front list of 17 items", QString(layout1).replace(goodFronts, goodFronts.section(QLatin1Char(';'), 0, 16))},
        {"trading port not a number", QString(layout1).replace(QStringLiteral("41205"), QStringLiteral("x"))},
        {"market-data port out of range", QString(layout1).replace(QStringLiteral("41213"), QStringLiteral("70000"))},
        {"layout 2 trading front cut", QString(layout2).replace(layout2.section(QLatin1Char('#'), 1, 1), QStringLiteral("a;b"))},
        {"only separators", QString(40, QLatin1Char('#'))},
    };
    for (const auto& r : rows) {
        const LoginSvrAnswer a = parseLoginSvrAnswer(r.text);
        EXPECT_EQ(a.kind, LoginSvrAnswer::Invalid) << r.name;
        EXPECT_FALSE(a.problem.isEmpty()) << r.name;
    }
}
