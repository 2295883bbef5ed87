/*
 * Checks the trader and market-data function tables and the dispatch built on them. Each table
 * entry ties a callback slot to a wire function id, a plug-in id, record sizes and refresh-queue
 * kinds, and the lookups by id, slot and request name must return the table's own entry. A Spi
 * whose overrides are generated from the slot list records which slot `dispatchTraderCallback`
 * reached, so every entry is shown to land on its own slot. Records of the wrong length must be
 * refused before any callback runs, and `copyPluginRecord` must stay within the record and
 * zero-fill the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "vendor/ErrorCodes.h"
#include "vendor/FunctionTable.h"

namespace pravex {
namespace {

TEST(FunctionTable, CoversEverySlotInOrderWithUniqueIds) {
    const auto table = traderFunctions();
    ASSERT_EQ(table.size(), 185u);  // slots 2..186; 0 and 1 are the connection callbacks
    std::set<std::int32_t> ids;
    std::set<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& f = table[i];
        // Entry i must be slot i + 2. For example, index 0 is slot 2 and index 184 is slot 186.
        EXPECT_EQ(f.slot, int(i) + 2);
        EXPECT_TRUE(ids.insert(f.functionId).second) << "duplicate id " << f.functionId;
        EXPECT_TRUE(names.insert(f.callbackName).second) << "duplicate callback " << f.callbackName;
        // This compares addresses, so each lookup must point at this very entry, not at an equal
        // copy.
        EXPECT_EQ(findTraderFunction(f.functionId), &f);
        EXPECT_EQ(findTraderFunctionBySlot(f.slot), &f);
        // Plug-ins see the wire id, except the trade push, which they get as
        // the order push's function with its own code.
        if (f.slot != 160) {
            EXPECT_EQ(f.pluginFunctionId, f.functionId) << f.callbackName;
        }
    }
    // An unknown id, slot 1 (a connection callback outside the table) and slot 187 (one past the
    // last) all give null.
    EXPECT_EQ(findTraderFunction(12345), nullptr);
    EXPECT_EQ(findTraderFunctionBySlot(1), nullptr);
    EXPECT_EQ(findTraderFunctionBySlot(187), nullptr);
}

// Market-data ids go into the same set that already holds every trader id, so an id used in both
// tables fails the insert.
TEST(FunctionTable, MarketDataIdsAreUniqueAcrossBothTables) {
    std::set<std::int32_t> ids;
    for (const auto& f : traderFunctions()) ids.insert(f.functionId);
    for (const auto& f : marketDataFunctions()) {
        EXPECT_TRUE(ids.insert(f.functionId).second) << f.name;
        EXPECT_EQ(findMarketDataFunction(f.functionId), &f);
        if (f.queueKind >= 0) {
            EXPECT_EQ(refreshKindSize(f.queueKind), int(f.recordSize)) << f.name;
        }
    }
    // The market-data single quote reaches plug-ins as 33100, and an order-insert id is absent
    // from the market-data table.
    EXPECT_EQ(findMarketDataFunction(FunctionId::MdSingleHq)->pluginFunctionId, 33100);
    EXPECT_EQ(findMarketDataFunction(FunctionId::FuncOrderinsert), nullptr);
}

TEST(FunctionTable, QueuedRecordsHaveTheSizeTheRefreshQueueCopies) {
    for (const auto& f : traderFunctions()) {
        if (f.queueKind >= 0) {
            // An entry that goes through a refresh queue must carry a typed record whose size
            // matches what the queue copies for its kind.
            EXPECT_TRUE(f.typedRecord) << f.callbackName;
            EXPECT_EQ(refreshKindSize(f.queueKind), int(f.recordSize)) << f.callbackName;
        }
        if (f.altQueueKind >= 0) {
            EXPECT_EQ(refreshKindSize(f.altQueueKind), int(f.recordSize)) << f.callbackName;
        }
    }
    // Kinds 0 and 1 are compared with the structs' `sizeof`, so resizing either struct breaks this
    // unless the queue's sizes change with it.
    EXPECT_EQ(refreshKindSize(0), int(sizeof(CKestrinSingleHqField)));
    EXPECT_EQ(refreshKindSize(1), int(sizeof(CKestrinCombineHqField)));
    EXPECT_EQ(refreshKindSize(4), -1);
    EXPECT_EQ(refreshKindSize(43), 0);
    EXPECT_EQ(refreshKindSize(55), -1);
    EXPECT_EQ(refreshKindSize(-1), -1);
}

TEST(FunctionTable, PluginForwardsMatchTheRecordsAndKnownIds) {
    struct Expected {
        int slot;
        std::int32_t pluginId;
        std::uint32_t size;
    };
    // Each case gives a slot, its plug-in id and its forwarded size. Slots 159 and 160 both
    // forward as 33101 but with 808 and 552 bytes; this is the trade-push exception from the first
    // test.
    const Expected cases[] = {
        {17, 332252, 2240}, {44, 338207, 16},  {46, 338209, 8},   {48, 338222, 8104}, {50, 338224, 236},
        {62, 338323, 344},  {63, 338324, 688}, {72, 338408, 88},  {88, 331851, 1},    {90, 338200, 152},
        {91, 338201, 8},    {92, 338202, 176}, {95, 338217, 92},  {96, 338301, 888},  {97, 338302, 512},
        {98, 338303, 328},  {102, 338320, 232}, {108, 339851, 4002}, {112, 338300, 304}, {120, 719000, 5260},
        {140, 338550, 664}, {147, 338557, 992}, {159, 33101, 808}, {160, 33101, 552}, {178, 33111, 49},
        {181, 33125, 7},    {182, 33124, 8},
    };
    for (const auto& c : cases) {
        const auto* f = findTraderFunctionBySlot(c.slot);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pluginFunctionId, c.pluginId) << f->callbackName;
        EXPECT_EQ(f->pluginRecordSize, c.size) << f->callbackName;
        // Only typed records must have a wire size equal to the forwarded size; an untyped one may
        // differ.
        if (f->typedRecord) {
            EXPECT_EQ(f->recordSize, c.size) << f->callbackName;
        }
    }
    // Step codes of the login sequence are the function ids of their queries.
    EXPECT_EQ(FunctionId::FuncFutuContractbailQry, 330851);
    EXPECT_EQ(FunctionId::FuncFutuLoginLogInsert, 338401);
    EXPECT_EQ(FunctionId::FuncFutuLoginAction, 338400);
    EXPECT_EQ(FunctionId::FuncFutuMarginCombinationLegQry, 338329);
    EXPECT_EQ(FunctionId::FuncFutuTradeDateQry, 338417);
}

TEST(FunctionTable, RequestsNameTheirAnswers) {
    int requests = 0;
    for (const auto& f : traderFunctions()) {
        if (!f.requestName) continue;
        ++requests;
        // Only answers name a request, and each such request has a nonzero size.
        EXPECT_EQ(f.kind, CallbackKind::Answer) << f.requestName;
        EXPECT_GT(f.requestSize, 0u) << f.requestName;
        EXPECT_EQ(findTraderRequest(f.requestName), &f);
        std::string answer = f.callbackName;
        // The expected name is "ReqFunc" plus the text after the last "Func".
        // "OnRspFundFutuBankinfoQry" contains no "Func", so `rfind` gives npos, npos + 4 wraps to
        // 3, and the result would be wrong; that is why it is set by hand.
        std::string expected = "ReqFunc" + answer.substr(answer.rfind("Func") + 4);
        if (answer == "OnRspFundFutuBankinfoQry") expected = "ReqFuncFundFutuBankinfoQry";
        EXPECT_EQ(expected, f.requestName);
    }
    EXPECT_GE(requests, 80);
    const auto* order = findTraderRequest("ReqFuncOrderinsert");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->requestSize, sizeof(COrderinsertReqField));
    EXPECT_EQ(order->functionId, 338202);
    EXPECT_EQ(findTraderRequest("ReqFuncNothing"), nullptr);
    // A null request name is looked up without failing and gives null.
    EXPECT_EQ(findTraderRequest(nullptr), nullptr);
}

// A Spi that records which slot was called, generated from the slot list so
// that every slot is checked.
struct Hit {
    // Slot -1 means no callback ran. The refusal tests check this after each refused dispatch.
    int slot = -1;
    const void* record = nullptr;
    const TRspInfo* info = nullptr;
    int requestId = 0;
    bool isLast = false;
};

// `KESTRIN_TRADER_SLOTS` expands each answer slot into an override that stores all four arguments.
// It expands each push slot into one that stores only the record, with isLast set to true.
class RecordingSpi : public IKestrinTraderSpi {
public:
    Hit hit;
#define RECORD_RSP(slot, Name, Record)                                                            \
    void Name(const Record* r, const TRspInfo* i, int req, bool last) override { hit = {slot, r, i, req, last}; }
#define RECORD_RTN(slot, Name, Record) \
    void Name(const Record* r) override { hit = {slot, r, nullptr, 0, true}; }
    KESTRIN_TRADER_SLOTS(RECORD_RSP, RECORD_RTN)
#undef RECORD_RSP
#undef RECORD_RTN
};

TEST(FunctionTable, DispatchReachesTheSlotOfEveryFunction) {
    RecordingSpi spi;
    // One zeroed 64 KiB buffer serves as every record; each dispatch passes the entry's own
    // recordSize as the length.
    std::vector<char> buffer(64 * 1024, 0);
    TRspInfo info{};
    for (const auto& f : traderFunctions()) {
        spi.hit = {};
        const std::size_t length = f.recordSize;
        // Entries with recordSize 0 are dispatched with length 0 and a non-null buffer, and they
        // must still return Ok.
        ASSERT_EQ(dispatchTraderCallback(spi, f, buffer.data(), length, &info, -1000000, true), KestrinResult::Ok)
            << f.callbackName;
        EXPECT_EQ(spi.hit.slot, f.slot) << f.callbackName;
        EXPECT_EQ(spi.hit.record, buffer.data());
        if (f.kind == CallbackKind::Answer) {
            EXPECT_EQ(spi.hit.info, &info);
            EXPECT_EQ(spi.hit.requestId, -1000000);  // plug-in request numbers pass unchanged
            EXPECT_TRUE(spi.hit.isLast);
        }
    }
}

TEST(FunctionTable, DispatchRefusesATypedRecordOfTheWrongSize) {
    RecordingSpi spi;
    // The order query has a typed record, so a length one byte short of `COrderField` must be
    // refused.
    const auto* f = findTraderFunction(FunctionId::FuncOrderQry);
    ASSERT_NE(f, nullptr);
    COrderField order{};
    EXPECT_EQ(dispatchTraderCallback(spi, *f, &order, sizeof order - 1, nullptr, 0, true),
              KestrinResult::InvalidArgument);
    EXPECT_EQ(spi.hit.slot, -1);
    // A null record (an empty answer) is passed on whatever the length.
    EXPECT_EQ(dispatchTraderCallback(spi, *f, nullptr, 0, nullptr, 7, true), KestrinResult::Ok);
    // The null record still reaches the order query's slot, 96, with its request id 7.
    EXPECT_EQ(spi.hit.slot, 96);
    EXPECT_EQ(spi.hit.record, nullptr);
    EXPECT_EQ(spi.hit.requestId, 7);
}

// Every slot with a fixed record size, typed or not, takes only records of
// exactly that size: a 16-byte answer to 338222 never reaches a callback
// that (or whose plug-in forward) reads 8,104 bytes.
TEST(FunctionTable, DispatchRefusesAnyRecordOfTheWrongSize) {
    RecordingSpi spi;
    std::vector<char> buffer(64 * 1024, 0);
    int fixed = 0;
    for (const auto& f : traderFunctions()) {
        if (f.recordSize == 0) continue;
        ++fixed;
        // The lengths tried are size-1, size+1 and 16, and 16 is skipped when it equals the size.
        // For recordSize 8 the lengths are 7, 9 and 16; for recordSize 16 they are 15 and 17.
        for (const std::size_t length : {std::size_t(f.recordSize) - 1, std::size_t(f.recordSize) + 1, std::size_t(16)}) {
            if (length == f.recordSize) continue;
            spi.hit = {};
            EXPECT_EQ(dispatchTraderCallback(spi, f, buffer.data(), length, nullptr, 0, true),
                      KestrinResult::InvalidArgument)
                << f.callbackName << " with " << length << " bytes";
            EXPECT_EQ(spi.hit.slot, -1) << f.callbackName;
        }
    }
    // This guards against the loop passing vacuously if most sizes were 0.
    EXPECT_GT(fixed, 100);
}

// What a slot forwards to the plug-ins never reaches past its own record;
// a slot without a fixed size forwards nothing of it.
TEST(FunctionTable, PluginCopiesStayWithinTheRecord) {
    for (const auto& f : traderFunctions()) {
        if (f.pluginRecordSize == 0) continue;
        EXPECT_GT(f.recordSize, 0u) << f.callbackName << " forwards bytes of a record of unknown size";
        // The record is filled with 0x11 and the output with 0x7f, with 8 spare bytes. Copied
        // bytes, zero padding and untouched bytes are then told apart.
        std::vector<char> record(f.recordSize, '\x11');
        std::vector<char> out(f.pluginRecordSize + 8, '\x7f');
        copyPluginRecord(f, record.data(), out.data(), f.pluginRecordSize);
        // For example, a 16-byte record forwarded as 8 copies 8 bytes, while an 8-byte record
        // forwarded as 16 copies 8 bytes and zeroes the other 8.
        const std::size_t kept = std::min<std::size_t>(f.recordSize, f.pluginRecordSize);
        for (std::size_t i = 0; i < f.pluginRecordSize; ++i)
            ASSERT_EQ(out[i], i < kept ? '\x11' : '\0') << f.callbackName << " byte " << i;
        // The byte just past pluginRecordSize must keep 0x7f, so the copy writes nothing beyond
        // the size it was given.
        EXPECT_EQ(out[f.pluginRecordSize], '\x7f') << f.callbackName;
    }
}

TEST(FunctionTable, ResultAndReasonTextsExist) {
    EXPECT_STRNE(kestrinResultText(KestrinResult::NotLoggedIn), "");
    EXPECT_STRNE(kestrinDisconnectText(KestrinDisconnectReason::UnsupportedCertKind), "");
    // A code that has no text gives an empty string, not null.
    EXPECT_STREQ(kestrinResultText(424242), "");
}

}  // namespace
}  // namespace pravex
