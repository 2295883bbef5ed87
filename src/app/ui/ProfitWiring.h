#pragma once
// Plugs the real-time profit bar into the main window: the panel pnlPL below
// the trade pages (beside the order panel), the bar TfrmRealPL in it after
// login, the calculator fed by fund answers, position refreshes and quote
// pushes (all on the GUI thread, where the refresh queue hands them over),
// the fund summary text written into the fund grid and handed to its
// listeners (the alarms), the funds asked for when the last position closes,
// and the bar's context menu (configuration window, "刷新盈亏", "总在最前").
// Lives with the login wiring.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "profit/ProfitCalculator.h"
#include "profit/ui/ufrmRealPL.h"
#include "session/SessionPorts.h"

class QWidget;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::login {
class LoginSessions;
}
namespace pravex::grid {
class TGridModel;
}
namespace pravex::profit::ui {
class TfrmFrontFundConf;
}

namespace pravex::app {

class TfrmMain;
class TradeGrids;

class ProfitWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        login::LoginSessions& sessions;
        TradeGrids& grids;
        std::function<bool()> pointsByTick;  // the "ProfitPointDivPriceStep" preference
    };
    explicit ProfitWiring(Context context);
    ~ProfitWiring() override;

    // After login: the bar in pnlPL with the account's RealPL.ini, shown when
    // `show` ("bShowFundBar") unless agent trading is on, and the funds asked
    // for once. Agent trading switched on hides the bar; switched off, the
    // bar shows again by "bShowFundBar".
    void ShowRealPL(const QString& userDir, bool show);
    // The trading preferences once read or changed: profit points in ticks
    // ("ProfitPointDivPriceStep"; the positions are shown again when it
    // changed) and the bar shown again by "bShowFundBar" unless agent trading
    // ("代理委托") is on, with the fund grid filled from the store's funds.
    void ApplyPreferences(bool showFundBar, bool pointsByTick);
    void SetPointsByTick(bool pointsByTick);
    // Every fund summary text (fund grid, alarms); GUI thread.
    std::function<void(const QString& summary)> OnSummaryText;
    // Replaces the configuration window's modal run (tests).
    std::function<bool(profit::ui::TfrmFrontFundConf& window)> ExecConfig;

    QWidget* pnlPL = nullptr;
    profit::ui::TfrmRealPL* Bar() const { return bar_.data(); }
    const profit::ProfitCalculator& Calculator() const { return calc_; }
    // "自定义资金栏".
    void OpenConfig();

private:
    void event(session::WindowEvent event, const QByteArray& data);
    void positionsChanged();
    void quotePushed(const QByteArray& code);
    void summary();
    void queryFunds();
    void ProcShowFundBar(bool showFundBar);
    bool agentTrading() const;  // "代理委托" is checked

    Context ctx_;
    QString userDir_;
    profit::ProfitCalculator calc_;
    QPointer<profit::ui::TfrmRealPL> bar_;
    std::string summary_;
    bool showFundBar_ = true;  // the last "bShowFundBar"
};

// The fund summary text in the fund grid's cells (profit pairs, equity and the
// risk ratios), as a plug-in's fund figures are written.
void WriteFundSummary(grid::TGridModel& grid, const QString& summary);

}  // namespace pravex::app
