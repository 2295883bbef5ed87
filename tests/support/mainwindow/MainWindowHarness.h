#pragma once
// The real main window on a temporary home, optionally with the login plugged
// in and logged in to the local-simulation site as the demo account.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/ShutdownRoutine.h"
#include "counter/Instruments.h"
#include "counter/Quotes.h"
#include "app/ui/LoginWiring.h"
#include "app/ui/ufrmMain.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "support/TempHome.h"

class QWidget;

namespace pravex::counter {
struct CounterConfig;
class SimulatedCounter;
}  // namespace pravex::counter

namespace pravex::orders::ui {
class TEntrustInputPanel;
class TfrmEntrustConfig;
}  // namespace pravex::orders::ui

namespace pravex::test {

// Counts the restarts and exits the shutdown routine asks for, doing neither.
struct RecordingProcess final : app::IProcessControl {
    bool startsAgain = false;  // what a restart reports
    int starts = 0;
    int exits = 0;
    bool StartAgain() override {
        ++starts;
        return startsAgain;
    }
    void Exit(int) override { ++exits; }
};

struct MainWindowOptions {
    // Client.ini's login sites.
    QStringList sites{QStringLiteral("本地模拟#Local simulation;embedded;0;LoginSvr;")};
    // The login window's site (1-based) as a login stores it; 0 keeps none.
    int loginSite = 0;
    // Files written below the home before the window is built (path, bytes),
    // e.g. the account's MyTrade.ini or DefaultAmount.csv.
    std::vector<std::pair<QString, QByteArray>> files;
    bool restartSucceeds = false;  // the process control's answer to a restart
    bool wired = true;             // false: the main window alone, without the login
    bool translate = false;        // the main window applies the installed language pack
    QSize size{1024, 700};
    // The account logged in; empty: the demo account 100001.
    QString account, password;
    // Called with the login dialog just before the demo account is typed in.
    std::function<void(login::TfrmLogin&)> onLoginDialog;
};

class MainWindowHarness {
public:
    static const QString kAccount;
    static const QString kPassword;

    MainWindowHarness() = default;
    ~MainWindowHarness();
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    // Writes the home's files and builds the (hidden) main window, as the
    // options say.
    void open();
    // Shows the window; its login dialog gets the demo account typed in and
    // login clicked.
    void startLogin();
    // startLogin(), then waits until the after-login chain has finished.
    [[nodiscard]] bool logIn(int timeoutMs = 30000);
    // Destroys the wiring, then the window (closing saves the account's files).
    void close();
    // Before open(): the still counter and the demo account's orders sent without confirmation.
    void useStillCounter();
    // Logged in: buys one lot of the Dalian future furthest from delivery at
    // its ask (the book set at its previous settlement) through the order
    // panel and waits for the fill; null when that fails.
    const counter::Instrument* buyOneLot();
    // Logged in: opens "交易参数设置" from the menu, lets `edit` change it and
    // confirms every question; false when the window did not come up.
    bool editPreferences(const std::function<void(orders::ui::TfrmEntrustConfig&)>& edit);

    MainWindowOptions options;  // set before open()
    TempHome home;
    std::unique_ptr<TLoadIniFile_Impl> config;
    RecordingProcess* process = nullptr;  // owned by the shutdown routine
    std::unique_ptr<app::ShutdownRoutine> shutdown;
    data::TBasicInfo_Impl store;
    std::unique_ptr<app::TfrmMain> main;
    std::unique_ptr<app::LoginWiring> wiring;  // null unless wired

private:
    bool ready_ = false;
};

// The sample counter.ini with the quote generator stopped, so that a test
// sets the books itself; empty when the sample cannot be read.
QByteArray stillCounterIni();

// `ini` (a counter.ini) with the rights of `account` replaced by `rights`;
// unchanged when the account's section has no rights line.
QByteArray withRights(QByteArray ini, const QString& account, const QByteArray& rights);

// A started counter of the sample configuration with in-process fronts and
// still quotes, its database in `dir`; `adjust` changes the configuration
// before the start. Null, with `error`, when it cannot start. A test hands
// it to the window with Embedded().Adopt() before the login.
std::shared_ptr<counter::SimulatedCounter> startSampleCounter(
    const QString& dir, const std::function<void(counter::CounterConfig&)>& adjust, QString* error);

// Closes every message box that comes up modally, keeping its text (polls
// every 100 ms while it lives).
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    QStringList texts;

private:
    std::unique_ptr<class QTimer> timer_;
};

// Types an order into the order panel (code, price, volume, leaving each box
// as a user does) and clicks "下单".
void sendOrderAtPanel(orders::ui::TEntrustInputPanel& panel, const QString& code, const QString& price, int volume);

// A simulated counter of the sample configuration on free loopback ports,
// with a still market, trading on `tradeDate`, its database in `home`;
// null (and `error` set) when it cannot start. Adopt it into the embedded
// site after open().
std::shared_ptr<counter::SimulatedCounter> startSampleCounter(const QString& home, int tradeDate, QString* error,
                                                              int historyPageRows = 0);

// Saves a picture of the widget when PRAVEX_SCREENSHOT_DIR is set (Xvfb runs).
void snapshot(QWidget& w, const char* name);

// A five-level book for a contract: bid at the previous settlement, ask one
// tick above, 100 lots on every level, last at the previous settlement.
counter::Quote bookAtSettlement(const counter::Instrument& inst);

}  // namespace pravex::test
