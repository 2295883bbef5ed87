#pragma once
// The rules of the history window (TfrmQueryHisdata): its three tabs
// (orders, trades, bank transfers of past days), the date checks, the
// one-second guard shared by the tabs, and paging with the continuation
// position of the last answer. The widget reads its date pickers and keys
// into these calls and shows what they refuse. GUI thread.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "query/QueryGuard.h"

namespace pravex::query {

enum class HisTab { Orders = 0, Trades = 1, Transfers = 2 };

struct HisdataPorts {
    std::function<bool()> connected;
    // Empties the store's history list and the tab's grid before a first page.
    std::function<void(HisTab)> clear;
    // Sends the tab's query; `position` continues after an earlier page ("0": from the start).
    std::function<void(HisTab, int begin, int end, const QByteArray& position)> send;
    std::function<std::int64_t()> monotonicMs;
    // The main window's paging guard: true (and recorded) when a next page may go now.
    std::function<bool()> pagingAllowed;
};

// yyyymmdd of a date, and back (invalid for 0 or less).
int DateNumber(const QDate& d);
QDate DateOf(int yyyymmdd);

// The date the pickers start at: the day before the trading date, or before
// `today` when the trading date is unknown (0 or less).
QDate DefaultHistoryDate(int tradeDate, const QDate& today);

// The refusal of a tab's dates (untranslated), empty when they may be asked.
// The span is counted in calendar days; seven days apart is the most.
QString CheckHistoryDates(HisTab tab, const QDate& start, const QDate& end, int tradeDate);

class TQueryHisdataLogic {
public:
    static constexpr std::int64_t kQueryIntervalMs = 1000;
    static constexpr int kFresh = 0, kAppending = 10;  // a grid's tag

    explicit TQueryHisdataLogic(HisdataPorts ports) : ports_(std::move(ports)) {}

    void FormShow() { last_.Reset(); }
    // "查询" on a tab: the refusal text, empty when the query went out.
    QString Query(HisTab tab, const QDate& start, const QDate& end, int tradeDate);
    // Down or Page Down on the last row: the refusal text, empty when the
    // next page went out or there is none to ask for.
    QString NextPage(HisTab tab);
    // An answer of the tab ended; `position` is its last row's continuation
    // (empty when the scan has ended).
    void Answered(HisTab tab, const QByteArray& position) { tab_(tab).marker = position; }

    QByteArray Marker(HisTab tab) const { return tabs_[std::size_t(tab)].marker; }
    int Tag(HisTab tab) const { return tabs_[std::size_t(tab)].tag; }

private:
    struct Tab {
        QByteArray marker;
        int tag = kFresh;
        int begin = 0, end = 0;
    };
    Tab& tab_(HisTab t) { return tabs_[std::size_t(t)]; }

    HisdataPorts ports_;
    LastQuery last_;
    std::array<Tab, 3> tabs_;
};

}  // namespace pravex::query
