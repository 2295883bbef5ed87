#pragma once
// The query windows of the "查询" menu once an account is logged in: the
// history window (modal, made for each opening, told when each history
// answer ends), the margin window (made once, shown non-modally, refilled
// when the margin answers or the contracts arrive while it shows) and the
// fee window (modal, made for each opening). GUI thread; lives as long as
// the main window's login wiring.
#include <QObject>
#include <QPointer>
#include <functional>

#include "query/HisdataLogic.h"
#include "query/RateWindows.h"
#include "query/ui/ufrmQueryHisdata.h"
#include "query/ui/ufrmQueryBail.h"
#include "query/ui/ufrmQueryFare.h"
#include "session/SessionPorts.h"

class QWidget;

namespace pravex::query::ui {

// What the history window needs beyond its logic's ports.
struct HistoryPorts {
    HisdataPorts logic;
    std::array<grid::TGridModel*, 3> grids{};              // orders, trades, transfers
    std::function<QByteArray(HisTab)> lastPosition;        // of the tab's last answered row
    std::function<int()> tradeDate;                        // yyyymmdd, 0 when unknown
};

class QueryWindows final : public QObject {
public:
    QueryWindows(QWidget* main, RatePorts ports, HistoryPorts history, bool english, QueryColumnSettings columns = {});
    ~QueryWindows() override;

    void OpenHisdata();  // "历史查询"
    TfrmQueryHisdata* Hisdata() const { return his_.data(); }
    // Called with the history window before it runs modally (tests).
    std::function<void(TfrmQueryHisdata&)> OnHisdataOpen;

    void OpenBail();  // "合约保证金信息"
    void OpenFare();  // "手续费查询"
    // The refresh handlers' grid refreshes (margin and fee answers).
    void GridRefreshed(session::Grid grid);

    TfrmQueryBail* Bail() const { return bail_.data(); }
    TfrmQueryFare* Fare() const { return fare_.data(); }
    // Called with the fee window before it runs modally (tests).
    std::function<void(TfrmQueryFare&)> OnFareOpen;

private:
    QWidget* main_;
    RatePorts ports_;
    HistoryPorts history_;
    bool english_;
    QueryColumnSettings columns_;
    QPointer<TfrmQueryHisdata> his_;
    QPointer<TfrmQueryBail> bail_;
    QPointer<TfrmQueryFare> fare_;
};

}  // namespace pravex::query::ui
