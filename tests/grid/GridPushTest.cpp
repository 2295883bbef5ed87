// The refresh queue's hand-over to the grids: store updates followed by the
// refresh and row notifications, as the session's handlers issue them.
#include <gtest/gtest.h>

#include <cstring>

#include "GridTestData.h"
#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridSet.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;
namespace td = pravex::grid::testdata;

namespace {

// Copies the 32-bit order number into the 4-byte payload that an OrderRow notification carries, in
// the machine's own byte order. Reading the four bytes back as an integer gives the same number,
// so 11 goes out as 11.
QByteArray orderNumber(std::int32_t no) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &no, 4);
    return b;
}

}  // namespace

// Each step drives the store first and the grid view second, the same order the session's handlers
// use. So every check sees what the grid read back from the store at that moment.
TEST(GridPush, OrdersTradesPositionsAndFundsFollowTheStore) {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    TGridSet grids(store, home.path() + QStringLiteral("/123456"));
    // The notifications go through the session-facing IGridView reference, so the calls reach the
    // grids through the same interface the handlers use.
    session::IGridView& view = grids;

    store.UpdateOrderInfo(data::OrderSource::Order, td::order(11, "rb2501", '0', '1', '1', 2));
    store.UpdateOrderInfo(data::OrderSource::Order, td::order(12, "rb2501", '2', '2', '1', 1));
    // A single full refresh after both orders are stored builds the order query grid with two
    // rows.
    view.RefreshGrid(session::Grid::Orders);
    TGridModel& q = grids.QueryEntrust();
    ASSERT_EQ(q.rowCount(), 2);
    const int row = q.findRow(11);
    // Order 12 was stored after order 11, so 11 lands on row 1. Later checks reuse this row to
    // show that pushes change a row in place instead of moving it.
    ASSERT_EQ(row, 1);  // newest first
    EXPECT_EQ(q.cellByName(row, QStringLiteral("Status")), QStringLiteral("未报"));

    // Order push: accepted by the exchange, then partly traded.
    data::OrderUpdate push = td::order(11, "rb2501", '2', '1', '1', 2);
    data::putField(push.fields.ConfirnSerial, "EX-778");
    // An Entrust-source update followed by a row notification for order 11 alone must keep the row
    // where it was and show the pushed status and confirmation serial.
    store.UpdateOrderInfo(data::OrderSource::Entrust, push);
    view.Notify(session::WindowEvent::OrderRow, orderNumber(11));
    EXPECT_EQ(q.findRow(11), row);
    EXPECT_EQ(q.cellByName(row, QStringLiteral("Status")), QStringLiteral("已报"));
    EXPECT_EQ(q.cellByName(row, QStringLiteral("ConfirnSerial")), QStringLiteral("EX-778"));

    data::OrderUpdate fill = td::order(11, "rb2501", '7', '1', '1', 2, 3500, 1);
    fill.fillVolume = 1;
    // The expected status and traded amount are taken from the store's own record rather than
    // written out as literals. The grid is checked against whatever the store derived after the
    // fill update and the trade.
    store.UpdateOrderInfo(data::OrderSource::Real, fill);
    store.AddTradeInfo(data::TradeSource::Real, td::trade("T1", 11, "rb2501", 3501, 1));
    view.Notify(session::WindowEvent::OrderRow, orderNumber(11));
    // The TradeRow notification has an empty payload. The trade query grid shows its single trade
    // after it.
    view.Notify(session::WindowEvent::TradeRow, {});
    const auto stored = store.GetOrderInfo(11);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(q.cellByName(row, QStringLiteral("Status")), TBusinessToolKit::EntrustStatusText(stored->Status));
    EXPECT_EQ(q.cellByName(row, QStringLiteral("RealAmount")), QString::number(stored->RealAmount));
    // The entrust grid must also carry the traded amount, not only the query grid.
    const int er = grids.Entrust().findRow(11);
    EXPECT_EQ(grids.Entrust().cellByName(er, QStringLiteral("RealAmount")), QString::number(stored->RealAmount));
    ASSERT_EQ(grids.QueryBusin().rowCount(), 1);
    EXPECT_EQ(grids.QueryBusin().cellByName(0, QStringLiteral("RealNo")), QStringLiteral("T1"));

    // A push for an order beyond the shown rows changes nothing.
    view.Notify(session::WindowEvent::OrderRow, orderNumber(999));
    // An unknown order number neither adds a row nor removes one.
    EXPECT_EQ(q.rowCount(), 2);

    store.AddHoldInfo(td::hold("rb2501", '1', 1, 1, 350));
    // One hold record refreshes two grids, the hold grid and the QueryHoldF grid, each with one
    // row.
    view.RefreshGrid(session::Grid::Positions);
    ASSERT_EQ(grids.QueryHold().rowCount(), 1);
    ASSERT_EQ(grids.QueryHoldF().rowCount(), 1);
    // A bail fee of 350 is shown with two decimals, as "350.00".
    EXPECT_EQ(grids.QueryHold().cellByName(0, QStringLiteral("BailFee")), QStringLiteral("350.00"));

    data::TFundRecord fund;
    // The record is zero-filled before any field is set, so the fields the test leaves alone hold
    // zero bytes.
    data::zeroFill(fund);
    // Only one byte is copied. The rest of MoneyType stays zero from zeroFill, so the field reads
    // as "0".
    std::memcpy(fund.MoneyType, "0", 1);
    fund.EnableBalance = 12345.5;
    store.UpdateFund(fund);
    view.RefreshGrid(session::Grid::Funds);
    // The funds grid shows EnableBalance at row 3, column 1, with a thousands separator and two
    // decimals: 12345.5 becomes "12,345.50".
    EXPECT_EQ(grids.QueryFund().cell(3, 1), QStringLiteral("12,345.50"));
}

// A column moved in one grid set is saved, and a second set over the same store and directory
// reads it back.
TEST(GridPush, StylesAreWrittenAndReadForTheSet) {
    test::TempHome home;
    data::TBasicInfo_Impl store;
    const QString dir = home.path() + QStringLiteral("/123456");
    {
        TGridSet grids(store, dir);
        grids.ApplyStyles({});
        // The first display column moves to display position 4, and SaveStyles must report
        // success.
        grids.QueryHold().layout().moveColumn(0, 4);
        EXPECT_TRUE(grids.SaveStyles());
    }
    // ApplyStyles with an empty argument reads the file saved above. Display position 4 must then
    // hold the ContractCode column.
    TGridSet again(store, dir);
    again.ApplyStyles({});
    const TGridLayout& l = again.QueryHold().layout();
    EXPECT_EQ(l.column(l.logicalAt(4)).Name, QStringLiteral("ContractCode"));
}
