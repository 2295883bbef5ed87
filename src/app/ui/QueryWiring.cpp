// The "查询" menu's query windows, attached after each login.
#include <QAction>

#include "app/ui/LoginWiring.h"
#include "app/ui/ufrmMain.h"
#include "base/Clock.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "data/BasicInfoImpl.h"
#include "grid/GridSet.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Trades.h"

#include <cstring>
#include <memory>
#include "query/ui/QueryWindows.h"
#include "session/CTraderMode.h"

namespace pravex::app {

namespace {

// The continuation position of the last history row of the tab's kind.
QByteArray lastHistoryPosition(const data::TBasicInfo_Impl& store, query::HisTab tab) {
    // Newest row first; a row's kind is told only by its byte size against the two record
    // structures. Transfers match neither and give an empty position.
    const std::vector<QByteArray> rows = store.Answers(data::AnswerList::History);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (tab == query::HisTab::Orders && it->size() == qsizetype(sizeof(CHisorderField))) {
            CHisorderField r;
            std::memcpy(&r, it->constData(), sizeof r);
            return getFieldBytes(r.PositionStr);
        }
        if (tab == query::HisTab::Trades && it->size() == qsizetype(sizeof(CHistoryTradeField))) {
            CHistoryTradeField r;
            std::memcpy(&r, it->constData(), sizeof r);
            return getFieldBytes(r.PositionStr);
        }
    }
    return {};  // transfers come in one answer
}

}  // namespace

query::ui::HistoryPorts LoginWiring::historyPorts() {
    query::ui::HistoryPorts h;
    grid::TGridSet* set = grids_->Set();
    // Without a grid set the ports stay empty.
    if (!set) return h;
    // clear indexes this by the HisTab value, so the order here must follow that enum: orders,
    // trades, then transfers.
    h.grids = {&set->QueryHisEntrust(), &set->QueryHisBusin(), &set->QueryHisBank()};
    h.logic.connected = [this] { return sessions_->Trader().IsConnected(); };
    h.logic.clear = [this, grids = h.grids](query::HisTab tab) {
        // All history answers are dropped, not only the tab's, while only the tab's grid is
        // emptied.
        store_.ClearAnswers(data::AnswerList::History);
        grids[std::size_t(tab)]->clearRows();
    };
    h.logic.send = [this](query::HisTab tab, int begin, int end, const QByteArray& position) {
        session::CTraderMode& t = sessions_->Trader();
        // Transfers take no continuation position.
        if (tab == query::HisTab::Orders) t.QryHisorder(begin, end, position);
        else if (tab == query::HisTab::Trades) t.QryHistoryTrade(begin, end, position);
        else t.QrySvrbankHisBktransfer(begin, end);
    };
    h.logic.monotonicMs = [] { return SystemClock::instance().monotonicMs(); };
    // The main window's guard of paging keys: one next page per 250 ms.
    h.logic.pagingAllowed = [last = std::make_shared<query::LastQuery>()] {
        const std::int64_t now = SystemClock::instance().monotonicMs();
        if (!last->Allows(now, 250)) return false;
        last->Record(now);
        return true;
    };
    h.lastPosition = [this](query::HisTab tab) { return lastHistoryPosition(store_, tab); };
    h.tradeDate = [this] { return main_.Session.TradeDate.toInt(); };
    return h;
}

void LoginWiring::attachQueryWindows(bool english) {
    // Each login replaces the earlier windows; on the first call QPointer yields null, and
    // deleting null does nothing.
    delete queries_.data();
    query::RatePorts ports;
    ports.connected = [this] { return sessions_->Trader().IsConnected(); };
    // No product and no contract: the rates of every contract.
    ports.queryMargins = [this] { sessions_->Trader().QryInstrumentmarginrate(QString(), QString()); };
    ports.queryFees = [this] { sessions_->Trader().QryInstrumentcommissionrate(QString()); };
    ports.contracts = [this] { return store_.Contracts(); };
    ports.monotonicMs = [] { return SystemClock::instance().monotonicMs(); };
    query::QueryColumnSettings columns;
    const MainFormConfig form = config_.LoadMainFormConfig(QString());
    // The fee column shows only when the fee flags were stored and the first one is set.
    columns.showFee = form.CommFlagsSet && form.CommFlags[0];
    columns.hideBuyBailRatio = config_.bHideBuyBailRatio;
    queries_ = new query::ui::QueryWindows(&main_, std::move(ports), historyPorts(), english, columns);
    const auto wire = [this](const char* name, auto open) {
        auto* a = main_.findChild<QAction*>(QLatin1String(name));
        if (!a) return;
        a->setEnabled(true);
        a->setToolTip(QString());
        // queries_ is the connection's context, so deleting the windows on the next login also
        // drops these connections before new ones are made.
        connect(a, &QAction::triggered, queries_.data(), open);
    };
    wire("mniHisData", [this] { queries_->OpenHisdata(); });
    wire("mniQueryBail", [this] { queries_->OpenBail(); });
    wire("mniQueryFare", [this] { queries_->OpenFare(); });
}

}  // namespace pravex::app
