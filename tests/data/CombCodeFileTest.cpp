// The per-exchange combination code files in the account folder.
#include <gtest/gtest.h>

#include "StoreTestRecords.h"
#include "base/Gbk.h"
#include "base/Home.h"
#include "data/CombCodeFile.h"
#include "support/TempHome.h"

namespace pravex::data {
namespace {

// Each test points Home at its own temporary folder, so files for account 880001 are written under
// it.
struct CombFiles : ::testing::Test {
    pravex::test::TempHome home;
    TBasicInfo_Impl store;
    void SetUp() override {
        Home::set(home.path());
        store.SetFundAccount("880001");
    }
};

TEST_F(CombFiles, RoundTripPerExchangeOverTheWholeList) {
    // Exchanges interleaved: every code of an exchange must land in its file.
    store.AddFutucombinContract(test::comb("SP a2401&a2405", "F2"), false);
    store.AddFutucombinContract(test::comb("SPD IF2501&IF2503", "F4"), false);
    store.AddFutucombinContract(test::comb("SP m2405&m2409", "F2"), false);
    store.AddFutucombinContract(test::comb("SP a2401&a2405", "F2"), false);  // known: ignored
    store.AddFutucombinContract(test::comb("SP x&y", "../F2"), false);        // not an exchange code
    // GBK bytes are expected back in the file unchanged, after the codes added before them.
    const QByteArray chinese = toGbk(u"SP 豆一&豆粕");
    store.AddFutucombinContract(test::comb(chinese, "F2"), true);

    EXPECT_EQ(readCombCodeFile("880001", "F2"),
              (QList<QByteArray>{"SP a2401&a2405", "SP m2405&m2409", chinese}));
    EXPECT_EQ(readCombCodeFile("880001", "F4"), (QList<QByteArray>{"SPD IF2501&IF2503"}));
    EXPECT_TRUE(readCombCodeFile("880001", "F1").isEmpty());
    // Each code is written as one line ending in CRLF, in a file named from the exchange code
    // followed by AC.dat.
    EXPECT_EQ(home.read("880001/F4AC.dat"), QByteArray("SPD IF2501&IF2503\r\n"));
    // Six adds less the one ignored duplicate. The entry with the path-like exchange code stays in
    // the list even though no file takes it.
    EXPECT_EQ(store.CombContracts().size(), 5u);
}

TEST_F(CombFiles, FileNamesComeOnlyFromExchangeCodes) {
    // Only exchange codes pass. F0, F7, a longer code, lower case, dots and the empty code are
    // refused, while F6 and F1 are accepted.
    for (const char* bad : {"F0", "F7", "F22", "..", "f1", ""}) EXPECT_FALSE(combCodeFilePath("880001", bad)) << bad;
    EXPECT_TRUE(combCodeFilePath("880001", "F6"));
    // An account that looks like a path is refused too, and writing the files for it fails.
    EXPECT_FALSE(combCodeFilePath("../x", "F1"));
    EXPECT_FALSE(writeCombCodeFiles("../x", {test::comb("SP a&b", "F1")}));
}

TEST_F(CombFiles, LookupByCombinationCode) {
    store.AddFutucombinContract(test::comb("SP a2401&a2405", "F2"), false);
    ASSERT_TRUE(store.GetFutuArbitCode("SP a2401&a2405"));
    EXPECT_EQ(fieldCode(store.GetFutuArbitCode("SP a2401&a2405")->ExchType), "F2");
    EXPECT_FALSE(store.GetFutuArbitCode("SP a2401&a2409"));
}

}  // namespace
}  // namespace pravex::data
