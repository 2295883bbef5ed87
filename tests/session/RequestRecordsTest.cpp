// The request records the trading session builds, seen by a recording
// trader API.
#include <gtest/gtest.h>

#include <cstring>

#include "SessionFixture.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "support/TempHome.h"
#include "vendor/ErrorCodes.h"
#include "vendor/PasswordEncoding.h"

namespace pravex::session::test {

namespace {

struct SentRequest {
    QString name;
    QByteArray record;
    int requestId;
    template <class T>
    T as() const {
        T t;
        std::memcpy(&t, record.constData(), sizeof t);
        return t;
    }
};

class RecordingTraderApi final : public IKestrinTraderApi {
public:
    long QueryInterface(const char*, void**) override { return -1; }
    long AddRef() override { return ++refs; }
    long Release() override { return --refs; }
    void RegisterFront(const char* a, int) override { front = QString::fromLatin1(a); }
    void RegisterSpi(IKestrinTraderSpi* s) override { spi = s; }
    CKestrinLoginParams* GetLoginParams() override { return &params; }
    int Init(const TProxyInfo*, const CSafeLevelInfo*) override { return 0; }
    const char* GetErrorText(int) override { return "link lost"; }
    void Disconnect(int) override {}
    int SendFuncRequest(int, const void*, int, int) override { return 0; }
    int SendSync(int, const void*, int, int) override { return 0; }
    int RecvSync(void*, int, TRspInfo*) override { return 0; }
    void FreeSync() override {}
    int ProbeFronts(CProbeField*, int, int) override { return 0; }
#define PRAVEX_RECORD_REQ(Name, Record, functionId, slot)                                                      \
    int Name(const Record* record, int requestId, int) override {                                             \
        sent.push_back({QStringLiteral(#Name), QByteArray(reinterpret_cast<const char*>(record), sizeof(Record)), \
                        requestId});                                                                           \
        return 0;                                                                                              \
    }
    KESTRIN_TRADER_REQUESTS(PRAVEX_RECORD_REQ)
#undef PRAVEX_RECORD_REQ

    std::vector<SentRequest> named(const QString& n) const {
        std::vector<SentRequest> out;
        for (const auto& s : sent)
            if (s.name == n) out.push_back(s);
        return out;
    }

    int refs = 1;
    QString front;
    IKestrinTraderSpi* spi = nullptr;
    CKestrinLoginParams params{};
    std::vector<SentRequest> sent;
};

}  // namespace

class RequestRecords : public ::testing::Test {
protected:
    RequestRecords() {
        data::LoginParams lp;
        lp.Account = "10001";
        lp.Password = "secret-pw";
        store.SetLoginParams(lp);
        CTraderMode::Options o;
        o.factory = [this](const QByteArray&, int) -> IKestrinTraderApi* { return &api; };
        session = std::make_unique<CTraderMode>(ports.ports(), &store, nullptr, o);
        session->SetFrontAddress(QStringLiteral("127.0.0.1:7001"));
    }

    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    RecordingTraderApi api;
    std::unique_ptr<CTraderMode> session;
};

TEST_F(RequestRecords, NothingIsSentWithoutAnInstance) {
    EXPECT_EQ(session->QryTradingaccount(), KestrinResult::NotConnected);
    EXPECT_EQ(session->Orderaction(5), KestrinResult::NotConnected);
    EXPECT_TRUE(api.sent.empty());
}

TEST_F(RequestRecords, ConnectingLogsInWithTheEncodedPasswordOnly) {
    setField(api.params.ClientInfo, QStringLiteral("PC;MAC"));
    session->ConnectTrade();
    EXPECT_EQ(api.front, QStringLiteral("127.0.0.1:7001"));
    ASSERT_EQ(api.spi, session.get());
    api.spi->OnFrontConnected();
    const auto logins = api.named("ReqFuncClientLogin");
    ASSERT_EQ(logins.size(), 1u);
    const auto r = logins[0].as<CClientLoginReqField>();
    EXPECT_EQ(r.EntrustWay, '7');
    EXPECT_EQ(r.PasswordKind, '2');
    EXPECT_EQ(r.AccountKind, '1');
    EXPECT_EQ(getField(r.Account), QStringLiteral("10001"));
    const EncodedPassword expected = encodePassword("secret-pw");
    EXPECT_EQ(QByteArray(r.Password, 16), QByteArray(expected.data(), 16));
    EXPECT_FALSE(logins[0].record.contains("secret-pw"));
    EXPECT_EQ(QByteArray(api.params.Password, 16), QByteArray(expected.data(), 16));
    EXPECT_EQ(session->Info().ClientInfo1, QStringLiteral("PC"));
    EXPECT_EQ(session->Info().ClientInfo2, QStringLiteral("MAC"));
    session->DisconnectTrade();
    EXPECT_EQ(api.refs, 0);
}

TEST_F(RequestRecords, QueryRecordsAndRequestNumbers) {
    session->ConnectTrade();
    session->Paging().SetOrderQueryReady();
    session->QryOrder();
    session->QryOrder();  // gate closed: not sent again
    ASSERT_EQ(api.named("ReqFuncOrderQry").size(), 1u);
    const auto q = api.named("ReqFuncOrderQry")[0];
    EXPECT_EQ(q.requestId, -1002);
    const auto oq = q.as<COrderQryReqField>();
    EXPECT_EQ(oq.QueryKind, '0');
    EXPECT_EQ(oq.RowsPerAnswer, 500);
    EXPECT_EQ(oq.Continue, 1);

    struct Case {
        bool byHedge;
        bool box;
        int requestId;
        char flag;
    };
    for (const Case& c : {Case{false, false, 0, '0'}, Case{true, false, 9999, '1'}, Case{false, true, 9999, '1'}}) {
        api.sent.clear();
        ports.holdByHedge = c.box;
        session->QryInvestorposition(c.byHedge);
        ASSERT_EQ(api.sent.size(), 1u);
        EXPECT_EQ(api.sent[0].requestId, c.requestId);
        EXPECT_EQ(api.sent[0].as<CInvestorpositionQryReqField>().ByHedge, c.flag);
        EXPECT_EQ(api.sent[0].as<CInvestorpositionQryReqField>().QueryKind, '1');
    }
}

TEST_F(RequestRecords, OrderInsertMarksMarketOrders) {
    session->ConnectTrade();
    struct Case {
        double price;
        const char* marker;
        const char* type;
    };
    for (const Case& c : {Case{2500, "F0", ""}, Case{0, "F0", "F1"}, Case{2500, "F1", "F1"}}) {
        api.sent.clear();
        session->Orderinsert(QStringLiteral("T001"), QStringLiteral("c2605"), '1', '1', '0', 3, c.price, QString::fromLatin1(c.marker));
        ASSERT_EQ(api.sent.size(), 1u);
        const auto r = api.sent[0].as<COrderinsertReqField>();
        EXPECT_EQ(api.sent[0].requestId, 0);
        EXPECT_EQ(getField(r.FutuAccount), QStringLiteral("T001"));
        EXPECT_EQ(getField(r.ContractCode), QStringLiteral("c2605"));
        EXPECT_EQ(r.EntrustAmount, 3);
        EXPECT_EQ(QByteArray(r.PriceType, qsizetype(fieldLength(r.PriceType, 2))), QByteArray(c.type));
    }
    api.sent.clear();
    session->Orderaction(812);
    ASSERT_EQ(api.sent.size(), 1u);
    EXPECT_EQ(api.sent[0].requestId, 812);
    EXPECT_EQ(api.sent[0].as<COrderactionReqField>().EntrustNo, 812);
}

TEST_F(RequestRecords, AFullOrderPageAsksForTheNextAtOnce) {
    session->ConnectTrade();
    session->Paging().SetOrderQueryReady();
    session->QryOrder();
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(96);
    TRspInfo ok{};
    COrderField r{};
    for (int n = 1; n <= 500; ++n) {
        r.EntrustNo = n;
        r.Status = n == 1 ? '2' : '6';
        setField(r.PositionStr, QString::number(n));
        dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, -1002, n == 500);
    }
    const auto queries = api.named("ReqFuncOrderQry");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(getField(queries[1].as<COrderQryReqField>().PositionStr), QStringLiteral("500"));
    EXPECT_EQ(queries[1].requestId, -1002);
    EXPECT_FALSE(session->Paging().OrderQueryReady());
}

TEST_F(RequestRecords, MarginSweepAsksPerProductOrContinuesTheLoginSequence) {
    session->ConnectTrade();
    session->QryMarginRate();
    EXPECT_TRUE(api.sent.empty());
    EXPECT_EQ(ports.countMessages(msg::AfterLogin), 1);
}

}  // namespace pravex::session::test

namespace pravex::session::test {

TEST_F(RequestRecords, CallerBuiltRequestsGoThroughTheSession) {
    auto send = [&] {
        return session->Call("QrySettlementinfo", [](IKestrinTraderApi& api) {
            CSettlementinfoQryReqField r{};
            return api.ReqFuncSettlementinfoQry(&r, 0);
        });
    };
    EXPECT_EQ(send(), KestrinResult::NotConnected);
    session->ConnectTrade();
    EXPECT_EQ(send(), 0);
    session->CombPositionQry();
    ASSERT_EQ(api.sent.size(), 2u);
    EXPECT_EQ(api.sent[0].name, QStringLiteral("ReqFuncSettlementinfoQry"));
    EXPECT_EQ(api.sent[1].name, QStringLiteral("ReqFuncCombPositionQry"));
    EXPECT_EQ(api.refs, 1) << "every counted reference is given back";
}

}  // namespace pravex::session::test
