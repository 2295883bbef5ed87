// The real main window logged in as an agent: the probe plug-in asks for the
// proxy-client list, every client gets a connection of its own logged in at
// the simulated counter, and the probe's order for a client goes through that
// connection, booked on the client's account, with its answer and the order
// and trade reports back at the probe. The condition channel: requests for
// the condition server's functions go through it, and are refused once it is
// gone. "代理委托", the proxy mini window and "代理客户设置" are an agent's
// only; "代理客户设置" adds and deletes clients as the counter books them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QInputDialog>
#include <QDir>
#include <QAction>
#include <QToolBar>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "base/Gbk.h"
#include "counter/SimulatedCounter.h"
#include "login/LoginFakes.h"
#include "app/ui/MiniEntrustWiring.h"
#include "app/ui/ProxyClientWindow.h"
#include "app/ui/ProxyClientWiring.h"
#include "counter/ProxyBook.h"
#include "plugin/ProbeHost.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Proxy.h"

using namespace pravex;
using login::test::WaitFor;

namespace {

const QString kAgent = QStringLiteral("100005");
const QString kClient = QStringLiteral("100006");
const QString kOtherClient = QStringLiteral("100007");

// The probe under the trade-card plug-in's name, which every Chinese login loads.
QString installProbe(test::MainWindowHarness& h) {
    const QString folder = h.home.file(QStringLiteral("plugins"));
    h.home.write(QStringLiteral("plugins/.keep"), {});
    const QString path = folder + QStringLiteral("/c_tradecard.so");
    QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), path);
    h.wiring->PluginFolder = folder;
    return path;
}

std::vector<ProbeEvent> answersTo(const test::Probe& probe, int requestId) {
    std::vector<ProbeEvent> out;
    for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
        if (e.functionId != PRAVEX_PUSH_FUNCTION && e.pushId == requestId) out.push_back(e);
    return out;
}

bool answered(const test::Probe& probe, int requestId) {
    const auto got = answersTo(probe, requestId);
    return !got.empty() && got.back().last == 1;
}

class ProxyClientWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        // The agent may use generic order entry too (right "5").
        options.files.push_back({QStringLiteral("counter/counter.ini"), test::withRights(test::stillCounterIni(), kAgent, "7815-")});
        options.account = kAgent;
        options.password = QStringLiteral("demo100005");
        open();
        probePath = installProbe(*this);
    }
    void TearDown() override { close(); }

    QString probePath;
};

TEST_F(ProxyClientWindow, EveryClientTradesThroughItsOwnConnection) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    login::LoginSessions& sessions = wiring->Sessions();

    // The list: the agent's group and its two clients; each client logs in on its own.
    CKestrinEmptyReqField empty{};
    const int query = probe.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, query); }, 15000));
    EXPECT_EQ(answersTo(probe, query).size(), 3u);
    auto loggedIn = [&](const QString& account) {
        const sites::CObjMode* obj = sessions.ProxyClients().GetObjMode(account);
        return obj && obj->LoggedIn() && sim->trading().sessionCount(account) == 1;
    };
    ASSERT_TRUE(WaitFor([&] { return loggedIn(kClient) && loggedIn(kOtherClient); }, 15000));
    EXPECT_EQ(store.Answers(data::AnswerList::ProxyClients).size(), 3u);

    // The same list again adds no connection.
    const int again = probe.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, again); }, 15000));
    EXPECT_EQ(sessions.ProxyClients().Count(), 2);
    EXPECT_EQ(sim->trading().sessionCount(kClient), 1);

    // An order for the first client: a buy at the ask, which fills at once.
    const counter::Instrument* inst = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const counter::Instrument* i : sim->engine().instruments().ofKind(counter::InstrumentKind::Future))
            if (i->exchange == QLatin1String("F3") && store.GetFutuContract(toGbk(i->code))) inst = i;
        return inst != nullptr;
    }, 30000));
    sim->setQuote(test::bookAtSettlement(*inst));
    COrderinsertReqField order{};
    setField(order.ContractCode, inst->code);
    order.EntrustBS = '1';
    order.EntrustKP = '1';
    order.Hedge = '0';
    order.EntrustAmount = 1;
    order.EntrustPrice = inst->preSettle + inst->tick;
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order, "100006");
    ASSERT_LE(requestId, -1000000);
    auto pushes = [&](int kind) {
        int n = 0;
        for (const ProbeEvent& e : probe.messages(PRAVEX_MSG_ANSWER))
            if (e.functionId == PRAVEX_PUSH_FUNCTION && e.pushId == 33101 && e.pushKind == kind) ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return answered(probe, requestId) && pushes(48) > 0 && pushes(66) > 0; }, 15000))
        << "answer " << answered(probe, requestId) << " order reports " << pushes(48) << " trade reports " << pushes(66);
    EXPECT_EQ(answersTo(probe, requestId).back().errorId, 0);
    const auto clientOrders = sim->engine().ordersAfter(kClient, 0, 1000);
    ASSERT_EQ(clientOrders.size(), 1);
    EXPECT_EQ(clientOrders[0].code, inst->code);
    EXPECT_TRUE(sim->engine().ordersAfter(kAgent, 0, 1000).isEmpty());
    EXPECT_FALSE(store.GetOrderInfo(clientOrders[0].orderNo).has_value());  // the agent's own books stay its own
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);

    // A client without a connection: the status bar says so, nothing is sent.
    EXPECT_EQ(probe.send(PRAVEX_REQ_TRADER, 338202, &order, sizeof order, "100099"), -1000);
    EXPECT_EQ(main->pnlReturnMsg->text(), QStringLiteral("100099用户尚未登录!"));
    EXPECT_EQ(sim->engine().ordersAfter(kClient, 0, 1000).size(), 1);

    // Closing the window closes the clients' connections first.
    wiring->UnloadPlugins();
    EXPECT_EQ(sessions.ProxyClients().Count(), 0);
    EXPECT_TRUE(store.Answers(data::AnswerList::ProxyClients).empty());
    EXPECT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 0 && sim->trading().sessionCount(kOtherClient) == 0; },
                        15000));
}

// "代理委托" loads proxy order entry on demand; its clients' connections come
// up when it asks for them, and "通用委托" closes both.
TEST_F(ProxyClientWindow, ProxyOrderEntryOpensOnDemandAndGenericEntryClosesItWithTheConnections) {
    ASSERT_TRUE(logIn());
    const QString folder = home.file(QStringLiteral("plugins"));
    const QString combinePath = folder + QStringLiteral("/c_combinetrade.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), combinePath));
    auto* item = main->findChild<QAction*>(QStringLiteral("mniCombineEntrust"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(main->btnCombineEntrust->isChecked());
    plugin::TDllServer& host = wiring->Plugins()->Host();
    ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_combinetrade")));
    test::Probe combine(combinePath);
    ASSERT_TRUE(combine.mapped());
    int forms = 0;
    for (const ProbeEvent& e : combine.events())
        if (e.kind == PROBE_LOAD_FORM && e.functionId == PRAVEX_FORM_MAIN && e.hasData) ++forms;
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(combine.messages(PRAVEX_MSG_QUICK_CODES).size(), 1u);

    counter::SimulatedCounter* sim = wiring->Sessions().Embedded().Counter();
    login::LoginSessions& sessions = wiring->Sessions();
    CKestrinEmptyReqField empty{};
    const int query = combine.send(PRAVEX_REQ_TRADER, 338320, &empty, sizeof empty);
    ASSERT_TRUE(WaitFor([&] { return answered(combine, query); }, 15000));
    ASSERT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 1 && sessions.ProxyClients().Count() == 2; },
                        15000));

    // "迷你委托" opens the proxy mini window instead: the plug-in builds its
    // content there and the window's two lines move in until it closes.
    main->findChild<QAction*>(QStringLiteral("mniMiniEntrust"))->trigger();
    QDialog* mini = wiring->MiniEntrust()->ProxyWindow();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->windowTitle(), QStringLiteral("代理委托"));
    EXPECT_TRUE(mini->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(wiring->MiniEntrust()->Window(), nullptr);
    ASSERT_EQ(combine.messages(12).size(), 1u);
    EXPECT_TRUE(combine.messages(12)[0].hasData);
    EXPECT_EQ(main->pnlReturnMsg->window(), mini);
    EXPECT_EQ(main->pnlEntrustHint->window(), mini);
    test::snapshot(*mini, "proxy-mini.png");
    mini->close();
    EXPECT_EQ(combine.messages(13).size(), 1u);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->pnlReturnMsg->window(), main.get());
    EXPECT_EQ(wiring->MiniEntrust()->ProxyWindow(), nullptr);

    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), folder + QStringLiteral("/c_commtrade.so")));
    main->btnCommEntrust->trigger();
    EXPECT_TRUE(main->btnCommEntrust->isChecked());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(main->btnCombineEntrust->isChecked());
    EXPECT_EQ(host.GetDllObjIndex(QStringLiteral("c_combinetrade")), -1);
    EXPECT_EQ(sessions.ProxyClients().Count(), 0);
    EXPECT_TRUE(WaitFor([&] { return sim->trading().sessionCount(kClient) == 0; }, 15000));
}

// Answers the modal windows the test's next steps open, one action each, in order.
class ModalAnswers {
public:
    explicit ModalAnswers(std::vector<std::function<bool(QWidget*)>> steps) : steps_(std::move(steps)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || next_ >= steps_.size()) return;
            if (steps_[next_](modal)) ++next_;
        });
        timer_.start();
    }
    bool done() const { return next_ == steps_.size(); }

private:
    std::vector<std::function<bool(QWidget*)>> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

// Types the client into the add dialog and confirms it.
std::function<bool(QWidget*)> addClient(const QString& account, const QString& password) {
    return [account, password](QWidget* modal) {
        auto* dialog = dynamic_cast<app::TfrmAddProxyClient*>(modal);
        if (!dialog) return false;
        dialog->edtAccount->setText(account);
        dialog->edtPassword->setText(password);
        // Queued: a refusal opens a box of its own, which the next step answers.
        QMetaObject::invokeMethod(dialog->btnOk, &QPushButton::click, Qt::QueuedConnection);
        return true;
    };
}

std::function<bool(QWidget*)> answerYes() {
    return [](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(QMessageBox::Yes)) return false;
        box->button(QMessageBox::Yes)->click();
        return true;
    };
}

// The accounts the window lists under the group with this number.
QStringList listed(const QTreeWidget& tree, int group) {
    QStringList accounts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = tree.topLevelItem(i);
        if (!g->text(0).startsWith(QString::number(group) + QLatin1Char(' '))) continue;
        for (int c = 0; c < g->childCount(); ++c) accounts << g->child(c)->text(1);
    }
    return accounts;
}

QStringList booked(counter::SimulatedCounter& sim, const QString& agent, int group) {
    QStringList accounts;
    for (const counter::ProxyClient& c : sim.trading().proxies().Of(agent).clients)
        if (c.groupNo == group) accounts << c.account;
    return accounts;
}

// "代理客户设置": the agent's clients as the counter books them; a client is
// deleted after the question, and added only once the counter has checked its
// password ("客户增加"); a password too long for the record is refused in the
// dialog. The window follows the counter's book.
TEST_F(ProxyClientWindow, ProxyClientSettingsFollowTheCountersBook) {
    ASSERT_TRUE(logIn());
    counter::SimulatedCounter& sim = *wiring->Sessions().Embedded().Counter();
    auto* item = main->findChild<QAction*>(QStringLiteral("mniSetProxy"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    app::TfrmSetProxy* window = wiring->ProxyClients()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("代理客户设置"));
    QTreeWidget& tree = *window->tvClients;
    const QStringList start = booked(sim, kAgent, 1);
    ASSERT_EQ(start, (QStringList{kClient, kOtherClient}));
    ASSERT_TRUE(WaitFor([&] { return listed(tree, 1) == start; }, 15000)) << listed(tree, 1).join(',').toStdString();
    QStringList lines;
    wiring->OnAnswerLine = [&lines](const QString& text, bool) { lines << text; };

    // Deleted after the question.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        for (int c = 0; c < tree.topLevelItem(i)->childCount(); ++c)
            if (tree.topLevelItem(i)->child(c)->text(1) == kOtherClient) tree.setCurrentItem(tree.topLevelItem(i)->child(c));
    {
        ModalAnswers answers({answerYes()});
        QTest::mouseClick(window->btnDelete, Qt::LeftButton);
        ASSERT_TRUE(answers.done());
    }
    const QStringList one{kClient};
    ASSERT_TRUE(WaitFor([&] { return booked(sim, kAgent, 1) == one; }, 15000));
    ASSERT_TRUE(WaitFor([&] { return listed(tree, 1) == one; }, 15000)) << listed(tree, 1).join(',').toStdString();

    // A wrong password: the counter refuses the check, nothing is added.
    {
        ModalAnswers answers({addClient(kOtherClient, QStringLiteral("wrong"))});
        QTest::mouseClick(window->btnAdd, Qt::LeftButton);
        ASSERT_TRUE(answers.done());
    }
    ASSERT_TRUE(WaitFor([&] { return lines.join(' ').contains(QStringLiteral("代理客户信息验证失败！")); }, 15000))
        << lines.join(' ').toStdString();
    EXPECT_FALSE(window->lblHint->text().contains(QStringLiteral("客户增加")));
    EXPECT_EQ(booked(sim, kAgent, 1), one);

    // Too long for the record: refused in the dialog, which stays open; nothing is sent.
    lines.clear();
    QString warning;
    {
        ModalAnswers answers({addClient(QStringLiteral("100001"), QStringLiteral("demo100001")),
                              [&](QWidget* modal) {
                                  auto* box = qobject_cast<QMessageBox*>(modal);
                                  if (!box) return false;
                                  warning = box->text();
                                  box->accept();
                                  return true;
                              },
                              [](QWidget* modal) {
                                  auto* dialog = dynamic_cast<app::TfrmAddProxyClient*>(modal);
                                  if (!dialog) return false;
                                  dialog->reject();
                                  return true;
                              }});
        QTest::mouseClick(window->btnAdd, Qt::LeftButton);
        ASSERT_TRUE(answers.done());
    }
    EXPECT_EQ(warning, QStringLiteral("代理客户密码不能超过9位！"));

    // The right one: checked, then added to the group, and the list comes again.
    {
        ModalAnswers answers({addClient(kOtherClient, QStringLiteral("pc100007"))});
        QTest::mouseClick(window->btnAdd, Qt::LeftButton);
        ASSERT_TRUE(answers.done());
    }
    ASSERT_TRUE(WaitFor([&] { return booked(sim, kAgent, 1) == start; }, 15000))
        << window->lblHint->text().toStdString() << " | " << lines.join(' ').toStdString();
    ASSERT_TRUE(WaitFor([&] { return listed(tree, 1) == start; }, 15000)) << listed(tree, 1).join(',').toStdString();
    EXPECT_TRUE(window->lblHint->text().startsWith(QStringLiteral("客户增加：") + kOtherClient))
        << window->lblHint->text().toStdString();
    EXPECT_FALSE(lines.join(' ').contains(QStringLiteral("100001")));
    test::snapshot(*window, "proxy-clients.png");
}

// The window's groups and clients, and the counter's book, each as lines "number name: accounts".
QStringList shownBook(const QTreeWidget& tree) {
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = tree.topLevelItem(i);
        QStringList accounts;
        for (int c = 0; c < g->childCount(); ++c) accounts << g->child(c)->text(1);
        lines << g->text(0) + QStringLiteral(": ") + accounts.join(',');
    }
    return lines;
}

QStringList counterBook(counter::SimulatedCounter& sim, const QString& agent) {
    const counter::ProxyAgentBook book = sim.trading().proxies().Of(agent);
    QStringList lines;
    for (const counter::ProxyGroup& g : book.groups) {
        QStringList accounts;
        for (const counter::ProxyClient& c : book.clients)
            if (c.groupNo == g.no) accounts << c.account;
        lines << QStringLiteral("%1 %2: ").arg(g.no).arg(g.name) + accounts.join(',');
    }
    return lines;
}

// Makes the row of a group (by number) or of a client (by account) the current one.
bool selectRow(QTreeWidget& tree, const QString& groupNo, const QString& account = QString()) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = tree.topLevelItem(i);
        if (account.isEmpty() && g->text(0).section(QLatin1Char(' '), 0, 0) == groupNo) {
            tree.setCurrentItem(g);
            return true;
        }
        for (int c = 0; c < g->childCount(); ++c)
            if (!account.isEmpty() && g->child(c)->text(1) == account) {
                tree.setCurrentItem(g->child(c));
                return true;
            }
    }
    return false;
}

// Types `text` into the input box (a name, or the item of a choice) and confirms it.
std::function<bool(QWidget*)> inputText(const QString& text) {
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box) return false;
        box->setTextValue(text);
        box->accept();
        return true;
    };
}

// "代理客户设置" manages the agent's groups at the counter: a group is added
// (numbered by the counter), renamed and deleted, and a client is put into
// another group; after each step the window lists what the counter books,
// and each refusal shows on the answer line with the counter's reason.
TEST_F(ProxyClientWindow, GroupsAreManagedAtTheCounterAndTheWindowFollowsItsBook) {
    ASSERT_TRUE(logIn());
    counter::SimulatedCounter& sim = *wiring->Sessions().Embedded().Counter();
    main->findChild<QAction*>(QStringLiteral("mniSetProxy"))->trigger();
    app::TfrmSetProxy* window = wiring->ProxyClients()->Window();
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->tvClients;
    const QString start = QStringLiteral("1 代理一组: 100006,100007");
    ASSERT_EQ(counterBook(sim, kAgent), QStringList{start});
    ASSERT_TRUE(WaitFor([&] { return shownBook(tree) == QStringList{start}; }, 15000));
    QStringList lines;
    wiring->OnAnswerLine = [&lines](const QString& text, bool) { lines << text; };

    struct Step {
        const char* what;
        const char* group;   // the row selected first: a group number ...
        const char* client;  // ... or a client account
        QPushButton* button;
        std::vector<std::function<bool(QWidget*)>> answers;
        bool refused;
        const char* line;    // on the answer line (nullptr: nothing of its own)
        QStringList book;    // the counter's book afterwards
        const char* shot;    // a screenshot afterwards
    };
    const QStringList twoGroups{QStringLiteral("1 代理一组: 100006"), QStringLiteral("2 二组: 100007")};
    const QStringList renamed{QStringLiteral("1 代理一组: 100006"), QStringLiteral("2 新二组: 100007")};
    const Step steps[] = {
        {"a group added, numbered by the counter", "1", "", window->btnAddGroup, {inputText(QStringLiteral("二组"))},
         false, nullptr, {start, QStringLiteral("2 二组: ")}, nullptr},
        {"a name longer than 16 characters", "1", "", window->btnAddGroup, {inputText(QStringLiteral("ABCDEFGHIJKLMNOPQ"))},
         true, "添加代理委托组失败！", {start, QStringLiteral("2 二组: ")}, nullptr},
        {"a client put into the new group", "", "100007", window->btnSetGroup, {inputText(QStringLiteral("2 二组"))},
         false, "设置关联小组成功！", twoGroups, "proxy-client-groups.png"},
        {"a group with a client is kept", "2", "", window->btnDelGroup, {answerYes()}, true, "删除代理委托组失败！",
         twoGroups, nullptr},
        {"renamed through its client's row", "", "100007", window->btnModGroup, {inputText(QStringLiteral("新二组"))},
         false, nullptr, renamed, nullptr},
        {"an empty name", "2", "", window->btnModGroup, {inputText(QString())}, true, "修改代理委托组失败！", renamed,
         nullptr},
        {"the client back in its first group", "", "100007", window->btnSetGroup,
         {inputText(QStringLiteral("1 代理一组"))}, false, "设置关联小组成功！", {start, QStringLiteral("2 新二组: ")},
         nullptr},
        {"the empty group deleted", "2", "", window->btnDelGroup, {answerYes()}, false, nullptr, {start}, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        lines.clear();
        ASSERT_TRUE(selectRow(tree, QString::fromUtf8(step.group), QString::fromLatin1(step.client)));
        {
            ModalAnswers answers(step.answers);
            QTest::mouseClick(step.button, Qt::LeftButton);
            ASSERT_TRUE(answers.done());
        }
        const auto said = [&] { return lines.join(' '); };
        if (step.line) {
            ASSERT_TRUE(WaitFor([&] { return said().contains(QString::fromUtf8(step.line)); }, 15000)) << said().toStdString();
        }
        if (!step.refused) {
            ASSERT_TRUE(WaitFor([&] { return counterBook(sim, kAgent) == step.book; }, 15000))
                << counterBook(sim, kAgent).join(" | ").toStdString();
        }
        EXPECT_EQ(counterBook(sim, kAgent), step.book);
        ASSERT_TRUE(WaitFor([&] { return shownBook(tree) == step.book; }, 15000)) << shownBook(tree).join(" | ").toStdString();
        EXPECT_EQ(said().contains(QStringLiteral("失败")), step.refused) << said().toStdString();
        if (step.shot) test::snapshot(*window, step.shot);
    }
}

// "代理委托" (menu and tool button) and the proxy mini window are for an
// agent (right "1") only: another account gets neither, even with the proxy
// plug-in's library in the folder or the plug-in loaded by other means.
struct AgentCase {
    const char* account;
    const char* password;
    bool agent;
};

class ProxyEntryRight : public ::testing::TestWithParam<AgentCase>, public test::MainWindowHarness {
protected:
    void SetUp() override {
        options.files.push_back({QStringLiteral("counter/counter.ini"), test::stillCounterIni()});
        options.account = QString::fromLatin1(GetParam().account);
        options.password = QString::fromLatin1(GetParam().password);
        open();
        const QString folder = home.file(QStringLiteral("plugins"));
        home.write(QStringLiteral("plugins/.keep"), {});
        wiring->PluginFolder = folder;
        combinePath = folder + QStringLiteral("/c_combinetrade.so");
    }
    void TearDown() override { close(); }

    QString combinePath;
};

TEST_P(ProxyEntryRight, OnlyAnAgentGetsProxyOrderEntryAndItsMiniWindow) {
    const bool agent = GetParam().agent;
    ASSERT_TRUE(logIn());
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/probe.so"), combinePath));
    auto* item = main->findChild<QAction*>(QStringLiteral("mniCombineEntrust"));
    ASSERT_NE(item, nullptr);
    for (QAction* a : {item, main->findChild<QAction*>(QStringLiteral("mniSetProxy"))}) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), agent) << a->objectName().toStdString();
    }
    // The menu offers it; the tool bar does not, for anyone.
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(main->btnCombineEntrust->isVisible());
    QWidget* button = main->tbMain->widgetForAction(main->btnCombineEntrust);
    EXPECT_TRUE(!button || !button->isVisible());

    // Chosen as the trader would: only the agent's entry opens the plug-in.
    item->trigger();
    plugin::TDllServer& host = wiring->Plugins()->Host();
    EXPECT_EQ(host.IsDllActivate(QStringLiteral("c_combinetrade")), agent);
    EXPECT_EQ(item->isChecked(), agent);
    EXPECT_EQ(main->btnCombineEntrust->isChecked(), agent);
    if (!agent) {
        // Loaded behind the menu's back, it still gives no proxy mini window.
        plugin::LoadFacts facts;
        ASSERT_TRUE(host.LoadPlugin(plugin::PluginKind::CombineTrade, facts));
        ASSERT_TRUE(host.IsDllActivate(QStringLiteral("c_combinetrade")));
    }

    main->findChild<QAction*>(QStringLiteral("mniMiniEntrust"))->trigger();
    app::MiniEntrustWiring& mini = *wiring->MiniEntrust();
    QWidget* opened = agent ? static_cast<QWidget*>(mini.ProxyWindow()) : mini.Window();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(agent ? static_cast<QWidget*>(mini.Window()) : mini.ProxyWindow(), nullptr);
    EXPECT_TRUE(opened->isVisible());
    opened->close();
    EXPECT_TRUE(WaitFor([&] { return main->isVisible(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Accounts, ProxyEntryRight,
                         ::testing::Values(AgentCase{"100001", "demo100001", false},
                                           AgentCase{"100005", "demo100005", true}),
                         [](const ::testing::TestParamInfo<AgentCase>& info) {
                             return std::string(info.param.agent ? "Agent" : "Demo") + info.param.account;
                         });

// The condition server is a second counter; Client.ini names it before the login.
class ConditionChannelWindow : public ::testing::Test, public test::MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        QString error;
        home.write(QStringLiteral("condition/.keep"), {});
        server = test::startSampleCounter(home.file(QStringLiteral("condition")), {}, &error);
        ASSERT_NE(server, nullptr) << error.toStdString();
        counter::ScriptedAnswer scripted;
        scripted.records = {QByteArray(340, 'c'), QByteArray(340, 'd')};
        server->trading().scripted().Set(338551, scripted);
        open();
        config->ConditionAdress = server->tradeAddress();
        probePath = installProbe(*this);
    }
    void TearDown() override {
        close();
        if (server) server->stop();
    }

    std::shared_ptr<counter::SimulatedCounter> server;
    QString probePath;
};

TEST_F(ConditionChannelWindow, ConditionRequestsGoThroughTheChannelUntilItIsGone) {
    ASSERT_TRUE(logIn());
    test::Probe probe(probePath);
    ASSERT_TRUE(probe.mapped());
    sites::CConditionChannel& channel = wiring->Sessions().ConditionChannel();
    ASSERT_TRUE(WaitFor([&] { return channel.Available(); }, 15000));
    EXPECT_EQ(server->trading().sessionCount(test::MainWindowHarness::kAccount), 1);

    const char request[16] = "condition";
    const int requestId = probe.send(PRAVEX_REQ_TRADER, 338551, request, sizeof request);
    ASSERT_LE(requestId, -1000000);
    ASSERT_TRUE(WaitFor([&] { return answered(probe, requestId); }, 15000));
    const auto got = answersTo(probe, requestId);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].last, 0);
    EXPECT_EQ(got[0].data[0], 'c');
    EXPECT_EQ(got[1].data[0], 'd');
    EXPECT_EQ(got[0].length, 340);
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);

    // The server goes away: the request is refused at once and leaves no route.
    server->stop();
    ASSERT_TRUE(WaitFor([&] { return !channel.Available(); }, 15000));
    EXPECT_LT(probe.send(PRAVEX_REQ_TRADER, 338551, request, sizeof request), 0);
    EXPECT_EQ(wiring->Plugins()->Host().RouteCount(), 0u);
}

}  // namespace
