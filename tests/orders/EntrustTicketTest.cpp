/*
 * Tests TEntrustTicket, the order panel logic that sits over ValidateEntrust and EntrustSender. It
 * handles events from the code box, price and volume edits, direction and offset boxes, buttons,
 * the position list and trade and cancel notices. It keeps the shown state in an EntrustPanel and
 * passes checked orders to the sender. FakeTicket supplies the ticket with its fake market,
 * session, log, prompts, lines and clock, and the fixture records every parameter the ticket
 * writes. Events run in a user's order, because leaving the code box loads the contract and fills
 * the exchange, offsets, trading code and prices that later steps use.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "OrderFakes.h"
#include "base/Gbk.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::orders;
using namespace pravex::orders::test;

namespace {

// Inherits the fakes so tests reach ticket, market, session and the rest directly. written keeps
// the last value for each parameter key.
struct TicketFixture : ::testing::Test, FakeTicket {
    std::map<QString, QString> written;

    void SetUp() override {
        ticket.setParamWriter([this](const QString& k, const QString& v) { written[k] = v; });
        // The delivery test replaces this session with one whose second value falls among
        // market.days.
        ticket.setSession({QStringLiteral("8001"), 20260310, QLatin1Char('0'), false, true});
    }
    // Order matters here: the contract must be loaded on exit before the price is typed, because
    // loading may fill the price box itself.
    void enter(const QString& code, const QString& price, const QString& volume) {
        ticket.cbbEntrustCodeChange(code);
        ticket.cbbEntrustCodeExit();
        ticket.edtEntrustPriceChange(price, true);
        ticket.edtEntrustAmountChange(volume);
    }
};

}  // namespace

// The typed code is matched regardless of case and stored as the market spells it. Loading fills
// the exchange, three offset items, the trading code and the up limit, and puts the last price,
// 3500, into the empty box. The protection price box is shown but disabled, and it is pre-filled
// with the last price.
TEST_F(TicketFixture, LoadingAContractFillsInformationOffsetsAndTradingCode) {
    ticket.cbbEntrustCodeChange(QStringLiteral("RB2605"));
    ASSERT_TRUE(ticket.cbbEntrustCodeExit());
    const EntrustPanel& p = ticket.panel();
    EXPECT_EQ(p.code, QStringLiteral("rb2605"));
    EXPECT_EQ(p.exchange, QStringLiteral("F3"));
    EXPECT_EQ(p.offsetItems.size(), 3);
    EXPECT_EQ(p.tradingCode, QStringLiteral("SH001"));
    EXPECT_EQ(p.price, QStringLiteral("3500"));  // last price into an empty fixed price
    EXPECT_EQ(p.upLimit, QStringLiteral("3800"));
    EXPECT_TRUE(p.protectVisible);
    EXPECT_FALSE(p.protectEnabled);
    EXPECT_EQ(p.protectPrice, QStringLiteral("3500"));
    EXPECT_EQ(p.priceTag, 1000);
}

// An unknown code makes the exit return false, and the return line quotes the typed code.
TEST_F(TicketFixture, UnknownContractIsReported) {
    ticket.cbbEntrustCodeChange(QStringLiteral("xx999"));
    EXPECT_FALSE(ticket.cbbEntrustCodeExit());
    EXPECT_EQ(lines.lastReturn, QStringLiteral("合约代码不存在！[xx999]"));
}

// A successful send clears price and volume and resets the offset according to NormalDefaultKp,
// here 3.
TEST_F(TicketFixture, SendClearsThePanelAndAppliesTheDefaultOffset) {
    TradePreferences prefs;
    prefs.NormalDefaultKp = 3;
    ticket.setPreferences(prefs);
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2"));
    const SendResult r = ticket.btnEntrustClick();
    ASSERT_EQ(r.outcome, SendOutcome::Sent);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].contract, QStringLiteral("rb2605"));
    EXPECT_DOUBLE_EQ(session.sent[0].price, 3501);
    EXPECT_TRUE(ticket.panel().price.isEmpty());
    EXPECT_TRUE(ticket.panel().volume.isEmpty());
    EXPECT_EQ(ticket.panel().offset, kCloseTodayItem);  // opposite of the open just sent, today first
}

// A volume of "0" sends nothing. The check's message is shown with kind 0, focusRequested asks for
// the volume field, and the typed value stays. The level-1 log line adds the order kind and the
// contract.
TEST_F(TicketFixture, ValidationFailureKeepsThePanelAndFocusesTheField) {
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("0"));
    QSignalSpy focus(&ticket, &TEntrustTicket::focusRequested);
    const SendResult r = ticket.btnEntrustClick();
    EXPECT_EQ(r.outcome, SendOutcome::Failed);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(lines.lastReturn, QStringLiteral("请正确输入委托手数！"));
    EXPECT_EQ(lines.returnKind, 0);
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(focus.last().at(0).value<EntrustField>(), EntrustField::Volume);
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("0"));
    EXPECT_TRUE(log.contains(1, QStringLiteral("请正确输入委托手数！(普通下单)  合约：rb2605")));
}

// A disconnected session stops the order with a warning before the sender is reached, and the
// panel keeps its volume for a retry.
TEST_F(TicketFixture, DisconnectedSessionWarnsAndKeepsThePanel) {
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2"));
    session.connected = false;
    ticket.btnEntrustClick();
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("交易服务器断开连接，请稍候重试！")});
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("2"));
}

// failAt = 0 makes the very first send fail. The panel is kept, and the hint kind is -1, the same
// as a split that fails partway.
TEST_F(TicketFixture, FailedSendKeepsThePanel) {
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("2"));
    session.failAt = 0;
    EXPECT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Failed);
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("2"));
    EXPECT_EQ(lines.hintKind, -1);
}

// With OpenDropTodayAndHis on, choosing the close-today-then-close item sends the same two orders
// as SendDropTodayAndHis: 3 today's lots, then 5 others out of 10.
TEST_F(TicketFixture, CloseTodayThenCloseFromThePanel) {
    TradePreferences prefs;
    prefs.OpenDropTodayAndHis = true;
    ticket.setPreferences(prefs);
    market.hold(QStringLiteral("rb2605"), '2', '0', 10, 3);
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("8"));
    ticket.cbbEntrustKPChange(kCloseTodayThenCloseItem);
    ASSERT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Sent);
    ASSERT_EQ(session.sent.size(), 2u);
    EXPECT_EQ(session.sent[0].offset, '4');
    EXPECT_EQ(session.sent[0].volume, 3);
    EXPECT_EQ(session.sent[1].offset, '2');
    EXPECT_EQ(session.sent[1].volume, 5);
}

// For rb2605 the market button first fails for lack of a protection price and enables that box.
// Once 3600 is typed, the order goes out as market-with-protection, marker F1, at 3600.
TEST_F(TicketFixture, MarketOrderButtonNeedsTheProtectionPriceOnShanghai) {
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("1"));
    ticket.btnMarketOrderClick();
    EXPECT_EQ(lines.lastReturn, QStringLiteral("请输入保护价格！"));
    EXPECT_TRUE(ticket.panel().protectEnabled);
    ticket.edtProductPriceChange(QStringLiteral("3600"));
    ASSERT_EQ(ticket.btnMarketOrderClick().outcome, SendOutcome::Sent);
    EXPECT_EQ(session.sent[0].marker, QStringLiteral("F1"));
    EXPECT_DOUBLE_EQ(session.sent[0].price, 3600);
}

// The market days and the session's day place rb2605 where the delivery prompt appears. Declining
// with don't-ask ticked sends nothing and stores an entry for the exchange and contract in
// sPromptInfo. The next click therefore sends without asking.
TEST_F(TicketFixture, DeliveryPromptCanBeSilencedForTheMonth) {
    market.days = {20260505, 20260506, 20260507, 20260508, 20260511, 20260512, 20260513, 20260514, 20260515};
    ticket.setSession({QStringLiteral("8001"), 20260512, QLatin1Char('0'), false, true});
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("1"));
    prompts.answer = false;
    prompts.dontAsk = true;
    EXPECT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Declined);
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(written[QStringLiteral("sPromptInfo")], QStringLiteral("F3;202605|"));
    prompts.asked.clear();
    ASSERT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Sent);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// UpdateTimeInterval 2 allows one follow refresh per 2 seconds of the fake clock, and a refresh
// fills only in follow mode, turned on by the label double-click. The ag2606 refresh neither fills
// nor uses up the interval, since the rb2605 refresh right after it fills. A buy follows the ask
// (3495) and a sell the bid (3490).
TEST_F(TicketFixture, FollowPriceIsThrottledAndOnlyFillsInFollowMode) {
    TradePreferences prefs;
    prefs.UpdateTimeInterval = 2;
    ticket.setPreferences(prefs);
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("1"));
    const QuoteFacts q{3490, 3495, 3492, 3800, 3200};
    ticket.RefreshFollowPrice(QStringLiteral("rb2605"), q);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3501"));  // fixed price kept
    ticket.lblEntrustPriceDblClick();
    EXPECT_EQ(written[QStringLiteral("FlashEntrustPrice")], QStringLiteral("1"));
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3501"));  // from the stored quote's ask
    ticket.RefreshFollowPrice(QStringLiteral("rb2605"), q);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3501"));  // within the interval
    clock.advanceMs(2000);
    ticket.RefreshFollowPrice(QStringLiteral("ag2606"), q);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3501"));  // another contract
    ticket.RefreshFollowPrice(QStringLiteral("rb2605"), q);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3495"));
    ticket.cbbEntrustBSChange(kSellItem);
    clock.advanceMs(2000);
    ticket.RefreshFollowPrice(QStringLiteral("rb2605"), q);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3490"));
}

// Typing a price while follow mode is stored and AutoToStable is on sets priceMode to 0.
TEST_F(TicketFixture, AutoToStableTurnsTypingIntoAFixedPrice) {
    TradePreferences prefs;
    prefs.AutoToStable = true;
    prefs.FlashEntrustPrice = 1;
    ticket.setPreferences(prefs);
    ticket.edtEntrustPriceChange(QStringLiteral("35"), true);
    EXPECT_EQ(ticket.panel().priceMode, 0);
}

// Loading rb2605 with a link entry for rb fills 3 lots at 3503 for a buy. Switching to sell
// refills 4 lots at 3498, so both volume and price follow the direction.
TEST_F(TicketFixture, PriceLinkFillsPriceAndVolumeOnEnter) {
    ticket.priceLinks().setEntries({{QStringLiteral("rb"), QStringLiteral("3"), QStringLiteral("4"), 2}});
    ticket.cbbEntrustCodeChange(QStringLiteral("rb2605"));
    ticket.cbbEntrustCodeExit();
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("3"));
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3503"));
    ticket.cbbEntrustBSChange(kSellItem);
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("4"));
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3498"));
}

// Before the open (limits, no prices) the linked fill empties the price box:
// neither the up limit nor the previous contract's price stays in it.
TEST_F(TicketFixture, PriceLinkWithoutPricesLeavesThePriceEmpty) {
    // ag2606's quote has limits but zero bid, ask and last. Its linked fill sets the volume to 1
    // yet clears the 3503 that rb2605 had filled, for either direction.
    ticket.priceLinks().setEntries({{QStringLiteral("rb"), QStringLiteral("3"), QStringLiteral("4"), 2},
                                    {QStringLiteral("ag"), QStringLiteral("1"), QStringLiteral("1"), 1}});
    market.quotes["ag2606"] = QuoteFacts{0, 0, 0, 6000, 5000, false, false};
    ticket.cbbEntrustCodeChange(QStringLiteral("rb2605"));
    ticket.cbbEntrustCodeExit();
    ASSERT_EQ(ticket.panel().price, QStringLiteral("3503"));
    ticket.cbbEntrustCodeChange(QStringLiteral("ag2606"));
    ticket.cbbEntrustCodeExit();
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("1"));
    EXPECT_EQ(ticket.panel().price, QString());
    ticket.cbbEntrustBSChange(kSellItem);
    EXPECT_EQ(ticket.panel().price, QString());
}

// With quick codes on, typing the single key stored for 'R' replaces the box text with that
// contract.
TEST_F(TicketFixture, QuickCodeInTheCodeBox) {
    TradePreferences prefs;
    prefs.UseQuickCode = true;
    prefs.QuickCode[std::size_t(QuickKeyIndex(QLatin1Char('R')))] = QStringLiteral("rb2605");
    ticket.setPreferences(prefs);
    ticket.cbbEntrustCodeChange(QStringLiteral("r"));
    EXPECT_EQ(ticket.panel().code, QStringLiteral("rb2605"));
}

// An up-click on unreadable text warns and empties the box rather than treating it as zero. The
// next up-click starts from empty and gives "1".
TEST_F(TicketFixture, PriceSpinnerRejectsTextWithoutMakingAMarketOrder) {
    enter(QStringLiteral("rb2605"), QStringLiteral("abc"), QStringLiteral("1"));
    ticket.udEntrustPriceClick(true);
    EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("委托价格输入非法！")});
    EXPECT_TRUE(ticket.panel().price.isEmpty());
    ticket.udEntrustPriceClick(true);
    EXPECT_EQ(ticket.panel().price, QStringLiteral("1"));
}

// Double-clicking a long fills a sell, and the column and SHFirstCloseToday choose offset and
// volume. Today's column closes today's 3 lots. The history column closes the older 7, unless
// there are none, in which case it falls back to today's. Elsewhere the preference picks. A short
// of 4 on F1 is bought back whole with a plain close.
TEST_F(TicketFixture, PositionDoubleClickPreparesTheClose) {
    struct Case {
        HoldColumn column;
        bool firstToday;
        int today, his;
        QString offset;
        QString volume;
    };
    const Case cases[] = {
        {HoldColumn::TodayOpen, true, 3, 7, kCloseTodayItem, QStringLiteral("3")},
        {HoldColumn::HisOpen, true, 3, 7, kCloseItem, QStringLiteral("7")},
        {HoldColumn::HisOpen, true, 3, 0, kCloseTodayItem, QStringLiteral("3")},  // empty history column
        {HoldColumn::Other, true, 3, 7, kCloseTodayItem, QStringLiteral("3")},
        {HoldColumn::Other, false, 3, 7, kCloseItem, QStringLiteral("7")},
    };
    for (const Case& c : cases) {
        TradePreferences prefs;
        prefs.SHFirstCloseToday = c.firstToday;
        ticket.setPreferences(prefs);
        ticket.FillFromPosition(QStringLiteral("rb2605"), QStringLiteral("F3"), QStringLiteral("SH001"), '1', '0',
                                c.column, c.today + c.his, c.today, c.his);
        EXPECT_EQ(ticket.panel().direction, kSellItem);
        EXPECT_EQ(ticket.panel().offset, c.offset);
        EXPECT_EQ(ticket.panel().volume, c.volume);
    }
    ticket.FillFromPosition(QStringLiteral("SR605"), QStringLiteral("F1"), QStringLiteral("ZZ001"), '2', '1',
                            HoldColumn::Other, 4, 1, 3);
    EXPECT_EQ(ticket.panel().direction, kBuyItem);
    EXPECT_EQ(ticket.panel().offset, kCloseItem);
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("4"));
    EXPECT_FALSE(ticket.panel().hedgeChecked);  // never on F1
}

// The close takes the best price on the other side: a long position is sold
// at the bid, a short one bought at the ask; an empty side leaves the last
// price, no quote no price. The next load of a contract is a plain one again.
TEST_F(TicketFixture, PositionDoubleClickPricesTheCloseFromTheBook) {
    struct Case {
        const char* name;
        QuoteFacts quote;
        char holdDirection;
        QString price;
    };
    const Case cases[] = {
        {"long sells at the bid", {3498, 3503, 3500, 3800, 3200}, '1', QStringLiteral("3498")},
        {"short buys at the ask", {3498, 3503, 3500, 3800, 3200}, '2', QStringLiteral("3503")},
        {"no bid: the last price", {0, 3503, 3500, 3800, 3200}, '1', QStringLiteral("3500")},
        {"no ask: the last price", {3498, 0, 3500, 3800, 3200}, '2', QStringLiteral("3500")},
    };
    // Each case first loads ag2606 with other values, so the close must visibly replace them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        market.quotes["rb2605"] = c.quote;
        ticket.setPreferences(TradePreferences{});
        enter(QStringLiteral("ag2606"), QStringLiteral("5000"), QStringLiteral("9"));
        ticket.FillFromPosition(QStringLiteral("rb2605"), QStringLiteral("F3"), QStringLiteral("SH001"), c.holdDirection,
                                '0', HoldColumn::Other, 2, 0, 2);
        EXPECT_EQ(ticket.panel().price, c.price);
    }
    // SR605 has no quote in the fake market, so the box is emptied rather than keeping rb2605's
    // price.
    ticket.FillFromPosition(QStringLiteral("SR605"), QStringLiteral("F1"), QStringLiteral("ZZ001"), '1', '0',
                            HoldColumn::Other, 2, 0, 2);
    EXPECT_TRUE(ticket.panel().price.isEmpty());
    // Typed afterwards: the last price, not the book.
    market.quotes["rb2605"] = QuoteFacts{3498, 3503, 3500, 3800, 3200};
    ticket.cbbEntrustCodeChange(QStringLiteral("rb2605"));
    ticket.cbbEntrustCodeExit();
    EXPECT_EQ(ticket.panel().price, QStringLiteral("3500"));
}

// With AutoFillClosing on, a buy trade fills a sell close-today order. A second trade on the same
// contract adds its lots, so 2 then 3 gives 5.
TEST_F(TicketFixture, ClosingOrderAfterAnOpeningTradeAccumulates) {
    TradePreferences prefs;
    prefs.AutoFillClosing = true;
    ticket.setPreferences(prefs);
    ticket.FillClosingOrder(QStringLiteral("rb2605"), QStringLiteral("投机"), 2, QStringLiteral("F3"),
                            QStringLiteral("SH001"), QStringLiteral("买入"));
    EXPECT_EQ(ticket.panel().direction, kSellItem);
    EXPECT_EQ(ticket.panel().offset, kCloseTodayItem);
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("2"));
    ticket.FillClosingOrder(QStringLiteral("rb2605"), QStringLiteral("投机"), 3, QStringLiteral("F3"),
                            QStringLiteral("SH001"), QStringLiteral("买入"));
    EXPECT_EQ(ticket.panel().volume, QStringLiteral("5"));
}

TEST_F(TicketFixture, RefillAfterCancelPutsTheOrderBackWithItsUntradedVolume) {
    struct Case {
        const char* code;
        char direction, offset;
        int volume;
        QString expDirection, expOffset, expPrice;
    };
    // The refill keeps the cancelled order's direction, offset and untraded volume, but its price
    // comes from the current quote.
    const Case cases[] = {
        {"rb2605", '2', '4', 3, kSellItem, kCloseTodayItem, QStringLiteral("3500")},  // last price, not the old one
        {"rb2605", '1', '1', 7, kBuyItem, kOpenItem, QStringLiteral("3500")},
        {"SR605", '1', '2', 2, kBuyItem, kCloseItem, QString()},  // no quote: no price
    };
    for (const Case& c : cases) {
        enter(QStringLiteral("ag2606"), QStringLiteral("5000"), QStringLiteral("9"));
        ticket.RefillOrder(QString::fromLatin1(c.code), c.direction, c.offset, c.volume);
        const EntrustPanel& p = ticket.panel();
        EXPECT_EQ(p.code, QString::fromLatin1(c.code)) << c.code;
        EXPECT_EQ(p.direction, c.expDirection) << c.code;
        EXPECT_EQ(p.offset, c.expOffset) << c.code;
        EXPECT_EQ(p.volume, QString::number(c.volume)) << c.code;
        EXPECT_EQ(p.price, c.expPrice) << c.code;
    }
}

// if2606 loads as IF2606. Its trading code items carry a hedge word after '|' and the last item is
// chosen. The hedge box is disabled and no protection price is shown.
TEST_F(TicketFixture, FinancialExchangeTradingCodesCarryHedgeWords) {
    TradePreferences prefs;
    ticket.setPreferences(prefs);
    ticket.cbbEntrustCodeChange(QStringLiteral("if2606"));
    ticket.cbbEntrustCodeExit();
    EXPECT_EQ(ticket.panel().code, QStringLiteral("IF2606"));
    EXPECT_EQ(ticket.panel().tradingCodeItems,
              (QStringList{QStringLiteral("ZJ001|投机"), QStringLiteral("ZJ002|套保")}));
    EXPECT_EQ(ticket.panel().tradingCode, QStringLiteral("ZJ002|套保"));  // last item with the F4 default
    EXPECT_FALSE(ticket.panel().hedgeEnabled);
    EXPECT_FALSE(ticket.panel().protectVisible);
}

// At login the store has no contracts yet: the file is read when they
// arrive, and a logout before that leaves it as it is.
TEST_F(TicketFixture, HistoryWaitsForTheContractsAndIsNeverWrittenUnread) {
    // The CSV is written in GBK with a header row. With the contract map emptied the read is held
    // back, and saveHistory refuses, so the file stays byte for byte as written.
    pravex::test::TempHome home;
    const QByteArray file = toGbk(QStringLiteral("EntrustCode,EntrustName,EntrustFreq\r\n\"ag2606\",\"白银2606\",4\r\n"));
    home.write(QStringLiteral("HistoryEntrust.csv"), file);
    const FakeMarket all = market;
    market.contractMap.clear();
    ticket.setHistoryPath(home.file(QStringLiteral("HistoryEntrust.csv")));
    ticket.loadHistory();
    EXPECT_FALSE(ticket.history().loaded());
    EXPECT_FALSE(ticket.saveHistory());
    EXPECT_EQ(home.read(QStringLiteral("HistoryEntrust.csv")), file);

    // Restoring the contracts and calling contractsArrived reads the file. The log counts one
    // valid entry, and each list item joins code and name with '|'.
    market.contractMap = all.contractMap;
    ticket.contractsArrived();
    EXPECT_TRUE(log.contains(5, QStringLiteral("历史下单合约信息有效1")));
    EXPECT_EQ(ticket.history().filterItems(QString()), QStringList{QStringLiteral("ag2606|白银2606")});
    ASSERT_TRUE(ticket.saveHistory());
    EXPECT_TRUE(home.read(QStringLiteral("HistoryEntrust.csv")).contains(toGbk(QStringLiteral("\"ag2606\",\"白银2606\",4"))));
}

// With filter search on, the first change to the code box loads the history, so an empty filter
// lists the saved contract. A filter text matches codes across the market. Sending rb2605 adds it
// to the history, and the save logs two entries.
TEST_F(TicketFixture, FilterSearchLoadsTheHistoryOnFirstUseAndCountsSentOrders) {
    pravex::test::TempHome home;
    home.write(QStringLiteral("HistoryEntrust.csv"), "EntrustCode,EntrustName,EntrustFreq\r\n\"ag2606\",\"白银2606\",4\r\n");
    ticket.setHistoryPath(home.file(QStringLiteral("HistoryEntrust.csv")));
    TradePreferences prefs;
    prefs.UseFilterSearch = true;
    ticket.setPreferences(prefs);
    ticket.cbbEntrustCodeChange(QString());
    EXPECT_EQ(ticket.panel().codeItems, QStringList{QStringLiteral("ag2606|白银2606")});
    EXPECT_TRUE(log.contains(5, QStringLiteral("历史下单合约信息有效1")));
    ticket.cbbEntrustCodeChange(QStringLiteral("2605"));
    EXPECT_EQ(ticket.panel().codeItems.size(), 2);  // rb2605, SR605 by code
    enter(QStringLiteral("rb2605"), QStringLiteral("3501"), QStringLiteral("1"));
    ASSERT_EQ(ticket.btnEntrustClick().outcome, SendOutcome::Sent);
    ASSERT_TRUE(ticket.saveHistory());
    const QByteArray saved = home.read(QStringLiteral("HistoryEntrust.csv"));
    EXPECT_TRUE(saved.contains("\"rb2605\""));
    EXPECT_TRUE(log.contains(5, QStringLiteral("写入历史下单合约信息2")));
}
