// The probe plug-in loaded by the real main window after the login, sending
// an order through the host to the simulated counter and receiving the
// answer and the order and trade pushes.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <thread>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "plugin/ProbeHost.h"
#include "account/ui/BankTransferPage.h"
#include "app/ui/BankWiring.h"
#include "app/ui/OptionChainWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/PluginWindow.h"
#include "options/ChainColumns.h"
#include "options/ui/TfrmTQuote.h"
#include "orders/EntrustTicket.h"
#include "app/ui/QuoteArea.h"
#include "session/CMdMode.h"
#include "app/ui/TradePages.h"
#include "orders/ui/EntrustConfigDialog.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "orders/ui/EntrustInputPanel.h"
#include "session/login/ui/TPasswordEdit.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/records/Orders.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

// Double clicks the ask of `code` on the first board that shows it; false when none does.
bool doubleClickAsk(app::LoginWiring& wiring, const QString& code) {
    quotes::ui::QuoteBoardsWidget* boards = wiring.Quotes()->Boards();
    quotes::QuotePage& page = wiring.Quotes()->Page();
    for (int b = 0; b < 9; ++b) {
        QTableView* view = boards->view(b);
        if (!view) continue;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            if (page.grid().board(b).codeOfRow(r + 1) != code) continue;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (boards->model(b)->column(c).name != QLatin1String("SellPrice1")) continue;
                emit view->doubleClicked(view->model()->index(r, c));
                return true;
            }
        }
    }
    return false;
}

// The Dalian future the tests trade, once the order panel knows it, with its book at the previous settlement.
const counter::Instrument* dalianFuture(app::LoginWiring& wiring) {
    counter::SimulatedCounter* sim = wiring.Sessions().Embedded().Counter();
    const counter::Instrument* inst = nullptr;
    if (!WaitFor([&] {
            for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
                if (i->exchange == QLatin1String("F2") && wiring.Orders()->Market().contract(i->code)) inst = i;
            return inst != nullptr;
        }, 30000))
        return nullptr;
    sim->setQuote(test::bookAtSettlement(*inst));
    wiring.Sessions().Md().ReqMySubMarketData(inst->code);
    return inst;
}


class PluginWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        options.files.push_back({QStringLiteral("counter/counter.ini"), test::stillCounterIni()});
        open();
        // The trade-card plug-in loads for every Chinese login: the probe takes its name.
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_tradecard.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(PluginWindow, TheProbeSendsAnOrderAndReceivesItsAnswerAndThePushes) {
    ASSERT_TRUE(logIn());
    ASSERT_NE(wiring->Plugins(), nullptr);
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_tradecard")));
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    EXPECT_EQ(probe.messages(16).size(), 1u);  // its first command

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    const counter::Instrument* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F3") && store.GetFutuContract(toGbk(i->code))) inst = i;
        return inst != nullptr;
    }, 30000));
    sim->setQuote(test::bookAtSettlement(*inst));

    // A buy at the ask fills at once.
    COrderinsertReqField order{};
    setField(order.ContractCode, inst->code);
    order.EntrustBS = '1';
    order.EntrustKP = '1';
    order.Hedge = '0';
    order.EntrustAmount = 1;
    order.EntrustPrice = inst->preSettle + inst->tick;
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order);
    EXPECT_EQ(requestId, -1000000);

    auto pushes = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == PRAVEX_PUSH_FUNCTION && e.pushId == 33101 && e.pushKind == kind) ++n;
        return n;
    };
    auto answered = [&] {
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == 338202 && e.pushId == requestId) return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return answered() && pushes(48) > 0 && pushes(66) > 0; }, 15000))
        << "answer " << answered() << " order pushes " << pushes(48) << " trade pushes " << pushes(66);
    for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER)) {
        if (e.functionId != 338202) continue;
        EXPECT_EQ(e.errorId, 0);
        EXPECT_EQ(e.length, 176);
        EXPECT_EQ(e.last, 1);
    }
    EXPECT_EQ(host.RouteCount(), 0u);

    // Closing the window unloads the plug-in after the host's worker stopped.
    wiring->UnloadPlugins();
    EXPECT_EQ(probe.events().back().kind, PROBE_DESTROY);
}

TEST_F(PluginWindow, FunctionsOnlyPluginsAskForAreAnsweredAsTheCounterScriptsThem) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    counter::ScriptedAnswer summary;
    summary.records = {QByteArray(632, 'a'), QByteArray(632, 'b')};
    sim->trading().scripted().Set(339957, summary);
    counter::ScriptedAnswer refused;
    refused.error = 12;
    refused.text = QStringLiteral("refused");
    sim->trading().scripted().Set(338208, refused);

    const int query = probe.send(PRAVEX_REQ_TRADER, 339957, "q", 1);
    const int batch = probe.send(PRAVEX_REQ_TRADER, 338208, "b", 1);
    const int cancel = probe.send(PRAVEX_REQ_TRADER, 338221, "c", 1);  // answered empty by default
    auto answers = [&](int requestId) {
        std::vector<ProbeEvent> out;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.pushId == requestId) out.push_back(e);
        return out;
    };
    ASSERT_TRUE(WaitFor([&] { return answers(query).size() == 2 && answers(batch).size() == 1 && answers(cancel).size() == 1; },
                        15000));
    const auto q = answers(query);
    EXPECT_EQ(q[0].last, 0);
    EXPECT_EQ(q[0].data[0], 'a');
    EXPECT_EQ(q[1].last, 1);
    EXPECT_EQ(q[1].data[0], 'b');
    EXPECT_EQ(answers(batch)[0].errorId, 12);
    EXPECT_FALSE(answers(batch)[0].hasData);
    EXPECT_EQ(answers(cancel)[0].errorId, 0);
    EXPECT_EQ(answers(cancel)[0].last, 1);
    EXPECT_EQ(host.RouteCount(), 0u);
}

// The plug-in's window requests in the real main window: a status line, a
// page switch, an order by text, and a close that first cancels the working
// close order holding the position and goes out once that cancel is done.
class PluginWindowRequests : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();  // orders go out without confirmation
        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_tradecard.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(PluginWindowRequests, TheProbeDrivesLinesPagesAndOrdersByText) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());

    probe.send(1000, 0, "条件单已触发", 0);
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("条件单已触发"));
    main->pcTrade->setCurrentIndex(app::kPageTrades);
    probe.send(3006, 0, nullptr, 0);
    EXPECT_EQ(main->pcTrade->currentIndex(), app::kPageOrders);

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    const counter::Instrument* inst = dalianFuture(*wiring);
    ASSERT_NE(inst, nullptr);
    const QString code = inst->code;
    auto price = [&](int ticks) { return QString::number(inst->preSettle + ticks * inst->tick, 'f', 0); };
    auto longToday = [&] {
        for (const counter::Position& p : sim->engine().positions(test::MainWindowHarness::kAccount))
            if (p.code == code && p.direction == '1') return p.today;
        return 0;
    };
    auto orders = [&] { return sim->engine().ordersAfter(test::MainWindowHarness::kAccount, 0, 1000); };

    // "1": buy two lots at the ask, which fill.
    probe.send(1002, 0, (code + "|F2||1|1|2|" + price(1)).toUtf8().constData(), '1');
    ASSERT_TRUE(WaitFor([&] { return longToday() == 2; }, 15000)) << longToday();

    // A sell close of one lot far above the book keeps working and holds one lot.
    probe.send(1002, 0, (code + "|F2||2|2|1|" + price(10)).toUtf8().constData(), '1');
    int working = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Order& o : orders())
            if (o.direction == '2' && o.status == '2') working = o.orderNo;
        const auto rec = store.GetOrderInfo(working);
        return rec && rec->Status == '2';
    }, 15000));

    // "2": close the one free lot (T 0, H 1) of the two held: the working
    // close is cancelled first, then one lot is sold at the bid.
    probe.send(1002, 0, (code + "|F2||2|||" + price(0) + "|||0|1|2").toUtf8().constData(), '2');
    ASSERT_TRUE(WaitFor([&] { return longToday() == 1; }, 15000)) << longToday();
    const std::optional<counter::Order> cancelled = sim->engine().order(working);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(cancelled->status, '6');
    int closes = 0;
    for (const counter::Order& o : orders()) {
        if (o.direction != '2' || o.orderNo == working) continue;
        ++closes;
        EXPECT_GT(o.orderNo, working);
        EXPECT_EQ(o.offsetFlag, '2');
        EXPECT_EQ(o.volume, 1);
        EXPECT_EQ(o.status, '8');
    }
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(wiring->PluginSide()->TextOrders().Waiting());
}

}  // namespace

namespace {

// An account with right "3" gets the local condition plug-in (the probe under
// its name): its page, its condition orders, the order events handed to it,
// board double clicks while its page is in front, and its requests.
class ConditionPluginWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        QByteArray ini = test::stillCounterIni();
        ini.replace("Rights=785-", "Rights=7853-");
        options.files[0].second = ini;
        // One order of a past day (dropped) and one kept until a later day.
        options.files.push_back({kAccount + QStringLiteral("/条件单.csv"),
                                 QByteArray("1,2,,,3,4,old2601,1,2,5,,0,,,,;,,,6,7,8,0,9,10,0,0,0,11,20000101\r\n"
                                            "1,2,,,3,4,new2601,1,2,5,,0,,,,;,,,6,7,8,0,9,10,0,0,0,11,29991231\r\n")});
        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_condition.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(ConditionPluginWindow, PageOrdersHandOffsDoubleClicksAndRequests) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_condition")));
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());

    // The page it built its form in, shown among the trade pages.
    const std::vector<ProbeEvent> forms = [&] {
        std::vector<ProbeEvent> out;
        for (const ProbeEvent& e : probe.events())
            if (e.kind == PROBE_LOAD_FORM) out.push_back(e);
        return out;
    }();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_TRUE(forms[0].hasData) << "a parent panel";
    int conditionPage = -1;
    for (int i = 0; i < main->pcTrade->count(); ++i)
        if (main->pcTrade->tabText(i) == QStringLiteral("条件/止损(盈)单")) conditionPage = i;
    ASSERT_GE(conditionPage, 0);
    EXPECT_EQ(probe.messages(8).size(), 1u);

    // The condition orders of past days were dropped on reading.
    ASSERT_EQ(wiring->Plugins()->Conditions().size(), 1u);
    EXPECT_EQ(fieldTrimmed(wiring->Plugins()->Conditions()[0].ContractCode, 129), QStringLiteral("new2601"));

    // 3019: the order panel makes way for the condition page.
    main->pcTrade->setCurrentIndex(app::kPageOrders);
    probe.send(3019, 0, nullptr, 0);
    EXPECT_EQ(main->pcTrade->currentIndex(), conditionPage);
    EXPECT_FALSE(main->pnlEntrustInput->isVisible());

    // A double click on a board's ask with the condition page in front goes
    // to the plug-in, and the order panel keeps its contract.
    const counter::Instrument* inst = dalianFuture(*wiring);
    ASSERT_NE(inst, nullptr);
    ASSERT_TRUE(WaitFor([&] { return store.GetMarketDataInfo(toGbk(inst->code), false).has_value(); }, 15000));
    ASSERT_TRUE(doubleClickAsk(*wiring, inst->code)) << "the contract is on a board";
    const auto quotes = probe.messages(4002);
    ASSERT_EQ(quotes.size(), 1u);
    const QString ask = QString::number(inst->preSettle + inst->tick, 'g', 15);
    EXPECT_TRUE(QString::fromLatin1(quotes[0].data).startsWith(inst->code + ";1;" + ask + ";")) << quotes[0].data;
    EXPECT_NE(wiring->Orders()->Ticket().panel().code, inst->code);

    // An order by text; its insert answer, order and trade reports are handed over (command 10).
    main->pnlEntrustInput->setVisible(true);
    probe.send(1002, 0, (inst->code + "|F2||1|1|1|" + ask).toUtf8().constData(), '1');
    auto events = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(10))
            if (e.functionId == kind) ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return events(4) > 0 && events(2) > 0 && events(3) > 0; }, 15000))
        << events(4) << " " << events(2) << " " << events(3);

    // The trading-preferences window: the plug-in builds its settings form
    // (kind 1) in the page "止损/盈设置", which shows; OK sends it command 7.
    bool pageShown = false;
    wiring->OnEntrustConfig = [&](orders::ui::TfrmEntrustConfig& dialog) {
        pageShown = dialog.StopConfigPageShown();
        dialog.setResult(QDialog::Accepted);
    };
    main->OpenEntrustConfig();
    EXPECT_TRUE(pageShown);
    int settingsForms = 0;
    for (const ProbeEvent& e : probe.events())
        if (e.kind == PROBE_LOAD_FORM && e.functionId == PRAVEX_FORM_SETTINGS && e.hasData) ++settingsForms;
    EXPECT_EQ(settingsForms, 1);
    EXPECT_EQ(probe.messages(PRAVEX_MSG_SERVER_LOADED).size(), 1u);
    EXPECT_EQ(probe.messages(7).size(), 1u);

    // At exit the kept order is written back, quoted, with today's trade date.
    const QString tradeDate = main->Session.TradeDate;
    close();
    const QStringList lines = QString::fromLatin1(home.read(kAccount + QStringLiteral("/条件单.csv")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"new2601\"")));
    EXPECT_TRUE(lines[0].endsWith(QLatin1Char('"') + tradeDate + QLatin1Char('"')));
}

}  // namespace

namespace {

// "通用委托": generic order entry is loaded on demand into the order panel,
// its entries checked only when its library is there; a board double click
// then goes to it.
class CommTradeWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        open();
        folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString folder;
};

TEST_F(CommTradeWindow, OpensOnDemandAndTakesBoardDoubleClicks) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    QAction* button = main->btnCommEntrust;
    ASSERT_TRUE(button->isEnabled());

    button->trigger();  // no library yet
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(host.GetDllObjIndex(QStringLiteral("c_commtrade")), -1);

    const QString probePath = folder + QStringLiteral("/c_commtrade.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath));
    button->trigger();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mniCommEntrust"))->isChecked());
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_commtrade")));
    EXPECT_EQ(main->pcTrade->currentIndex(), app::kPageOrders);
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    button->trigger();  // on already: nothing more
    int forms = 0;
    for (const ProbeEvent& e : probe.events())
        if (e.kind == PROBE_LOAD_FORM && e.functionId == PRAVEX_FORM_MAIN && e.hasData) ++forms;
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(probe.messages(PRAVEX_MSG_QUICK_CODES).size(), 1u);
    EXPECT_EQ(probe.messages(PRAVEX_MSG_QUICK_PRODUCTS).size(), 1u);
    EXPECT_TRUE(probe.messages(PRAVEX_MSG_NOT_CONNECTED).empty());

    const counter::Instrument* inst = dalianFuture(*wiring);
    ASSERT_NE(inst, nullptr);
    ASSERT_TRUE(WaitFor([&] { return store.GetMarketDataInfo(toGbk(inst->code), false).has_value(); }, 15000));
    const QString codeBefore = wiring->Orders()->Ticket().panel().code;
    ASSERT_TRUE(doubleClickAsk(*wiring, inst->code));
    const auto quotes = probe.messages(4002);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_TRUE(QString::fromLatin1(quotes[0].data).startsWith(inst->code + ";1;")) << quotes[0].data;
    EXPECT_EQ(wiring->Orders()->Ticket().panel().code, codeBefore);
}

// Agent trading ("代理委托") refreshes through its own plug-in: "F5刷新" and a
// passed fund-password check ask it (2004) instead of querying the counter.
TEST_F(CommTradeWindow, AgentTradingRefreshesThroughItsPlugin) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    const QString probePath = folder + QStringLiteral("/c_combinetrade.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath));
    plugin::LoadFacts facts;
    facts.counter20 = true;
    ASSERT_TRUE(host.LoadPlugin(plugin::PluginKind::CombineTrade, facts));
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_combinetrade")));
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    ASSERT_TRUE(probe.messages(2004).empty());

    auto* refresh = main->findChild<QAction*>(QStringLiteral("mniNRefresh"));
    ASSERT_NE(refresh, nullptr);
    refresh->trigger();
    EXPECT_EQ(probe.messages(2004).size(), 1u);

    account::ui::BankTransferPage* page = wiring->Bank().Page();
    ASSERT_NE(page, nullptr);
    page->ShowFundCheckPanel(true);
    page->edtCheckFundPass->setFocus();
    QTest::keyClicks(page->edtCheckFundPass, QStringLiteral("fd100001"));
    QTest::mouseClick(page->btnCheckFundPass, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !page->FundCheckShown(); }, 10000));
    EXPECT_EQ(probe.messages(2004).size(), 2u);
}

// The server stop plug-in's settings form in the trading-preferences window:
// built in the page "止损/盈设置", which shows; choosing the page tells the
// plug-in (3031), a size change of the page too (4000 with form kind 1);
// "取消" tells it nothing more, OK command 7.
TEST_F(CommTradeWindow, ServerStopSettingsFormHearsItsPageItsSizeAndTheOk) {
    ASSERT_TRUE(logIn());
    const QString path = folder + QStringLiteral("/c_stpServer.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path));
    plugin::LoadFacts facts;
    facts.rights = QStringLiteral("4");
    facts.counter20 = true;
    ASSERT_TRUE(wiring->Plugins()->Host().LoadPlugin(plugin::PluginKind::StpServer, facts));
    test::Probe probe(path);
    ASSERT_TRUE(probe.mapped());
    auto count = [&](int message, int kind = -1) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(message))
            if (kind < 0 || e.functionId == kind) ++n;
        return n;
    };
    auto forms = [&] {
        int n = 0;
        for (const ProbeEvent& e : probe.events())
            if (e.kind == PROBE_LOAD_FORM && e.functionId == PRAVEX_FORM_SETTINGS && e.hasData) ++n;
        return n;
    };
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const int formsBefore = forms(), loadedBefore = count(PRAVEX_MSG_SERVER_LOADED), selectedBefore = count(3031),
                  okBefore = count(7);
        bool shown = false, resized = false;
        int selected = 0;
        wiring->OnEntrustConfig = [&](orders::ui::TfrmEntrustConfig& dialog) {
            shown = dialog.StopConfigPageShown();
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            auto* tabs = dialog.findChild<QTabWidget*>();
            ASSERT_NE(tabs, nullptr);
            tabs->setCurrentWidget(dialog.StopConfigPanel());
            selected = count(3031) - selectedBefore;
            const int sizes = count(PRAVEX_MSG_RESIZED, PRAVEX_FORM_SETTINGS);
            dialog.resize(dialog.width() + 80, dialog.height() + 60);
            resized = WaitFor([&] { return count(PRAVEX_MSG_RESIZED, PRAVEX_FORM_SETTINGS) > sizes; }, 5000);
            dialog.setResult(ok ? QDialog::Accepted : QDialog::Rejected);
        };
        main->OpenEntrustConfig();
        EXPECT_TRUE(shown);
        EXPECT_EQ(forms() - formsBefore, 1);
        EXPECT_EQ(count(PRAVEX_MSG_SERVER_LOADED) - loadedBefore, 1);
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(resized);
        EXPECT_EQ(count(PRAVEX_MSG_RESIZED, PRAVEX_FORM_MAIN), 0);
        EXPECT_EQ(count(7) - okBefore, ok ? 1 : 0);
    }
}

// The server condition plug-in builds its two forms in trade pages of their
// own (form kinds 0 and 2): a size change of the page in front, as a larger
// main window brings, reaches it as 4000 with that page's form kind; after
// the plug-in is unloaded nothing more is sent.
TEST_F(CommTradeWindow, ServerConditionPagesTellTheirPlugInEverySizeChange) {
    ASSERT_TRUE(logIn());
    const QString path = folder + QStringLiteral("/c_ConditionLossProfit.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path));
    plugin::LoadFacts facts;
    facts.rights = QStringLiteral("2");
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.LoadPlugin(plugin::PluginKind::ConditionLossProfit, facts));
    test::Probe probe(path);
    ASSERT_TRUE(probe.mapped());
    auto sizes = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_RESIZED))
            if (e.functionId == kind) ++n;
        return n;
    };
    for (const auto& [panel, kind] : {std::pair{plugin::Panel::ServerCon, int(PRAVEX_FORM_MAIN)},
                                      std::pair{plugin::Panel::LoseGet, int(PRAVEX_FORM_SECOND)}}) {
        SCOPED_TRACE(kind);
        auto* page = static_cast<QWidget*>(wiring->Plugins()->PanelFor(panel));
        ASSERT_NE(page, nullptr);
        main->pcTrade->setCurrentWidget(page);
        QApplication::processEvents();
        const int before = sizes(kind), others = sizes(kind == PRAVEX_FORM_MAIN ? PRAVEX_FORM_SECOND : PRAVEX_FORM_MAIN);
        main->resize(main->width() + 60, main->height() + 40);
        EXPECT_TRUE(WaitFor([&] { return sizes(kind) > before; }, 5000));
        // The page behind hears of its size only when it shows again.
        EXPECT_EQ(sizes(kind == PRAVEX_FORM_MAIN ? PRAVEX_FORM_SECOND : PRAVEX_FORM_MAIN), others);
    }
    host.UnLoadDll(QStringLiteral("c_ConditionLossProfit"));
    const int after = sizes(PRAVEX_FORM_MAIN) + sizes(PRAVEX_FORM_SECOND);
    main->resize(main->width() + 60, main->height() + 40);
    QApplication::processEvents();
    EXPECT_EQ(sizes(PRAVEX_FORM_MAIN) + sizes(PRAVEX_FORM_SECOND), after);
}

// With generic order entry in use, a double click on a call's ask in the
// docked option chain goes to it as a buy at the ask; the order panel stays.
TEST_F(CommTradeWindow, TakesTheOptionChainsDoubleClicks) {
    ASSERT_TRUE(logIn());
    const QString probePath = folder + QStringLiteral("/c_commtrade.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath));
    main->btnCommEntrust->trigger();
    ASSERT_TRUE(wiring->Plugins()->Host().IsDllActivate(QStringLiteral("c_commtrade")));
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());

    app::OptionChainWiring* chains = wiring->OptionChain();
    ASSERT_NE(chains, nullptr);
    options::ui::TfrmTQuote* chain = chains->Chain();
    ASSERT_TRUE(WaitFor([&] { return chain->Options().size() > 0; }, 10000));
    chains->btnTPriceFormClick(true);
    ASSERT_GT(chain->board().rowCount(), 0);
    const QString call = chain->board().text(0, options::col::CCode);
    ASSERT_FALSE(call.isEmpty());
    QTableView* grid = chain->grid();
    const QModelIndex ask = grid->model()->index(0, options::col::CSellPrice);
    grid->scrollTo(ask);
    QCoreApplication::processEvents();
    const QString codeBefore = wiring->Orders()->Ticket().panel().code;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ask).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(ask).center());
    const auto quotes = probe.messages(4002);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_TRUE(QString::fromLatin1(quotes[0].data).startsWith(call + QStringLiteral(";1;"))) << quotes[0].data;
    EXPECT_EQ(wiring->Orders()->Ticket().panel().code, codeBefore);
}

}  // namespace

namespace {

// The host's window services in the real main window, asked for by the probe
// (loaded as the trade-card plug-in; as generic order entry where a test opens it).
class HostServicesWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        open();
        folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        probePath = folder + QStringLiteral("/c_tradecard.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), probePath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    // Opens "通用委托" with the probe as its library; its probe, or null.
    std::unique_ptr<test::Probe> openCommTrade() {
        const QString path = folder + QStringLiteral("/c_commtrade.so");
        if (!QFile::exists(path) && !QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path)) return nullptr;
        main->btnCommEntrust->trigger();
        if (!main->btnCommEntrust->isChecked()) return nullptr;
        auto probe = std::make_unique<test::Probe>(path);
        return probe->mapped() ? std::move(probe) : nullptr;
    }
    // Brings the Dalian board to the front; the code of its first row once
    // that row shows the counter's book (bookAtSettlement, traded), else empty.
    QString dalianBoardWithBook() {
        app::QuoteArea& quotes = *wiring->Quotes();
        quotes.Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
        const quotes::QuoteBoard& board = quotes.Page().grid().board(quotes::kBoardF2);
        if (!WaitFor([&] { return board.rowCount() > 0; }, 15000)) return {};
        const QString code = board.codeOfRow(1).trimmed();
        counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
        counter::Quote book = test::bookAtSettlement(sim->engine().instrument(code));
        book.volume = 10;  // traded, so the board shows the last price
        sim->setQuote(book);
        wiring->Sessions().Md().ReqMySubMarketData(code);
        if (!WaitFor([&] {
                return board.text(1, quotes::tag::SellPrice1) != QLatin1String("-") &&
                       board.text(1, quotes::tag::CurrentPrice) != QLatin1String("-");
            }, 15000))
            return {};
        return code;
    }

    QString folder, probePath;
};

// 3015 selects the contract on the board in front and leaves the order panel
// alone; 3028 also moves the depth frame, but only in generic order entry.
TEST_F(HostServicesWindow, PluginsSelectContractsOnTheBoardsAndInTheDepthFrame) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    app::QuoteArea& quotes = *wiring->Quotes();
    quotes.Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardF2));
    const quotes::QuoteBoard& board = quotes.Page().grid().board(quotes::kBoardF2);
    ASSERT_TRUE(WaitFor([&] { return board.rowCount() > 2; }, 15000));
    const QString first = board.codeOfRow(1).trimmed(), third = board.codeOfRow(3).trimmed();
    quotes.ShowInDepth(first);
    const QString panelCode = wiring->Orders()->Ticket().panel().code;

    struct Step {
        int message;
        QString code;
        bool commOn;
        QString depthAfter;
    };
    const Step steps[] = {{3015, third, false, first},
                          {3028, first, false, first},
                          {3010, third, false, first},
                          {3028, third, true, third},
                          {3010, first, true, first}};
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(s.message).arg(s.code).toStdString());
        if (s.commOn && !main->btnCommEntrust->isChecked()) {
            ASSERT_NE(openCommTrade(), nullptr);
        }
        probe.send(s.message, 0, s.code.toLocal8Bit().constData(), 0);
        EXPECT_EQ(board.codeOfRow(board.currentRow()).trimmed().compare(s.code, Qt::CaseInsensitive), 0);
        EXPECT_EQ(quotes.Boards()->view(quotes::kBoardF2)->currentIndex().row(), board.currentRow() - 1);
        EXPECT_EQ(quotes.Page().depth().code(), s.depthAfter);
        EXPECT_EQ(wiring->Orders()->Ticket().panel().code, panelCode);
    }
}

// 3023 fills the plug-in's record from the board in front, also when the
// plug-in asks from a thread of its own; a code that board does not show,
// or the combination board in front, leaves the record as it was.
TEST_F(HostServicesWindow, QuoteSnapshotsComeFromTheBoardInFront) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    const QString code = dalianBoardWithBook();
    ASSERT_FALSE(code.isEmpty());
    const counter::Quote book = test::bookAtSettlement(wiring->Sessions().Embedded().Counter()->engine().instrument(code));

    auto ask = [&](const QString& asked, bool ownThread) {
        PravexQuoteSnapshot r{};
        std::strcpy(r.lastPrice, "kept");
        const QByteArray bytes = asked.toLocal8Bit();
        std::memcpy(r.code, bytes.constData(), std::min<std::size_t>(bytes.size(), sizeof r.code - 1));
        if (!ownThread) {
            probe.send(3023, 0, &r, 0);
            return r;
        }
        std::atomic<bool> done{false};
        std::thread t([&] {
            probe.send(3023, 0, &r, 0);
            done = true;
        });
        const bool answered = WaitFor([&] { return done.load(); }, 15000);
        t.join();
        EXPECT_TRUE(answered);
        return r;
    };
    for (bool ownThread : {false, true}) {
        SCOPED_TRACE(ownThread ? "plug-in thread" : "GUI thread");
        const PravexQuoteSnapshot r = ask(code.toLower(), ownThread);
        EXPECT_STREQ(r.code, code.left(16).toLocal8Bit().constData());
        EXPECT_DOUBLE_EQ(QByteArray(r.lastPrice).toDouble(), book.last);
        EXPECT_DOUBLE_EQ(QByteArray(r.bidPrice).toDouble(), book.bid[0]);
        EXPECT_DOUBLE_EQ(QByteArray(r.askPrice).toDouble(), book.ask[0]);
        EXPECT_DOUBLE_EQ(QByteArray(r.upLimit).toDouble(), book.upLimit);
        EXPECT_DOUBLE_EQ(QByteArray(r.downLimit).toDouble(), book.downLimit);
        EXPECT_STREQ(ask(QStringLiteral("zz9999"), ownThread).lastPrice, "kept");
    }
    wiring->Quotes()->Boards()->setCurrentIndex(quotes::PageOfBoard(quotes::kBoardArbit));
    EXPECT_STREQ(ask(code, false).lastPrice, "kept");
}

// 3003 writes the fund figures into the fund grid while it shows; 3002 puts
// a position's profits back as the profit calculator has them; a position
// double click in generic order entry goes to it.
TEST_F(HostServicesWindow, FundFiguresPositionProfitsAndPositionsForGenericOrderEntry) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    grid::TGridView* fundView = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryFund"));
    ASSERT_NE(fundView, nullptr);
    grid::TGridModel& funds = *fundView->gridModel();
    main->pcTrade->setCurrentIndex(app::kPageFunds);
    ASSERT_TRUE(WaitFor([&] { return funds.rowCount() >= 6 && !funds.cell(1, 1).isEmpty(); }, 15000));

    probe.send(3003, 0, "1|2|3|4|5|6|7|8|9|10|11", 0);
    struct Cell {
        int column, row;
        const char* text;
    };
    const Cell shown[] = {{3, 1, "2/1"}, {3, 2, "4/3"}, {1, 2, "5"}, {1, 0, "6"}, {5, 0, "8"}, {5, 4, "10"}, {7, 4, "11"}};
    for (const Cell& c : shown) {
        EXPECT_EQ(funds.cell(c.row, c.column), QLatin1String(c.text)) << c.column << "," << c.row;
    }
    EXPECT_NE(funds.cell(1, 1), QLatin1String("7")) << "field 8 is not shown";
    main->pcTrade->setCurrentIndex(app::kPageOrders);  // the grid no longer shows
    probe.send(3003, 0, "a|b|c|d|e|f|g|h|i|j|k", 0);
    for (const Cell& c : shown) {
        EXPECT_EQ(funds.cell(c.row, c.column), QLatin1String(c.text)) << c.column << "," << c.row;
    }

    const counter::Instrument* inst = buyOneLot();
    ASSERT_NE(inst, nullptr);
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    grid::TGridView* holdView = wiring->Grids().ViewOf(QStringLiteral("AdvGridQueryHold"));
    ASSERT_NE(holdView, nullptr);
    grid::TGridModel& holds = *holdView->gridModel();
    int row = -1;
    ASSERT_TRUE(WaitFor([&] {
        for (int r = 0; r < holds.rowCount(); ++r)
            if (holds.cellByName(r, QStringLiteral("ContractCode")).trimmed() == inst->code) row = r;
        return row >= 0 && !holds.cellByName(row, QStringLiteral("HoldProfit")).isEmpty();
    }, 15000));
    const int column = holds.layout().logicalByName(QStringLiteral("HoldProfit"));
    ASSERT_GE(column, 0);
    const QString profit = holds.cell(row, column);
    holds.setCell(row, column, QStringLiteral("stale"));
    probe.send(3002, 0, "other9999", 0);
    EXPECT_EQ(holds.cell(row, column), QStringLiteral("stale"));
    probe.send(3002, 0, inst->code.toLocal8Bit().constData(), 0);
    EXPECT_EQ(holds.cell(row, column), profit);

    // In generic order entry a double click on the position goes to it
    // (4004) with the clicked column; the order panel stays as it is.
    std::unique_ptr<test::Probe> comm = openCommTrade();
    ASSERT_NE(comm, nullptr);
    main->pcTrade->setCurrentIndex(app::kPageHolds);
    wiring->Orders()->Ticket().cbbEntrustCodeSelect(QString());
    const int hisOpen = holds.layout().logicalByName(QStringLiteral("HisOpen"));
    ASSERT_GE(hisOpen, 0);
    emit holdView->doubleClicked(holdView->model()->index(row, hisOpen));
    const auto sent = comm->messages(4004);
    ASSERT_EQ(sent.size(), 1u);
    const QStringList fields = QString::fromLocal8Bit(sent[0].data).split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 9) << sent[0].data;
    EXPECT_EQ(fields[0], inst->code);
    EXPECT_EQ(fields[4], holds.cellByName(row, QStringLiteral("TotalEnable")).trimmed());
    EXPECT_EQ(fields[8], QStringLiteral("1"));
    EXPECT_TRUE(wiring->Orders()->Ticket().panel().code.isEmpty());
}

// 6 and 3036 open a page of the program's help; a topic outside the help
// folder opens nothing.
TEST_F(HostServicesWindow, HelpTopicsOpenTheirPage) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    home.write(QStringLiteral("help/html/版本特征.htm"), "<html/>");
    home.write(QStringLiteral("outside.htm"), "<html/>");
    std::vector<QUrl> opened;
    wiring->PluginSide()->HelpDir = home.file(QStringLiteral("help"));
    wiring->PluginSide()->OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    probe.send(3036, 0, QStringLiteral("html\\版本特征.htm").toLocal8Bit().constData(), 0);
    probe.send(6, 0, "..\\outside.htm", 0);
    probe.send(6, 0, "html\\missing.htm", 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QDir(home.file(QStringLiteral("help"))).canonicalPath() +
                                             QStringLiteral("/html/版本特征.htm")));
}

// Generic order entry: 3009 and 4021 put "行情盘口" and the hedge box back as
// they were when it was opened, and a double click on a depth level goes to
// it (4002) instead of the order panel.
TEST_F(HostServicesWindow, GenericOrderEntryRestoresTheDepthPanelAndHedgeAndTakesDepthClicks) {
    ASSERT_TRUE(logIn());
    app::QuoteArea& quotes = *wiring->Quotes();
    orders::TEntrustTicket& ticket = wiring->Orders()->Ticket();
    QCheckBox* levelPrice = quotes.ShowLevelPriceBox();
    ASSERT_NE(levelPrice, nullptr);
    levelPrice->setChecked(true);
    ticket.chkHedgeClick(false);
    std::unique_ptr<test::Probe> comm = openCommTrade();
    ASSERT_NE(comm, nullptr);

    levelPrice->setChecked(false);
    ticket.chkHedgeClick(true);
    ASSERT_FALSE(quotes.Page().depthOpen());
    comm->send(3009, 0, nullptr, 0);
    EXPECT_TRUE(levelPrice->isChecked());
    EXPECT_TRUE(quotes.Page().depthOpen());
    EXPECT_TRUE(ticket.panel().hedgeChecked) << "4021 not yet";
    comm->send(4021, 0, nullptr, 0);
    EXPECT_FALSE(ticket.panel().hedgeChecked);
    EXPECT_FALSE(wiring->Orders()->Panel()->chkHedge->isChecked());

    const QString code = dalianBoardWithBook();
    ASSERT_FALSE(code.isEmpty());
    quotes.ShowInDepth(code);
    const counter::Quote book = test::bookAtSettlement(wiring->Sessions().Embedded().Counter()->engine().instrument(code));
    ASSERT_TRUE(WaitFor([&] { return quotes.Page().depth().text(5, 1) != QLatin1String("-"); }, 15000));
    const QString panelCode = ticket.panel().code;
    QTableView* levels = quotes.Depth()->grid();
    emit levels->doubleClicked(levels->model()->index(5, 1));  // the best bid
    const auto sent = comm->messages(4002);
    ASSERT_EQ(sent.size(), 1u);
    const QStringList fields = QString::fromLocal8Bit(sent[0].data).split(QLatin1Char(';'));
    ASSERT_GE(fields.size(), 6);
    EXPECT_EQ(fields[0], code);
    EXPECT_EQ(fields[1], QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(fields[2].toDouble(), book.bid[0]);
    EXPECT_TRUE(fields[3].isEmpty());
    EXPECT_DOUBLE_EQ(fields[4].toDouble(), book.upLimit);
    EXPECT_DOUBLE_EQ(fields[5].toDouble(), book.downLimit);
    EXPECT_EQ(ticket.panel().code, panelCode);
}

// A plug-in unloaded takes its page with it.
TEST_F(ConditionPluginWindow, TheConditionPageGoesWithItsPlugin) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_condition")));
    auto pageIndex = [&] {
        for (int i = 0; i < main->pcTrade->count(); ++i)
            if (main->pcTrade->tabText(i) == QStringLiteral("条件/止损(盈)单")) return i;
        return -1;
    };
    const int pages = main->pcTrade->count();
    ASSERT_GE(pageIndex(), 0);
    QPointer<QWidget> page = main->pcTrade->widget(pageIndex());
    host.UnLoadDll(QStringLiteral("c_condition"));
    EXPECT_EQ(pageIndex(), -1);
    EXPECT_EQ(main->pcTrade->count(), pages - 1);
    EXPECT_TRUE(page.isNull());
}

}  // namespace

namespace {

// "总在最前" with the local condition plug-in and batch orders loaded (the
// probe under both names): every switch, from a menu or by a plug-in's
// request, tells the condition plug-in the new state by address (command 6)
// and batch orders in place of the data (4001); the next start comes up as
// the last switch left it.
class StayOnTopPluginWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        QByteArray ini = test::stillCounterIni();
        ini.replace("Rights=785-", "Rights=78536-");
        options.files[0].second = ini;
        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        conditionPath = folder + QStringLiteral("/c_condition.so");
        batchPath = folder + QStringLiteral("/c_batchorder.so");
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), conditionPath);
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), batchPath);
        wiring->PluginFolder = folder;
    }
    void TearDown() override { close(); }

    QString conditionPath, batchPath;
};

TEST_F(StayOnTopPluginWindow, EverySwitchIsToldToThePlugInsAndTheNextStartKeepsIt) {
    ASSERT_TRUE(logIn());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_condition")));
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_batchorder")));
    test::Probe condition(conditionPath), batch(batchPath);
    ASSERT_TRUE(condition.mapped());
    ASSERT_TRUE(batch.mapped());
    ASSERT_FALSE(main->StayOnTop());
    EXPECT_TRUE(condition.messages(6).empty());
    EXPECT_TRUE(batch.messages(4001).empty());

    const auto number = [](std::intptr_t v) { return reinterpret_cast<const void*>(v); };
    struct Case {
        const char* what;
        std::function<void()> run;
        bool on;
    };
    const Case cases[] = {
        {"the settings menu", [&] { main->mniStayOnTop->trigger(); }, true},
        {"the settings menu again", [&] { main->mniStayOnTop->trigger(); }, false},
        {"request 3018 with 0", [&] { condition.send(3018, 0, number(0), 0); }, true},
        {"request 4001", [&] { batch.send(4001, 0, nullptr, 0); }, false},
        {"request 4001 again", [&] { batch.send(4001, 0, nullptr, 0); }, true},
    };
    std::size_t told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        ++told;
        EXPECT_EQ(main->StayOnTop(), c.on);
        const std::vector<ProbeEvent> six = condition.messages(6);
        const std::vector<ProbeEvent> batchCommands = batch.messages(4001);
        ASSERT_EQ(six.size(), told);
        ASSERT_EQ(batchCommands.size(), told);
        EXPECT_TRUE(six.back().hasData) << "the state by address";
        EXPECT_EQ(six.back().value, c.on ? 1 : 0);
        EXPECT_EQ(batchCommands.back().value, c.on ? 1 : 0);
        // Each command goes only where it belongs.
        EXPECT_TRUE(condition.messages(4001).empty());
        EXPECT_TRUE(batch.messages(6).empty());
    }

    // The next start over the account's files comes up on top.
    close();
    test::MainWindowHarness again;
    again.useStillCounter();
    const QString account = home.file(kAccount);
    for (QDirIterator it(account, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = it.next().mid(home.path().size() + 1);
        again.options.files.emplace_back(relative, home.read(relative));
    }
    again.open();
    ASSERT_TRUE(again.logIn());
    EXPECT_TRUE(again.main->StayOnTop());
    const QList<QAction*> items = again.main->findChildren<QAction*>(QStringLiteral("mniStayOnTop"));
    ASSERT_FALSE(items.isEmpty());
    for (QAction* item : items) EXPECT_TRUE(item->isChecked()) << item->parent()->objectName().toStdString();
    // Switched off, it stays off at the start after that.
    again.main->mniStayOnTop->trigger();
    EXPECT_FALSE(again.main->StayOnTop());
    EXPECT_EQ(IniFile(again.home.file(kAccount + QStringLiteral("/MyTrade.ini")))
                  .readInteger(QStringLiteral("Param"), QStringLiteral("StayOnTop"), -1),
              0);
    again.close();
}

}  // namespace
