// The follow-up action engine as a table: (actions, event sequence, settings)
// -> orders sent, actions left, red messages.
#include <gtest/gtest.h>

#include "ActionFakes.h"
#include "orders/actions/ProcEntrustEngine.h"

namespace pravex::actions::test {
namespace {

// One step of a scripted run. The helpers below fill only the fields their type uses and leave the
// rest at zero.
struct Ev {
    // Push is a status report for one order, Trade a fill report with the running total, Table a
    // one-row query answer, Insert the answer to a new order, and Ticks a run of timer ticks.
    enum Type { Insert, Push, Trade, Table, Ticks } type = Push;
    int no = 0;
    char status = 0;
    int amount = 0;  // entrusted volume (push/table/trade) or answer volume (insert)
    int real = 0;    // traded volume
    // Insert answers: the close order they answer.
    QString contract;
    char bs = 0, kp = 0;
    double price = 0;
    int request = 0;      // Insert answers: the request number they carry
    std::int64_t ms = 0;  // Ticks: advance the clock by this much per tick
    // Number of timer ticks to run; each one is preceded by a clock advance of ms.
    int ticks = 0;
};

// An insert answer; request 1 is the close order of the first reverse
// action, 0 an order typed by hand.
Ev insert(int no, const char* contract, char bs, char kp, int vol, double price, int request = 1) {
    // The answered order's volume goes into amount, which the runner passes on as the volume of
    // the insert answer.
    Ev e;
    e.type = Ev::Insert;
    e.no = no;
    e.contract = QString::fromLatin1(contract);
    e.bs = bs;
    e.kp = kp;
    e.amount = vol;
    e.price = price;
    e.request = request;
    return e;
}
// real defaults to 0, an order with nothing traded yet.
Ev push(int no, char status, int amount, int real = 0) {
    Ev e;
    e.type = Ev::Push;
    e.no = no;
    e.status = status;
    e.amount = amount;
    e.real = real;
    return e;
}
// Same fields as a push. Only the runner's routing differs: it goes to UpdateProcEntrust as a
// one-row query answer.
Ev table(int no, char status, int amount, int real = 0) {
    Ev e = push(no, status, amount, real);
    e.type = Ev::Table;
    return e;
}
// The arguments land swapped: real holds the running traded total and amount the entrusted volume,
// so trade(21, 4, 10) is 4 of 10 lots filled.
Ev trade(int no, int total, int amount) {
    Ev e;
    e.type = Ev::Trade;
    e.no = no;
    e.real = total;
    e.amount = amount;
    return e;
}
Ev ticks(int n, std::int64_t msEach) {
    Ev e;
    e.type = Ev::Ticks;
    e.ticks = n;
    e.ms = msEach;
    return e;
}

// A reprice of order `no` on cu2601 with direction and offset '1' and trading code T1. The order
// it sends shows in the expected lists as "cu2601 1 1 <vol>@<price> 0 T1".
TProcEntrustItem reprice(int no, const char* price, int vol, bool fromReport = false) {
    TProcEntrustItem i;
    i.Kind = ProcKind::Reprice;
    i.EntrustNo = no;
    i.ContractCode = QStringLiteral("cu2601");
    i.Direction = '1';
    i.Offset = '1';
    i.Price = QString::fromLatin1(price);
    i.Volume = vol;
    i.TradingCode = QStringLiteral("T1");
    i.VolumeFromReport = fromReport;
    return i;
}

// A reverse action as ReverseHold leaves it: unbound, waiting for the insert
// answer of its close order, sent with request number `request`.
TProcEntrustItem reverse(ProcKind kind, char closeKp, int vol, const char* price = "70000", int request = 1) {
    // EntrustNo stays at its default, so only an insert answer carrying CloseRequestNo can tie the
    // action to an order. The open it sends shows offset 1 whichever closeKp it had, e.g. "cu2601
    // 2 1 10@70000 0 T1".
    TProcEntrustItem i;
    i.Kind = kind;
    i.ContractCode = QStringLiteral("cu2601");
    i.Direction = '2';
    i.Offset = closeKp;
    i.Price = QString::fromLatin1(price);
    i.Volume = vol;
    i.CloseRequestNo = request;
    i.TradingCode = QStringLiteral("T1");
    return i;
}

// A refill action on m2605 for 9 lots, with no price or trading code. The cases expect it never to
// send an order, only to fill the panel.
TProcEntrustItem refillItem(int no) {
    TProcEntrustItem i;
    i.Kind = ProcKind::Refill;
    i.EntrustNo = no;
    i.ContractCode = QStringLiteral("m2605");
    i.Direction = '2';
    i.Offset = '4';
    i.Volume = 9;
    return i;
}

// One table row. Aggregate initialisation follows the field order: name, items, events,
// withdrawOnlyPrice, then the four expectations.
struct Case {
    const char* name;
    std::vector<TProcEntrustItem> items;
    std::vector<Ev> events;
    // When set, a reprice resends only the untraded remainder: 3 entrusted with 1 traded sends 2.
    // When clear, it sends the action's own volume of 3.
    bool withdrawOnlyPrice = false;
    QStringList sent;        // orders sent, in order
    int left = 0;            // actions still pending
    int redMessages = 0;     // timeout lines
    int refills = 0;         // order panel refills
};

class ProcEntrustTable : public ::testing::TestWithParam<Case> {};

// Each run builds a fresh engine over fakes, adds the actions in order and replays the events. It
// then checks the orders sent, the actions left, the red lines and the panel refills.
TEST_P(ProcEntrustTable, Runs) {
    const Case& c = GetParam();
    FakeEntrust entrust;
    FakeSession session;
    FakeLog log;
    FakeLines lines;
    FakePanel panel;
    FakeClock clock;
    TProcEntrustList list(entrust, session, log, lines, clock);
    // The panel is set for every case so that the refill cases can count its fills.
    list.setRefillPanel(&panel);
    list.setWithdrawOnlyPrice(c.withdrawOnlyPrice);
    for (const auto& i : c.items) list.Add(i);
    std::vector<OrderReport> pendingTable;
    for (const Ev& e : c.events) {
        switch (e.type) {
        case Ev::Insert:
            // Trading code T1 matches what reprice and reverse put on their actions.
            list.OnInsertAnswer({e.no, e.contract, QStringLiteral("T1"), e.bs, e.kp, e.amount, e.price, e.request});
            break;
        case Ev::Push: list.UpdateProceEntrustByRB({e.no, e.status, e.amount, e.real}); break;
        case Ev::Trade: list.UpdateProceEntrustByRB2({e.no, e.real, e.amount}); break;
        // Wrapped as a one-row table, so each Table event is a full query pass of its own.
        case Ev::Table: list.UpdateProcEntrust({{e.no, e.status, e.amount, e.real}}); break;
        case Ev::Ticks:
            // The clock moves before each tick so the engine sees time pass; 60 ticks of 200 ms
            // make 12 s.
            for (int k = 0; k < e.ticks; ++k) {
                clock.advanceMs(e.ms);
                list.tmrProcessEntrustTimer();
            }
            break;
        }
    }
    // described() renders each sent order as text; the order of sending must match too.
    EXPECT_EQ(entrust.described(), c.sent);
    for (const auto& s : entrust.sent) EXPECT_TRUE(s.noConfirm) << "follow-ups go out without confirmation";
    EXPECT_EQ(int(list.Items().size()), c.left);
    // On failure, the red lines themselves are printed.
    EXPECT_EQ(lines.red.size(), c.redMessages) << lines.red.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(int(panel.fills.size()), c.refills);
}

// Statuses '6' and '5' trigger the reprice, '8' and 'D' end it with nothing sent, and '2' and '7'
// keep it waiting. The limit lies between 48 ticks of 200 ms (9.6 s, still waiting) and 60 ticks
// (12 s, one red line). A refill drops silently, and a bound MarketReverse is gone after 51 ticks
// (10.2 s).
const Case kCases[] = {
    {"RepriceOnCancelPush", {reprice(6, "70010", 3)}, {push(6, '6', 3)}, false,
     {QStringLiteral("cu2601 1 1 3@70010 0 T1")}, 0, 0, 0},
    {"RepricePartCancelPush", {reprice(6, "70010", 3)}, {push(6, '5', 3, 1)}, false,
     {QStringLiteral("cu2601 1 1 3@70010 0 T1")}, 0, 0, 0},
    {"RepriceWithdrawOnlyPriceUsesRemainder", {reprice(6, "70010", 3)}, {push(6, '5', 3, 1)}, true,
     {QStringLiteral("cu2601 1 1 2@70010 0 T1")}, 0, 0, 0},
    {"PushThenQueryShowingSameStateSendsOnce", {reprice(6, "70010", 3)}, {push(6, '6', 3), table(6, '6', 3)}, false,
     {QStringLiteral("cu2601 1 1 3@70010 0 T1")}, 0, 0, 0},
    {"QueryAloneCarriesTheAction", {reprice(6, "70010", 3)}, {table(6, '2', 3), table(6, '6', 3), push(6, '6', 3)},
     false, {QStringLiteral("cu2601 1 1 3@70010 0 T1")}, 0, 0, 0},
    {"FillBeforeCancelSendsNothing", {reprice(6, "70010", 3)}, {push(6, '8', 3, 3)}, false, {}, 0, 0, 0},
    {"CancelRefusedSendsNothing", {reprice(6, "70010", 3)}, {push(6, 'D', 3)}, false, {}, 0, 0, 0},
    {"UnrelatedCancelLeavesRepriceWaiting", {reprice(6, "70010", 3)}, {push(7, '6', 1), push(8, '9', 1)}, false, {},
     1, 0, 0},
    {"WorkingStatesKeepWaiting", {reprice(6, "70010", 3)}, {push(6, '2', 3), push(6, '7', 3, 1)}, false, {}, 1, 0, 0},
    {"SilenceTimesOutWithRedLine", {reprice(6, "70010", 3)}, {ticks(60, 200)}, false, {}, 0, 1, 0},
    {"TimeoutIsNotEarly", {reprice(6, "70010", 3)}, {ticks(48, 200)}, false, {}, 1, 0, 0},
    {"RefillSilentTimeout", {refillItem(5)}, {ticks(60, 200)}, false, {}, 0, 0, 0},
    {"RefillOnCancel", {refillItem(5)}, {push(5, '5', 9, 4)}, false, {}, 0, 0, 1},
    {"RefillDroppedOnFill", {refillItem(5)}, {push(5, '8', 9, 9)}, false, {}, 0, 0, 0},
    // Reverse open, method 1: bound by the insert answer, opened on the fill.
    {"ReverseOpensOnTradeFill",
     {reverse(ProcKind::ReverseOpen, '2', 10)},
     {insert(21, "cu2601", '2', '2', 10, 70000), trade(21, 4, 10), trade(21, 10, 10)},
     false,
     {QStringLiteral("cu2601 2 1 10@70000 0 T1")},
     0, 0, 0},
    {"ReverseOpensOnFillPushThenQuerySendsOnce",
     {reverse(ProcKind::ReverseOpen, '2', 10)},
     {insert(21, "cu2601", '2', '2', 10, 70000), push(21, '8', 10, 10), table(21, '8', 10, 10), trade(21, 10, 10)},
     false,
     {QStringLiteral("cu2601 2 1 10@70000 0 T1")},
     0, 0, 0},
    {"ReverseUnboundIgnoresFills", {reverse(ProcKind::ReverseOpen, '2', 10)}, {trade(21, 10, 10), push(21, '8', 10, 10)},
     false, {}, 1, 0, 0},
    {"ReverseCloseCancelledDropsOnlyItsAction",
     {reverse(ProcKind::ReverseOpen, '4', 4), reverse(ProcKind::ReverseOpen, '2', 6, "70000", 2)},
     {insert(31, "cu2601", '2', '4', 4, 70000), insert(32, "cu2601", '2', '2', 6, 70000, 2), push(31, '6', 4),
      trade(32, 6, 6)},
     false,
     {QStringLiteral("cu2601 2 1 6@70000 0 T1")},
     0, 0, 0},
    {"F3ReverseTwoLegsDespiteUnrelatedCancel",
     {reverse(ProcKind::ReverseOpen, '4', 4), reverse(ProcKind::ReverseOpen, '2', 6, "70000", 2)},
     {insert(31, "cu2601", '2', '4', 4, 70000), insert(32, "cu2601", '2', '2', 6, 70000, 2), push(99, '6', 2),
      push(98, '9', 1), trade(31, 4, 4), trade(32, 6, 6)},
     false,
     {QStringLiteral("cu2601 2 1 4@70000 0 T1"), QStringLiteral("cu2601 2 1 6@70000 0 T1")},
     0, 0, 0},
    {"InsertAnswerOfOtherOrderDoesNotBind",
     {reverse(ProcKind::MarketReverse, '2', 10, "0")},
     {insert(41, "cu2601", '2', '2', 9, 0, 0), insert(42, "cu2601", '1', '2', 10, 0, 7), trade(41, 9, 9),
      trade(42, 10, 10)},
     false, {}, 1, 0, 0},
    // An order typed by hand with the close order's very terms, answered
    // first, does not take the binding: the request number decides.
    {"IdenticalManualOrderAnsweredFirstDoesNotBind",
     {reverse(ProcKind::ReverseOpen, '2', 10)},
     {insert(41, "cu2601", '2', '2', 10, 70000, 0), insert(42, "cu2601", '2', '2', 10, 70000, 1), trade(41, 10, 10)},
     false, {}, 1, 0, 0},
    {"IdenticalManualOrderFilledFirstLeavesTheCloseToOpen",
     {reverse(ProcKind::ReverseOpen, '2', 10)},
     {insert(41, "cu2601", '2', '2', 10, 70000, 0), insert(42, "cu2601", '2', '2', 10, 70000, 1), trade(41, 10, 10),
      trade(42, 10, 10)},
     false,
     {QStringLiteral("cu2601 2 1 10@70000 0 T1")},
     0, 0, 0},
    {"MarketReverseTimesOut", {reverse(ProcKind::MarketReverse, '2', 10, "0")},
     {insert(41, "cu2601", '2', '2', 10, 0), ticks(51, 200)}, false, {}, 0, 1, 0},
};

// Each instance is named after Case::name, so the names must be unique and valid as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Engine, ProcEntrustTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Several actions whose orders are all cancelled in one query answer: one
// follow-up per pass, the next on the next answer.
TEST(ProcEntrustEngine, OneFollowUpPerTablePass) {
    FakeEntrust entrust;
    FakeSession session;
    FakeLog log;
    FakeLines lines;
    FakeClock clock;
    TProcEntrustList list(entrust, session, log, lines, clock);
    list.Add(reprice(6, "70010", 3));
    list.Add(reprice(7, "70020", 2));
    // Both orders show as cancelled in the same answer.
    const std::vector<OrderReport> answer{{6, '6', 3, 0}, {7, '6', 2, 0}};
    list.UpdateProcEntrust(answer);
    // One follow-up per pass: the first pass sends one, the second the other, and the third finds
    // nothing left.
    EXPECT_EQ(entrust.sent.size(), 1u);
    list.UpdateProcEntrust(answer);
    ASSERT_EQ(entrust.sent.size(), 2u);
    list.UpdateProcEntrust(answer);
    EXPECT_EQ(entrust.sent.size(), 2u);
    EXPECT_TRUE(list.Empty());
}

// While actions wait the order table is re-queried every third tick, once per tick.
TEST(ProcEntrustEngine, PollsWhileWaiting) {
    FakeEntrust entrust;
    FakeSession session;
    FakeLog log;
    FakeLines lines;
    FakeClock clock;
    TProcEntrustList list(entrust, session, log, lines, clock);
    // Ticks with no waiting action issue no query.
    list.tmrProcessEntrustTimer();
    list.tmrProcessEntrustTimer();
    list.tmrProcessEntrustTimer();
    EXPECT_EQ(session.queries, 0);
    list.Add(reprice(6, "70010", 3));
    list.Add(reprice(7, "70010", 3));
    // Nine 200 ms ticks with two actions waiting give 3 queries: one every third tick, not one per
    // action.
    for (int i = 0; i < 9; ++i) {
        clock.advanceMs(200);
        list.tmrProcessEntrustTimer();
    }
    EXPECT_EQ(session.queries, 3);
}

// The log carries the follow-up with its description.
TEST(ProcEntrustEngine, LogsFollowUp) {
    FakeEntrust entrust;
    FakeSession session;
    FakeLog log;
    FakeLines lines;
    FakeClock clock;
    TProcEntrustList list(entrust, session, log, lines, clock);
    list.Add(reprice(6, "70010", 3));
    // A cancel push for the reprice's order triggers the send and writes exactly one log line.
    list.UpdateProceEntrustByRB({6, '6', 3, 0});
    ASSERT_EQ(log.lines.size(), 1);
    // The line opens with fields ahead of the fixed reprice text; the check runs up to the
    // contract code.
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("5 09:00:00 000 ->撤单改价，发送新委托:cu2601")))
        << log.lines[0].toStdString();
}

}  // namespace
}  // namespace pravex::actions::test
