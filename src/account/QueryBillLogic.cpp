/*
 * Holds a statement's raw GBK bytes and carries out the statement window's query, confirm, save
 * and close actions through the injected Ports callbacks. Query runs its checks in a fixed order
 * before building the date range and sending. Confirm and SaveTo need loaded bytes. Closed lets
 * the after-login callback run once.
 */
#include "account/QueryBillLogic.h"

#include "base/Gbk.h"

#include <QFile>
#include <QSaveFile>

namespace pravex::account {

void TQueryBillLogic::Load(const QByteArray& gbk) { bytes_ = gbk; }

bool TQueryBillLogic::LoadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes_ = f.readAll();
    return true;
}

TQueryBillLogic::QueryResult TQueryBillLogic::Query(const QueryInput& in) {
    if (in.currencyIndex < 0 || in.currencyIndex > 1)
        return QueryResult::NoCurrency;
    // The guard records its time here, so a later Disconnected or FutureDate result still starts
    // the five-second wait.
    if (!guard_.Allow())
        return QueryResult::TooFast;
    // An unset connected port counts as connected.
    if (ports_.connected && !ports_.connected())
        return QueryResult::Disconnected;
    if (in.date > in.today)
        return QueryResult::FutureDate;
    // Runs before the send, so lines from an earlier query that are still arriving get dropped
    // rather than mixed into the new statement.
    if (ports_.newQuery)
        ports_.newQuery();
    const StatementRange range = StatementRangeFor(in.date, in.kind, ports_.monthlyMode);
    const char currency = in.currencyIndex == 1 ? '1' : '0';
    // An unset query port is reported as SendFailed, as is any non-zero return.
    if (!ports_.query || ports_.query(range, in.kind, currency) != 0)
        return QueryResult::SendFailed;
    return QueryResult::Sent;
}

QString TQueryBillLogic::Text() const { return fromGbk(bytes_); }

TQueryBillLogic::ConfirmResult TQueryBillLogic::Confirm() {
    if (bytes_.isEmpty())
        return ConfirmResult::NothingToConfirm;
    if (ports_.connected && !ports_.connected())
        return ConfirmResult::Disconnected;
    if (!ports_.confirm || ports_.confirm() != 0)
        return ConfirmResult::SendFailed;
    return ConfirmResult::Sent;
}

bool TQueryBillLogic::SaveTo(const QString& path, QString* error) const {
    // An empty statement returns false without setting the error text.
    if (bytes_.isEmpty())
        return false;
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so on failure the
    // existing file stays as it was. A short write also counts as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes_) != bytes_.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void TQueryBillLogic::Closed() {
    // A second close, by any button, does nothing.
    if (closed_)
        return;
    closed_ = true;
    if (ports_.afterLogin)
        ports_.afterLogin();
}

}  // namespace pravex::account
