/*
 * Checks the two quote conversions. toQuoteRecord turns a pushed single-contract quote into the
 * stored CQuoteField, and toSingleHq turns a contract snapshot plus a separately given time into
 * that push form. Stored numeric fields are read back through unpacked().
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/Unpacked.h"
#include "vendor/records/Quotes.h"

namespace pravex {
namespace {

TEST(QuoteConversion, PushBecomesTheStoredQuoteWithAllFiveLevels) {
    CKestrinSingleHqField hq{};
    std::strcpy(hq.ExchType, "F3");
    std::strcpy(hq.ContractCode, "cu2601");
    hq.LastPrice = 70120;
    hq.UpLimitPrice = 75000;
    hq.DownLimitPrice = 65000;
    hq.Volume = 1234;
    for (int i = 0; i < 5; ++i) {
        // Level i bids fall by 10 per level and asks rise by 10, with volumes counting up from 10
        // and 20. For example, i=4 gives bid 70070, ask 70170 and ask volume 24.
        hq.Levels[i] = {70110.0 - 10 * i, 10 + i, 70130.0 + 10 * i, 20 + i};
    }
    const CQuoteField q = toQuoteRecord(hq);
    EXPECT_STREQ(q.ContractCode, "cu2601");
    EXPECT_EQ(unpacked(q.LastPrice), 70120);
    EXPECT_EQ(unpacked(q.Volume), 1234);
    EXPECT_EQ(unpacked(q.BidPrice1), 70110);
    EXPECT_EQ(unpacked(q.AskVolume1), 20);
    // Levels2to5[3] is the fifth level, Levels[4]: bid 70110 − 4×10 = 70070 and ask volume 20 + 4
    // = 24.
    EXPECT_EQ(unpacked(q.Levels2to5[3].BidPrice), 70070);
    EXPECT_EQ(unpacked(q.Levels2to5[3].AskVolume), 24);
    // No arbitrage code is set on the input, so the field stays empty.
    EXPECT_EQ(q.ArbitCode[0], '\0');
}

TEST(QuoteConversion, SnapshotIsStampedWithTheExchangeTime) {
    CFutuContracthqField s{};
    std::strcpy(s.ContractCode, "IF2601");
    s.LastPrice = 4010;
    s.PreSettlementPrice = 4000;
    s.BidPrice1 = 4009.8;
    // The second argument becomes UpdateTime unchanged; the snapshot itself carries no time here.
    const auto hq = toSingleHq(s, 34200000);
    EXPECT_EQ(unpacked(hq.UpdateTime), 34200000);
    // PriceChange is derived from last price minus previous settlement: 4010 − 4000 = 10.
    EXPECT_DOUBLE_EQ(hq.PriceChange, 10);
    EXPECT_DOUBLE_EQ(hq.Levels[0].BidPrice, 4009.8);
    EXPECT_STREQ(hq.ContractCode, "IF2601");
}

}  // namespace
}  // namespace pravex
