#pragma once
// The statement window's rules, without widgets: what it shows, what
// "确认", "保存" and closing do. The window is opened automatically after
// login while the statement waits for confirmation; closing it, by whatever
// button, lets the after-login sequence go on exactly once.
#include "account/StatementRules.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace pravex::account {

class TQueryBillLogic {
public:
    struct Ports {
        std::function<bool()> connected;       // the trading link is up
        std::function<int()> confirm;          // sends the confirmation; 0 when sent
        std::function<void()> afterLogin;      // posts the main window's after-login message
        // Sends a statement query; 0 when sent. The currency is '0' or '1'.
        std::function<int(const StatementRange& range, StatementKind kind, char currency)> query;
        std::function<void()> newQuery;        // a new query starts: lines still arriving are dropped
        int monthlyMode = 2;                   // "MonthBill"/"QueryType"
    };
    explicit TQueryBillLogic(Ports ports, QueryGuard guard = QueryGuard())
        : ports_(std::move(ports)), guard_(std::move(guard)) {}

    struct QueryInput {
        QDate date, today;
        StatementKind kind = StatementKind::Daily;
        int currencyIndex = 0;  // -1: none chosen
    };
    // The checks of "查询" in their order, then the query.
    enum class QueryResult { Sent, NoCurrency, TooFast, Disconnected, FutureDate, SendFailed };
    QueryResult Query(const QueryInput& in);

    // The statement file's bytes (GBK, lines ending in CR LF).
    void Load(const QByteArray& gbk);
    bool LoadFile(const QString& path);
    QString Text() const;
    const QByteArray& Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.isEmpty(); }

    enum class ConfirmResult { Sent, NothingToConfirm, Disconnected, SendFailed };
    ConfirmResult Confirm();

    // Writes the statement as it came (GBK) to `path`; false when empty or not written.
    bool SaveTo(const QString& path, QString* error = nullptr) const;

    // The window closed: the after-login message goes out the first time only.
    void Closed();
    bool ClosedOnce() const { return closed_; }

private:
    Ports ports_;
    QueryGuard guard_;
    QByteArray bytes_;
    bool closed_ = false;
};

}  // namespace pravex::account
