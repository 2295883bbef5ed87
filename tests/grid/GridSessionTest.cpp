// The session's refresh handlers feeding the grids: counter answers and
// pushes as the refresh queue hands them over on the GUI thread.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "session/RecordingPorts.h"
#include "session/TRefreshHandlers.h"
#include "support/TempHome.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Positions.h"
#include "vendor/records/Trades.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// An item as the queue hands it over, holding its bytes for the call.
struct HeldItem {
    QByteArray bytes;
    session::RefreshItem item;
    operator const session::RefreshItem&() const { return item; }
};

template <class T>
HeldItem item(std::uint8_t kind, const T& rec, bool last = true) {
    HeldItem h{QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec), {kind, last, {}}};
    h.item.record = h.bytes;
    return h;
}

template <class T>
T zeroed() {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

template <class T>
void orderFields(T& r, std::int32_t no, char status, std::int32_t real) {
    r.EntrustNo = no;
    setField(r.ExchType, u"F3");
    setField(r.ContractCode, u"rb2501");
    setField(r.FundAccount, u"123456");
    r.EntrustBS = '1';
    r.EntrustKP = '1';
    r.Hedge = '0';
    r.EntrustAmount = 2;
    r.RealAmount = real;
    r.Status = status;
    if constexpr (requires { r.EntrustPrice; }) {
        r.EntrustTime = 93000;
        r.EntrustPrice = 3500;
    }
}

struct SessionFixture : ::testing::Test {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    TGridSet grids{store, home.path() + QStringLiteral("/123456")};
    session::RecordingPorts recorder;
    std::unique_ptr<session::TRefreshHandlers> handlers;

    void SetUp() override {
        session::SessionPorts ports = recorder.ports();
        ports.grids = &grids;
        recorder.activePage = 1;  // the order query page is in front
        handlers = std::make_unique<session::TRefreshHandlers>(
            store, ports, session::TRefreshHandlers::Context{[] { return QStringLiteral("123456"); }, [] { return 20261213; }});
    }
    QString status(int no) {
        const int r = grids.QueryEntrust().findRow(no);
        return r < 0 ? QString() : grids.QueryEntrust().cellByName(r, QStringLiteral("Status"));
    }
};

}  // namespace

TEST_F(SessionFixture, AnswersAndPushesReachTheGridsInPlace) {
    for (int no = 1; no <= 3; ++no) {
        auto r = zeroed<COrderField>();
        orderFields(r, no, '2', 0);
        handlers->Handle(item(7, r, no == 3));
    }
    ASSERT_EQ(grids.QueryEntrust().rowCount(), 3);
    ASSERT_EQ(grids.Entrust().rowCount(), 3);
    EXPECT_EQ(status(2), QStringLiteral("已报"));
    const int row = grids.QueryEntrust().findRow(2);

    // Trade push: one lot of order 2; its row changes in place.
    auto t = zeroed<CQhRealPushField>();
    orderFields(t, 2, '7', 1);
    setField(t.RealNo, u"9001");
    t.RealPrice = 3501;
    t.TotalRealAmount = 1;
    handlers->Handle(item(3, t));
    EXPECT_EQ(grids.QueryEntrust().findRow(2), row);
    EXPECT_EQ(status(2), QStringLiteral("部成"));
    EXPECT_EQ(grids.QueryEntrust().cellByName(row, QStringLiteral("RealAmount")), QStringLiteral("1"));

    // A late order push of "已报" does not step the shown status back.
    auto late = zeroed<CQhEntrustPushField>();
    orderFields(late, 2, '2', 0);
    handlers->Handle(item(2, late));
    EXPECT_EQ(status(2), QStringLiteral("部成"));

    // A push for another account leaves the grids alone.
    auto other = zeroed<CQhEntrustPushField>();
    orderFields(other, 3, '6', 0);
    setField(other.FundAccount, u"999999");
    handlers->Handle(item(2, other));
    EXPECT_EQ(status(3), QStringLiteral("已报"));

    // The throttled full refreshes (kinds 43 and 44) rebuild the order and trade grids.
    handlers->Handle({43, true, {}});
    handlers->Handle({44, true, {}});
    EXPECT_EQ(grids.QueryEntrust().rowCount(), 3);
    ASSERT_EQ(grids.QueryBusin().rowCount(), 1);
    EXPECT_EQ(grids.QueryBusin().cellByName(0, QStringLiteral("RealNo")), QStringLiteral("9001"));
}

TEST_F(SessionFixture, PositionsAndFundsRefreshOnTheLastPiece) {
    auto p = zeroed<CInvestorpositionField>();
    setField(p.ContractCode, u"rb2501");
    p.EntrustBS = '1';
    p.TotalHold = 2;
    p.TotalEnable = 2;
    handlers->Handle(item(9, p, false));
    EXPECT_EQ(grids.QueryHold().rowCount(), 0);
    setField(p.ContractCode, u"au2506");
    handlers->Handle(item(9, p, true));
    EXPECT_EQ(grids.QueryHold().rowCount(), 2);

    auto f = zeroed<CTradingaccountField>();
    setField(f.MoneyType, u"0");
    f.EnableBalance = 777;
    handlers->Handle(item(20, f));
    EXPECT_EQ(grids.QueryFund().cell(3, 1), QStringLiteral("777.00"));
}

TEST_F(SessionFixture, RefillsLeaveTheQueryAnswerLineToTheSession) {
    // The session shows the query's answer line (here a refusal); refills of
    // the trade and position grids that follow pushes or throttled refreshes
    // must not add a success line over it.
    recorder.ShowLine(session::Line::Answer, QStringLiteral("『查持仓』失败：[-1]"), false);
    auto p = zeroed<CInvestorpositionField>();
    setField(p.ContractCode, u"rb2501");
    p.EntrustBS = '1';
    p.TotalHold = 1;
    handlers->Handle(item(9, p, true));
    auto t = zeroed<CTradeField>();
    t.EntrustNo = 1;
    setField(t.ContractCode, u"rb2501");
    setField(t.RealNo, u"1");
    t.EntrustBS = '1';
    t.RealAmount = 1;
    t.RealPrice = 3500;
    handlers->Handle(item(8, t, true));
    handlers->Handle({44, true, {}});
    ASSERT_EQ(grids.QueryHold().rowCount(), 1);
    ASSERT_EQ(grids.QueryBusin().rowCount(), 1);
    const auto lines = recorder.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines.back().ok);
}
