// When the terminal prompts for a newer release, and which prompt it gives.
#include <gtest/gtest.h>

#include <QMap>

#include "upgrade/UpgradePrompt.h"

using namespace pravex::upgrade;

namespace {

// Readable names let EXPECT_STREQ print which prompt came out; "?" covers values outside the four
// enumerators.
const char* name(Prompt p) {
    switch (p) {
    case Prompt::None: return "none";
    case Prompt::Notice: return "notice";
    case Prompt::Question: return "question";
    case Prompt::Forced: return "forced";
    }
    return "?";
}

// The program folder of the version checks: "pravex" at 6.1.3.231 with its
// version recorded, a language pack whose version was never recorded, two
// ini files (one with its own version 3.1, one without: "1.0.0.0") and two
// certificates.
const QString kRootMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");
// Each record is exists, installed version, hash, ini [Param] version, certificate MD5. The two
// certificates share kRootMd5.
InstalledLookup programFolder() {
    const QMap<QString, InstalledFile> files = {
        {"pravex", {true, "6.1.3.231", QString(64, 'a'), {}, {}}},
        {"locales/ZEZAvo1033.tsv", {true, "", QString(64, 'b'), {}, {}}},
        {"Trade.ini", {true, "9.9", QString(64, 'c'), "3.1", {}}},
        {"Plain.ini", {true, "", QString(64, 'd'), "1.0.0.0", {}}},
        {"data/cert/root.pem", {true, "", QString(64, 'e'), "", kRootMd5}},
        {"data/cert/gm.ecpem", {true, "", QString(64, 'f'), "", kRootMd5}},
    };
    // The map is captured by value, so the lookup stays usable after this function returns.
    // Unlisted places give a default record, which means missing.
    return [files](const QString& place) { return files.value(place); };
}

}  // namespace

// After trimming, "1" gives Notice, "2" Question and "3" Forced; any other mode, including empty
// and "0", gives Question.
TEST(UpgradePrompt, AnOfferPromptsByTheSiteUpgradeMode) {
    const std::pair<const char*, Prompt> cases[] = {
        {"1", Prompt::Notice}, {"2", Prompt::Question}, {"3", Prompt::Forced},
        {"", Prompt::Question},  // no site yet (before login)
        {"0", Prompt::Question}, {"9", Prompt::Question}, {" 3 ", Prompt::Forced},
    };
    for (const auto& [mode, prompt] : cases) EXPECT_STREQ(name(promptForOffer(mode)), name(prompt)) << '"' << mode << '"';
}

// In the version text, the first ';' field is the mode and the fourth is the site version; mode 0
// and unknown modes give Notice, 1 gives Question and 2 gives Forced. Versions compare
// numerically, and missing parts count as zero. Required files are '|'-separated name&version
// pairs. Any pair that is missing or newer than the installed file prompts by mode. Pairs with an
// unknown installed version, or a name outside the program folder, are skipped.
TEST(UpgradePrompt, TheVersionCheckComparesTheSiteVersionAndRequiredFilesAndPromptsByMode) {
    struct Case {
        const char* what;
        const char* versionInfo;
        const char* requiredFiles;
        Prompt prompt;
    };
    const Case cases[] = {
        {"equal version", "2;x;y;6.1.3.231", "", Prompt::None},
        {"equal with fewer parts", "2;x;y;6.1.3.231.0", "", Prompt::None},
        {"older site version", "2;x;y;6.1.3.99", "", Prompt::None},
        {"newer as numbers, older as text", "0;x;y;6.1.3.1000", "", Prompt::Notice},
        {"newer, mode 0", "0;x;y;6.1.4.0", "", Prompt::Notice},
        {"newer, mode 1", "1;x;y;6.2", "", Prompt::Question},
        {"newer, mode 2", "2;x;y;7.0.0.0", "", Prompt::Forced},
        {"newer, unknown mode", "5;x;y;7.0.0.0", "", Prompt::Notice},
        {"no site version", "2", "", Prompt::None},
        {"empty field", "", "", Prompt::None},
        {"required file current", "1;x;y;6.1.3.231", "pravex&6.1.3.231", Prompt::None},
        {"required file newer", "1;x;y;6.1.3.231", "pravex&6.1.3.300", Prompt::Question},
        {"second required file missing", "2;x;y;1.0", "pravex&6.1.3.231|libpravex_net.so&1.0", Prompt::Forced},
        {"required file of unknown installed version", "1;x;y;1.0", "ZEZAvo1033.tsv&9.9", Prompt::None},
        {"required name outside the program folder is not looked up", "1;x;y;1.0", "../pravex&9.9", Prompt::None},
        // An ini file by its own [Param] Version, not by the version installed.
        {"ini at its own version", "1;x;y;1.0", "Trade.ini&3.1", Prompt::None},
        {"ini at its own version, more parts", "1;x;y;1.0", "Trade.ini&3.1.0.0", Prompt::None},
        {"ini older than required", "1;x;y;1.0", "Trade.ini&3.2", Prompt::Question},
        {"ini newer as numbers, older as text", "1;x;y;1.0", "Trade.ini&3.10", Prompt::Question},
        {"ini newer than required", "1;x;y;1.0", "Trade.ini&3.0.9", Prompt::None},
        {"ini without a version counts as 1.0.0.0", "1;x;y;1.0", "Plain.ini&1.0|Trade.ini&2", Prompt::None},
        {"ini without a version is older than 1.1", "1;x;y;1.0", "Plain.ini&1.1", Prompt::Question},
        {"ini missing", "2;x;y;1.0", "Other.ini&1.0", Prompt::Forced},
        // A certificate by MD5 in the certificate folder.
        {"certificate with the site's MD5", "1;x;y;1.0", "root.pem&0123456789ABCDEF0123456789ABCDEF", Prompt::None},
        {"certificate differs", "1;x;y;1.0", "root.pem&ffffffffffffffffffffffffffffffff", Prompt::Question},
        {"certificate differs, no newer or older", "0;x;y;1.0", "root.pem&0000", Prompt::Notice},
        {"ecpem in the certificate folder", "1;x;y;1.0", "gm.ecpem&0123456789abcdef0123456789abcdef", Prompt::None},
        {"certificate missing", "1;x;y;1.0", "site.cer&0123456789abcdef0123456789abcdef", Prompt::Question},
    };
    for (const Case& c : cases) {
        const VersionCheck check{c.versionInfo, c.requiredFiles, "6.1.3.231", programFolder()};
        EXPECT_STREQ(name(promptForVersion(check)), name(c.prompt)) << c.what;
        // behindSite is non-empty exactly in the cases where a prompt is due.
        EXPECT_EQ(behindSite(check).isEmpty(), c.prompt == Prompt::None) << c.what;
    }
}

TEST(UpgradePrompt, EachPromptHasItsText) {
    EXPECT_TRUE(promptText(Prompt::None).isEmpty());
    EXPECT_EQ(promptText(Prompt::Question), QStringLiteral("客户端程序已有最新版本发布，是否现在进行在线升级？"));
    // The Notice text is two lines; Forced is only checked for its line count.
    EXPECT_EQ(promptText(Prompt::Notice).split('\n'),
              (QStringList{"客户端程序已有最新版本发布!", "请尽快通过帮助菜单下的[在线升级]功能启动升级程序进行系统升级！"}));
    EXPECT_EQ(promptText(Prompt::Forced).split('\n').size(), 2);
}
