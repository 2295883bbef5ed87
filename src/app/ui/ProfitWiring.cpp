/*
 * Puts the real-time profit bar into the main window. A hidden panel sits under the trade pages,
 * and a calculator is fed by contract lookups, position changes and pushed quotes. The grids'
 * listener routes fund records and quote updates here. A position-store change resets the
 * calculator's positions and queries funds again when they changed. Quote recalculations update
 * the bar, the contract's position rows and the fund summary text. The bar is built on the first
 * ShowRealPL; until then the panel stays hidden.
 */
#include "app/ui/ProfitWiring.h"

#include <QAction>
#include <QBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "profit/ui/ufrmFrontFundConf.h"
#include "profit/ui/ufrmRealPL.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {

namespace {
// This is the class name under which the guarded handlers below are logged.
constexpr const char* kClass = "TfrmRealPL";
}

// Nothing is written with fewer than six grid rows or eleven '|' fields. Pairs are shown as
// second/first, so fields "A|B|…" put "B/A" at column 3, row 1.
void WriteFundSummary(grid::TGridModel& grid, const QString& summary) {
    if (grid.rowCount() < 6) return;
    const QStringList f = summary.split(u'|');
    if (f.size() < 11) return;
    // set takes the column first and passes it to setCell as row, column.
    auto set = [&](int col, int row, const QString& text) { grid.setCell(row, col, text); };
    set(3, 1, f[1] + u'/' + f[0]);
    set(3, 2, f[3] + u'/' + f[2]);
    set(1, 2, f[4]);
    set(1, 0, f[5]);
    if (!grid.cell(5, 2).isEmpty()) set(3, 5, f[6]);  // the exchange's risk ratio only where the grid has its caption
    set(5, 0, f[7]);
    set(5, 4, f[9]);
    set(7, 4, f[10]);
}

ProfitWiring::ProfitWiring(Context context) : ctx_(std::move(context)) {
    // pnlPL sits below the trade pages, beside the order panel, so the
    // window needs no more height for it.
    pnlPL = new QWidget(&ctx_.main);
    pnlPL->setObjectName(QStringLiteral("pnlPL"));
    (new QVBoxLayout(pnlPL))->setContentsMargins(0, 0, 0, 0);
    pnlPL->hide();
    // The panel is added only when pnlHold has a box layout.
    if (auto* trade = qobject_cast<QBoxLayout*>(ctx_.main.pnlHold->layout())) trade->addWidget(pnlPL);

    // The lookup fails for unknown contracts; otherwise it fills in the multiplier and the price
    // tick.
    calc_.SetContractLookup([this](const QByteArray& code, int& multiplier, double& tick) {
        const std::optional<data::TContractRecord> c = ctx_.store.GetFutuContract(code);
        if (!c) return false;
        multiplier = c->Multiplier;
        tick = c->PriceTick;
        return true;
    });
    ctx_.grids.AddEventListener([this](session::WindowEvent e, const QByteArray& data) {
        logsys::guarded(kClass, "Notify", [&] { event(e, data); });
    });
    // The position rows show the calculator's profits, so it takes the new
    // positions before the grids are filled from them.
    ctx_.grids.SetProfits(&calc_);
    // Only the positions grid triggers a recheck.
    ctx_.grids.AddStoreListener([this](session::Grid grid) {
        if (grid == session::Grid::Positions) logsys::guarded(kClass, "CheckPositionsEmpty", [&] { positionsChanged(); });
    });
    // Agent trading ("代理委托") on or off: the bar hides or shows again.
    if (QAction* agent = ctx_.main.btnCombineEntrust)
        connect(agent, &QAction::toggled, this,
                [this] { logsys::guarded("TfrmMain", "ProcShowFundBar", [&] { ProcShowFundBar(showFundBar_); }); });
}

// The grids hold a pointer to calc_, so the pointer is cleared before calc_ is destroyed.
ProfitWiring::~ProfitWiring() { ctx_.grids.SetProfits(nullptr); }

// The bar is created once. Each call reloads its layout from the user dir and sizes the panel to
// it. The panel shows only when asked and agent trading is off; then positions, figures and a fund
// query follow.
void ProfitWiring::ShowRealPL(const QString& userDir, bool show) {
    userDir_ = userDir;
    if (!bar_) {
        bar_ = new profit::ui::TfrmRealPL(pnlPL);
        pnlPL->layout()->addWidget(bar_);
        bar_->OnRefresh = [this] { queryFunds(); };
        bar_->OnConfigure = [this] { OpenConfig(); };
        bar_->OnStayOnTop = [this](bool on) { ctx_.main.SetStayOnTop(on); };
        ctx_.main.CheckStayOnTopItems(ctx_.main.StayOnTop());
    }
    bar_->SetLayout(profit::LoadBarLayout(userDir_ + QLatin1Char('/') + QLatin1String(profit::kLayoutFile)));
    pnlPL->setFixedHeight(bar_->Layout().height);
    showFundBar_ = show;
    pnlPL->setVisible(show && !agentTrading());
    positionsChanged();
    bar_->ShowFigures(calc_);
    queryFunds();
}

void ProfitWiring::ApplyPreferences(bool showFundBar, bool pointsByTick) {
    SetPointsByTick(pointsByTick);
    ProcShowFundBar(showFundBar);
}

// The grid refresh is skipped when there is no grid set or the option already matches.
void ProfitWiring::SetPointsByTick(bool pointsByTick) {
    calc_.SetPointsByTick(pointsByTick);
    grid::TGridSet* set = ctx_.grids.Set();
    if (!set || set->renderer().options.profitPointDivPriceStep == pointsByTick) return;
    set->renderer().options.profitPointDivPriceStep = pointsByTick;
    ctx_.grids.RefreshGrid(session::Grid::Positions);
}

bool ProfitWiring::agentTrading() const {
    return ctx_.main.btnCombineEntrust && ctx_.main.btnCombineEntrust->isChecked();
}

// The panel is hidden first, so any early return leaves it hidden. The wanted state is still kept
// for when agent trading goes off.
void ProfitWiring::ProcShowFundBar(bool showFundBar) {
    showFundBar_ = showFundBar;
    pnlPL->hide();
    if (!bar_ || !showFundBar || agentTrading()) return;
    pnlPL->show();
    // The fund grid again from the store's funds, which also lets the alarms check them.
    ctx_.grids.RefreshGrid(session::Grid::Funds);
}

// ExecConfig can replace the modal run. Only an accepted dialog changes the layout, which is
// applied even when saving it fails.
void ProfitWiring::OpenConfig() {
    if (!bar_) return;
    profit::ui::TfrmFrontFundConf window(bar_->Layout(), &ctx_.main);
    const bool ok = ExecConfig ? ExecConfig(window) : window.exec() == QDialog::Accepted;
    if (!ok) return;
    if (!profit::SaveBarLayout(userDir_ + QLatin1Char('/') + QLatin1String(profit::kLayoutFile), window.Result()))
        logsys::logLine("TfrmRealPL::OpenConfig: RealPL.ini cannot be written", 3);
    bar_->SetLayout(window.Result());
    pnlPL->setFixedHeight(bar_->Layout().height);
    bar_->ShowFigures(calc_);
}

// Fund records of the wrong size are ignored, and the bar redraws only when the calculator reports
// a change.
void ProfitWiring::event(session::WindowEvent e, const QByteArray& data) {
    switch (e) {
    case session::WindowEvent::FundRecord: {
        if (data.size() != qsizetype(sizeof(data::TFundRecord))) return;
        data::TFundRecord f;
        std::memcpy(&f, data.constData(), sizeof f);
        if (!calc_.ShowFundRecord(f)) return;
        if (bar_) bar_->ShowFigures(calc_);
        return;
    }
    case session::WindowEvent::QuoteUpdated: quotePushed(data); return;
    default: return;
    }
}

void ProfitWiring::positionsChanged() {
    if (calc_.SetPositions(ctx_.store.GetHoldList())) queryFunds();
}

// Nothing happens without positions or without the contract's quote. The bar, the position rows
// and the summary update only when the recalculation reports a change.
void ProfitWiring::quotePushed(const QByteArray& code) {
    if (calc_.Positions().empty()) return;
    const std::optional<data::TQuoteRecord> q = ctx_.store.GetMarketDataInfo(code, false);
    if (!q) return;
    if (ctx_.pointsByTick) calc_.SetPointsByTick(ctx_.pointsByTick());
    // Copies: the packed fields must not be bound to references.
    const double last = q->LastPrice, settlement = q->SettlementPrice, preSettlement = q->PreSettlementPrice;
    if (!calc_.RecalcForQuote(code, last, settlement, preSettlement)) return;
    if (bar_) bar_->ShowFigures(calc_);
    // The position rows of the contract follow the same figures.
    if (grid::TGridSet* set = ctx_.grids.Set()) set->UpdateHoldProfits(fromGbk(code));
    summary();
}

// The summary bytes are read as Latin-1, then written into the fund grid and passed to
// OnSummaryText.
void ProfitWiring::summary() {
    calc_.SummaryTextTo(summary_);
    const QString text = QString::fromLatin1(summary_.data(), qsizetype(summary_.size()));
    if (grid::TGridSet* set = ctx_.grids.Set()) WriteFundSummary(set->QueryFund(), text);
    if (OnSummaryText) OnSummaryText(text);
}

// Nothing is queried while the trading session is down.
void ProfitWiring::queryFunds() {
    if (ctx_.sessions.Trader().IsConnected()) ctx_.sessions.Trader().QryTradingaccount();
}

}  // namespace pravex::app
